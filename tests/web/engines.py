"""The two browser engines besides Chromium, from Debian's packages, for the web build's tests:
Firefox ESR over WebDriver BiDi (its own WebSocket server; python3-websocket) and WebKitGTK's
MiniBrowser through WebKitWebDriver (W3C WebDriver over HTTP). Both need a display: each run
gets a private Xvfb. Pages look like browser.Page to a test: console lines, evaluate, touches
in CSS pixels, screenshots.

WebKitWebDriver turns W3C touch actions into mouse events and gives no console, so its pages
get real TouchEvents dispatched from the page's side and a console kept by a script the test
server puts at the top of the page."""
import base64
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request

import websocket

import browser

FIREFOX = "firefox-esr"
WEBKIT_DRIVER = "WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
MAX_START_SECONDS = 60

# Keeps what the page writes to its console for the test to collect (WebKit only).
CONSOLE_KEEPER = ("(() => { const lines = window.__picnicConsole = [];"
                  " for (const level of ['log', 'info', 'warn', 'error', 'debug']) {"
                  " const real = console[level].bind(console);"
                  " console[level] = (...args) => { lines.push(args.map(String).join(' ')); real(...args); }; } })();")

# Firefox's preferences for a quiet test profile: no first-run pages, updates, telemetry or
# other outside traffic; WebGL on the software renderer; touch events on without a touchscreen.
FIREFOX_PREFS = {
    "webgl.force-enabled": True,
    "dom.w3c_touch_events.enabled": 1,
    "media.autoplay.default": 5,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "extensions.update.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.captive-portal-service.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
    "browser.region.network.url": "",
    "geo.provider.network.url": "",
}


def find_firefox():
    return shutil.which(os.environ.get("PICNIC_FIREFOX") or FIREFOX)


def find_webkit():
    driver = shutil.which(WEBKIT_DRIVER)
    return driver if driver and os.path.exists(MINIBROWSER) and shutil.which("Xvfb") else None


def end_group(process):
    """Ends a process started in a session of its own, and every helper it started."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(10)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            pass
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


class Display:
    """A private Xvfb; its number comes from Xvfb itself (-displayfd), so runs never collide."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "2560x1600x24",
                                         "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number.decode().strip()

    def env(self):
        env = {key: value for key, value in os.environ.items() if key not in ("WAYLAND_DISPLAY",)}
        env["DISPLAY"] = self.name
        return env

    def close(self):
        end_group(self.process)


def from_remote(value):
    """A WebDriver BiDi RemoteValue as Python."""
    kind = value.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind in ("string", "boolean"):
        return value["value"]
    if kind == "number":
        number = value["value"]
        return number if not isinstance(number, str) else float(number.replace("Infinity", "inf"))
    if kind in ("array", "set"):
        return [from_remote(v) for v in value.get("value", [])]
    if kind == "object":
        return {k if isinstance(k, str) else from_remote(k): from_remote(v) for k, v in value.get("value", [])}
    return value.get("value")


class Firefox(browser.JsonSocketClient):
    """Firefox ESR on a private display, driven over WebDriver BiDi; each page is a tab in a
    user context of its own (fresh storage and service workers)."""

    def __init__(self):
        self.display = Display()
        self.profile = tempfile.mkdtemp(prefix="picnic-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for key, value in FIREFOX_PREFS.items():
                f.write(f"user_pref({json.dumps(key)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen([find_firefox(), "-profile", self.profile, "-no-remote", "-new-instance",
                                         "--remote-debugging-port", "0", "about:blank"],
                                        env=self.display.env(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        start_new_session=True)
        address = self._address()
        # Its standard error must go on being read, or a full pipe stops the browser.
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        self.socket = websocket.create_connection(address + "/session", timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.send("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        self.send("session.subscribe", {"events": ["log.entryAdded"]})

    def _address(self):
        deadline = time.time() + MAX_START_SECONDS
        while time.time() < deadline:
            line = self.process.stderr.readline().decode(errors="replace")
            if not line and self.process.poll() is not None:
                break
            if "WebDriver BiDi listening on " in line:
                return line.split("listening on ", 1)[1].strip()
        self.close()
        raise RuntimeError("Firefox did not start its WebDriver BiDi server")

    def send(self, method, params=None, timeout=60):
        return self.request({"method": method, "params": params or {}}, timeout)

    @staticmethod
    def is_event(message):
        return message.get("type") == "event"

    @staticmethod
    def error_of(reply):
        return f"{reply.get('error')}: {reply.get('message')}" if reply.get("type") == "error" else None

    def new_page(self, width=360, height=640, scale=2):
        user = self.send("browser.createUserContext")["userContext"]
        context = self.send("browsingContext.create", {"type": "tab", "userContext": user})["context"]
        return FirefoxPage(self, context, user, width, height, scale)

    def close(self):
        try:
            if getattr(self, "socket", None):
                try:
                    self.send("browser.close", timeout=10)
                except Exception:  # noqa: BLE001 - it may be gone already
                    pass
                self.socket.close()
        finally:
            end_group(self.process)
            self.display.close()
            shutil.rmtree(self.profile, ignore_errors=True)


class FirefoxPage(browser.PageBase):
    def __init__(self, firefox, context, user, width, height, scale):
        self.browser, self.context, self.user = firefox, context, user
        self.console = []
        self.down = {}  # finger id -> (x, y)
        self.emulate(width, height, scale)

    def send(self, method, params=None, timeout=60):
        result = self.browser.send(method, params, timeout)
        self.collect()
        return result

    def idle(self, seconds):
        self.browser.pump(seconds)

    def collect(self):
        rest = []
        for event in self.browser.events:
            params = event.get("params", {})
            if event.get("method") == "log.entryAdded" and params.get("source", {}).get("context") == self.context:
                self.console.append(params.get("text") or " ".join(str(from_remote(a)) for a in params.get("args", [])))
            elif event.get("method") != "log.entryAdded":
                rest.append(event)
        self.browser.events = rest

    def emulate(self, width, height, scale=2):
        self.width, self.height = width, height
        self.send("browsingContext.setViewport",
                  {"context": self.context, "viewport": {"width": width, "height": height}, "devicePixelRatio": scale})

    def before_load(self, script):
        """Runs script in every document this page loads, before the page's own scripts."""
        self.send("script.addPreloadScript", {"functionDeclaration": "() => { %s }" % script,
                                              "contexts": [self.context]})

    def goto(self, url):
        self.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "none"})

    def reload(self):
        self.send("browsingContext.reload", {"context": self.context, "wait": "none"})

    def evaluate(self, expression):
        result = self.send("script.evaluate", {"expression": expression, "target": {"context": self.context},
                                               "awaitPromise": True, "resultOwnership": "none"})
        if result.get("type") == "exception":
            raise RuntimeError(result.get("exceptionDetails", {}).get("text"))
        return from_remote(result["result"])

    def touch(self, kind, points):
        """Real touches (W3C pointer actions of the touch type): one input source per finger."""
        if kind == "touchEnd":
            fingers = [(finger, None) for finger in sorted(self.down)]
        else:
            fingers = points
        sources = []
        for finger, at in fingers:
            steps = []
            if at is not None:
                x, y = round(at[0]), round(at[1])
                steps.append({"type": "pointerMove", "x": x, "y": y, "duration": 0})
            if kind == "touchStart":
                steps.append({"type": "pointerDown", "button": 0})
                self.down[finger] = at
            elif kind == "touchMove":
                self.down[finger] = at
            else:
                steps.append({"type": "pointerUp", "button": 0})
                self.down.pop(finger, None)
            sources.append({"type": "pointer", "id": f"finger{finger}", "parameters": {"pointerType": "touch"},
                            "actions": steps})
        # Fingers go down and lift one call each: in one call Firefox sends every finger's touch
        # event once per finger, so each touch would begin twice. Moves share one call.
        batches = [sources] if kind == "touchMove" else [[source] for source in sources]
        for batch in batches:
            if batch:
                self.send("input.performActions", {"context": self.context, "actions": batch})

    def screenshot_png(self):
        return base64.b64decode(self.send("browsingContext.captureScreenshot", {"context": self.context})["data"])

    def close(self):
        self.browser.send("browsingContext.close", {"context": self.context})
        self.browser.send("browser.removeUserContext", {"userContext": self.user})


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


SESSION_ATTEMPTS = 3
SESSION_SECONDS = 45


class WebKit:
    """WebKitWebDriver on a private display; each page is a MiniBrowser session of its own
    (fresh storage and service workers)."""

    def __init__(self):
        self.display = Display()
        self.port = free_port()
        self.process = subprocess.Popen([shutil.which(WEBKIT_DRIVER), f"--port={self.port}"], env=self.display.env(),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.time() + MAX_START_SECONDS
        while True:
            try:
                if self.call("GET", "/status").get("ready"):
                    break
            except OSError:
                pass
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("WebKitWebDriver did not start")
            time.sleep(0.1)

    def call(self, method, path, body=None, timeout=120):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                reply = json.loads(response.read() or b"{}")
        except urllib.error.HTTPError as error:
            reply = json.loads(error.read() or b"{}")
        value = reply.get("value")
        if isinstance(value, dict) and "error" in value:
            raise RuntimeError(f"{method} {path}: {value['error']}: {value.get('message')}")
        return value if value is not None else {}

    def new_page(self, width=360, height=640, scale=1):
        capabilities = {"capabilities": {"alwaysMatch": {
            "pageLoadStrategy": "none",
            "webkitgtk:browserOptions": {"binary": MINIBROWSER, "args": ["--automation"]}}}}
        # Now and then, on a busy machine, a MiniBrowser starts but its session never answers:
        # another one is asked for.
        for attempt in range(1, SESSION_ATTEMPTS + 1):
            try:
                session = self.call("POST", "/session", capabilities, timeout=SESSION_SECONDS)
                return WebKitPage(self, session["sessionId"], width, height)
            except (TimeoutError, urllib.error.URLError) as error:
                if attempt == SESSION_ATTEMPTS or not isinstance(getattr(error, "reason", error), TimeoutError):
                    raise

    def close(self):
        end_group(self.process)
        self.display.close()


class WebKitPage(browser.PageBase):
    # Touches as the page's own TouchEvents on the canvas, where the game listens.
    # (WebKit has no Touch constructor: document.createTouch and createTouchList make them.)
    TOUCH = ("(type, changed, down) => { const target = document.getElementById('canvas');"
             " const touch = ([id, x, y]) => document.createTouch(window, target, id, x, y, x, y);"
             " const list = (touches) => document.createTouchList(...touches.map(touch));"
             " target.dispatchEvent(new TouchEvent(type, {bubbles: true, cancelable: true, composed: true,"
             " touches: list(down), targetTouches: list(down), changedTouches: list(changed)})); }")

    def __init__(self, webkit, session, width, height):
        self.browser, self.session = webkit, session
        self.console = []
        self.down = {}
        self.emulate(width, height)

    def call(self, method, path, body=None):
        return self.browser.call(method, f"/session/{self.session}{path}", body)

    def run(self, body, *args):
        return self.call("POST", "/execute/sync", {"script": body, "args": list(args)})

    def idle(self, seconds):
        time.sleep(seconds)

    def collect(self):
        lines = self.run("return window.__picnicConsole ? window.__picnicConsole.splice(0) : [];")
        self.console.extend(lines or [])

    def emulate(self, width, height, scale=1):
        """The window sized so that the viewport is width x height; where the window cannot be
        that narrow, the viewport of that shape as narrow as it can be, so that the game lays
        itself out alike."""
        inner = self.resize(width, height)
        if inner[0] > width:
            width, height = inner[0], round(height * inner[0] / width)
        inner = self.resize(width + inner[2] - inner[0], height + inner[3] - inner[1])
        self.width, self.height = inner[:2]

    def resize(self, width, height):
        """The window's new size, once the page sees it: [inner width, height, outer width, height]."""
        rect = self.call("POST", "/window/rect", {"width": width, "height": height})
        deadline = time.time() + 5
        last = None
        while True:
            # The window and the viewport follow one after the other: both, twice the same.
            time.sleep(0.1)
            sizes = self.run("return [innerWidth, innerHeight, outerWidth, outerHeight];")
            if sizes == last and sizes[2:] == [rect["width"], rect["height"]] or time.time() > deadline:
                return sizes
            last = sizes

    def goto(self, url):
        self.call("POST", "/url", {"url": url})

    def reload(self):
        self.call("POST", "/refresh", {})

    def evaluate(self, expression):
        value = self.run("return (async () => (%s))();" % expression)
        self.collect()
        return value

    def touch(self, kind, points):
        if kind == "touchStart":
            self.down.update(dict(points))
            changed = points
        elif kind == "touchMove":
            self.down.update(dict(points))
            changed = points
        else:
            changed = sorted(self.down.items())
            self.down = {}
        event = {"touchStart": "touchstart", "touchMove": "touchmove", "touchEnd": "touchend"}[kind]
        self.run("(%s)(...arguments);" % self.TOUCH, event, [[i, x, y] for i, (x, y) in changed],
                 [[i, x, y] for i, (x, y) in sorted(self.down.items())])

    def screenshot_png(self):
        return base64.b64decode(self.call("GET", "/screenshot"))

    def close(self):
        self.call("DELETE", "")


ENGINES = ("chromium", "firefox", "webkit")


def selected(engine):
    """Whether this run tests the engine: PICNIC_WEB_ENGINES names some (comma-separated),
    else every engine."""
    wanted = os.environ.get("PICNIC_WEB_ENGINES", "")
    return engine in (wanted.split(",") if wanted else ENGINES)


def open_browser(engine):
    """A browser of the engine: 'chromium', 'firefox' or 'webkit'."""
    if engine == "chromium":
        return browser.Browser()
    if engine == "firefox":
        return Firefox()
    if engine == "webkit":
        return WebKit()
    raise ValueError(engine)


def available(engine):
    if engine == "chromium":
        return bool(browser.find_chromium())
    if engine == "firefox":
        return bool(find_firefox() and shutil.which("Xvfb"))
    return bool(find_webkit())
