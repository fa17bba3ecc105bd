/*
 * Exercises the desktop runtime inside the test process, both headless and in an SDL window, and
 * then as the built program started through a shell. The headless tests write a small script, run
 * an application to its end and decode the PNG it saved to compare single pixels. The windowed
 * test lets a node in the scene count frames and push SDL events that steer the run from within.
 * The launch tests look only at exit status, output and time taken. The fixture resets the engine
 * before and after each in-process test, because the Director and other engine objects are shared
 * by the whole process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/View.h"
#include "engine/platform/sdl/DesktopRuntime.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/platform/sdl/StatsReporter.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"

using namespace eng;

namespace {

// A green lower half on a red screen, in a view titled as the game titles its own.
class HalfApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setOpenGLView(View::create("Picnic"));
        director->getOpenGLView()->setDesignResolutionSize(320, 426, ResolutionPolicy::FIXED_WIDTH);
        title = director->getOpenGLView()->getTitle();
        Scene* scene = Scene::create();
        // The visible size follows from the view and its design resolution, so both must be set
        // before this line; the green layer takes its height from it.
        const Size visible = director->getVisibleSize();
        scene->addChild(LayerColor::create({255, 0, 0, 255}));
        scene->addChild(LayerColor::create({0, 255, 0, 255}, visible.width, visible.height / 2));
        scene->setBorderColor({0, 0, 255, 255});
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    std::string title;
};

class DesktopRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetEngine();
        sdl::installDesktopRuntime();
        dir = std::filesystem::path(PICNIC_BUILD_DIR) / "desktop_runtime_test";
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { testsupport::resetEngine(); }
    std::filesystem::path dir;
};

TEST_F(DesktopRuntimeTest, HeadlessRunDrawsOffscreenAndWritesScreenshots) {
    const std::string shot = (dir / "half.png").string();
    // The folder outlives the test run, so an old picture is removed first; otherwise a run that
    // saved nothing could still pass on the last one's file.
    std::filesystem::remove(shot);
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the script before the run reads it.
    std::ofstream(dir / "shot.script") << "frames 2\nscreenshot " << shot << "\n";
    Options options;
    options.headless = true;
    options.frameSize = {160, 240}; // 320 x 480 units at half a pixel each
    options.script = (dir / "shot.script").string();
    HalfApp app;
    LogCapture logs;
    // The status is expected to be 0 even where no offscreen context can be had; that case shows
    // only in the log, and the test is then skipped before it looks for a picture.
    ASSERT_EQ(runApplication(app, options), 0);
    if (logs.contains("no offscreen GL drawing")) GTEST_SKIP() << "no offscreen GL ES 2 context on this machine";
    EXPECT_EQ(app.title, "Picnic");

    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(shot);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), image, error)) << error;
    ASSERT_EQ(image.width, 160);
    ASSERT_EQ(image.height, 240);
    // Pixels lie row by row from the top, four bytes each: (80, 220) starts at byte (220 * 160 +
    // 80) * 4 = 141120. Widening y first keeps the sum in size_t.
    auto px = [&](int x, int y) {
        const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * 160 + x) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(px(80, 20), (std::vector<int>{255, 0, 0, 255}));  // top: red
    EXPECT_EQ(px(80, 220), (std::vector<int>{0, 255, 0, 255})); // bottom: green
}

TEST_F(DesktopRuntimeTest, ALandscapeFrameShowsThePortraitGameAreaInTheSceneBorder) {
    const std::string shot = (dir / "landscape.png").string();
    std::filesystem::remove(shot);
    std::ofstream(dir / "landscape.script") << "frames 2\nscreenshot " << shot << "\n";
    Options options;
    options.headless = true;
    options.frameSize = {240, 120}; // the game area: 90 x 120 pixels from x = 75
    options.script = (dir / "landscape.script").string();
    HalfApp app;
    LogCapture logs;
    ASSERT_EQ(runApplication(app, options), 0);
    if (logs.contains("no offscreen GL drawing")) GTEST_SKIP() << "no offscreen GL ES 2 context on this machine";

    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(shot);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), image, error)) << error;
    ASSERT_EQ(image.width, 240);
    ASSERT_EQ(image.height, 120);
    auto px = [&](int x, int y) {
        const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * 240 + x) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    const std::vector<int> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // Both edges are tested on either side: 74 is the last border column and 75 the first of the
    // game, 75 + 90 = 165 is the first border column on the right. The green half begins 60 rows
    // down, so row 10 is red and row 110 green.
    EXPECT_EQ(px(0, 60), blue);
    EXPECT_EQ(px(74, 60), blue);
    EXPECT_EQ(px(75, 10), red);
    EXPECT_EQ(px(164, 110), green);
    EXPECT_EQ(px(165, 60), blue);
    EXPECT_EQ(px(239, 0), blue);
}

TEST_F(DesktopRuntimeTest, StatsComeOnceASecondWithTheLastFrameFigures) {
    sdl::StatsReporter reporter;
    RenderStats stats;
    stats.drawCalls = 3;
    stats.quads = 40;
    stats.textureSwitches = 2;
    struct Step {
        double now;
        bool line;
    };
    // 60 frames in the first second, then a slow frame half a second later.
    std::vector<Step> steps{{10.0, false}};
    // The first call at 10.0 only starts the clock. The 60th frame after it lands on exactly 11.0
    // and closes the second, giving 60 / 1.0 = 60.0 fps. The next second holds just the frames at
    // 11.5 and 12.0, hence 2.0 fps.
    for (int i = 1; i <= 60; ++i) steps.push_back({10.0 + i / 60.0, i == 60});
    steps.push_back({11.5, false});
    steps.push_back({12.0, true});
    std::vector<std::string> lines;
    for (const Step& s : steps) {
        auto line = reporter.frame(stats, s.now);
        EXPECT_EQ(line.has_value(), s.line) << "at " << s.now;
        if (line) lines.push_back(*line);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "stats: 60.0 fps, 3 draw calls, 40 quads, 2 texture switches");
    EXPECT_EQ(lines[1], "stats: 2.0 fps, 3 draw calls, 40 quads, 2 texture switches");
}

} // namespace

namespace {

// Runs a few frames in a window, then closes it; notes what the runtime did on the way.
class WindowApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setOpenGLView(View::create("Picnic"));
        director->getOpenGLView()->setDesignResolutionSize(320, 426, ResolutionPolicy::FIXED_WIDTH);
        director->setAnimationInterval(1.0 / 100);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({0, 0, 255, 255}));
        ticker = Ticker::create(this);
        scene->addChild(ticker);
        ticker->scheduleUpdate();
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    // Called by the ticker once per update, so the frame number serves as the test's timetable:
    // measure from frame 1, minimise at 5, close at 21.
    void frame() {
        ++frames;
        if (frames == 1) {
            start = std::chrono::steady_clock::now();
            // Any other kind of view leaves the title empty, and the comparison with "Picnic" then
            // fails.
            if (auto* view = dynamic_cast<sdl::SdlGLView*>(Director::getInstance()->getOpenGLView()))
                windowTitle = SDL_GetWindowTitle(view->window());
        }
        if (frames == 5) { // minimised and restored between two frames
            // Both events are queued in the same frame because going to the background stops the
            // animation: a later frame could not be relied on to push the restore.
            push(SDL_WINDOWEVENT_MINIMIZED);
            push(SDL_WINDOWEVENT_RESTORED);
        }
        if (frames == 21) {
            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            push(SDL_WINDOWEVENT_CLOSE);
        }
    }
    // SDL copies the event into its queue, so a local one will do. It is zeroed first, which
    // leaves the window ID and the other unused fields at 0.
    static void push(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    // Turns the scene's update calls into calls of frame(). The pointer to the app is not owned,
    // so the app must outlive the last update.
    class Ticker : public Node {
    public:
        static Ticker* create(WindowApp* app) {
            auto* t = new Ticker();
            t->_app = app;
            t->autorelease();
            return t;
        }
        void update(float) override { _app->frame(); }

    private:
        WindowApp* _app = nullptr;
    };

    Ticker* ticker = nullptr;
    int frames = 0;
    std::chrono::steady_clock::time_point start;
    double elapsed = 0;
    std::string windowTitle;
    std::vector<std::string> calls;
};

TEST_F(DesktopRuntimeTest, WindowedRunIsTitledPacedAndEndsWhenTheWindowCloses) {
    Options options;
    options.frameSize = {160, 240};
    WindowApp app;
    LogCapture logs;
    // Here the status is kept and checked only after the skip, so that a machine where no window
    // opens is not reported as a failure.
    const int status = runApplication(app, options); // under the offscreen driver in tests
    if (logs.contains("Cannot open the window") || logs.contains("Cannot start the display"))
        GTEST_SKIP() << "no GL ES 2 window on this machine";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(app.windowTitle, "Picnic");
    EXPECT_EQ(app.frames, 21);
    // Exact equality also catches a repeated or reordered notification, not just a missing one.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    // Twenty frames at 1/100 s: paced, not as fast as the machine can go.
    EXPECT_GE(app.elapsed, 0.19);
    EXPECT_LT(app.elapsed, 2.0);
}

} // namespace

namespace {

// The game as a user starts it, with its output kept.
struct GameRun {
    // Stays -1 unless the program exits by itself, so it cannot be mistaken for a real exit
    // status.
    int status = -1;
    std::string out, err;
    double seconds = 0;
};

// Runs the program through the shell and waits for it. The environment text goes straight after
// "env", so it may hold -u options, assignments and, at its end, a wrapping command such as
// "timeout 10". The process ID in the folder name keeps test processes running side by side from
// overwriting each other's output.
GameRun runPicnic(const std::string& environment, const std::string& args) {
    const std::filesystem::path dir =
        std::filesystem::path(PICNIC_BUILD_DIR) / ("desktop_launch_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto start = std::chrono::steady_clock::now();
    const std::string command = "env " + environment + " " PICNIC_BUILD_DIR "/picnic " + args + " > " +
                                (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    GameRun run;
    const int raw = std::system(command.c_str());
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // system() returns a wait status, not the exit code, so it has to be unpacked before it can be
    // compared with 0 or 1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    run.out = slurp(dir / "out.txt");
    run.err = slurp(dir / "err.txt");
    // The output is already in strings by now, and the next call in this process uses the same
    // folder name.
    std::filesystem::remove_all(dir);
    return run;
}

// No display, or one that nobody serves: one line that names what was tried, status 1 at once,
// never SDL's offscreen driver running the game where nobody sees it.
TEST(DesktopLaunchTest, WithoutADisplayThatOpensTheGameSaysSoAndSuggestsHeadless) {
    struct Case {
        const char* environment;
        const char* says;
    };
    // Each row clears or sets the display variables itself, so the result does not depend on the
    // desktop the tests run from. With both displays named, the message must list Wayland before
    // X.
    const Case cases[] = {
        {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "no display"},
        {"-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987", "the X display :987"},
        {"-u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY=picnic-nobody-987", "the Wayland display picnic-nobody-987"},
        {"-u SDL_VIDEODRIVER DISPLAY=:987 WAYLAND_DISPLAY=picnic-nobody-987",
         "the Wayland display picnic-nobody-987 nor the X display :987"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        // `timeout`: a game that runs on unseen ends anyway, and fails below. The session bus
        // SDL opened while it tried the display is not ours to close.
        const GameRun run =
            runPicnic(std::string(c.environment) + " XDG_RUNTIME_DIR=/tmp LSAN_OPTIONS=suppressions=" PICNIC_TEST_DATA
                                                   "/sanitizer/lsan.supp:print_suppressions=0 timeout 10",
                      "--settings /dev/null/none");
        // A run cut off by timeout would give 124 here, so this also fails a game that kept
        // running.
        EXPECT_EQ(run.status, 1);
        EXPECT_LT(run.seconds, 1.0);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(DesktopLaunchTest, VersionNamesTheGameAndItsVersion) {
    // DISPLAY is removed so that the version has to be printed without an X display, and with
    // nothing on the error stream.
    const GameRun run = runPicnic("-u DISPLAY", "--version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "picnic " PICNIC_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

} // namespace
