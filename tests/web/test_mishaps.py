"""The web build through a phone's bad moments, in headless Chromium (the DevTools protocol
can stage them): the GPU context lost mid-meal and given back, or never; audio left
suspended or 'interrupted'; no IndexedDB, a broken one, no room in it; an update followed by
a start offline; no WebGL; a failed download; a notch.
Needs PICNIC_WEB_SITE (the built site folder) and PICNIC_NATIVE (a native picnic executable).
Run: /usr/bin/python3 -m unittest discover -s tests/web -v"""
import os
import shutil
import tempfile
import time
import unittest

import browser
import engines
from test_web import CONSENT_OK, PHONE, PLAY, SETTINGS_TEXT, css, luminance, native_scores

SITE = os.environ.get("PICNIC_WEB_SITE", "")
NATIVE = os.environ.get("PICNIC_NATIVE", "")

HIDE = ("(hidden) => { Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});"
        " document.dispatchEvent(new Event('visibilitychange')); }")
NOTICE = ("(() => { const box = document.getElementById('loading');"  # none before the page is there
          " if (!box || getComputedStyle(box).display === 'none' || box.className !== 'notice') return null;"
          " return [document.getElementById('message').textContent, document.getElementById('hint').textContent];"
          " })()")
LOSE = "(Module.picnicLose = Module.canvas.getContext('webgl').getExtension('WEBGL_lose_context')).loseContext()"


def colour_count(rows):
    return len({rows[y][4 * x:4 * x + 3] for y in range(0, len(rows), 16) for x in range(0, len(rows[0]) // 4, 16)})


class SiteCopy:
    """The built site in a folder of a test's own (links, and copies of the files it changes,
    without their precompressed twins), served on a port of its own."""

    def __init__(self, copied=(), left_out=()):
        self.folder = tempfile.mkdtemp(prefix="picnic-site-")
        for entry in os.listdir(SITE):
            # A changed file's precompressed twins would still be served as it was.
            if entry in left_out or entry.rsplit(".", 1)[0] in copied and entry.endswith((".br", ".gz")):
                continue
            source = os.path.join(os.path.abspath(SITE), entry)
            if entry in copied:
                shutil.copy(source, os.path.join(self.folder, entry))
            else:
                os.symlink(source, os.path.join(self.folder, entry))
        self.site = browser.Site(self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def close(self):
        self.site.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


@unittest.skipUnless(engines.selected("chromium"), "Chromium is not among PICNIC_WEB_ENGINES")
@unittest.skipUnless(SITE and browser.find_chromium(), "needs PICNIC_WEB_SITE and Chromium")
class WebMishapsTest(unittest.TestCase):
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

    def open_start_screen(self, site=None, query="--trace"):
        self.page.goto((site or self.site).url(query))
        self.page.wait_for_line("trace: scene SceneStart", 60)
        self.page.frames(20)

    def notice(self):
        return self.page.evaluate(NOTICE)

    def stats_after(self, seconds):
        """How many stats lines the page writes in the next seconds."""
        self.page.collect()
        before = len(self.page.lines("stats:"))
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.page.browser.pump(0.1)
        self.page.collect()
        return len(self.page.lines("stats:")) - before

    @unittest.skipUnless(NATIVE, "needs PICNIC_NATIVE")
    def test_a_context_lost_mid_meal_comes_back_and_the_seeded_game_ends_as_the_native_one(self):
        self.page.emulate(*PHONE, scale=1)
        # Four frames played for each drawn, not thirty: the meal must outlast the loss, the
        # restore and the looks at the picture, or the run is over and the canvas blank.
        self.page.goto(self.site.url("--seed=7&--autoplay=1&--fast-forward=4&--trace&--stats"))
        self.page.wait_for_line("trace: sfx foodPut.mp3", 600)  # the guests are being fed
        width, height = self.page.evaluate("[Module.canvas.width, Module.canvas.height]")
        _, _, before = browser.decode_png(self.page.screenshot_png())
        self.page.evaluate(LOSE)
        self.page.wait_for_line("trace: webgl context lost", 10)
        self.assertEqual(self.stats_after(2.5), 0, "frames ran without a context")
        _, _, lost = browser.decode_png(self.page.screenshot_png())
        self.assertLess(colour_count(lost), 4, "the lost canvas still shows the game")
        self.assertIsNone(self.notice(), "a short loss is not worth a message")

        self.page.evaluate("Module.picnicLose.restoreContext()")
        self.page.wait_for_line("trace: webgl context restored", 10)
        self.assertGreater(self.stats_after(2.5), 0, "the frames did not come back")
        _, _, back = browser.decode_png(self.page.screenshot_png())
        self.assertGreater(colour_count(back), 200, "the restored canvas is blank")
        # The same scene a few frames on: the table, the guests and the sky where they were.
        for box in [(0, 0, 360, 160), (0, 160, 360, 480), (0, 480, 360, 640)]:
            self.assertAlmostEqual(luminance(back, box), luminance(before, box), delta=25, msg=box)

        # No time jumped and no frame was lost to the game: it ends as it ends natively.
        self.page.wait_for(lambda p: p.evaluate("Module.picnicEnded") == 0, 900, "the end of the seeded game")
        got = [line for line in self.page.console if line.startswith("SCORES!!!")]
        self.assertEqual(got, native_scores(width, height))

    def test_a_context_that_never_comes_back_is_said_on_the_page(self):
        self.open_start_screen()
        self.page.evaluate(LOSE)
        self.page.wait_for(lambda p: self.notice() is not None, 20, "the page's word on the lost picture")
        what, hint = self.notice()
        self.assertIn("picture was lost", what)
        self.assertIn("Reload the page", hint)
        # Should it come back after all, the game goes on and the notice goes.
        self.page.evaluate("Module.picnicLose.restoreContext()")
        self.page.wait_for(lambda p: self.notice() is None, 10, "the notice to go")

    def test_audio_comes_back_from_suspended_and_interrupted_and_sleeps_while_hidden(self):
        self.open_start_screen()
        state = "Module.SDL2.audioContext.state"
        # As a browser that wants a gesture first leaves it (headless Chromium lets it run).
        self.page.evaluate("Module.SDL2.audioContext.suspend()")
        self.assertEqual(self.page.evaluate(state), "suspended")
        self.page.evaluate(f"({HIDE})(true)")
        self.page.evaluate(f"({HIDE})(false)")
        self.page.frames(10)
        self.assertEqual(self.page.evaluate(state), "suspended", "showing the page is not a gesture")
        self.page.tap(5, 5)  # a touch on nothing: its end unlocks the audio
        self.page.wait_for(lambda p: p.evaluate(state) == "running", 10, "the audio unlocked")
        self.page.evaluate(f"({HIDE})(true)")
        self.page.wait_for(lambda p: p.evaluate(state) == "suspended", 10, "the hidden page's audio suspended")
        self.page.evaluate(f"({HIDE})(false)")
        self.page.wait_for(lambda p: p.evaluate(state) == "running", 10, "the audio back with the page")

        # 'interrupted' (iOS, after a call): what brings it back, as the browser would.
        interrupt = ("(() => { const c = Module.SDL2.audioContext; window.resumes = 0;"
                     " Object.defineProperty(c, 'state', {get: () => 'interrupted', configurable: true});"
                     " const real = AudioContext.prototype.resume;"
                     " c.resume = function () { window.resumes++; delete c.state; delete c.resume;"
                     " return real.call(c); }; })()")
        for what, bring_back in [("a touch end", lambda: self.page.tap(5, 5)),
                                 ("the page showing again", lambda: (self.page.evaluate(f"({HIDE})(true)"),
                                                                     self.page.evaluate(f"({HIDE})(false)")))]:
            with self.subTest(what):
                self.page.evaluate(interrupt)
                bring_back()
                self.page.wait_for(lambda p: p.evaluate(state) == "running", 10, "the audio back")
                self.assertEqual(self.page.evaluate("window.resumes"), 1)

    def test_without_working_storage_the_game_plays_with_settings_for_this_visit(self):
        cases = [  # what the page finds, the one console line
            ("no IndexedDB", "Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});",
             "settings: this browser has no IndexedDB here; they are kept for this visit only"),
            ("a broken IndexedDB",
             "IDBFactory.prototype.open = function () { throw new DOMException('refused', 'InvalidStateError'); };",
             "settings: IndexedDB cannot be used (refused); they are kept for this visit only"),
        ]
        for what, script, line in cases:
            with self.subTest(what):
                page = self.page = self.browser.new_page(*PHONE)
                try:
                    page.before_load(script)
                    self.open_start_screen()
                    page.tap(*css(CONSENT_OK))
                    page.wait_for(lambda p: "Skerrow_EUCOOKIE=true" in p.evaluate(SETTINGS_TEXT), 10,
                                  "the consent answer")
                    page.frames(60)
                    page.tap(*css(PLAY))
                    page.wait_for_line("trace: scene SceneGame", 20)
                    self.assertEqual(page.lines("settings:"), [line])
                    self.assertEqual(page.evaluate("Module.picnicStorage"), "visit")
                finally:
                    page.close()
        self.page = self.browser.new_page(*PHONE)

    def test_a_write_the_storage_refuses_is_said_once(self):
        origin = self.site.url().rsplit("/", 1)[0]
        self.page.goto("about:blank")
        self.page.storage_quota(origin, 1)  # room for nothing
        try:
            self.open_start_screen()
            self.page.tap(*css(CONSENT_OK))  # one write
            self.page.wait_for_line("settings: the browser did not store them", 20)
            self.page.frames(60)
            self.page.tap(*css(PLAY))  # later writes: the counter of games
            self.page.wait_for_line("trace: scene SceneGame", 20)
            time.sleep(1)
            self.page.collect()
            self.assertEqual(len(self.page.lines("settings:")), 1, self.page.lines("settings:"))
        finally:
            self.page.storage_quota(origin, None)

    def test_after_an_update_the_game_starts_offline_and_no_page_mixes_two_versions(self):
        # Version A, then B with a page and a worker of its own; the server goes after one
        # reload online.
        copy = SiteCopy(copied=("index.html", "sw.js"))
        try:
            marker = "<meta name=\"picnic-test-version\" content=\"%s\">"
            versions = ("(async () => { const out = {}; for (const k of await caches.keys())"
                        " if (k !== 'picnic-pins') out[k] = (await (await caches.open(k)).keys())"
                        ".map(r => r.url.split('/').pop().replace(/\\.[0-9a-f]{10}(\\.\\w+)$/, '$1')); return out; })()")
            self.open_start_screen(copy.site)
            self.page.wait_for(lambda p: any("Scale2.pack" in files for files in p.evaluate(versions).values()),
                               30, "version A's offline copy")
            with open(copy.path("index.html")) as f:
                page_b = f.read().replace("<head>", "<head>\n" + marker % "B", 1)
            with open(copy.path("index.html"), "w") as f:
                f.write(page_b)
            with open(copy.path("sw.js")) as f:
                worker_b = f.read().replace("const CACHE = 'picnic-", "const CACHE = 'picnic-b", 1)
            with open(copy.path("sw.js"), "w") as f:
                f.write(worker_b)

            # Reloaded online: still version A's page, while B installs and takes over.
            self.page.reload()
            self.page.wait_for_line("trace: scene SceneStart", 60, count=2)
            self.page.wait_for(lambda p: any(k.startswith("picnic-b") for k in p.evaluate(versions))
                               and p.evaluate("navigator.serviceWorker.ready.then(r => !!r.active"
                                              " && !r.installing && !r.waiting)"), 90, "version B in charge")
            b_files = next(files for k, files in self.page.evaluate(versions).items() if k.startswith("picnic-b"))
            self.assertIn("Scale2.pack", b_files, "the update left the art class behind")
            self.assertFalse(self.page.evaluate("fetch('index.html').then(r => r.text())"
                                                ".then(t => t.includes('picnic-test-version'))"),
                             "version A's page was given version B's files")

            copy.site.stop()
            self.page.console.clear()
            self.page.reload()
            self.page.wait_for_line("trace: scene SceneStart", 60)
            self.assertEqual(self.page.evaluate(
                "document.querySelector('meta[name=picnic-test-version]').content"), "B")
            self.assertIsNone(self.notice())
            # No page of version A is left: its cache goes.
            self.page.wait_for(lambda p: all(k.startswith("picnic-b") for k in p.evaluate(versions)), 20,
                               "version A's cache to go")
        finally:
            copy.close()

    def test_the_page_says_in_plain_words_what_went_wrong(self):
        no_webgl = ("const real = HTMLCanvasElement.prototype.getContext;"
                    " HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {"
                    " return /webgl/.test(kind) ? null : real.call(this, kind, ...rest); };")
        program = tuple(name for name in os.listdir(SITE) if ".wasm" in name)
        cases = [  # what, the page script, files left out of the site, the words, the hint
            ("no WebGL", no_webgl, (), "cannot draw the game", "another browser"),
            ("a failed download", "", ("data",), "could not be downloaded", "online"),
            ("no program", "", program, "could not be downloaded", "online"),
        ]
        for what, script, left_out, words, hint_words in cases:
            with self.subTest(what):
                copy = SiteCopy(left_out=left_out)
                page = self.page = self.browser.new_page(*PHONE)
                try:
                    if script:
                        page.before_load(script)
                    page.goto(copy.site.url())
                    page.wait_for(lambda p: self.notice() is not None, 30, "the page's word")
                    message, hint = self.notice()
                    self.assertIn(words, message)
                    self.assertIn(hint_words, hint)
                finally:
                    page.close()
                    copy.close()
        self.page = self.browser.new_page(*PHONE)

    def test_a_program_sent_with_another_type_than_wasm_still_starts(self):
        # What a browser answers for a server that sends it as application/octet-stream.
        self.page.before_load("WebAssembly.compileStreaming = () => Promise.reject("
                              "new TypeError('Incorrect response MIME type. Expected application/wasm.'));")
        self.open_start_screen()
        self.assertEqual(self.notice(), None)

    def test_the_game_stays_clear_of_the_notch_and_the_border_fills_behind(self):
        self.page.emulate(PHONE[1], PHONE[0])  # landscape, the notch on the left
        self.page.safe_area(left=40, right=20, bottom=16)
        self.open_start_screen()
        box = self.page.evaluate("(() => { const r = Module.canvas.getBoundingClientRect();"
                                 " return [r.left, r.top, r.width, r.height]; })()")
        self.assertEqual(box, [40, 0, PHONE[1] - 60, PHONE[0] - 16])
        width, height, rows = browser.decode_png(self.page.screenshot_png())
        border = rows[height // 2][4 * 100:4 * 100 + 3]  # inside the canvas, left of the picture
        for x, y in [(10, 10), (60, 200), (width - 10, 300), (600, height - 8)]:  # under the insets
            self.assertEqual(rows[y][4 * x:4 * x + 3], border, (x, y))
        inside = [x for x in range(width) if any(rows[y][4 * x:4 * x + 3] != border for y in range(0, height, 8))]
        self.assertGreaterEqual(inside[0], 80, "the picture reaches under the notch")
        self.assertLessEqual(inside[-1], width - 40)


if __name__ == "__main__":
    unittest.main()
