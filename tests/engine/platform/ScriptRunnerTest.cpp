/*
 * Plays scripts of touches, frames, pauses, screenshots and dumps against a small scene with known
 * values. ScriptApp notes what it hears together with the frame number, so the expected lists can
 * be counted by hand from the script. Most tests feed a whole script through the fixture's run();
 * others use start() and advance() to play it in portions, as a runtime with frame callbacks
 * would. The last test starts the built executable instead. Director and the pending-work probes
 * are shared by the process, so the engine is reset around each fixture test and each probe is
 * removed after use.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/PendingWork.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/headless/ScriptRunner.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineReset.h"
#include "support/HeapBytes.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A scene with a colour layer and one sprite that moves; it records every touch it hears.
class ScriptApp : public Application {
public:
    // The tests find things by their place here: the layer is the scene's first child, and the
    // sprite is the layer's child with tag 7.
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->setOpenGLView(View::create("Test", {320, 480}));
        Scene* scene = Scene::create();
        LayerColor* layer = LayerColor::create({10, 20, 30, 255});
        scene->addChild(layer);
        // 8 x 4 pixels of four bytes each, all 255: opaque white. Unequal sides let a swap of
        // width and height show in the dump.
        texture = Texture2D::createWithRGBA(std::vector<uint8_t>(8 * 4 * 4, 255), 8, 4);
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setTag(7);
        sprite->setPosition(100, 50);
        sprite->setScale(2, 3);
        sprite->setRotation(90);
        // Ten units in ten seconds, so the sprite's x grows by one for each simulated second and
        // tells how much time has passed.
        sprite->runAction(MoveBy::create(10, {10, 0}));
        layer->addChild(sprite, 4);
        auto* listener = EventListenerTouchAllAtOnce::create();
        // Builds the callback for one phase. An entry such as "down 0 10,20 @2" holds the phase,
        // the touch id, the position cut to whole numbers and the frames run since launch.
        auto note = [this](const char* phase) {
            return [this, phase](const std::vector<Touch*>& touches, Event*) {
                for (Touch* t : touches)
                    heard.push_back(std::string(phase) + " " + std::to_string(t->getId()) + " " +
                                    std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                                    std::to_string(static_cast<int>(t->getLocation().y)) + " @" +
                                    std::to_string(Director::getInstance()->getTotalFrames() - startFrame));
            };
        };
        listener->onTouchesBegan = note("down");
        listener->onTouchesMoved = note("move");
        listener->onTouchesEnded = note("up");
        listener->onTouchesCancelled = note("cancel");
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, layer);
        Director::getInstance()->runWithScene(scene);
        // The director's frame count does not begin at zero for a test, so the notes and frames()
        // are measured from here.
        startFrame = Director::getInstance()->getTotalFrames();
        return true;
    }
    void applicationDidEnterBackground() override {
        heard.push_back("background");
        // Stopping the animation is the application's part in going to the background: while it is
        // stopped, the script's frames draw nothing and actions stand still.
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        heard.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    Texture2D* texture = nullptr;
    std::vector<std::string> heard;
    unsigned startFrame = 0;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetEngine();
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        dir = fs::temp_directory_path() / ("picnic_script_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        testsupport::resetEngine();
    }
    // Each call has a new runner, so no script state carries over, but the scene and the frame
    // count do. A test that runs several scripts must compare differences. The result is the
    // script's status: 0 for a full run or a quit, 2 for a bad line.
    int run(const std::string& script, ScriptRunner::Screenshot screenshot = nullptr) {
        std::istringstream in(script);
        ScriptRunner runner(app, std::move(screenshot));
        return runner.run(in, "test.script");
    }
    unsigned frames() const { return Director::getInstance()->getTotalFrames() - app.startFrame; }
    ScriptApp app;
    fs::path dir;
};

TEST_F(ScriptRunnerTest, TouchCommandsBecomeTouchEventsBetweenFrames) {
    // Plain touch lines take no frame. A tap takes two, one after its down and one after its up. A
    // drag of N moves takes N + 2: here down at 4, moves at 5, 6 and 7, up at 8. That gives 2 + 2
    // + 5 = 9 frames, and the drag's steps are 30 / 3 = 10 and 60 / 3 = 20.
    EXPECT_EQ(run("# a comment\n\n"
                  "down 0 10 20 1 30 40   # two fingers\n"
                  "frames 2\n"
                  "move 1 31 41\n"
                  "up 0 10 20 1 31 41\n"
                  "tap 5 6\n"
                  "drag 2 0 0 30 60 3\n"
                  "down 4 1 1\n"
                  "cancel 4 1 1\n"),
              0);
    EXPECT_EQ(app.heard, (std::vector<std::string>{
                             "down 0 10,20 @0", "down 1 30,40 @0", "move 1 31,41 @2", "up 0 10,20 @2", "up 1 31,41 @2",
                             "down 0 5,6 @2", "up 0 5,6 @3", "down 2 0,0 @4", "move 2 10,20 @5", "move 2 20,40 @6",
                             "move 2 30,60 @7", "up 2 30,60 @8", "down 4 1,1 @9", "cancel 4 1,1 @9"}));
    EXPECT_EQ(frames(), 9u);
}

TEST_F(ScriptRunnerTest, SecondsRunWholeFramesAndBackgroundStopsTheLoop) {
    Node* sprite = Director::getInstance()->getRunningScene()->getChildren()[0]->getChildByTag(7);
    LogCapture capture;
    setTraceEnabled(true);
    const int status = run("seconds 0.5\nbackground\nseconds 2\nforeground\nframes 30\n");
    // Tracing is switched off before the first ASSERT, which could leave the function and keep it
    // on for later tests.
    setTraceEnabled(false);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(frames(), 60u);                       // 30 + 30: nothing ran in the background
    EXPECT_NEAR(sprite->getPositionX(), 101, 1e-3); // one second of a 10 s move by 10
    EXPECT_EQ(app.heard, (std::vector<std::string>{"background", "foreground"}));
    std::vector<std::string> traced;
    for (const std::string& line : capture.lines())
        if (line.rfind("trace: ", 0) == 0) traced.push_back(line);
    EXPECT_EQ(traced, (std::vector<std::string>{"trace: background", "trace: foreground"})) << "as the desktop traces";
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptEarly) {
    // A quit counts as a good end, hence status 0, and the 50 frames after it must not run.
    EXPECT_EQ(run("frames 1\nquit\nframes 50\n"), 0);
    EXPECT_EQ(frames(), 1u);
}

TEST_F(ScriptRunnerTest, AQuitTheGameAsksForEndsTheScriptAfterThatFrame) {
    Node* sprite = Director::getInstance()->getRunningScene()->getChildren()[0]->getChildByTag(7);
    // At 60 frames a second 0.1 s is six frames. Rounding in the summed frame times can push the
    // call into the seventh, so both counts are accepted. The quit has to break off the first
    // command midway and also keep the second from starting.
    sprite->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([] { requestQuit(); })));
    EXPECT_EQ(run("frames 100\nframes 100\n"), 0);
    EXPECT_GE(frames(), 6u);
    EXPECT_LE(frames(), 7u);
}

TEST_F(ScriptRunnerTest, ABadLineStopsTheScriptWithItsNumberAndStatusTwo) {
    struct Case {
        std::string script;
        const char* line; // the reported line, with the reason
    };
    // Numbers are read strictly: hex, nan, a leading plus, a comma and trailing text are refused,
    // and so is 1e40, which lies beyond the range of a float. Blank lines and comments still count
    // as lines, so the reported number is the one an editor shows. The long comment is '#' plus
    // 4096 letters, one byte over the limit: being a comment does not excuse it.
    const Case cases[] = {
        {"frames 1\njump 3\nframes 5\n", "test.script line 2: unknown command 'jump'"},
        {"frames\n", "test.script line 1: usage: frames N"},
        {"frames -1\n", "line 1: bad frame count '-1'"},
        {"frames 2.5\n", "line 1: bad frame count '2.5'"},
        {"\n# only a comment\nseconds soon\n", "line 3: bad number of seconds 'soon'"},
        {"down 0 1\n", "line 1: down needs ID X Y"},
        {"move 0 1 2 3\n", "line 1: move needs ID X Y"},
        {"up x 1 2\n", "line 1: bad touch id 'x'"},
        {"tap 1 nan\n", "line 1: bad coordinates '1 nan'"},
        {"tap 0x10 5\n", "line 1: bad coordinates '0x10 5'"},
        {"tap 1e40 5\n", "line 1: bad coordinates '1e40 5'"},
        {"tap +1 3,5\n", "line 1: bad coordinates '+1 3,5'"},
        {"drag 0 0 0 10 10\n", "line 1: usage: drag ID X1 Y1 X2 Y2 N"},
        {"drag 0 0 0 10 10 -3\n", "line 1: bad number of moves '-3'"},
        {"up 1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 8 8 8 9 9 9 10 10 10 11 11 11 12 12 12 13 13 13 14 14 14 "
         "15 15 15 16 16 16 17 17 17 18 18 18 19 19 19 20 20 20 21 21 21\n",
         "line 1: up has 21 touches; one event holds at most 20"},
        {"frames 1\n# long\n#" + std::string(ScriptRunner::kMaxLineBytes, 'x') + "\nframes 1\n",
         "line 3: longer than 4096 bytes"},
        {"background now\n", "line 1: usage: background"},
        {"quit 1\n", "line 1: usage: quit"},
        {"screenshot a.png\n", "line 1: screenshots need a renderer"},
        {"dump /no/such/dir/x.json\n", "line 1: cannot write '/no/such/dir/x.json'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The scene is shared by the cases and its frame count keeps growing, so each case is
        // measured from its own start.
        const unsigned before = frames();
        LogCapture capture;
        EXPECT_EQ(run(c.script), 2);
        // Exactly one line: the error is reported once, and nothing else is logged.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find(c.line), std::string::npos) << capture.lines()[0];
        EXPECT_LE(frames() - before, 1u); // nothing after the bad line ran
    }
}

// A drag makes its moves as it runs: a million of them take no more memory than three, and the
// first frames come at once. A full event of touches is still one line.
TEST_F(ScriptRunnerTest, AHugeDragCostsNoMoreMemoryThanASmallOne) {
    std::string fullHand = "down";
    // Fills one event to its limit of 20 touches, with ids 0 to 19, so the drag can use id 30
    // without a clash.
    for (size_t id = 0; id < ScriptRunner::kMaxTouchesPerEvent; ++id) fullHand += " " + std::to_string(id) + " 1 1";
    std::istringstream in(fullHand + "\ncancel 0 1 1\ndrag 30 0 0 100 100 1000000\n");
    ScriptRunner runner(app, nullptr);
    runner.start(in, "test.script");
    // Measured after start(), so what it takes up does not count. A list of a million moves would
    // need megabytes even at a few bytes each, far above the 64 KB allowed.
    const size_t before = testsupport::heapBytesInUse();
    ASSERT_TRUE(runner.advance(3));
    const size_t after = testsupport::heapBytesInUse();
    EXPECT_LT(after, before + 64 * 1024) << "the drag took " << (after - before) / 1024 << " KB";
    // 20 downs, one cancel, the drag's down and two moves make 24. The down comes before the first
    // frame, so three frames leave room for just two moves.
    ASSERT_EQ(app.heard.size(), ScriptRunner::kMaxTouchesPerEvent + 4);
    EXPECT_EQ(app.heard[ScriptRunner::kMaxTouchesPerEvent + 1], "down 30 0,0 @0");
    EXPECT_EQ(app.heard.back(), "move 30 0,0 @2"); // the third frame's move, 2e-4 of the way
    EXPECT_EQ(frames(), 3u);
}

// A runtime that draws one frame per callback advances the script frame by frame: the same
// touches on the same frames as a whole run, a bad line still reported once it is reached, and
// a settle that waits across calls without running frames.
TEST_F(ScriptRunnerTest, AdvancingFrameByFramePlaysTheSameRun) {
    // Frames by command: 3, then 2 for the tap, 4 for the drag with two moves, none in the
    // background and 3 for 0.05 s, which makes 12. The settle adds none.
    const std::string script = "down 0 10 20\nframes 3\nsettle\ntap 5 6\ndrag 2 0 0 30 60 2\nbackground\n"
                               "frames 2\nforeground\nseconds 0.05\nup 0 10 20\n";
    ASSERT_EQ(run(script), 0);
    const std::vector<std::string> whole = app.heard;
    // Taken before the reset below, because the count is read from the director, which the second
    // application shares.
    const unsigned wholeFrames = frames();
    ASSERT_EQ(wholeFrames, 12u); // the two in the background draw nothing

    testsupport::resetEngine();
    ScriptApp stepped;
    ASSERT_TRUE(stepped.applicationDidFinishLaunching());
    auto steppedFrames = [&] { return Director::getInstance()->getTotalFrames() - stepped.startFrame; };
    std::atomic<int> polls{0};
    // The first three polls report work and the fourth does not, so the settle has to last over
    // several polls.
    const int probe = addPendingWorkProbe([&] { return ++polls < 4; });
    std::istringstream in(script);
    ScriptRunner runner(stepped, nullptr);
    runner.start(in, "test.script");
    int calls = 0;
    std::vector<unsigned> framesAfterCall;
    while (runner.advance(1)) {
        framesAfterCall.push_back(steppedFrames());
        // A runner that never finishes fails here after 1000 calls instead of hanging the test.
        ASSERT_LT(++calls, 1000);
    }
    // The probe refers to the local counter, so it must not stay registered after the test.
    removePendingWorkProbe(probe);
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(runner.status(), 0);
    EXPECT_EQ(stepped.heard, whole);
    EXPECT_EQ(steppedFrames(), wholeFrames);
    // Never more than one frame a call; the settle took calls of its own with no frame.
    for (size_t i = 1; i < framesAfterCall.size(); ++i) EXPECT_LE(framesAfterCall[i] - framesAfterCall[i - 1], 1u);
    EXPECT_GE(polls.load(), 4);
    EXPECT_GT(calls, static_cast<int>(wholeFrames) + 1);

    // A bad line: the lines before it run first, over several calls.
    std::istringstream bad("frames 3\nframes x\nframes 5\n");
    // The same runner is started again: its finished state and its status of 0 must give way to
    // the new script.
    runner.start(bad, "bad.script");
    const unsigned before = steppedFrames();
    LogCapture capture;
    int badCalls = 0;
    while (runner.advance(1)) ++badCalls;
    EXPECT_EQ(runner.status(), 2);
    EXPECT_EQ(steppedFrames() - before, 3u);
    // advance() gives true for each of the three frames. The fourth call reaches the bad line,
    // reports it and gives false, so it is not counted.
    EXPECT_EQ(badCalls, 3);
    EXPECT_TRUE(capture.contains("bad.script line 2: bad frame count 'x'"));
}

TEST_F(ScriptRunnerTest, ScreenshotsGoThroughTheRuntimesHook) {
    std::vector<std::string> shots;
    auto hook = [&](const std::string& file) {
        shots.push_back(file);
        // A false from the hook plays a file that cannot be written; the runner must turn it into
        // an error with status 2.
        return file != "fail.png";
    };
    EXPECT_EQ(run("screenshot one.png\nframes 1\nscreenshot two.png\n", hook), 0);
    EXPECT_EQ(shots, (std::vector<std::string>{"one.png", "two.png"}));
    LogCapture capture;
    EXPECT_EQ(run("screenshot fail.png\n", hook), 2);
    EXPECT_TRUE(capture.contains("line 1: cannot write the screenshot 'fail.png'"));
}

TEST_F(ScriptRunnerTest, SettleWaitsForOutsideWorkWithoutRunningFrames) {
    std::atomic<int> polls{0};
    // Work is pending for four polls and done from the fifth on, so hasPendingWork() is false when
    // it is asked again below.
    int probe = addPendingWorkProbe([&] { return ++polls < 5; });
    EXPECT_EQ(run("settle\n"), 0);
    EXPECT_GE(polls.load(), 5);
    EXPECT_EQ(frames(), 0u);
    EXPECT_FALSE(hasPendingWork());
    removePendingWorkProbe(probe);
    // Work that never ends is given up on after the limit.
    probe = addPendingWorkProbe([] { return true; });
    // The limit is in seconds. False means that time ran out with work still pending; a script
    // cannot hang on such work.
    EXPECT_FALSE(waitForPendingWork(0.05));
    removePendingWorkProbe(probe);
    // With no probe left there is nothing to wait for, so even a limit of zero gives true.
    EXPECT_TRUE(waitForPendingWork(0.0));
}

TEST_F(ScriptRunnerTest, DumpWritesTheRunningSceneAsJson) {
    const std::string file = (dir / "scene.json").string();
    // 60 frames are one second, which moves the sprite from x = 100 to the 101 expected below. The
    // action lasts ten seconds, so it still counts as running.
    ASSERT_EQ(run("frames 60\ndump " + file + "\n"), 0);
    std::ifstream in(file);
    nlohmann::json scene = nlohmann::json::parse(in);
    EXPECT_EQ(scene["type"], "Scene");
    EXPECT_EQ(scene["size"], nlohmann::json({320, 480}));
    ASSERT_EQ(scene["children"].size(), 1u);
    const auto& layer = scene["children"][0];
    EXPECT_EQ(layer["type"], "LayerColor");
    EXPECT_EQ(layer["opacity"], 255);
    const auto& sprite = layer["children"][0];
    EXPECT_EQ(sprite["type"], "Sprite");
    EXPECT_EQ(sprite["tag"], 7);
    EXPECT_EQ(sprite["z"], 4);
    EXPECT_EQ(sprite["position"], nlohmann::json({101, 50}));
    EXPECT_EQ(sprite["anchor"], nlohmann::json({0.5, 0.5}));
    EXPECT_EQ(sprite["size"], nlohmann::json({8, 4}));
    EXPECT_EQ(sprite["scale"], nlohmann::json({2, 3}));
    EXPECT_EQ(sprite["rotation"], 90);
    EXPECT_EQ(sprite["visible"], true);
    EXPECT_EQ(sprite["actions"], 1);
    // The keys are written even when there is nothing to put in them, so a reader of the dump can
    // count on finding them.
    EXPECT_EQ(sprite["frame"], "");
    EXPECT_EQ(sprite["text"], "");
    // Turned a quarter: 16 x 12 becomes 12 x 16 about the centre (101, 50).
    EXPECT_EQ(sprite["box"], nlohmann::json({95, 42, 12, 16}));
    EXPECT_TRUE(sprite["children"].empty());
}

// A text that is not UTF-8 is written with replacement characters: the dump never throws.
TEST_F(ScriptRunnerTest, DumpWritesATextThatIsNotUtf8WithReplacementCharacters) {
    struct Garbled : Node {
        // The bytes ff and fe occur nowhere in valid UTF-8. Each becomes its own U+FFFD, which is
        // ef bf bd in UTF-8, and the "ok" before them is kept.
        std::string getDescriptionText() const override { return "ok\xff\xfe"; }
    };
    auto* garbled = new Garbled();
    garbled->autorelease();
    Director::getInstance()->getRunningScene()->addChild(garbled);
    const std::string file = (dir / "garbled.json").string();
    ASSERT_EQ(run("dump " + file + "\n"), 0);
    std::ifstream in(file);
    const nlohmann::json scene = nlohmann::json::parse(in);
    // The layer from the launch comes first, so the added node is at index 1.
    ASSERT_EQ(scene["children"].size(), 2u);
    EXPECT_EQ(scene["children"][1]["text"], "ok\xef\xbf\xbd\xef\xbf\xbd");
}

// The built executable, end to end: a script file that ends in a dump.
TEST(PicnicExecutableTest, AHeadlessScriptRunEndsInADump) {
    fs::path dir = fs::temp_directory_path() / ("picnic_exe_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "run.script", dump = dir / "out.json";
    std::ofstream(script) << "frames 10\ntap 160 200\ndump " << dump.string() << "\n";
    const std::string command =
        std::string(PICNIC_BUILD_DIR "/picnic --headless --trace --seed 5 --frame-size 640x1136 --script ") +
        script.string() + " > " + (dir / "log.txt").string() + " 2>&1";
    // std::system gives the wait status of the shell, and 0 there means that the game exited with
    // 0.
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dump);
    ASSERT_TRUE(in);
    nlohmann::json scene = nlohmann::json::parse(in);
    EXPECT_EQ(scene["type"], "Scene");
    // The scene is 320 wide whatever the frame's pixels here: 640 x 1136 is halved to 320 x 568.
    EXPECT_EQ(scene["size"], nlohmann::json({320, 568}));
    EXPECT_EQ(scene["box"], nlohmann::json({0, 0, 320, 568}));
    ASSERT_FALSE(scene["children"].empty());
    EXPECT_EQ(scene["children"][0]["type"], "SceneIntro");
    std::ifstream log(dir / "log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("trace: scene SceneIntro\n"), std::string::npos) << text;
    // The line break belongs to the search text: without it "trace: scene Scene" would also be
    // found at the start of "trace: scene SceneIntro".
    EXPECT_EQ(text.find("trace: scene Scene\n"), std::string::npos) << "the wrapper is not named" << text;

    std::ofstream(script) << "frames 1\n\nframes one\n";
    // The two streams go to separate files this time, so that the checks can tell which of them
    // carried the error.
    const int status = std::system((std::string(PICNIC_BUILD_DIR "/picnic --headless --script ") + script.string() +
                                    " > " + (dir / "log.txt").string() + " 2> " + (dir / "errors.txt").string())
                                       .c_str());
    EXPECT_TRUE(WIFEXITED(status));
    // The status has to be unpacked from the shell's wait status; 2 is the runner's result for a
    // bad line, handed on as the exit code.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // The error goes to standard error; the debug log stays on standard output.
    std::ifstream errors(dir / "errors.txt");
    std::string text2((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
    EXPECT_NE(text2.find("line 3: bad frame count 'one'"), std::string::npos) << text2;
    std::ifstream log2(dir / "log.txt");
    std::string out2((std::istreambuf_iterator<char>(log2)), std::istreambuf_iterator<char>());
    EXPECT_EQ(out2.find("bad frame count"), std::string::npos) << out2;
    // Shows that the debug log did reach this file; an empty one would pass the check above for
    // the wrong reason.
    EXPECT_NE(out2.find("MEDIUM"), std::string::npos) << out2;
    fs::remove_all(dir);
}

} // namespace
