"""The site's layout and its serving, without a browser: web/make_site.py and web/precompress.py on a
small folder of their own, and scripts/web/serve.py answering real HTTP requests on loopback.
Run: /usr/bin/python3 -m unittest discover -s tests/web -v"""
import gzip
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import unittest.mock
import urllib.error
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts", "web"))
sys.path.insert(0, os.path.join(ROOT, "web"))
import precompress  # noqa: E402
import serve  # noqa: E402
import make_site  # noqa: E402

HAS_BROTLI = shutil.which("brotli") is not None
SHELL = '<!doctype html><script>const kFiles = @SITE_FILES@;</script><script src="@PICNIC_JS@"></script>\n' + "x" * 4000
WORKER = "const CACHE = 'picnic-@SITE_VERSION@'; const FILES = @SITE_FILES@;\n" + "// y\n" * 600


def unbrotli(data):
    return subprocess.run(["brotli", "--decompress", "--stdout"], input=data, capture_output=True, check=True).stdout


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


@unittest.skipUnless(HAS_BROTLI, "needs brotli")
class SiteLayoutTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="picnic-site-")
        self.cache = os.path.join(self.folder, "twins")
        cache = unittest.mock.patch.dict(os.environ, {"PICNIC_TWIN_CACHE": self.cache})
        cache.start()
        self.addCleanup(cache.stop)
        self.inputs = os.path.join(self.folder, "in")
        self.out = os.path.join(self.folder, "site")
        write(os.path.join(self.inputs, "shell.html"), SHELL.encode())
        write(os.path.join(self.inputs, "sw.js"), WORKER.encode())

    def tearDown(self):
        shutil.rmtree(self.folder)

    def build(self, program, pack):
        write(os.path.join(self.inputs, "picnic.js"), program)
        write(os.path.join(self.inputs, "Scale2.pack"), pack)
        write(os.path.join(self.inputs, "icon.svg"), b"<svg/>")
        return make_site.build_site(
            self.out, os.path.join(self.inputs, "shell.html"), os.path.join(self.inputs, "sw.js"),
            [("picnic.js", os.path.join(self.inputs, "picnic.js")),
             ("data/Scale2.pack", os.path.join(self.inputs, "Scale2.pack"))],
            [("icon.svg", os.path.join(self.inputs, "icon.svg"))])

    def listing(self):
        return sorted(os.path.relpath(os.path.join(r, f), self.out) for r, _, fs in os.walk(self.out) for f in fs)

    def test_versioned_names_follow_the_content_and_old_ones_go(self):
        program = b"console.log('one');\n" * 200
        files = self.build(program, b"\x00" * 3000)
        self.assertRegex(files["picnic.js"], r"^picnic\.[0-9a-f]{10}\.js$")
        self.assertRegex(files["data/Scale2.pack"], r"^data/Scale2\.[0-9a-f]{10}\.pack$")
        with open(os.path.join(self.out, "index.html")) as f:
            page = f.read()
        self.assertIn(f'src="{files["picnic.js"]}"', page)
        self.assertIn(f'"data/Scale2.pack": "{files["data/Scale2.pack"]}"', page)
        with open(os.path.join(self.out, "sw.js")) as f:
            worker = f.read()
        self.assertNotIn("@SITE_", worker)
        version = worker.split("'picnic-")[1][:16]
        # Twins beside the large files, not beside the tiny icon.
        self.assertIn(files["picnic.js"] + ".br", self.listing())
        self.assertIn(files["picnic.js"] + ".gz", self.listing())
        self.assertNotIn("icon.svg.gz", self.listing())
        with open(os.path.join(self.out, files["picnic.js"] + ".gz"), "rb") as f:
            self.assertEqual(gzip.decompress(f.read()), program)
        with open(os.path.join(self.out, files["picnic.js"] + ".br"), "rb") as f:
            self.assertEqual(unbrotli(f.read()), program)

        # A file the build never wrote stays; the old program and its twins go; the pack keeps its name.
        write(os.path.join(self.out, "notes.txt"), b"mine")
        again = self.build(b"console.log('two');\n" * 200, b"\x00" * 3000)
        self.assertNotEqual(again["picnic.js"], files["picnic.js"])
        self.assertEqual(again["data/Scale2.pack"], files["data/Scale2.pack"])
        left = self.listing()
        self.assertFalse([name for name in left if name.startswith(files["picnic.js"])], left)
        self.assertIn(again["picnic.js"] + ".br", left)
        self.assertIn("notes.txt", left)
        with open(os.path.join(self.out, "sw.js")) as f:
            self.assertNotEqual(f.read().split("'picnic-")[1][:16], version, "a new site, a new cache")

    def test_twins_that_save_nothing_are_not_written_and_stale_ones_go(self):
        noise = random.Random(7).randbytes(50000)
        write(os.path.join(self.out, "noise.bin"), noise)
        write(os.path.join(self.out, "gone.js.br"), b"left from an earlier build")
        written, _, removed = precompress.precompress_folder(self.out)
        self.assertEqual(written, [])
        self.assertEqual(removed, [os.path.join(self.out, "gone.js.br")])
        self.assertEqual(self.listing(), ["noise.bin"])

    def test_a_twin_made_before_comes_from_the_cache_only_while_it_inflates_to_the_file(self):
        body = b"Picnic on the grass. " * 1000
        path = os.path.join(self.out, "picnic.js")
        write(path, body)
        precompress.precompress_folder(self.out)
        self.assertEqual(len(os.listdir(self.cache)), 2)

        def twins():
            with open(path + ".gz", "rb") as gz, open(path + ".br", "rb") as br:
                return gzip.decompress(gz.read()), unbrotli(br.read())

        def rebuild():
            for suffix in precompress.TWINS:
                os.remove(path + suffix)
            return precompress.precompress_folder(self.out)[0]

        with unittest.mock.patch.object(precompress, "compress", side_effect=AssertionError("compressed again")):
            self.assertEqual(rebuild(), [path + ".br", path + ".gz"])
        self.assertEqual(twins(), (body, body))
        # A spoilt cached twin is made again, not served.
        for name in os.listdir(self.cache):
            write(os.path.join(self.cache, name), b"spoilt")
        rebuild()
        self.assertEqual(twins(), (body, body))


@unittest.skipUnless(HAS_BROTLI, "needs brotli")
class ServeTest(unittest.TestCase):
    """serve.py over loopback: which twin, its headers, the types, caching and revalidation."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="picnic-serve-")
        cache = unittest.mock.patch.dict(os.environ, {"PICNIC_TWIN_CACHE": os.path.join(cls.folder, "twins")})
        cache.start()
        cls.addClassCleanup(cache.stop)
        cls.bodies = {
            "index.html": b"<!doctype html>" + b"<p>page</p>" * 300,
            "sw.js": b"self.addEventListener('fetch', () => {});\n" * 100,
            "picnic.0123456789.wasm": b"\x00asm\x01\x00\x00\x00" + bytes(range(256)) * 40,
            "picnic.0123456789.js": b"var Module;\n" * 400,
            "manifest.webmanifest": b'{"name": "Picnic"}',
            "data/Scale2.abcdef0123.pack": b"\x10\x00\x00\x00[]" + b"\x00" * 5000,
        }
        for name, body in cls.bodies.items():
            write(os.path.join(cls.folder, name), body)
        precompress.precompress_folder(cls.folder)
        cls.server = serve.make_server(cls.folder, 0, quiet=True)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.base = f"http://127.0.0.1:{cls.server.server_address[1]}/"

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.folder)

    def get(self, path, **headers):
        request = urllib.request.Request(self.base + path, headers=headers)
        try:
            with urllib.request.urlopen(request) as response:
                return response.status, response.headers, response.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers, error.read()

    def test_the_twin_the_browser_accepts_with_its_encoding(self):
        cases = [  # Accept-Encoding, the encoding served
            ("gzip, deflate, br", "br"),
            ("br", "br"),
            ("gzip", "gzip"),
            ("br;q=0, gzip", "gzip"),
            ("gzip;q=0.5, br;q=0", "gzip"),
            ("*", "br"),
            ("identity", None),
            ("gzip;q=0, br;q=0", None),
            (None, None),
        ]
        body = self.bodies["picnic.0123456789.wasm"]
        for accept, expected in cases:
            with self.subTest(accept=accept):
                status, headers, data = self.get("picnic.0123456789.wasm", **({"Accept-Encoding": accept} if accept else {}))
                self.assertEqual(status, 200)
                self.assertEqual(headers.get("Content-Encoding"), expected)
                self.assertEqual(headers["Content-Type"], "application/wasm")
                self.assertEqual(headers["Vary"], "Accept-Encoding")
                self.assertEqual(int(headers["Content-Length"]), len(data))
                decoded = {"br": unbrotli, "gzip": gzip.decompress, None: lambda d: d}[expected](data)
                self.assertEqual(decoded, body)
                if expected:
                    self.assertLess(len(data), len(body))

    def test_types_and_caching_by_name(self):
        cases = [  # path, type, Cache-Control
            ("", "text/html; charset=utf-8", "no-cache"),
            ("index.html", "text/html; charset=utf-8", "no-cache"),
            ("sw.js", "text/javascript; charset=utf-8", "no-cache"),
            ("picnic.0123456789.js", "text/javascript; charset=utf-8", serve.LONG_LIVED),
            ("picnic.0123456789.wasm", "application/wasm", serve.LONG_LIVED),
            ("data/Scale2.abcdef0123.pack", "application/octet-stream", serve.LONG_LIVED),
            ("manifest.webmanifest", "application/manifest+json", "no-cache"),
        ]
        for path, ctype, cache in cases:
            with self.subTest(path=path):
                status, headers, _ = self.get(path, **{"Accept-Encoding": "gzip"})
                self.assertEqual(status, 200)
                self.assertEqual(headers["Content-Type"], ctype)
                self.assertEqual(headers["Cache-Control"], cache)
        # Too small for a twin: as it is, without Vary.
        _, headers, _ = self.get("manifest.webmanifest", **{"Accept-Encoding": "br"})
        self.assertIsNone(headers.get("Content-Encoding"))
        self.assertIsNone(headers.get("Vary"))

    def test_revalidation_answers_304_per_encoding(self):
        _, br_headers, _ = self.get("index.html", **{"Accept-Encoding": "br"})
        _, gz_headers, _ = self.get("index.html", **{"Accept-Encoding": "gzip"})
        self.assertNotEqual(br_headers["ETag"], gz_headers["ETag"], "one tag per representation")
        status, headers, data = self.get("index.html", **{"Accept-Encoding": "br", "If-None-Match": br_headers["ETag"]})
        self.assertEqual((status, data), (304, b""))
        self.assertEqual(headers["Cache-Control"], "no-cache")
        status, _, _ = self.get("index.html", **{"Accept-Encoding": "br", "If-None-Match": gz_headers["ETag"]})
        self.assertEqual(status, 200)
        status, _, _ = self.get("index.html", **{"If-Modified-Since": br_headers["Last-Modified"]})
        self.assertEqual(status, 304)

    def test_what_is_not_a_file_of_the_site_is_not_found(self):
        for path in ("nothing.js", "index.html.br", "picnic.0123456789.wasm.gz", "../" + os.path.basename(__file__)):
            with self.subTest(path=path):
                self.assertEqual(self.get(path)[0], 404)


if __name__ == "__main__":
    unittest.main()
