#!/usr/bin/python3
"""The web build's page against the floor, in headless Chromium as a phone (360 x 640 CSS pixels,
2 device pixels each) over a loopback server. The floor is an SDL2 + GL ES 2 page that only
clears its canvas each frame (bench/web_floor/), built here with the web build's emcc and SDL2
at -O2 and served precompressed like the site. The two take turns, each load cold (a fresh
browser context), and it prints the medians: navigation to the first frame (both, and the
ratio), the bytes sent before the first frame and in all (as served: compressed where the
browser asks; the service worker's downloads included), the time to the start screen, and the
game's frames per second on the start screen and in the meal (--stats).
Usage: bench/web_page.py SITE_DIR [RUNS]"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "scripts", "web"))
sys.path.insert(0, os.path.join(ROOT, "web"))
import browser  # noqa: E402
import precompress  # noqa: E402
import serve  # noqa: E402

# In every page before its own scripts: the first frame is the animation frame after the first
# WebGL clear or draw (what was drawn is on the screen then); the start screen is its trace line.
HOOK = """(() => {
  const b = window.__bench = { firstFrame: 0, startScreen: 0 };
  const proto = WebGLRenderingContext.prototype;
  for (const name of ['clear', 'drawArrays', 'drawElements']) {
    const call = proto[name];
    proto[name] = function (...args) {
      if (!b.drawn) { b.drawn = true; requestAnimationFrame(() => { b.firstFrame = performance.now(); }); }
      return call.apply(this, args);
    };
  }
  const log = console.log;
  console.log = function (...args) {
    if (!b.startScreen && String(args[0]).includes('trace: scene SceneStart')) b.startScreen = performance.now();
    return log.apply(this, args);
  };
})();"""
QUIET_SECONDS = 1.5  # a load is over when the server has sent nothing for this long


class CountingHandler(serve.SiteHandler):
    """Notes when each body went out and how many bytes it had."""

    def copyfile(self, source, outputfile):
        start = source.tell()
        super().copyfile(source, outputfile)
        with self.server.lock:
            self.server.sent.append((time.time() * 1000, self.path, source.tell() - start))


def counting_server(folder):
    server = serve.make_server(folder, 0, quiet=True, handler=CountingHandler)
    server.sent, server.lock = [], threading.Lock()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def build_floor(out):
    prefix = subprocess.run(["bash", os.path.join(ROOT, "scripts", "web", "wasm-deps.sh"), "--print-dir"],
                            capture_output=True, text=True, check=True).stdout.strip()
    if not os.path.exists(os.path.join(prefix, "done")):
        sys.exit("the wasm libraries are not built yet: run scripts/web.sh first")
    env = {**os.environ, "NODE_PATH": "/usr/share/nodejs"}
    subprocess.run(["emcc", "-O2", "-sENVIRONMENT=web", "-sMIN_WEBGL_VERSION=1", "-sMAX_WEBGL_VERSION=1",
                    "-I" + os.path.join(prefix, "include", "SDL2"), os.path.join(HERE, "web_floor", "floor.c"),
                    os.path.join(prefix, "lib", "libSDL2.a"), "-o", os.path.join(out, "floor.js")],
                   check=True, env=env)
    shutil.copy(os.path.join(HERE, "web_floor", "index.html"), out)
    precompress.precompress_folder(out)


def cold_load(chrome, server, url, wait_start_screen):
    """One load in a fresh context: first frame and start screen (ms from navigation), bytes sent
    before the first frame and in all, and what was sent."""
    with server.lock:
        server.sent.clear()
    page = chrome.new_page(360, 640)
    try:
        # No console lines over the DevTools connection: a phone's page pays nothing for them.
        page.send("Runtime.disable")
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": HOOK})
        page.goto(url)
        done = "__bench.firstFrame > 0" + (" && __bench.startScreen > 0" if wait_start_screen else "")
        page.wait_for(lambda p: p.evaluate(f"typeof __bench !== 'undefined' && {done}"), 60, "the first frame")
        marks = page.evaluate("({ origin: performance.timeOrigin, firstFrame: __bench.firstFrame,"
                              " startScreen: __bench.startScreen })")
        deadline = time.time() + 60
        while time.time() < deadline:
            with server.lock:
                last = server.sent[-1][0] if server.sent else 0
            if time.time() * 1000 - last > QUIET_SECONDS * 1000:
                break
            page.browser.pump(0.2)
        with server.lock:
            sent = list(server.sent)
    finally:
        page.close()
    first_frame_at = marks["origin"] + marks["firstFrame"]
    return {"first_frame": marks["firstFrame"], "start_screen": marks["startScreen"],
            "before": sum(n for t, _, n in sent if t <= first_frame_at), "all": sum(n for _, _, n in sent),
            "sent": [(path, n, t <= first_frame_at) for t, path, n in sent]}


def stats_fps(page, after=None, seconds=10):
    """The --stats lines' frame rates, skipping the first two (the page settles), or those
    after the first log line that holds `after`."""
    def rates(p):
        lines = p.console
        if after is not None:
            starts = [i for i, line in enumerate(lines) if after in line]
            lines = lines[starts[0] + 1:] if starts else []
        else:
            lines = [line for line in lines if "stats:" in line][2:]
        return [float(m.group(1)) for line in lines for m in [re.search(r"stats: ([\d.]+) fps", line)] if m]
    page.wait_for(lambda p: len(rates(p)) >= seconds, 600, f"{seconds} seconds of stats")
    return rates(page)


def megabytes(n):
    return f"{n / 1e6:.2f} MB"


def spread(values, unit="", digits=0):
    return (f"median {statistics.median(values):.{digits}f}{unit} "
            f"(min {min(values):.{digits}f}, max {max(values):.{digits}f})")


def main():
    site_dir = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    floor_dir = tempfile.mkdtemp(prefix="picnic-floor-")
    build_floor(floor_dir)
    game_server, floor_server = counting_server(site_dir), counting_server(floor_dir)
    game_url = f"http://127.0.0.1:{game_server.server_address[1]}/index.html?--trace"
    floor_url = f"http://127.0.0.1:{floor_server.server_address[1]}/index.html"
    chrome = browser.Browser()
    try:
        game, floor = [], []
        for _ in range(runs):
            floor.append(cold_load(chrome, floor_server, floor_url, False))
            game.append(cold_load(chrome, game_server, game_url, True))

        page = chrome.new_page(360, 640)
        page.goto(game_url.replace("--trace", "--stats"))
        start_fps = stats_fps(page)
        page.close()
        page = chrome.new_page(360, 640)
        page.goto(game_url.replace("--trace", "--seed=7&--autoplay=1&--stats"))
        meal_fps = stats_fps(page, after="lootFood(", seconds=8)
        page.close()
    finally:
        chrome.close()
        game_server.shutdown()
        floor_server.shutdown()
        shutil.rmtree(floor_dir, ignore_errors=True)

    def median(loads, key):
        return statistics.median(load[key] for load in loads)

    ratio = median(game, "first_frame") / median(floor, "first_frame")
    print(f"first frame, {runs} cold loads taking turns: Picnic {spread([g['first_frame'] for g in game], ' ms')}, "
          f"floor page {spread([f['first_frame'] for f in floor], ' ms')}; ratio {ratio:.2f}")
    print(f"bytes before the first frame (as served): Picnic {megabytes(median(game, 'before'))}, "
          f"floor page {megabytes(median(floor, 'before'))}")
    print(f"bytes of a first visit in all: Picnic {megabytes(median(game, 'all'))}, "
          f"floor page {megabytes(median(floor, 'all'))}")
    print(f"time to the start screen: {spread([g['start_screen'] for g in game], ' ms')}")
    print(f"frames per second: start screen {spread(start_fps, '', 1)}, meal {spread(meal_fps, '', 1)}")
    print("what Picnic's last cold load was sent (bytes, * before the first frame):")
    for path, n, before in game[-1]["sent"]:
        print(f"  {'*' if before else ' '} {n:>9}  {path}")


if __name__ == "__main__":
    main()
