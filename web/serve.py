#!/usr/bin/env python3
"""Serves the browser build (scripts/web --serve PORT [--host ADDR]).

Only the page's own files are served, never the rest of the build folder, with the
types browsers insist on (application/wasm for streaming compilation) and no caching, so
a rebuilt game is what a reload gets (the service worker keeps its own copy for offline
play and checks sw.js for a new build on each visit). Responses to a loopback address
carry the cross-origin isolation headers: the threads build needs shared memory, which a
browser gives only an isolated page.
"""
import argparse
import http.server
import ipaddress
import os
import sys

PAGE_FILES = {
    "/index.html": "text/html; charset=utf-8",
    "/droplets.js": "text/javascript; charset=utf-8",
    "/droplets.wasm": "application/wasm",
    "/droplets.data": "application/octet-stream",
    # The threads build (it reads the droplets.data above).
    "/threads/droplets.js": "text/javascript; charset=utf-8",
    "/threads/droplets.worker.js": "text/javascript; charset=utf-8",
    "/threads/droplets.wasm": "application/wasm",
    "/sw.js": "text/javascript; charset=utf-8",
    "/manifest.webmanifest": "application/manifest+json",
    "/icons/icon-192.png": "image/png",
    "/icons/icon-512.png": "image/png",
    "/icons/icon-maskable-512.png": "image/png",
}


# Sent as the Brotli or gzip copy the build made beside the file (web/precompress.py),
# whichever the browser takes, Brotli first: it is the smaller. Images are compressed
# already.
COMPRESSED_KINDS = ("text/", "application/wasm", "application/octet-stream",
                    "application/manifest+json")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))

# The page and its workers isolated from other origins (it loads nothing from them).
ISOLATION_HEADERS = (("Cross-Origin-Opener-Policy", "same-origin"),
                     ("Cross-Origin-Embedder-Policy", "require-corp"))


def isolates(host_header):
    """Whether a request for this Host gets the isolation headers: only a loopback name,
    the one trustworthy origin plain http has. On a LAN address browsers ignore them, with
    a console error each time."""
    host = host_header.strip()
    if host.startswith("["):
        host = host[1:].partition("]")[0]
    elif host.count(":") == 1:
        host = host.partition(":")[0]
    host = host.lower().rstrip(".")
    if host == "localhost" or host.endswith(".localhost"):
        return True
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


def accepted_encodings(header):
    """The codings an Accept-Encoding header takes: those listed without q=0."""
    taken = set()
    for item in header.split(","):
        name, _, params = item.strip().partition(";")
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip() == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if quality > 0 and name.strip():
            taken.add(name.strip().lower())
    return taken


def pick_copy(full, kind, header):
    """(file to send, Content-Encoding or None): a precompressed copy at least as new as
    the file when the request takes its coding, else the file itself."""
    if kind.startswith(COMPRESSED_KINDS):
        taken = accepted_encodings(header)
        try:
            mtime = os.stat(full).st_mtime_ns
        except OSError:
            return full, None
        for coding, suffix in ENCODINGS:
            if coding not in taken and "*" not in taken:
                continue
            try:
                if os.stat(full + suffix).st_mtime_ns >= mtime:
                    return full + suffix, coding
            except OSError:
                pass
    return full, None


def make_handler(directory, isolate=True):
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
            sent, coding = pick_copy(full, kind, self.headers.get("Accept-Encoding", ""))
            try:
                with open(sent, "rb") as f:
                    body = f.read()
            except OSError:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", kind)
            if coding:
                self.send_header("Content-Encoding", coding)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            if isolate and isolates(self.headers.get("Host", "")):
                for name, value in ISOLATION_HEADERS:
                    self.send_header(name, value)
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
