"""The built site through Debian's nginx with the project's configuration
(packaging/nginx/picnic-site.conf), started here as a process of the test's own with its own
prefix in a temporary folder, on a loopback port: the encodings, the types and the caching
headers, one download per file on a first visit in Chromium, and an offline start after it.
Needs PICNIC_WEB_SITE (the built site folder), nginx and Chromium.
Run: /usr/bin/python3 -m unittest discover -s tests/web -v"""
import gzip
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time
import unittest
import urllib.error
import urllib.request

import browser
import engines

SITE = os.environ.get("PICNIC_WEB_SITE", "")
NGINX = shutil.which("nginx") or ("/usr/sbin/nginx" if os.path.exists("/usr/sbin/nginx") else None)
CONF = os.path.join(browser.ROOT, "packaging", "nginx", "picnic-site.conf")
BROTLI_MODULE = "/usr/lib/nginx/modules/ngx_http_brotli_static_module.so"
LONG_LIVED = "public, max-age=31536000, immutable"
VERSIONED = re.compile(r"\.[0-9a-f]{10}\.(js|wasm|pack)$")
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
         ".pack": "application/octet-stream", ".webmanifest": "application/manifest+json; charset=utf-8",
         ".svg": "image/svg+xml", ".png": "image/png"}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Nginx:
    """nginx in the foreground with a prefix, configuration and logs of its own."""

    def __init__(self, site):
        self.prefix = tempfile.mkdtemp(prefix="picnic-nginx-")
        self.port = free_port()
        self.brotli = os.path.exists(BROTLI_MODULE)
        # As root nginx would hand its workers to "nobody", who may not enter the site's folder.
        user = "user root;" if os.geteuid() == 0 else ""
        temp = " ".join(f"{kind}_temp_path {self.prefix}/{kind};" for kind in
                        ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
        with open(os.path.join(self.prefix, "nginx.conf"), "w") as f:
            f.write(f"""{f'load_module {BROTLI_MODULE};' if self.brotli else ''}
{user}
daemon off;
worker_processes 1;
pid {self.prefix}/nginx.pid;
error_log {self.prefix}/error.log;
events {{ worker_connections 64; }}
http {{
    log_format files '$status $uri $body_bytes_sent';
    access_log {self.prefix}/access.log files;
    {temp}
    server {{
        listen 127.0.0.1:{self.port};
        root {os.path.abspath(site)};
        include {CONF};
    }}
}}
""")
        if not self.brotli:  # the configuration says to drop the line without the module
            with open(CONF) as f:
                conf = f.read().replace("brotli_static on;", "")
            local = os.path.join(self.prefix, "picnic-site.conf")
            with open(local, "w") as f:
                f.write(conf)
            with open(os.path.join(self.prefix, "nginx.conf")) as f:
                main = f.read().replace(CONF, local)
            with open(os.path.join(self.prefix, "nginx.conf"), "w") as f:
                f.write(main)
        self.process = None
        self.start()

    def start(self):
        self.process = subprocess.Popen([NGINX, "-p", self.prefix, "-e", os.path.join(self.prefix, "error.log"),
                                         "-c", os.path.join(self.prefix, "nginx.conf")],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.time() + 10
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("nginx did not start: " + self.errors())
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return
            except OSError:
                time.sleep(0.05)
        self.stop()
        raise RuntimeError("nginx does not answer: " + self.errors())

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def close(self):
        self.stop()
        shutil.rmtree(self.prefix, ignore_errors=True)

    def errors(self):
        try:
            with open(os.path.join(self.prefix, "error.log")) as f:
                return f.read()[-2000:]
        except OSError:
            return ""

    def downloads(self):
        """(status, path, body bytes) of every request so far."""
        with open(os.path.join(self.prefix, "access.log")) as f:
            return [(int(s), p, int(n)) for s, p, n in (line.split() for line in f if line.strip())]

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"


def site_files():
    """The site's own files (not the twins), by their paths in the folder."""
    out = []
    for root, _, names in os.walk(SITE):
        for name in names:
            if not name.endswith((".br", ".gz")):
                out.append(os.path.relpath(os.path.join(root, name), SITE).replace(os.sep, "/"))
    return sorted(out)


def unbrotli(data):
    return subprocess.run(["brotli", "--decompress", "--stdout"], input=data, capture_output=True, check=True).stdout


@unittest.skipUnless(engines.selected("chromium"), "Chromium is not among PICNIC_WEB_ENGINES")
@unittest.skipUnless(SITE and NGINX, "needs PICNIC_WEB_SITE and nginx")
class NginxHostingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.nginx = Nginx(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.nginx.close()

    def get(self, path, **headers):
        request = urllib.request.Request(self.nginx.url(path), headers=headers)
        try:
            with urllib.request.urlopen(request) as response:
                return response.status, response.headers, response.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers, error.read()

    def test_every_file_with_its_twin_type_and_caching(self):
        files = site_files()
        self.assertTrue([f for f in files if f.endswith(".wasm")], files)
        best = "br" if self.nginx.brotli else "gzip"
        for path in files:
            with open(os.path.join(SITE, path), "rb") as f:
                body = f.read()
            twins = [c for c, s in (("br", ".br"), ("gzip", ".gz")) if os.path.exists(os.path.join(SITE, path + s))]
            for accept in ("br, gzip", "gzip", None):
                with self.subTest(path=path, accept=accept):
                    status, headers, data = self.get(path, **({"Accept-Encoding": accept} if accept else {}))
                    self.assertEqual(status, 200)
                    expected = None
                    if accept and twins:
                        expected = best if best in twins and best in accept else "gzip" if "gzip" in twins else None
                    self.assertEqual(headers.get("Content-Encoding"), expected)
                    decoded = {"br": unbrotli, "gzip": gzip.decompress, None: lambda d: d}[expected](data)
                    self.assertEqual(decoded, body)
                    self.assertEqual(headers["Content-Type"], TYPES[os.path.splitext(path)[1]])
                    self.assertEqual(headers["Cache-Control"], LONG_LIVED if VERSIONED.search(path) else "no-cache")
                    if twins:
                        self.assertIn("Accept-Encoding", headers.get("Vary", ""))
        # The large files do come compressed: the program, the page, the packs of text.
        for name in ("index.html", next(f for f in files if f.endswith(".wasm")), "sw.js"):
            self.assertTrue(os.path.exists(os.path.join(SITE, name + ".br")), name)
        # The folder's address is the page; the twins are no files of their own.
        status, headers, _ = self.get("")
        self.assertEqual((status, headers["Cache-Control"]), (200, "no-cache"))
        self.assertEqual(self.get("index.html.gz")[0], 404)

    def test_revalidation_and_a_missing_file(self):
        _, headers, _ = self.get("index.html", **{"Accept-Encoding": "br, gzip"})
        status, _, data = self.get("index.html", **{"Accept-Encoding": "br, gzip", "If-None-Match": headers["ETag"]})
        self.assertEqual((status, data), (304, b""))
        self.assertEqual(self.get("nothing.js")[0], 404)

    @unittest.skipUnless(browser.find_chromium(), "needs Chromium")
    def test_a_first_visit_downloads_each_file_once_and_the_next_start_is_offline(self):
        chrome = browser.Browser()
        try:
            page = chrome.new_page(360, 640)
            before = len(self.nginx.downloads())
            page.goto(self.nginx.url("index.html?--trace"))
            page.wait_for_line("trace: scene SceneStart", 60)
            page.wait_for(lambda p: p.evaluate(
                "(async () => { const k = await caches.keys(); if (!k.length) return false;"
                " const c = await caches.open(k[0]); const names = (await c.keys()).map(r => r.url);"
                " return !!navigator.serviceWorker.controller && names.some(u => u.endsWith('.wasm'))"
                " && names.some(u => /Scale\\d\\.[0-9a-f]{10}\\.pack$/.test(u)); })()"), 30, "the offline copy")
            encodings = page.evaluate("performance.getEntriesByType('resource').filter(e => e.name.endsWith('.wasm'))"
                                      ".map(e => e.encodedBodySize < e.decodedBodySize)")
            self.assertEqual(encodings, [True], "the program came compressed")
            visit = self.nginx.downloads()[before:]
            bodies = {}
            for status, path, sent in visit:
                if status == 200:
                    bodies.setdefault(path, []).append(sent)
            self.assertTrue(bodies)
            self.assertEqual({p: n for p, n in bodies.items() if len(n) > 1}, {}, "downloaded twice")
            self.assertFalse([v for v in visit if v[0] >= 400], visit)

            self.nginx.stop()
            try:
                page.console.clear()
                page.reload()
                page.wait_for_line("trace: scene SceneStart", 60)
                self.assertFalse([line for line in page.console if "could not" in line.lower()])
            finally:
                self.nginx.start()
            page.close()
        finally:
            chrome.close()


if __name__ == "__main__":
    unittest.main()
