/*
 * Drives the launch from outside and checks what it leaves behind: settings on disk, the
 * director's state, log lines, recorded ad calls and the running scene. One fixture covers the
 * settings file alone; the other starts from an engine deliberately set unlike a launched one, and
 * its parameterized children vary the frame size and the stored consent. Time is counted in
 * frames, 60 to the second, so the splash's 150 frames are 2.5 s. Singletons outlive a test, so
 * hooks installed on them are cleared before the objects they capture go away.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/AppLinks.h"
#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/Ads.h"
#include "engine/platform/LateFiles.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/View.h"
#include "game/SceneGame.h"
#include "grownups/CookieEUBox.h"
#include "scenes/SceneIntro.h"
#include "scenes/SceneStart.h"
#include "scenes/ScenesFixture.h"
#include "support/EngineReset.h"
#include "support/TestPeer.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a settings file of its own and a consent flag not yet given.
class GameApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer; afterwards pattern holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "picnic-app-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The shared store is a singleton used by other tests too; its path is kept here so that
        // TearDown can put it back.
        savedPath = eng::SettingsStore::getInstance()->getFilePath();
        eng::SettingsStore::getInstance()->setFilePath((folder / "settings.txt").string());
        TestPeer::euCookie() = false;
    }
    void TearDown() override {
        // The store leaves the temporary folder before that folder is deleted, so a later write
        // can't land in it.
        eng::SettingsStore::getInstance()->setFilePath(savedPath);
        TestPeer::euCookie() = false;
        fs::remove_all(folder);
    }
    fs::path folder;
    std::string savedPath;
};

// Each SettingsStore built on the file reads what is on disk, standing in for a new process. The
// shared store's memory therefore can't hide a flag that was never written.
TEST_F(GameApplicationTest, ClosingTheBoxOnceIsRememberedByTheNextLaunch) {
    const std::string file = (folder / "settings.txt").string();
    EXPECT_FALSE(eng::SettingsStore(file).getBoolForKey("Skerrow_EUCOOKIE", false)) << "a fresh install shows the box";

    GameApplication::euCookieSeen();
    EXPECT_TRUE(TestPeer::euCookie());
    eng::SettingsStore nextLaunch(file);
    EXPECT_TRUE(nextLaunch.getBoolForKey("Skerrow_EUCOOKIE", false));

    // Seen again later: still true, the file keeps one line for it.
    GameApplication::euCookieSeen();
    std::ifstream in(file);
    std::string line;
    // rfind with position 0 is a prefix test, and its true or false adds 1 or 0. A store that
    // appended instead of replacing would give 2 after the second call.
    int lines = 0;
    while (std::getline(in, line)) lines += line.rfind("Skerrow_EUCOOKIE=", 0) == 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(eng::SettingsStore(file).getBoolForKey("Skerrow_EUCOOKIE", false));
}

// --music with --sound is one write: a kill during it keeps both switches or neither.
TEST_F(GameApplicationTest, TheMusicAndSoundOptionsAreStoredInOneWrite) {
    const std::string file = (folder / "settings.txt").string();
    // The script's single command ends the run at once, so runApplication returns and the test
    // needs no timeout.
    std::ofstream(folder / "quit.script") << "quit\n";
    std::vector<std::string> written;
    // The hook takes a copy of the whole file after every write. One copy proves a single write,
    // and finding both keys in that copy proves that neither waited for another.
    eng::SettingsStore::setAfterWrite([&] {
        std::ifstream in(file);
        written.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    // runApplication must start on an engine that carries nothing over from earlier tests, and the
    // reset after the run does the same for the tests that follow.
    testsupport::resetEngine();
    eng::Options options;
    options.headless = true;
    options.script = (folder / "quit.script").string();
    options.settingsFile = file;
    options.resourcesDir = PICNIC_RESOURCES_DIR;
    // The options say whether sound is on while the stored keys say whether it is off, so false
    // here is expected as true in the file.
    options.music = false;
    options.sound = false;
    GameApplication app;
    EXPECT_EQ(eng::runApplication(app, options), 0);
    // The hook holds references to this test's locals, so it must be gone before they are.
    eng::SettingsStore::setAfterWrite(nullptr);
    testsupport::resetEngine();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NE(written[0].find("VQSoundManager_MusicOff=true"), std::string::npos) << written[0];
    EXPECT_NE(written[0].find("VQSoundManager_SoundOff=true"), std::string::npos) << written[0];
}

// The settings path runs through a regular file, so no folder can be made there and the write has
// to fail. The flag must still read true from memory, and the failure must show in the log.
TEST_F(GameApplicationTest, AnUnwritableSettingsFileStillHoldsTheFlagForThisRun) {
    std::ofstream(folder / "blocker") << "a file where a folder should be";
    eng::SettingsStore::getInstance()->setFilePath((folder / "blocker" / "settings.txt").string());
    eng::LogCapture log;
    GameApplication::euCookieSeen();
    EXPECT_TRUE(TestPeer::euCookie());
    EXPECT_TRUE(eng::SettingsStore::getInstance()->getBoolForKey("Skerrow_EUCOOKIE", false));
    EXPECT_FALSE(log.lines().empty()) << "the failed write is reported";
}

// Launches on a fresh engine without a view, as on the desktop: the engine's own search path
// is "extra", the built Resources folder sits under the resource root. Ad requests are recorded
// with what had happened by then.
class LaunchTest : public scenestest::ScenesTest {
protected:
    struct AdCall {
        std::string request; // "AdMob start", "AdMob cache inter", ...
        size_t adDownloads;  // ad pictures requested by then
        bool sceneRunning;   // a first scene was running by then
    };

    void SetUp() override {
        ScenesTest::SetUp();
        // Stats on and 30 frames a second are the opposite of what a launch should leave, so the
        // later checks for stats off and 1/60 s can't pass by default.
        eng::Director* director = eng::Director::getInstance();
        director->setOpenGLView(nullptr);
        director->setDisplayStats(true);
        director->setAnimationInterval(1.0 / 30.0);
        eng::FileUtils* files = eng::FileUtils::getInstance();
        // The root is the parent of the built folder because the launch itself puts "Resources" in
        // front of the search paths; pointing at the folder directly would look for it one level
        // too deep.
        files->setDefaultResourceRoot(fs::path(PICNIC_RESOURCES_DIR).parent_path().string());
        files->setSearchPaths({"extra"});
        eng::ads::setRecorder(
            [this](const std::string& service, const std::string& call, const std::string& placement) {
                // The placement is optional: service "AdMob", call "cache" and placement "inter"
                // give "AdMob cache inter", while a start call has just two parts.
                std::string request = service + " " + call;
                if (!placement.empty()) request += " " + placement;
                // The download count and the running scene are read at the moment of the call.
                // Read after the launch, they would no longer tell which came first.
                _adCalls.push_back(
                    {request, _http->sentUrls().size(), eng::Director::getInstance()->getRunningScene() != nullptr});
            });
    }
    void TearDown() override {
        // The recorder captures this fixture, so it is removed before the base class takes its own
        // parts down.
        eng::ads::setRecorder(nullptr);
        ScenesTest::TearDown();
    }
    std::vector<std::string> adRequests() const {
        std::vector<std::string> out;
        for (const AdCall& call : _adCalls) out.push_back(call.request);
        return out;
    }

    std::vector<AdCall> _adCalls;
};

// One frame size and what the launch must choose for it: the art folder, the content scale factor
// and the one size word that gets logged.
struct Screen {
    eng::Size frame;
    const char* folder;
    float factor;
    const char* logLine;
};

// GoogleTest prints a parameter through this operator, so a failing case is named by its frame
// width.
std::ostream& operator<<(std::ostream& out, const Screen& s) { return out << s.frame.width << " px wide"; }

class LaunchScreenTest : public LaunchTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(LaunchScreenTest, ChoosesTheArtForTheFrameWidthAndRunsTheSplash) {
    const Screen screen = GetParam();
    eng::View::setDefaultFrameSize(screen.frame);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    eng::Director* director = eng::Director::getInstance();
    eng::View* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTitle(), "Picnic");
    EXPECT_EQ(view->getDesignResolutionSize(), (eng::Size{320, 426}));
    EXPECT_FLOAT_EQ(director->getVisibleSize().width, 320);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), screen.factor);
    // The chosen size word must appear exactly once and the other two not at all, which also
    // catches a launch that logs every threshold it passes.
    for (const char* line : {"SMALL", "MEDIUM", "LARGE"}) {
        EXPECT_EQ(logged(line), std::string(line) == screen.logLine ? 1 : 0) << line;
    }
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // The launch puts its folder before the engine's own path and keeps that path. The resolution
    // order then adds the sound folder and just one scale folder, so art of another scale can't be
    // picked up by accident.
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"Resources", "extra"}));
    EXPECT_EQ(files->getSearchResolutionsOrder(),
              (std::vector<std::string>{"Resources", "extra", "audio", screen.folder}));
    // Pictures come from the chosen folder, sounds from "audio".
    EXPECT_EQ(files->fullPathForFilename("texture1.plist"),
              (fs::path(PICNIC_RESOURCES_DIR) / screen.folder / "texture1.plist").string());
    EXPECT_EQ(files->fullPathForFilename("buttonclick.mp3"),
              (fs::path(PICNIC_RESOURCES_DIR) / "audio" / "buttonclick.mp3").string());
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);

    SceneIntro* intro = running<SceneIntro>();
    ASSERT_NE(intro, nullptr);
    EXPECT_NE(TestPeer::_logoImage(intro), nullptr) << "the splash found its art";
    // The splash lasts 150 frames, and the start screen must be running once they have passed.
    runFrames(150);
    EXPECT_NE(running<SceneStart>(), nullptr);
}

// The pairs 320/321 and 768/769 sit on either side of the two thresholds, which still belong to
// the smaller art. The landscape rows fit a game area three quarters as wide as the frame is high:
// 769x1024 gives 768 and stays MEDIUM, 1366x768 gives 576, and 1920x1080 gives 810 and becomes
// LARGE.
INSTANTIATE_TEST_SUITE_P(
    Widths, LaunchScreenTest,
    ::testing::Values(Screen{{240, 320}, "Scale1", 1, "SMALL"}, Screen{{320, 480}, "Scale1", 1, "SMALL"},
                      Screen{{321, 480}, "Scale2", 2, "MEDIUM"}, Screen{{768, 1024}, "Scale2", 2, "MEDIUM"},
                      Screen{{769, 1100}, "Scale4", 4, "LARGE"}, Screen{{1536, 2048}, "Scale4", 4, "LARGE"},
                      // Landscape frames: the game area's width counts.
                      Screen{{769, 1024}, "Scale2", 2, "MEDIUM"}, Screen{{1366, 768}, "Scale2", 2, "MEDIUM"},
                      Screen{{1920, 1080}, "Scale4", 4, "LARGE"}));

// The scale folder and the factor go together: the logo has one size in design units.
TEST_F(LaunchTest, TheLogoHasTheSameDesignSizeAtEveryScale) {
    std::vector<eng::Size> sizes;
    // One width for each scale folder. The frame is 1.5 times as high as wide, so the width alone
    // decides: 768 comes with 1152.
    for (const float width : {320.0f, 768.0f, 1536.0f}) {
        // Every round has to look like a first launch: the old scene is ended, the view dropped so
        // that a new one takes the new frame size, and the search paths set back to what they were
        // before the previous launch added to them.
        eng::Director::getInstance()->end();
        eng::Director::getInstance()->setOpenGLView(nullptr);
        eng::FileUtils::getInstance()->setSearchPaths({"extra"});
        eng::View::setDefaultFrameSize({width, width * 1.5f});
        GameApplication app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        SceneIntro* intro = running<SceneIntro>();
        ASSERT_TRUE(intro && TestPeer::_logoImage(intro)) << width;
        sizes.push_back(TestPeer::_logoImage(intro)->getContentSize());
    }
    // Sizes are in design units, so a wrong pairing such as Scale4 art with factor 2 would double
    // the logo, far beyond the one unit allowed here.
    for (const eng::Size& size : sizes) {
        EXPECT_NEAR(size.width, sizes[0].width, 1.0f);
        EXPECT_NEAR(size.height, sizes[0].height, 1.0f);
    }
}

// A view that is already set must be used as it is: its title stays "phone" instead of becoming
// "Picnic", and its own width of 768 selects factor 2.
TEST_F(LaunchTest, KeepsTheViewThePlatformMade) {
    eng::View* phone = eng::View::create("phone", {768, 1280});
    eng::Director::getInstance()->setOpenGLView(phone);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(eng::Director::getInstance()->getOpenGLView(), phone);
    EXPECT_EQ(phone->getTitle(), "phone");
    EXPECT_FLOAT_EQ(eng::Director::getInstance()->getContentScaleFactor(), 2);
}

// The question goes to an application object that was never launched, so the answer can't depend
// on anything the launch sets up.
TEST_F(LaunchTest, AsksForTheSurfaceItDrawsOn) {
    const eng::SurfaceAttributes surface = GameApplication().getSurfaceAttributes();
    EXPECT_EQ(surface.red, 8);
    EXPECT_EQ(surface.green, 8);
    EXPECT_EQ(surface.blue, 8);
    EXPECT_EQ(surface.alpha, 8);
    EXPECT_EQ(surface.depth, 24);
    EXPECT_EQ(surface.stencil, 8);
}

TEST_F(LaunchTest, FetchesTheAdOnceRunsTheSplashThenStartsTheAdServices) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(adRequests(), (std::vector<std::string>{"AdMob start", "AdMob cache inter", "Chartboost start"}));
    // front() on an empty vector is undefined, so the test stops here if no call was recorded. The
    // first ad call is enough to prove the order, since the later ones come after it.
    ASSERT_FALSE(_adCalls.empty());
    EXPECT_EQ(_adCalls.front().adDownloads, 1u) << "the download was asked for first";
    EXPECT_TRUE(_adCalls.front().sceneRunning) << "the splash runs before the ad services start";
    EXPECT_EQ(_http->sentUrls(), (std::vector<std::string>{links::adRequestUrl()}));
    ASSERT_EQ(_http->waiting().size(), 1u);
    EXPECT_EQ(_http->waiting()[0].tag, "img.png");
    EXPECT_NE(running<SceneIntro>(), nullptr);
    // The trace shows the same requests, in the same order.
    std::vector<std::string> traced;
    // The prefix "trace: ad " is 10 characters long, so substr(10) leaves the same text the
    // recorder builds.
    for (const std::string& line : _log->lines()) {
        if (line.rfind("trace: ad ", 0) == 0) traced.push_back(line.substr(10));
    }
    EXPECT_EQ(traced, adRequests());

    // Nothing more is fetched or started by the splash and the start screen.
    runFrames(200);
    EXPECT_NE(running<SceneStart>(), nullptr);
    EXPECT_EQ(_http->sentUrls().size(), 1u);
    EXPECT_EQ(_adCalls.size(), 3u);
}

TEST_F(LaunchTest, WithoutItsArtTheLaunchStopsWithOneMessageNamingTheFolderAndWhatIsMissing) {
    const fs::path root = _folder / "install";
    const fs::path resources = root / "Resources";
    const auto touch = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    };
    // make builds the folder tree of one case under a fresh root, and says is the beginning the
    // message must have.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string says;
    };
    // With a 320x480 frame the launch wants Scale1, so a lone Scale4 folder is no substitute. In
    // the last case two of the six needed files exist and the message must list the other four, in
    // order.
    const Case cases[] = {
        {"no Resources folder", [] {}, "Resources: there is no folder " + resources.string()},
        {"no folder for this scale", [&] { fs::create_directories(resources / "Scale4"); },
         "Resources: " + resources.string() + " has no Scale1 folder"},
        {"an incomplete scale folder",
         [&] {
             touch(resources / "Scale1" / "texture1.plist");
             touch(resources / "Scale1" / "pj.fnt");
         },
         "Resources: " + (resources / "Scale1").string() +
             " lacks texture1.png, texture2.plist, texture2.png, default_comic.fnt"},
    };
    eng::FileUtils* files = eng::FileUtils::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tree of the previous case is wiped first; otherwise its Scale4 folder would still
        // lie beside the Scale1 folder of the next one.
        fs::remove_all(root);
        fs::create_directories(root);
        c.make();
        files->setDefaultResourceRoot(root.string());
        files->setSearchPaths({"extra"});
        eng::Director::getInstance()->setOpenGLView(nullptr);
        eng::View::setDefaultFrameSize({320, 480});
        _log->clear();
        GameApplication app;
        EXPECT_FALSE(app.applicationDidFinishLaunching());
        std::vector<std::string> messages;
        for (const std::string& line : _log->lines())
            if (line.rfind("Resources: ", 0) == 0) messages.push_back(line);
        // Just the beginning is compared, which leaves the message free to go on with advice;
        // substr cuts a shorter message without failing.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].substr(0, c.says.size()), c.says) << messages[0];
        // The launch has to stop before it has any effect: no scene runs and no ad picture is
        // requested.
        EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), nullptr);
        EXPECT_TRUE(_http->sentUrls().empty());
    }
}

// On a web page the art after the splash arrives later: the launch needs only the splash's own
// sheet, and art that arrives without a file says so then, once.
TEST_F(LaunchTest, ArtStillComingNeedsOnlyTheSplashSheetAndIsCheckedOnArrival) {
    const fs::path root = _folder / "install";
    const fs::path scale = root / "Resources" / "Scale1";
    fs::create_directories(scale);
    for (const char* file : {"texture1.plist", "texture1.png"})
        fs::copy_file(fs::path(PICNIC_RESOURCES_DIR) / "Scale1" / file, scale / file);
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setDefaultResourceRoot(root.string());
    files->setSearchPaths({});
    eng::Director::getInstance()->setOpenGLView(nullptr);
    eng::View::setDefaultFrameSize({320, 480});
    // The art has to be announced as late before the launch, since that is when the check decides
    // which files it may demand.
    eng::LateFiles::expect(eng::LateFiles::ART);
    _log->clear();
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_NE(running<SceneIntro>(), nullptr);
    auto messages = [&] {
        std::vector<std::string> out;
        for (const std::string& line : _log->lines())
            if (line.rfind("Resources: ", 0) == 0) out.push_back(line);
        return out;
    };
    // Four of the six files are absent at this point, yet nothing may be reported while the art is
    // still expected.
    EXPECT_TRUE(messages().empty());
    // The page's pack brought the fonts but not the second sheet.
    for (const char* file : {"pj.fnt", "default_comic.fnt"})
        fs::copy_file(fs::path(PICNIC_RESOURCES_DIR) / "Scale1" / file, scale / file);
    // Arrival triggers the full check. Both sheet files and both fonts are there by now, so just
    // the two files of the second sheet are named.
    eng::LateFiles::arrive(eng::LateFiles::ART);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Resources: " + scale.string() + " lacks texture2.plist, texture2.png"});
}

// Runs the built program as a process of its own, because the exit status and the text on the
// console can't be seen from inside. The dummy video driver lets it run on a machine without a
// display.
TEST(LaunchFromTheCommandLine, AResourcesFolderWithoutTheArtEndsTheRunWithStatus1AndSaysWhy) {
    std::string pattern = (fs::temp_directory_path() / "picnic-noart-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    fs::create_directories(dir / "Resources");
    const fs::path log = dir / "log.txt";
    // Output and errors go to one file, since the message may come on either stream.
    const std::string command =
        "SDL_VIDEODRIVER=dummy " PICNIC_BUILD_DIR "/picnic --headless --frame-size 320x480 --resources " +
        dir.string() + " --settings " + (dir / "settings.txt").string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // std::system returns a wait status, not the exit code. WEXITSTATUS means something only after
    // a normal exit, so a crash has to be ruled out first.
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("Resources: " + (dir / "Resources").string() + " has no Scale1 folder"), std::string::npos)
        << text;
    fs::remove_all(dir);
}

struct StoredConsent {
    const char* fileText; // the settings file before launch; nullptr: no file
    bool consent;
};

class LaunchConsentTest : public LaunchTest, public ::testing::WithParamInterface<StoredConsent> {};

TEST_P(LaunchConsentTest, ReadsTheStoredConsentAndTheStartScreenFollowsIt) {
    if (GetParam().fileText) std::ofstream(_settingsFile) << GetParam().fileText;
    // The flag starts as the opposite of the expected value, so the test passes only if the launch
    // really sets it, to false as well as to true.
    TestPeer::euCookie() = !GetParam().consent;
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(TestPeer::euCookie(), GetParam().consent);
    // The splash's 150 frames, then half a second on the start screen before its box is looked at.
    runFrames(150 + 30);
    SceneStart* screen = running<SceneStart>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(TestPeer::_cookieBox(screen), nullptr);
    EXPECT_EQ(TestPeer::_cookieBox(screen)->isOpened(), !GetParam().consent);
}

// Consent counts as given only when it is stored as true: no file, a stored false and a file
// holding just another key all lead to the open box.
INSTANTIATE_TEST_SUITE_P(Stored, LaunchConsentTest,
                         ::testing::Values(StoredConsent{nullptr, false},
                                           StoredConsent{"Skerrow_EUCOOKIE=false\n", false},
                                           StoredConsent{"Skerrow_EUCOOKIE=true\n", true},
                                           StoredConsent{"VQSoundManager_MusicOff=false\n", false}));

// Position, rotation, scale and opacity of every node under `root`, in tree order.
std::vector<float> pose(const eng::Node* root) {
    // Six numbers for the node, then those of its children in depth-first order. A node that is
    // added or removed changes the length, so two equal results mean that neither the tree nor a
    // pose has changed.
    std::vector<float> out{root->getPositionX(), root->getPositionY(), root->getRotation(),
                           root->getScaleX(),    root->getScaleY(),    float(root->getOpacity())};
    for (const eng::Node* child : root->getChildren()) {
        const std::vector<float> sub = pose(child);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

TEST_F(LaunchTest, TheBackgroundStopsTimeAndTheForegroundGoesOnWhereItStood) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    eng::Director* director = eng::Director::getInstance();
    runFrames(60);
    SceneIntro* intro = running<SceneIntro>();
    ASSERT_NE(intro, nullptr);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    const unsigned frames = director->getTotalFrames();
    const std::vector<float> before = pose(director->getRunningScene());
    // 600 frames are 10 s, four times the splash, so any time leaking through in the background
    // would have changed the scene.
    runFrames(600);
    EXPECT_EQ(director->getTotalFrames(), frames);
    EXPECT_EQ(pose(director->getRunningScene()), before);
    EXPECT_EQ(running<SceneIntro>(), intro) << "no splash time passed in the background";
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    // 60 frames ran before the pause, so 89 more make 149 and the splash must still be there; the
    // next one is the 150th and brings the start screen.
    runFrames(89);
    EXPECT_EQ(running<SceneIntro>(), intro) << "the splash goes on with its remaining 1.5 s";
    runFrames(1);
    ASSERT_NE(running<SceneStart>(), nullptr);

    // In the middle of a game: insects, actions and delays wait and then go on.
    director->replaceScene(SceneGame::createScene());
    // The game runs for 2.5 s first, so that there is movement under way to freeze.
    runFrames(150);
    ASSERT_NE(running<SceneGame>(), nullptr);
    app.applicationDidEnterBackground();
    const std::vector<float> game = pose(director->getRunningScene());
    runFrames(300);
    EXPECT_EQ(pose(director->getRunningScene()), game);
    app.applicationWillEnterForeground();
    // Half a second is enough for something to move. Without this check a game that stayed frozen
    // after the return would pass.
    runFrames(30);
    EXPECT_NE(pose(director->getRunningScene()), game) << "the game moves on";
}

} // namespace
