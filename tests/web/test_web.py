"""The web build in real headless Chromium, as a phone: the start screen, real touches, a seeded
game against the native one, settings and the offline copy across reloads, and rotation.
Needs PICNIC_WEB_SITE (the built site folder) and PICNIC_NATIVE (a native picnic executable).
Run: /usr/bin/python3 -m unittest discover -s tests/web -v"""
import os
import re
import subprocess
import tempfile
import time
import unittest
import urllib.parse

import browser

SITE = os.environ.get("PICNIC_WEB_SITE", "")
NATIVE = os.environ.get("PICNIC_NATIVE", "")
PHONE = (360, 640)
DESIGN_WIDTH = 320.0

# Places on the start screen and the game scene, in design units (origin bottom-left).
CONSENT_OK = (160, 140)
PLAY = (160, 224)
BASKET = (160, 60)
TABLE_MIDDLE = (160, 300)
BASKET_PLATES = [(84, 40), (234, 40)]
TABLE_PLACES = [(90, 194), (235, 369)]


def css(point, size=PHONE):
    """A design point in the page's CSS pixels, for a portrait viewport the game fills."""
    scale = size[0] / DESIGN_WIDTH
    visible_height = size[1] / scale
    return point[0] * scale, (visible_height - point[1]) * scale


def luminance(rows, box):
    x0, y0, x1, y1 = box
    total = count = 0
    for y in range(y0, y1, 4):
        row = rows[y]
        for x in range(x0, x1, 4):
            r, g, b = row[4 * x], row[4 * x + 1], row[4 * x + 2]
            total += 0.3 * r + 0.59 * g + 0.11 * b
            count += 1
    return total / count


@unittest.skipUnless(SITE and browser.find_chromium(), "needs PICNIC_WEB_SITE and Chromium")
class WebBuildTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = browser.Site(SITE)
        cls.browser = browser.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.stop()

    def setUp(self):
        self.page = self.browser.new_page(*PHONE)

    def tearDown(self):
        self.page.close()

    def open_start_screen(self, query="--trace"):
        self.page.goto(self.site.url(query))
        self.page.wait_for_line("trace: scene SceneStart", 60)
        self.page.wait_for_line("trace: music theme.mp3", 10)
        self.page.frames(20)

    def settings_text(self):
        return self.page.evaluate("(() => { try { return FS.readFile('/settings/settings.txt', {encoding: 'utf8'}); }"
                                  " catch (e) { return ''; } })()")

    def test_the_start_screen_loads_and_shows(self):
        self.open_start_screen()
        self.assertEqual(self.page.lines("trace: scene "), ["trace: scene SceneIntro", "trace: scene SceneStart"])
        self.assertFalse([line for line in self.page.console if "could not" in line.lower()])
        # A phone's game area draws the medium art class, and only that class is downloaded.
        self.assertIn("MEDIUM", self.page.console)
        packages = self.page.evaluate("performance.getEntriesByType('resource').map(e => e.name)"
                                      ".filter(n => n.endsWith('.pack')).map(n => n.split('/').pop()).sort()")
        self.assertEqual(sorted(re.sub(r"\.[0-9a-f]{10}\.pack$", "", p) for p in packages),
                         ["Scale2", "Scale2-splash", "audio", "locale"])
        width, height, rows = browser.decode_png(self.page.screenshot_png())
        self.assertEqual((width, height), (PHONE[0] * 2, PHONE[1] * 2), "device pixels, not CSS pixels")
        colours = {rows[y][4 * x:4 * x + 3] for y in range(0, height, 16) for x in range(0, width, 16)}
        self.assertGreater(len(colours), 200, "the screen is blank")
        # The consent box's OK button: a light bar across the lower middle.
        ok_x, ok_y = (round(c * 2) for c in css(CONSENT_OK))
        self.assertGreater(luminance(rows, (ok_x - 150, ok_y - 10, ok_x + 150, ok_y + 10)), 200)

    def test_the_language_comes_from_the_browser_unless_the_address_names_one(self):
        # The browser's list, strongest first: the first one there is a catalogue of wins.
        self.page.send("Page.addScriptToEvaluateOnNewDocument", {"source":
                       "Object.defineProperty(navigator, 'languages', {get: () => ['ja-JP', 'pt-BR', 'fr']});"})
        for query, language in (("--trace", "pt"), ("--trace&--language=fi", "fi")):
            self.page.goto(self.site.url(query))
            self.page.wait_for_line("trace: scene SceneStart", 60)
            self.assertEqual(self.page.lines("trace: language "), ["trace: language " + language])
            self.assertFalse([line for line in self.page.console if "stay in English" in line])
            self.page.console.clear()

    def test_the_page_guesses_the_art_class_the_game_chooses(self):
        # The splash's pictures download before the program runs, by the page's own reckoning of
        # the class; the game's answer must agree, or each visit pays a second download.
        cases = [  # CSS width, height, device pixels per CSS pixel
            (360, 640, 2), (640, 360, 2), (412, 915, 2.625), (320, 480, 1), (240, 320, 1), (768, 1024, 2),
            (1024, 768, 1), (1280, 800, 1), (1920, 1080, 2), (800, 1280, 1.5),
        ]
        classes = set()
        for width, height, scale in cases:
            with self.subTest(size=(width, height, scale)):
                self.page.emulate(width, height, scale)
                self.page.console.clear()
                self.page.goto(self.site.url())
                self.page.wait_for(lambda p: p.evaluate("typeof Module !== 'undefined' && !!Module.picnicArtPackages"),
                                   60, "the game's art class")
                guess, chosen = self.page.evaluate("[Module.picnicArtGuess, Module.picnicArtPackages[1]]")
                self.assertEqual(guess, chosen)
                self.assertFalse(self.page.lines("art: the page guessed"))
                classes.add(chosen)
        self.assertEqual(classes, {"Scale1", "Scale2", "Scale4"})

    def test_touches_play_the_game(self):
        self.open_start_screen()
        self.page.tap(*css(CONSENT_OK))
        self.page.wait_for(lambda p: "Skerrow_EUCOOKIE=true" in self.settings_text(), 10, "the consent answer")
        self.page.frames(60)  # the box goes away
        self.page.tap(*css(PLAY))
        self.page.wait_for_line("trace: scene SceneGame", 20)
        time.sleep(4)  # the basket and the table come in
        self.page.drag(css(BASKET), css(TABLE_MIDDLE))
        self.page.wait_for_line("trace: sfx blanket.mp3", 10)
        self.page.frames(30)
        # Two fingers at once, each carrying a plate to a place of its own.
        starts = [css(p) for p in BASKET_PLATES]
        ends = [css(p) for p in TABLE_PLACES]
        self.page.touch("touchStart", list(enumerate(starts)))
        self.page.frames(2)
        for i in range(1, 11):
            t = i / 10
            self.page.touch("touchMove", [(n, (s[0] + (e[0] - s[0]) * t, s[1] + (e[1] - s[1]) * t))
                                          for n, (s, e) in enumerate(zip(starts, ends))])
            self.page.frames(1)
        self.page.touch("touchEnd", [])
        self.page.wait_for_line("trace: sfx putPlate.mp3", 10, count=2)
        self.assertEqual(len(self.page.lines("trace: sfx grabPlate.mp3")), 2)

    @unittest.skipUnless(NATIVE, "needs PICNIC_NATIVE")
    def test_a_seeded_game_ends_as_the_native_one(self):
        # One device pixel per CSS pixel: a whole game in software GL, a quarter of the pixels.
        self.page.emulate(*PHONE, scale=1)
        self.page.goto(self.site.url("--seed=7&--autoplay=1"))
        self.page.wait_for(lambda p: p.evaluate("Module.picnicEnded") == 0, 900, "the end of the seeded game")
        got = [line for line in self.page.console if line.startswith("SCORES!!!")]
        # The same game natively: the same frame (the canvas's pixels), seed and player.
        frame = "%dx%d" % PHONE
        with tempfile.TemporaryDirectory() as folder:
            native = subprocess.run([NATIVE, "--headless", "--seed", "7", "--autoplay", "1", "--frame-size", frame,
                                     "--settings", os.path.join(folder, "settings.txt")],
                                    capture_output=True, text=True, timeout=600, check=True,
                                    env={**os.environ, "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"})
        expected = [line for line in native.stdout.splitlines() if line.startswith("SCORES!!!")]
        self.assertEqual(len(expected), 1, native.stdout)
        self.assertEqual(got, expected)

    def test_settings_and_the_game_survive_reloads_and_a_lost_server(self):
        self.open_start_screen()
        _, _, boxed = browser.decode_png(self.page.screenshot_png())
        top = (40, 40, PHONE[0] * 2 - 40, 500)
        self.page.tap(*css(CONSENT_OK))
        # Written through to IndexedDB at once: the sync has finished when nothing is pending.
        self.page.wait_for(lambda p: "Skerrow_EUCOOKIE=true" in self.settings_text()
                           and not p.evaluate("Module.picnicSettingsSync"), 10, "the settings in IndexedDB")
        self.page.console.clear()
        self.page.reload()
        self.page.wait_for_line("trace: scene SceneStart", 60)
        self.page.frames(20)
        self.assertIn("Skerrow_EUCOOKIE=true", self.settings_text())
        _, _, unboxed = browser.decode_png(self.page.screenshot_png())
        self.assertGreater(luminance(unboxed, top), luminance(boxed, top) + 20, "the consent box is back")

        # The service worker has the site, the art class included, once it runs the page.
        self.page.wait_for(lambda p: p.evaluate(
            "(async () => { const k = await caches.keys(); if (!k.length) return false;"
            " const c = await caches.open(k[0]); const names = (await c.keys()).map(r => r.url);"
            " return !!navigator.serviceWorker.controller && names.some(u => u.endsWith('.wasm'))"
            " && names.some(u => /Scale\\d\\.[0-9a-f]{10}\\.pack$/.test(u)); })()"), 30, "the offline copy")
        self.site.stop()
        try:
            self.page.console.clear()
            self.page.reload()
            self.page.wait_for_line("trace: scene SceneStart", 60)
        finally:
            self.site.start()

    def test_a_hidden_page_is_the_app_in_the_background(self):
        self.open_start_screen("--trace&--stats")
        self.page.wait_for_line("stats:", 20, count=2)
        hide = ("(hidden) => { Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});"
                " document.dispatchEvent(new Event('visibilitychange')); }")
        self.page.evaluate(f"({hide})(true)")
        time.sleep(0.5)
        self.page.collect()
        before = len(self.page.lines("stats:"))
        time.sleep(3)
        self.page.browser.pump(0.1)
        self.page.collect()
        self.assertEqual(len(self.page.lines("stats:")), before, "frames ran while the page was hidden")
        self.page.evaluate(f"({hide})(false)")
        self.page.wait_for_line("stats:", 10, count=before + 2)

    def test_landscape_keeps_the_game_area_shape(self):
        self.open_start_screen()
        self.page.emulate(PHONE[1], PHONE[0])
        self.page.frames(30)
        width, height, rows = browser.decode_png(self.page.screenshot_png())
        self.assertEqual((width, height), (PHONE[1] * 2, PHONE[0] * 2))
        border = rows[height // 2][0:3]
        # Border columns are the border colour from top to bottom; the picture's are not.
        inside = [x for x in range(width)
                  if any(rows[y][4 * x:4 * x + 3] != border for y in range(0, height, 8))]
        left, right = inside[0], inside[-1] + 1
        self.assertAlmostEqual((right - left) / height, PHONE[0] / PHONE[1], delta=0.02)
        self.assertLessEqual(abs(left - (width - right)), 2, "the picture is centred")


@unittest.skipUnless(SITE and browser.find_chromium(), "needs PICNIC_WEB_SITE and Chromium")
class WebScriptTest(unittest.TestCase):
    """?--script=NAME: a file beside the page, fetched before the game starts, run frame by frame."""

    SCRIPTS = {
        # The intro, OK on the consent box, then play (scene units, origin bottom-left).
        "play.script": "seconds 4\ntap %d %d\nseconds 1\ntap %d %d\nseconds 2\n" % (CONSENT_OK + PLAY),
        "scripts/bad.script": "frames 30\n\ntap 1 nowhere\nframes 600\n",
    }

    @classmethod
    def setUpClass(cls):
        # The built site, and the scripts beside its page, in a folder of this test's own.
        cls.folder = tempfile.TemporaryDirectory()
        for entry in os.listdir(SITE):
            os.symlink(os.path.join(os.path.abspath(SITE), entry), os.path.join(cls.folder.name, entry))
        for name, text in cls.SCRIPTS.items():
            os.makedirs(os.path.dirname(os.path.join(cls.folder.name, name)), exist_ok=True)
            with open(os.path.join(cls.folder.name, name), "w") as f:
                f.write(text)
        cls.site = browser.Site(cls.folder.name)
        cls.browser = browser.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.stop()
        cls.folder.cleanup()

    def setUp(self):
        self.page = self.browser.new_page(*PHONE)

    def tearDown(self):
        self.page.close()

    def ended(self, seconds):
        self.page.wait_for(lambda p: p.evaluate("Module.picnicEnded") is not None, seconds, "the end of the script")
        return self.page.evaluate("Module.picnicEnded")

    def page_message(self):
        return self.page.evaluate("getComputedStyle(document.getElementById('loading')).display === 'none' ? ''"
                                  " : document.getElementById('message').textContent")

    def test_a_script_beside_the_page_plays_and_the_page_hears_the_end(self):
        self.page.goto(self.site.url("--trace&--script=play.script"))
        self.assertEqual(self.ended(180), 0)
        self.assertEqual(self.page.lines("trace: scene "),
                         ["trace: scene SceneIntro", "trace: scene SceneStart", "trace: scene SceneGame"])
        settings = self.page.evaluate("FS.readFile('/settings/settings.txt', {encoding: 'utf8'})")
        self.assertIn("Skerrow_EUCOOKIE=true", settings)
        self.assertEqual(self.page_message(), "")

    def test_a_bad_or_missing_script_is_said_on_the_page_with_the_desktops_status(self):
        missing_status = 2
        if NATIVE:
            missing_status = subprocess.run([NATIVE, "--headless", "--script", os.path.join(self.folder.name, "none")],
                                            capture_output=True, timeout=60,
                                            env={**os.environ, "SDL_VIDEODRIVER": "dummy"}).returncode
        refused = "only a file beside the page"
        cases = [  # name, exit status, the page's message, the console's line
            ("none.script", missing_status, 'the script "none.script" could not be loaded (HTTP 404)', "HTTP 404"),
            ("../index.html", missing_status, refused, refused),
            ("/index.html", missing_status, refused, refused),
            ("http://example.com/x", missing_status, refused, refused),
            ("scripts/bad.script", 2, "The script stopped with status 2",
             "scripts/bad.script line 3: bad coordinates '1 nowhere'"),
        ]
        for name, status, message, line in cases:
            with self.subTest(name=name):
                self.page.console.clear()
                self.page.goto(self.site.url("--trace&--script=" + urllib.parse.quote(name, safe="")))
                self.assertEqual(self.ended(120), status)
                self.assertIn(message, self.page_message())
                self.assertTrue(self.page.lines(line), self.page.console[-10:])
        # The lines before the bad one ran: 30 frames of the intro, the start screen not yet.
        self.assertFalse(self.page.lines("trace: scene SceneStart"))


if __name__ == "__main__":
    unittest.main()
