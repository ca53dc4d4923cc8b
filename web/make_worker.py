#!/usr/bin/env python3
"""Writes the page's service worker (sw.js) from web/sw.js into the build folder.

The worker's cache is named by a hash of every file it keeps, so each build with any
change gets a cache of its own and the old one is dropped when the new worker activates.
Files given with --on-demand (the threads build) count in the hash but are kept only once
the page has fetched them: a page that never loads them never downloads them.
"""
import argparse
import hashlib
import json
import os
import sys

# Every file the page needs to start, relative to the build folder; "./" is the page
# under its own address.
PAGE_FILES = [
    "index.html",
    "droplets.js",
    "droplets.wasm",
    "droplets.data",
    "manifest.webmanifest",
    "icons/icon-192.png",
    "icons/icon-512.png",
    "icons/icon-maskable-512.png",
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--template", required=True, help="web/sw.js")
    parser.add_argument("--directory", required=True, help="the build folder (build/web)")
    parser.add_argument("--on-demand", action="append", default=[],
                        help="a file kept once fetched, relative to the folder")
    args = parser.parse_args()
    digest = hashlib.sha256()
    for name in PAGE_FILES + args.on_demand:
        path = os.path.join(args.directory, name)
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            sys.exit("make_worker: %s: %s" % (path, e.strerror))
        digest.update(name.encode() + b"\0" + str(len(data)).encode() + b"\0" + data)
    with open(args.template, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@CACHE_NAME@", "droplets-" + digest.hexdigest()[:16])
    worker = worker.replace("@FILE_LIST@", json.dumps(["./"] + PAGE_FILES))
    worker = worker.replace("@ON_DEMAND_LIST@", json.dumps(args.on_demand))
    out = os.path.join(args.directory, "sw.js")
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(worker)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()
