#!/usr/bin/python3
"""The web build in headless Chromium as a phone (360 x 640 CSS pixels, 2 device pixels each):
time from navigation to the game's first frame over a loopback server (cold: a fresh browser
context each time), and the game's own frames per second on the start screen (--stats).
Usage: bench/web_page.py SITE_DIR [RUNS]"""
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402


def main():
    site_dir = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    site = browser.Site(site_dir)
    chrome = browser.Browser()
    try:
        first_frames = []
        for _ in range(runs):
            page = chrome.new_page(360, 640)
            page.goto(site.url("--stats"))
            page.wait_for(lambda p: p.evaluate("typeof Module !== 'undefined' && Module.picnicStartedAt > 0"), 60,
                          "the game's start")
            # main has returned: the first frame is the next animation frame.
            first_frames.append(page.evaluate(
                "new Promise(r => requestAnimationFrame(() => r(performance.now())))"))
            page.close()
        page = chrome.new_page(360, 640)
        page.goto(site.url("--stats"))
        page.wait_for_line("stats:", 60, count=12)
        fps = [float(m.group(1)) for line in page.lines("stats:")[2:]
               for m in [re.search(r"stats: ([\d.]+) fps", line)] if m]
        page.close()
        print(f"time to first frame: median {statistics.median(first_frames):.0f} ms "
              f"(min {min(first_frames):.0f}, max {max(first_frames):.0f}, {runs} cold loads)")
        print(f"frames per second on the start screen: median {statistics.median(fps):.1f} "
              f"(min {min(fps):.1f}, max {max(fps):.1f}, {len(fps)} seconds)")
    finally:
        chrome.close()
        site.stop()


if __name__ == "__main__":
    main()
