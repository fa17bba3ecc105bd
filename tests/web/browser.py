"""Test support for the web build: the site served on an ephemeral loopback port, and Debian's
Chromium headless, driven over the DevTools protocol (python3-websocket): pages in browser
contexts of their own (fresh storage and service workers), mobile emulation, touches through
Input.dispatchTouchEvent, console lines and screenshots."""
import base64
import functools
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts", "web"))
import serve  # noqa: E402


class Site:
    """The site folder over HTTP on 127.0.0.1 and a port of its own; stop() and start() again
    keep the port, so a page can find the server gone and come back. head_script, when given,
    runs first in the page (an engine without a console protocol keeps its console so)."""

    def __init__(self, folder, head_script=None):
        self.folder = folder
        self.port = 0
        self.server = None
        self.head_script = head_script
        self.start()

    def start(self):
        self.server = serve.make_server(self.folder, self.port, quiet=True)
        if self.head_script:
            self.server.RequestHandlerClass = functools.partial(PageScriptHandler, self.head_script,
                                                                directory=self.folder)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/index.html" + (("?" + query) if query else "")


class PageScriptHandler(serve.SiteHandler):
    def __init__(self, script, *args, **kwargs):
        self.script = script
        super().__init__(*args, **kwargs)

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path not in ("/", "/index.html"):
            return super().do_GET()
        with open(os.path.join(self.directory, "index.html"), "rb") as f:
            page = f.read().replace(b"<head>", b"<head>\n<script>" + self.script.encode() + b"</script>", 1)
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.write(page)


def find_chromium():
    for name in (os.environ.get("PICNIC_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class JsonSocketClient:
    """A browser's JSON-over-WebSocket protocol: numbered requests, their replies, and the events
    between them kept in self.events. Subclasses set self.socket, self.next_id and self.events,
    and say what an event is and what a failed reply says."""

    def request(self, message, timeout):
        self.next_id += 1
        message = {"id": self.next_id, **message}
        self.socket.send(json.dumps(message))
        deadline = time.time() + timeout
        while True:
            reply = self.receive(deadline)
            if reply is None:
                raise TimeoutError(message["method"])
            if reply.get("id") == message["id"]:
                error = self.error_of(reply)
                if error:
                    raise RuntimeError(f"{message['method']}: {error}")
                return reply.get("result", {})

    def receive(self, deadline):
        """One message, events kept aside; None once the deadline has passed."""
        remaining = deadline - time.time()
        if remaining <= 0:
            return None
        self.socket.settimeout(remaining)
        try:
            message = json.loads(self.socket.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if self.is_event(message):
            self.events.append(message)
        return message

    def pump(self, seconds):
        deadline = time.time() + seconds
        while self.receive(deadline) is not None:
            pass


class Browser(JsonSocketClient):
    """One headless Chromium with a DevTools connection to the browser target; pages attach
    to it as sessions (flattened), each in a browser context of its own."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="picnic-chromium-")
        args = [find_chromium(), "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--no-default-browser-check", "--mute-audio", "--disable-crash-reporter",
                "--autoplay-policy=user-gesture-required",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0", "about:blank"]
        # Chromium refuses to start as root with its sandbox; the project's users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        # A process group of its own: closing ends its helpers too, and nothing else.
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        words = []
        while len(words) < 2:
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("Chromium did not start its DevTools server")
            time.sleep(0.05)
            if os.path.exists(port_file):
                with open(port_file) as f:
                    words = f.read().split()
        port, path = words[:2]
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.lock = threading.Lock()

    def close(self):
        try:
            if getattr(self, "socket", None):
                self.socket.close()
        finally:
            if self.process.poll() is None:
                self.process.terminate()
                try:
                    self.process.wait(10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            shutil.rmtree(self.profile, ignore_errors=True)

    def send(self, method, params=None, session=None, timeout=60):
        message = {"method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        return self.request(message, timeout)

    @staticmethod
    def is_event(message):
        return "method" in message

    @staticmethod
    def error_of(reply):
        return reply.get("error")

    def new_page(self, width=360, height=640, scale=2):
        context = self.send("Target.createBrowserContext")["browserContextId"]
        target = self.send("Target.createTarget", {"url": "about:blank", "browserContextId": context})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, session, target, context, width, height, scale)


class PageBase:
    """What a test does with a page in any engine. An engine's page provides send-free
    primitives: evaluate (awaiting a promise), collect (console lines into self.console),
    idle (lets events arrive for a while), touch, screenshot_png, goto, reload, emulate, close."""

    console = None
    width = height = 0

    def wait_for(self, condition, seconds, what):
        """Waits until condition(self) holds and returns what it gave; the console's last lines
        are in the failure."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.idle(0.1)
            self.collect()
            held = condition(self)
            if held:
                return held
        raise AssertionError(f"timed out waiting for {what}; the console's last lines:\n" + "\n".join(self.console[-25:]))

    def wait_for_line(self, text, seconds, count=1):
        self.wait_for(lambda p: sum(text in line for line in p.console) >= count, seconds, repr(text))

    def lines(self, text):
        return [line for line in self.console if text in line]

    def frames(self, n):
        """Waits for n animation frames of the page."""
        self.evaluate("new Promise(r => { let n = %d; const f = () => (--n <= 0 ? r() : requestAnimationFrame(f)); requestAnimationFrame(f); })" % n)

    def tap(self, x, y):
        self.touch("touchStart", [(0, (x, y))])
        self.frames(2)
        self.touch("touchEnd", [])
        self.frames(2)

    def drag(self, start, end, steps=12):
        self.touch("touchStart", [(0, start)])
        self.frames(2)
        for i in range(1, steps + 1):
            t = i / steps
            self.touch("touchMove", [(0, (start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t))])
            self.frames(1)
        self.touch("touchEnd", [])
        self.frames(2)

    def measure(self):
        """The viewport's CSS size as the page sees it."""
        self.width, self.height = self.evaluate("[innerWidth, innerHeight]")


class Page(PageBase):
    """A phone-shaped Chromium page: console lines collected, touches dispatched in CSS pixels."""

    def __init__(self, browser, session, target, context, width, height, scale):
        self.browser, self.session, self.target, self.context = browser, session, target, context
        self.console = []
        self.send("Runtime.enable")
        self.send("Page.enable")
        self.emulate(width, height, scale)
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def send(self, method, params=None, timeout=60):
        result = self.browser.send(method, params, self.session, timeout)
        self.collect()
        return result

    def idle(self, seconds):
        self.browser.pump(seconds)

    def collect(self):
        rest = []
        for event in self.browser.events:
            if event.get("sessionId") != self.session:
                rest.append(event)
            elif event["method"] == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in event["params"]["args"]))
        self.browser.events = rest

    def emulate(self, width, height, scale=2):
        self.width, self.height = width, height
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": True})

    def before_load(self, script):
        """Runs script in every document this page loads, before the page's own scripts."""
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": script})

    def safe_area(self, top=0, right=0, bottom=0, left=0):
        """What env(safe-area-inset-*) gives, in CSS pixels, as under a notch."""
        self.send("Emulation.setSafeAreaInsetsOverride",
                  {"insets": {"top": top, "right": right, "bottom": bottom, "left": left}})

    def storage_quota(self, origin, size):
        """The origin's storage quota in bytes (None: the browser's own again)."""
        params = {"origin": origin}
        if size is not None:
            params["quotaSize"] = size
        self.send("Storage.overrideQuotaForOrigin", params)

    def goto(self, url):
        self.send("Page.navigate", {"url": url})

    def reload(self):
        self.send("Page.reload", {"ignoreCache": False})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError(result["exceptionDetails"])
        return result["result"].get("value")

    def touch(self, kind, points):
        self.send("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                                          for i, (x, y) in points]})

    def screenshot_png(self):
        return base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})
        self.browser.send("Target.disposeBrowserContext", {"browserContextId": self.context})


def decode_png(data):
    """Width, height and RGBA rows of an 8-bit RGB or RGBA PNG (what screenshots are)."""
    import struct
    import zlib
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB(A)"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if channels == 4 else
                    b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        previous = line
    return width, height, rows
