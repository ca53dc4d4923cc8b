#!/usr/bin/env python3
"""Writes FILE.br (Brotli) and FILE.gz (gzip) beside each compressible file of the page.

Made once per build, at the strongest settings, so serving costs nothing per request;
web/serve.py picks one by the request's Accept-Encoding, and any static host can do the
same (README, "Serving it from any host"). Images are compressed already and stay as
they are.
"""
import argparse
import gzip
import os
import subprocess
import sys

COMPRESSED_FILES = [
    "index.html",
    "droplets.js",
    "droplets.wasm",
    "droplets.data",
    "sw.js",
    "manifest.webmanifest",
]


def write_atomically(path, data):
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--directory", required=True, help="the build folder (build/web)")
    parser.add_argument("--only", action="append", help="just this file (repeatable; the threads build, tests)")
    args = parser.parse_args()
    for name in args.only or COMPRESSED_FILES:
        path = os.path.join(args.directory, name)
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            sys.exit("precompress: %s: %s" % (path, e.strerror))
        write_atomically(path + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
        # Debian's brotli command, quality 11 (its best); fed on stdin, so no file name of
        # ours reaches its command line as an option.
        result = subprocess.run(["brotli", "--stdout", "--quality=11", "-"], input=data,
                                stdout=subprocess.PIPE, check=False)
        if result.returncode != 0 or not result.stdout:
            sys.exit("precompress: brotli failed on %s" % path)
        write_atomically(path + ".br", result.stdout)


if __name__ == "__main__":
    main()
