/*
 * Calls runApplication inside the test process with small probe applications and checks what holds
 * around a run: the options are in force before the launch callback, the exit status tells how the
 * run ended, and scene, language and signal handlers are put back afterwards. The fixture makes a
 * temporary folder with a short script, and headless() gives the options that each test then
 * alters. Director, settings store and runtime hooks are shared by the whole process, so the
 * engine is reset around each test, and between runs where a case must start afresh.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Translations.h"
#include "engine/platform/Application.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Notes what the runtime had set up by the time it launched.
class LaunchProbe : public Application {
public:
    // The values are noted inside the launch callback, so an option applied only later would show
    // up as a wrong one. The scene is set even when canStart is false; the returned value alone
    // makes the launch fail.
    bool applicationDidFinishLaunching() override {
        // A view that the runtime has already made is kept, because its frame size is what the
        // tests compare with the options.
        if (!Director::getInstance()->getOpenGLView()) Director::getInstance()->setOpenGLView(View::create("Probe"));
        frameSize = Director::getInstance()->getOpenGLView()->getFrameSize();
        // One draw from a wide range is enough to show the seed at work: equal seeds must give
        // equal numbers, and a chance match is very unlikely.
        draw = random<int>(0, 1'000'000'000);
        clockAtLaunch = clockSeconds();
        resourceRoot = FileUtils::getInstance()->getDefaultResourceRoot();
        traced = isTraceEnabled();
        language = Translations::getInstance()->getLanguage();
        // The second argument is the English text, which comes back when no catalogue is loaded. A
        // translated value therefore shows that the catalogue was read before the launch.
        seeMore = tr("consent notice button", "SEE MORE");
        Director::getInstance()->runWithScene(Scene::create());
        return canStart;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    bool canStart = true;
    Size frameSize;
    int draw = -1;
    time_t clockAtLaunch = 0;
    std::string resourceRoot;
    bool traced = false;
    std::string language, seeMore;
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetEngine();
        // The process id keeps test processes that run side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("picnic_runtime_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Resources");
        script = (dir / "run.script").string();
        std::ofstream(script) << "frames 90\n";
    }
    void TearDown() override {
        // The settings store outlives the test, so its path is set back before the folder it may
        // point into is deleted.
        SettingsStore::getInstance()->setFilePath(SettingsStore::defaultFilePath());
        fs::remove_all(dir);
        testsupport::resetEngine();
    }
    Options headless() {
        Options o;
        o.headless = true;
        o.script = script;
        o.frameSize = {640, 1136};
        return o;
    }
    fs::path dir;
    std::string script;
};

TEST_F(RuntimeTest, SharedOptionsAreInForceAtLaunchAndTheEngineIsEmptyAfterwards) {
    Options o = headless();
    o.seed = 1234;
    o.trace = true;
    o.settingsFile = (dir / "settings.txt").string();
    o.resourcesDir = (dir / "Resources").string(); // the Resources folder itself names its parent
    LaunchProbe first;
    EXPECT_EQ(runApplication(first, o), 0);
    EXPECT_EQ(first.frameSize, (Size{640, 1136}));
    // The seed sets the clock too: it reads 1234 at launch, and after 90 frames at 60 a second it
    // stands at 1235.5, which is 1235 in whole seconds.
    EXPECT_EQ(first.clockAtLaunch, 1234);
    EXPECT_EQ(clockSeconds(), 1234 + 1); // 90 frames: one and a half simulated seconds
    EXPECT_EQ(first.resourceRoot, dir.string());
    EXPECT_TRUE(first.traced);
    EXPECT_EQ(SettingsStore::getInstance()->getFilePath(), o.settingsFile);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), nullptr);

    // The same seed draws the same numbers.
    testsupport::resetEngine();
    LaunchProbe second;
    EXPECT_EQ(runApplication(second, o), 0);
    EXPECT_EQ(second.draw, first.draw);
}

TEST_F(RuntimeTest, ExitStatusTellsWhatWentWrong) {
    LaunchProbe cannotStart;
    // A refused launch must end the run with 1 and a message, without playing the script.
    cannotStart.canStart = false;
    LogCapture capture;
    EXPECT_EQ(runApplication(cannotStart, headless()), 1);
    EXPECT_TRUE(capture.contains("could not start"));

    LaunchProbe windowless;
    Options windowed = headless();
    windowed.headless = false;
    EXPECT_EQ(runApplication(windowless, windowed), 1); // no window runtime installed
    EXPECT_TRUE(capture.contains("--headless"));

    bool ranWindowed = false;
    // With this hook in place the same options that gave 1 above succeed, and the hook's return
    // value becomes the exit status.
    runtimeHooks().runWindowed = [&](Application&, const Options&) {
        ranWindowed = true;
        return 0;
    };
    EXPECT_EQ(runApplication(windowless, windowed), 0);
    EXPECT_TRUE(ranWindowed);
}

TEST_F(RuntimeTest, HeadlessRunsUseTheOffscreenHooksWhenThePlatformHasThem) {
    std::vector<std::string> shots;
    runtimeHooks().startOffscreen = [&](const Options&) {
        // The screenshot hook is installed from within startOffscreen, so the runtime has to look
        // it up after that call. Looked up earlier it would be missing, and the script's
        // screenshot line would fail.
        runtimeHooks().screenshot = [&](const std::string& file) {
            shots.push_back(file);
            return true;
        };
        return true;
    };
    std::ofstream(script) << "frames 1\nscreenshot a.png\n";
    LaunchProbe app;
    EXPECT_EQ(runApplication(app, headless()), 0);
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png"}));
}

// Sends `signal` to the process in the update of its `at`-th frame, counting the frames.
class SignalInFrame : public Node {
public:
    static SignalInFrame* create(int signal, int at) {
        auto* node = new SignalInFrame();
        node->_signal = signal;
        node->_at = at;
        node->autorelease();
        return node;
    }
    void update(float) override {
        // std::raise returns only after the handler has run, so the signal lands in the middle of
        // a frame. The handler can do no more than leave a note; the frame is finished and the
        // loop acts on the note afterwards.
        if (++frames == _at) std::raise(_signal);
    }
    // Static because the node belongs to a scene that is gone once the run is over, while the test
    // still needs the count. It must be zeroed before each run.
    static inline int frames = 0;

private:
    int _signal = 0;
    int _at = 0;
};

class SignalProbe : public Application {
public:
    explicit SignalProbe(int signal) : _signal(signal) {}
    bool applicationDidFinishLaunching() override {
        if (!Director::getInstance()->getOpenGLView()) Director::getInstance()->setOpenGLView(View::create("Probe"));
        Scene* scene = Scene::create();
        // Counting starts at one, so the signal comes in the third update, and a final count of 3
        // means that no further frame began.
        SignalInFrame* node = SignalInFrame::create(_signal, 3);
        scene->addChild(node);
        node->scheduleUpdate();
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    int _signal;
};

TEST_F(RuntimeTest, SigintAndSigtermEndTheRunAtTheNextFrameWith128PlusTheSignal) {
    struct Case {
        int signal;
        bool script; // a script of many frames, else the endless headless loop
        int status;
    };
    const Case cases[] = {{SIGINT, true, 130}, {SIGTERM, true, 143}, {SIGINT, false, 130}, {SIGTERM, false, 143}};
    struct sigaction before {};
    // A null new action makes sigaction read the present handler without changing it.
    ASSERT_EQ(sigaction(SIGINT, nullptr, &before), 0);
    // Far more frames than a test could wait for, so a script case can end in time only through
    // the signal.
    std::ofstream(script) << "frames 100000000\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.script ? " in a script" : " in the endless loop"));
        testsupport::resetEngine();
        SignalInFrame::frames = 0;
        Options o = headless();
        // No script path means the headless loop that runs until it is told to stop.
        if (!c.script) o.script.clear();
        SignalProbe app(c.signal);
        LogCapture capture;
        EXPECT_EQ(runApplication(app, o), c.status);
        EXPECT_EQ(SignalInFrame::frames, 3);
        EXPECT_TRUE(capture.contains("Ended by signal " + std::to_string(c.signal)));
        EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    }
    // Outside a run the signals are what they were before.
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGINT, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // The request must be cleared with the run, as it is shared by the process and could end the
    // next run too early.
    EXPECT_FALSE(isQuitRequested());
}

TEST_F(RuntimeTest, ResourcesAreFoundBesideTheExecutableThenInTheInstallsShareFolder) {
    // The places are filled from the last resort upwards: each step creates a folder that ranks
    // above the ones before, so the same call gives first configured, then share, then bin.
    const fs::path prefix = dir / "prefix", bin = prefix / "bin", share = prefix / "share" / "picnic";
    const fs::path configured = dir / "configured";
    fs::create_directories(bin);
    fs::create_directories(configured / "Resources");
    // Neither beside the binary nor under its prefix: the configured data folder.
    EXPECT_EQ(findResourceRoot(bin, configured), configured.string());
    // A moved install finds its own share/picnic first.
    fs::create_directories(share / "Resources");
    EXPECT_EQ(findResourceRoot(bin, configured), share.string());
    // A build tree keeps Resources beside the binary.
    fs::create_directories(bin / "Resources");
    EXPECT_EQ(findResourceRoot(bin, configured), bin.string());
    // Nothing anywhere: the executable's folder, where the resource check will look.
    EXPECT_EQ(findResourceRoot(dir / "empty", {}), (dir / "empty").string());
}

TEST_F(RuntimeTest, QuietSilencesTheDebugLogButNotWarnings) {
    Options o = headless();
    o.quiet = true;
    // The second line is an unknown command, which gives status 2 and an error message that quiet
    // must let through.
    std::ofstream(script) << "frames 1\nno-such-command\n";
    LaunchProbe app;
    LogCapture capture;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(runApplication(app, o), 2);
    // Logging is still off after the run, so this line tests the switch directly. It is turned on
    // again straight away, since it is shared by the process and would silence the tests that
    // follow.
    log("a debug line");
    setLogEnabled(true);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("a debug line"), std::string::npos);
    EXPECT_NE(err.find("line 2"), std::string::npos) << "the script error goes to standard error";
}

// --language wins over the person's wishes (the platform's hook, else the locale variables);
// the catalogue comes from beside Resources, and the choice is traced once.
TEST_F(RuntimeTest, TheLanguageComesFromTheOptionElseTheWishesAndIsTracedOnce) {
    // The rows are: the first available wish, the option against a wish, wishes that cannot be
    // met, and no wish at all. In the first, "xx-YY" is skipped and "de-AT" gives "de" before "fr"
    // is looked at.
    const struct {
        const char* option;
        std::vector<std::string> wishes;
        const char* language;
        const char* seeMore;
    } cases[] = {
        {"", {"xx-YY", "de-AT", "fr"}, "de", "MEHR ERFAHREN"},
        {"fr", {"de"}, "fr", "EN SAVOIR PLUS"},
        {"", {"ja", "zh-CN"}, "en", "SEE MORE"},
        {"", {}, "en", "SEE MORE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        testsupport::resetEngine();
        runtimeHooks().preferredLanguages = [&] { return c.wishes; };
        Options o = headless();
        o.trace = true;
        o.language = c.option;
        o.resourcesDir = PICNIC_BUILD_DIR;
        LaunchProbe app;
        LogCapture capture;
        EXPECT_EQ(runApplication(app, o), 0);
        EXPECT_EQ(app.language, c.language);
        EXPECT_EQ(app.seeMore, c.seeMore);
        // Whole lines are compared, and the count must be exactly one: a missing trace and a
        // repeated one both fail.
        EXPECT_EQ(
            std::count(capture.lines().begin(), capture.lines().end(), std::string("trace: language ") + c.language),
            1);
        // The run's end puts the engine back into English for whatever runs next.
        EXPECT_EQ(tr("consent notice button", "SEE MORE"), "SEE MORE");
    }
}

TEST_F(RuntimeTest, AMissingCatalogueLeavesTheTextsInEnglishAndSaysSo) {
    Options o = headless();
    // The code itself is valid and only its file is absent, so the run goes on with status 0. The
    // language reported falls back to "en" as well, so that it matches the texts shown.
    o.language = "de";
    o.resourcesDir = dir.string(); // Resources, but no locale folder
    LaunchProbe app;
    LogCapture capture;
    EXPECT_EQ(runApplication(app, o), 0);
    EXPECT_EQ(app.language, "en");
    EXPECT_EQ(app.seeMore, "SEE MORE");
    EXPECT_TRUE(capture.contains("The texts stay in English: no catalogue")) << "a warning names the file";
}

} // namespace
