#!/usr/bin/env python3
"""Serves the web build's site folder over HTTP on loopback as a real host should: a file's
precompressed twin (NAME.br, NAME.gz) to a browser whose Accept-Encoding takes it, with its
Content-Encoding and the original's type (application/wasm for streaming compilation, the
manifest's own type); files whose names carry their content's version
(picnic.0123456789.wasm) cached for a year, everything else (index.html, the service worker,
the manifest, the icons) revalidated each time; ETag and Last-Modified answer with 304.
Usage: serve.py SITE_DIR [PORT]   PORT 0 picks a free one; the first line printed is the address."""
import email.utils
import functools
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".pack": "application/octet-stream",
    ".script": "text/plain; charset=utf-8",
}
# Ten hex digits of the content's hash before the extension: the name changes with the content.
VERSIONED = re.compile(r"\.[0-9a-f]{10}\.[A-Za-z0-9]+$")
LONG_LIVED = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"
# Twins in the order preferred, by the encoding's name in Accept-Encoding.
TWINS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The codings an Accept-Encoding header takes: names with a q above 0 (a bare * as well)."""
    accepted = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        if not name:
            continue
        q = 1.0
        for field in fields[1:]:
            if field.lower().startswith("q="):
                try:
                    q = float(field[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            accepted.add(name)
    return accepted


def cache_control(name):
    return LONG_LIVED if VERSIONED.search(name) else REVALIDATE


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not urllib.parse.urlsplit(self.path).path.endswith("/"):
                return super().send_head()  # the redirect to the folder's own address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith((".br", ".gz")):
            self.send_error(404, "File not found")
            return None
        name = os.path.basename(path)
        ctype = TYPES.get(os.path.splitext(name)[1].lower(), "application/octet-stream")
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        encoding, served = None, path
        has_twin = False
        for coding, suffix in TWINS:
            if os.path.isfile(path + suffix):
                has_twin = True
                if encoding is None and (coding in accepted or "*" in accepted):
                    encoding, served = coding, path + suffix
        try:
            f = open(served, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        try:
            stat = os.fstat(f.fileno())
            etag = f'"{stat.st_size:x}-{stat.st_mtime_ns:x}{"-" + encoding if encoding else ""}"'
            last_modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
            if self.not_modified(etag, stat.st_mtime):
                self.send_response(304)
                self.send_common_headers(name, etag, last_modified, has_twin)
                self.end_headers()
                f.close()
                return None
            self.send_response(200)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(stat.st_size))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.send_common_headers(name, etag, last_modified, has_twin)
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def send_common_headers(self, name, etag, last_modified, has_twin):
        self.send_header("Cache-Control", cache_control(name))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", last_modified)
        if has_twin:
            self.send_header("Vary", "Accept-Encoding")

    def not_modified(self, etag, mtime):
        match = self.headers.get("If-None-Match")
        if match is not None:
            return etag in [tag.strip() for tag in match.split(",")] or match.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError):
                return False
        return False

    def copyfile(self, source, outputfile):
        try:
            super().copyfile(source, outputfile)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the browser went away (a reload, a closed page)

    def log_message(self, format, *args):
        if self.server.quiet:
            return
        super().log_message(format, *args)


def make_server(site, port, quiet=False, handler=SiteHandler):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(handler, directory=site))
    server.daemon_threads = True
    server.quiet = quiet
    return server


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve.py SITE_DIR [PORT]")
    server = make_server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 8000)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
