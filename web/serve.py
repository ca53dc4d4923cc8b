#!/usr/bin/env python3
"""Serves the browser build (scripts/web --serve PORT [--host ADDR]).

Only the page's own files are served, never the rest of the build folder, with the
types browsers insist on (application/wasm for streaming compilation) and no caching, so
a rebuilt game is what a reload gets (the service worker keeps its own copy for offline
play and checks sw.js for a new build on each visit).
"""
import argparse
import gzip
import http.server
import os
import sys

PAGE_FILES = {
    "/index.html": "text/html; charset=utf-8",
    "/droplets.js": "text/javascript; charset=utf-8",
    "/droplets.wasm": "application/wasm",
    "/droplets.data": "application/octet-stream",
    "/sw.js": "text/javascript; charset=utf-8",
    "/manifest.webmanifest": "application/manifest+json",
    "/icons/icon-192.png": "image/png",
    "/icons/icon-512.png": "image/png",
    "/icons/icon-maskable-512.png": "image/png",
}


# Sent gzip-compressed to browsers that take it (a phone on Wi-Fi loads a third less);
# images are compressed already.
COMPRESSED_KINDS = ("text/", "application/wasm", "application/octet-stream",
                    "application/manifest+json")


def make_handler(directory):
    compressed = {}  # path -> (mtime, size, gzip body), made once per change of the file

    def gzipped(path, full):
        stat = os.stat(full)
        key = (stat.st_mtime_ns, stat.st_size)
        hit = compressed.get(path)
        if hit is None or hit[0] != key:
            with open(full, "rb") as f:
                hit = (key, gzip.compress(f.read(), compresslevel=6, mtime=0))
            compressed[path] = hit
        return hit[1]

    class PageHandler(http.server.BaseHTTPRequestHandler):
        server_version = "droplets-web"

        def do_GET(self):
            self.send_page(with_body=True)

        def do_HEAD(self):
            self.send_page(with_body=False)

        def send_page(self, with_body):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            if path == "/":
                path = "/index.html"
            kind = PAGE_FILES.get(path)
            if kind is None:
                self.send_error(404)
                return
            full = os.path.join(directory, path.lstrip("/"))
            accepts = "gzip" in self.headers.get("Accept-Encoding", "")
            encode = accepts and kind.startswith(COMPRESSED_KINDS)
            try:
                if encode:
                    body = gzipped(path, full)
                else:
                    with open(full, "rb") as f:
                        body = f.read()
            except OSError:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", kind)
            if encode:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if with_body:
                self.wfile.write(body)

        def log_message(self, fmt, *args):
            if os.environ.get("DROPLETS_WEB_QUIET") != "1":
                sys.stderr.write("web: %s %s\n" % (self.address_string(), fmt % args))

    return PageHandler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--directory", required=True, help="the build folder (build/web)")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on")
    parser.add_argument("--port", type=int, required=True, help="port to listen on")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer((args.host, args.port),
                                             make_handler(os.path.abspath(args.directory)))
    host, port = server.server_address[:2]
    print("web: serving Droplets on http://%s:%d/ (Ctrl-C stops)" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
