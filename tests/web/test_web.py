"""The web build in real browsers as a phone: Chromium (headless), Firefox ESR and WebKitGTK (under
Xvfb): the start screen, real touches, a seeded game against the native one, settings and the
offline copy across reloads, and rotation; and scripts beside the page, in Chromium.
Needs PICNIC_WEB_SITE (the built site folder) and PICNIC_NATIVE (a native picnic executable).
Run: /usr/bin/python3 -m unittest discover -s tests/web -v"""
import functools
import os
import re
import subprocess
import tempfile
import time
import unittest
import urllib.parse

import browser
import engines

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


ART_FOLDERS = {"SMALL": "Scale1", "MEDIUM": "Scale2", "LARGE": "Scale4"}

# The built-in player's seeded game, drawing one frame of thirty: the same game as natively, in
# a fraction of the time software GL needs to draw every frame.
SEEDED_GAME = "--seed=7&--autoplay=1&--fast-forward=30"


@functools.lru_cache(maxsize=None)
def native_scores(width, height, seed=7):
    """The SCORES!!! line of the built-in player's seeded game, natively, in a frame of this size."""
    with tempfile.TemporaryDirectory() as folder:
        native = subprocess.run([NATIVE, "--headless", "--seed", str(seed), "--autoplay", "1",
                                 "--frame-size", f"{width}x{height}", "--settings", os.path.join(folder, "settings.txt")],
                                capture_output=True, text=True, timeout=600, check=True,
                                env={**os.environ, "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"})
    lines = [line for line in native.stdout.splitlines() if line.startswith("SCORES!!!")]
    assert len(lines) == 1, native.stdout
    return lines


# The page's guess of the art class and the game's choice, once the game has chosen.
ART_CHOICE = ("typeof Module !== 'undefined' && Module.picnicArtPackages"
              " ? [Module.picnicArtGuess, Module.picnicArtPackages[1]] : null")

# The settings file as the page's file system holds it; empty until the first write makes it.
SETTINGS_TEXT = ("(() => { try { return FS.readFile('/settings/settings.txt', {encoding: 'utf8'}); }"
                 " catch (e) { return ''; } })()")


class WebBuildTest(unittest.TestCase):
    """The game as a child meets it, in one engine: Chromium here, the others below."""

    ENGINE = "chromium"

    @classmethod
    def setUpClass(cls):
        if not engines.selected(cls.ENGINE):
            raise unittest.SkipTest(f"{cls.ENGINE} is not among PICNIC_WEB_ENGINES")
        if not SITE or not engines.available(cls.ENGINE):
            raise unittest.SkipTest(f"needs PICNIC_WEB_SITE and {cls.ENGINE}")
        cls.site = browser.Site(SITE, head_script=engines.CONSOLE_KEEPER if cls.ENGINE == "webkit" else None)
        cls.browser = engines.open_browser(cls.ENGINE)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.stop()

    def setUp(self):
        self.page = self.browser.new_page(*PHONE)

    def tearDown(self):
        self.page.close()

    def at(self, point):
        """A design point in this page's CSS pixels."""
        return css(point, (self.page.width, self.page.height))

    def open_start_screen(self, query="--trace"):
        self.page.goto(self.site.url(query))
        self.page.wait_for_line("trace: scene SceneStart", 90)
        self.page.wait_for_line("trace: music theme.mp3", 10)
        self.page.frames(20)

    def settings_text(self):
        return self.page.evaluate(SETTINGS_TEXT)

    def test_the_start_screen_loads_and_shows(self):
        self.open_start_screen()
        self.assertEqual(self.page.lines("trace: scene "), ["trace: scene SceneIntro", "trace: scene SceneStart"])
        self.assertFalse([line for line in self.page.console if "could not" in line.lower()])
        # Only the art class the game chose is downloaded; a phone's game area draws the medium one.
        chosen = [ART_FOLDERS[line] for line in self.page.console if line in ART_FOLDERS]
        self.assertEqual(len(chosen), 1, self.page.console[:20])
        if self.ENGINE == "chromium":
            self.assertEqual(chosen, ["Scale2"])
            # The cross-promotion request waits until the game runs and its first frame is drawn.
            ad_start, started = self.page.evaluate(
                "[performance.getEntriesByType('resource').filter(e => e.name.includes('getad'))"
                ".map(e => e.startTime)[0], Module.picnicStartedAt]")
            self.assertIsNotNone(ad_start, "no cross-promotion request")
            self.assertGreater(ad_start, started)
        packages = self.page.evaluate("performance.getEntriesByType('resource').map(e => e.name)"
                                      ".filter(n => n.endsWith('.pack')).map(n => n.split('/').pop()).sort()")
        self.assertEqual(sorted(re.sub(r"\.[0-9a-f]{10}\.pack$", "", p) for p in packages),
                         sorted([chosen[0], chosen[0] + "-splash", "audio", "locale"]))
        # The game draws with the context the page made while the program downloaded, as the
        # game asks for it: opaque, no depth buffer, a stencil for clipping, no multisampling.
        context = self.page.evaluate("(() => { const a = Module.ctx.getContextAttributes(); return"
                                     " [Module.ctx === Module.preinitializedWebGLContext, a.alpha, a.depth,"
                                     " a.stencil, a.antialias]; })()")
        self.assertEqual(context, [True, False, False, True, False])
        ratio = self.page.evaluate("devicePixelRatio")
        width, height, rows = browser.decode_png(self.page.screenshot_png())
        self.assertEqual((width, height), (round(self.page.width * ratio), round(self.page.height * ratio)),
                         "device pixels, not CSS pixels")
        step = round(8 * ratio)  # every 8 CSS pixels
        colours = {rows[y][4 * x:4 * x + 3] for y in range(0, height, step) for x in range(0, width, step)}
        self.assertGreater(len(colours), 200, "the screen is blank")
        # The consent box's OK button: a light bar across the lower middle.
        ok_x, ok_y = (round(c * ratio) for c in self.at(CONSENT_OK))
        half = round(75 * ratio)
        self.assertGreater(luminance(rows, (ok_x - half, ok_y - 5 * round(ratio), ok_x + half, ok_y + 5 * round(ratio))),
                           200)

    def test_the_language_comes_from_the_browser_unless_the_address_names_one(self):
        if not hasattr(self.page, "before_load"):
            self.skipTest(f"{self.ENGINE}'s driver runs no script before the page's own")
        # The browser's list, strongest first: the first one there is a catalogue of wins.
        self.page.before_load("Object.defineProperty(navigator, 'languages', {get: () => ['ja-JP', 'pt-BR', 'fr']});")
        for query, language in (("--trace", "pt"), ("--trace&--language=fi", "fi")):
            self.page.goto(self.site.url(query))
            self.page.wait_for_line("trace: scene SceneStart", 90)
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
                # One read: a page still on its way in has neither yet.
                guess, chosen = self.page.wait_for(lambda p: p.evaluate(ART_CHOICE), 60, "the game's art class")
                self.assertEqual(guess, chosen)
                self.assertFalse(self.page.lines("art: the page guessed"))
                classes.add(chosen)
        if self.ENGINE != "webkit":  # a MiniBrowser window is 447 CSS pixels wide at least, at one pixel each
            self.assertEqual(classes, {"Scale1", "Scale2", "Scale4"})

    def test_touches_play_the_game(self):
        self.open_start_screen()
        self.page.tap(*self.at(CONSENT_OK))
        self.page.wait_for(lambda p: "Skerrow_EUCOOKIE=true" in self.settings_text(), 10, "the consent answer")
        self.page.frames(60)  # the box goes away
        self.page.tap(*self.at(PLAY))
        self.page.wait_for_line("trace: scene SceneGame", 20)
        time.sleep(4)  # the basket and the table come in
        self.page.drag(self.at(BASKET), self.at(TABLE_MIDDLE))
        self.page.wait_for_line("trace: sfx blanket.mp3", 10)
        self.page.frames(30)
        # Two fingers at once, each carrying a plate to a place of its own.
        starts = [self.at(p) for p in BASKET_PLATES]
        ends = [self.at(p) for p in TABLE_PLACES]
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
        self.page.goto(self.site.url(SEEDED_GAME))
        self.page.wait_for(lambda p: p.evaluate("typeof Module === 'object' && !!Module.calledRun"), 90, "the start")
        # The same game natively in a frame of the canvas's pixels, the same seed and player.
        size = self.page.evaluate("[Module.canvas.width, Module.canvas.height]")
        self.page.wait_for(lambda p: p.evaluate("Module.picnicEnded") == 0, 900, "the end of the seeded game")
        got = [line for line in self.page.console if line.startswith("SCORES!!!")]
        self.assertEqual(got, native_scores(*size))

    def test_settings_and_the_game_survive_reloads_and_a_lost_server(self):
        self.open_start_screen()
        ratio = self.page.evaluate("devicePixelRatio")
        _, _, boxed = browser.decode_png(self.page.screenshot_png())
        top = (round(20 * ratio), round(20 * ratio), round((self.page.width - 20) * ratio), round(250 * ratio))
        self.page.tap(*self.at(CONSENT_OK))
        # Written through to IndexedDB at once: the sync has finished when nothing is pending.
        self.page.wait_for(lambda p: "Skerrow_EUCOOKIE=true" in self.settings_text()
                           and not p.evaluate("Module.picnicSettingsSync"), 10, "the settings in IndexedDB")
        self.page.console.clear()
        self.page.reload()
        self.page.wait_for_line("trace: scene SceneStart", 90)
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
            self.page.wait_for_line("trace: scene SceneStart", 90)
        finally:
            self.site.start()

    def test_a_hidden_page_is_the_app_in_the_background(self):
        self.open_start_screen("--trace&--stats")
        self.page.wait_for_line("stats:", 20, count=2)
        hide = ("(hidden) => { Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});"
                " document.dispatchEvent(new Event('visibilitychange')); }")
        self.page.evaluate(f"({hide})(true)")
        self.page.idle(0.5)
        self.page.collect()
        before = len(self.page.lines("stats:"))
        self.page.idle(3)
        self.page.collect()
        self.assertEqual(len(self.page.lines("stats:")), before, "frames ran while the page was hidden")
        self.page.evaluate(f"({hide})(false)")
        self.page.wait_for_line("stats:", 10, count=before + 2)

    def test_a_lost_context_stops_the_frames_and_the_picture_comes_back(self):
        self.open_start_screen("--trace&--stats")
        self.page.wait_for_line("stats:", 20, count=2)
        self.page.evaluate("(Module.picnicLose = Module.canvas.getContext('webgl')"
                           ".getExtension('WEBGL_lose_context')).loseContext()")
        self.page.wait_for_line("trace: webgl context lost", 10)
        self.page.idle(0.5)
        self.page.collect()
        before = len(self.page.lines("stats:"))
        self.page.idle(2.5)
        self.page.collect()
        self.assertEqual(len(self.page.lines("stats:")), before, "frames ran without a context")
        self.page.evaluate("Module.picnicLose.restoreContext()")
        self.page.wait_for_line("trace: webgl context restored", 10)
        self.page.wait_for_line("stats:", 10, count=before + 2)
        ratio = self.page.evaluate("devicePixelRatio")
        width, height, rows = browser.decode_png(self.page.screenshot_png())
        step = round(8 * ratio)
        colours = {rows[y][4 * x:4 * x + 3] for y in range(0, height, step) for x in range(0, width, step)}
        self.assertGreater(len(colours), 200, "the restored canvas is blank")

    def test_landscape_keeps_the_game_area_shape(self):
        self.open_start_screen()
        portrait = self.page.width / self.page.height
        self.page.emulate(PHONE[1], PHONE[0])
        self.page.frames(30)
        ratio = self.page.evaluate("devicePixelRatio")
        width, height, rows = browser.decode_png(self.page.screenshot_png())
        self.assertEqual((width, height), (round(self.page.width * ratio), round(self.page.height * ratio)))
        border = rows[height // 2][0:3]
        # Border columns are the border colour from top to bottom; the picture's are not.
        inside = [x for x in range(width)
                  if any(rows[y][4 * x:4 * x + 3] != border for y in range(0, height, 8))]
        left, right = inside[0], inside[-1] + 1
        self.assertAlmostEqual((right - left) / height, portrait, delta=0.02)
        self.assertLessEqual(abs(left - (width - right)), 2, "the picture is centred")


class FirefoxWebBuildTest(WebBuildTest):
    """Firefox ESR under Xvfb (headless it has no WebGL here), real touches over WebDriver BiDi."""

    ENGINE = "firefox"


class WebKitWebBuildTest(WebBuildTest):
    """WebKitGTK's MiniBrowser under Xvfb; touches are the page's own TouchEvents."""

    ENGINE = "webkit"


@unittest.skipUnless(engines.selected("chromium"), "Chromium is not among PICNIC_WEB_ENGINES")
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
        # Asked before the new page is there on a slow machine: nothing yet.
        ended = "typeof Module === 'undefined' ? null : Module.picnicEnded"
        self.page.wait_for(lambda p: p.evaluate(ended) is not None, seconds, "the end of the script")
        return self.page.evaluate("Module.picnicEnded")

    def page_message(self):
        return self.page.evaluate("getComputedStyle(document.getElementById('loading')).display === 'none' ? ''"
                                  " : document.getElementById('message').textContent")

    def test_the_page_says_what_went_wrong_in_the_language_the_game_speaks(self):
        # The browser's first language with a catalogue, region dropped; ?--language= wins.
        self.page.before_load("Object.defineProperty(navigator, 'languages', {get: () => ['de-AT', 'en']});")
        for query, language, message in (
                ("--script=none.script", "de", "das Skript „none.script“ konnte nicht geladen werden (HTTP 404)"),
                ("--language=fr&--script=none.script", "fr",
                 "le script « none.script » n’a pas pu être chargé (HTTP 404)")):
            with self.subTest(language=language):
                self.page.goto(self.site.url(query))
                self.ended(120)
                self.assertIn(message, self.page_message())
                self.assertEqual(self.page.evaluate("document.documentElement.lang"), language)
                # The console stays English.
                self.assertTrue(self.page.lines('the script "none.script" could not be loaded (HTTP 404)'))
                self.page.console.clear()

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
