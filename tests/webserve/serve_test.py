#!/usr/bin/env python3
"""web/serve.py sends the Brotli or gzip copy web/precompress.py made, by Accept-Encoding,
with the cross-origin isolation headers; web/make_worker.py names the worker's cache by
every file, the threads build's included.

    serve_test.py WEB_DIR
"""
import gzip
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.request

sys.path.insert(0, sys.argv.pop(1) if len(sys.argv) > 1 else "web")
import serve  # noqa: E402

WASM = "application/wasm"


class AcceptEncoding(unittest.TestCase):
    def test_codings_taken(self):
        cases = [
            ("gzip, deflate, br", {"gzip", "deflate", "br"}),
            ("br;q=0, gzip", {"gzip"}),
            ("BR; q=0.5", {"br"}),
            ("gzip;q=0.0", set()),
            ("br;q=bogus, gzip", {"gzip"}),
            ("*", {"*"}),
            ("", set()),
        ]
        for header, taken in cases:
            self.assertEqual(serve.accepted_encodings(header), taken, header)


class Isolation(unittest.TestCase):
    def test_only_loopback_hosts_are_isolated(self):
        cases = [
            ("127.0.0.1:8080", True),
            ("127.3.4.5", True),
            ("localhost:8080", True),
            ("LOCALHOST.", True),
            ("game.localhost", True),
            ("[::1]:8080", True),
            ("192.168.1.20:8080", False),
            ("droplets.test", False),
            ("localhost.example.com", False),
            ("[fe80::1]", False),
            ("", False),
        ]
        for host, isolated in cases:
            self.assertEqual(serve.isolates(host), isolated, host)


class Copies(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.page = os.path.join(self.dir.name, "droplets.wasm")
        with open(self.page, "wb") as f:
            f.write(b"\0asm" * 1000)
        subprocess.run([sys.executable, os.path.join(os.path.dirname(serve.__file__),
                                                     "precompress.py"),
                        "--directory", self.dir.name, "--only", "droplets.wasm"], check=True)

    def tearDown(self):
        self.dir.cleanup()

    def test_each_request_gets_the_copy_it_takes(self):
        cases = [
            ("gzip, deflate, br", ".br", "br"),
            ("gzip", ".gz", "gzip"),
            ("br;q=0, gzip", ".gz", "gzip"),
            ("identity", "", None),
            ("", "", None),
        ]
        for header, suffix, coding in cases:
            self.assertEqual(serve.pick_copy(self.page, WASM, header),
                             (self.page + suffix, coding), header)

    def test_a_copy_older_than_its_file_is_not_sent(self):
        stat = os.stat(self.page)
        os.utime(self.page + ".br", ns=(stat.st_atime_ns, stat.st_mtime_ns - 10**9))
        self.assertEqual(serve.pick_copy(self.page, WASM, "br, gzip"), (self.page + ".gz", "gzip"))
        os.remove(self.page + ".gz")
        self.assertEqual(serve.pick_copy(self.page, WASM, "br, gzip"), (self.page, None))

    def test_images_go_as_they_are(self):
        self.assertEqual(serve.pick_copy(self.page, "image/png", "br, gzip"), (self.page, None))

    def test_over_http_the_body_decodes_to_the_file(self):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                 serve.make_handler(self.dir.name, True))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        url = "http://127.0.0.1:%d/droplets.wasm" % server.server_address[1]
        with open(self.page, "rb") as f:
            original = f.read()
        decoders = {
            "br": lambda b: subprocess.run(["brotli", "-d", "--stdout", "-"], input=b,
                                           stdout=subprocess.PIPE, check=True).stdout,
            "gzip": gzip.decompress,
            None: lambda b: b,
        }
        for header, coding in [("br, gzip", "br"), ("gzip", "gzip"), ("identity", None)]:
            request = urllib.request.Request(url, headers={"Accept-Encoding": header})
            with urllib.request.urlopen(request) as response:
                self.assertEqual(response.headers.get("Content-Encoding"), coding, header)
                self.assertEqual(response.headers.get("Content-Type"), WASM)
                self.assertIn("Accept-Encoding", response.headers.get("Vary"))
                self.assertEqual(decoders[coding](response.read()), original, header)
                self.assertEqual(response.headers.get("Cross-Origin-Opener-Policy"),
                                 "same-origin")
                self.assertEqual(response.headers.get("Cross-Origin-Embedder-Policy"),
                                 "require-corp")


class WorkerScript(unittest.TestCase):
    """The cache name follows every file the page may load; the threads build's are kept
    on demand, never precached."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.web = os.path.dirname(serve.__file__)
        names = ["index.html", "droplets.js", "droplets.wasm", "droplets.data",
                 "manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png",
                 "icons/icon-maskable-512.png", "threads/droplets.js", "threads/droplets.wasm"]
        for name in names:
            self.write(name, name.encode())

    def write(self, name, data):
        path = os.path.join(self.dir.name, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    def worker(self):
        subprocess.run([sys.executable, os.path.join(self.web, "make_worker.py"),
                        "--template", os.path.join(self.web, "sw.js"),
                        "--directory", self.dir.name, "--on-demand", "threads/droplets.js",
                        "--on-demand", "threads/droplets.wasm"], check=True)
        with open(os.path.join(self.dir.name, "sw.js"), encoding="utf-8") as f:
            text = f.read()
        lists = {}
        for line in text.splitlines():
            for key in ("CACHE", "FILES", "ON_DEMAND"):
                if line.startswith("const %s = " % key):
                    lists[key] = json.loads(line.split(" = ", 1)[1].rstrip(";").replace("'", '"'))
        return lists

    def test_threads_files_are_on_demand_and_name_the_cache(self):
        first = self.worker()
        self.assertEqual(first["ON_DEMAND"], ["threads/droplets.js", "threads/droplets.wasm"])
        self.assertFalse([f for f in first["FILES"] if f.startswith("threads/")])
        self.write("threads/droplets.wasm", b"another threads build")
        self.assertNotEqual(self.worker()["CACHE"], first["CACHE"])


if __name__ == "__main__":
    unittest.main()
