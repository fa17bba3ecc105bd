// The game's window on a real X server (Xvfb with openbox), driven from outside with xdotool
// as a person would: its first size and title, a landscape window showing the portrait game
// between borders with clicks mapped into it, full screen on and off by key, pausing while
// minimised, and quitting.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/core/GameArea.h"
#include "engine/render/gles2/PngWriter.h"
#include "support/XSession.h"
#include "ui/VQColorManager.h"

using namespace std::chrono_literals;
using testsupport::XClient;
using testsupport::XSession;

namespace {

bool onPath(const std::string& tool) { return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0; }

struct WindowSize {
    int width = 0, height = 0;
};

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool"})
            if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/test.sh installs it)";
        _x = std::make_unique<XSession>(1280, 1024);
        ASSERT_EQ(_x->failure(), "");
        char pattern[] = "/tmp/picnic_window_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
        // A returning player: the consent box stays away.
        std::ofstream(_dir / "settings.txt") << "Skerrow_EUCOOKIE=true\n";
    }
    void TearDown() override {
        _game.reset();
        _x.reset();
        if (!_dir.empty()) std::filesystem::remove_all(_dir);
    }

    // Starts the game and waits for its window; false (with a failure) when none appears.
    void launch(const std::vector<std::string>& extra) {
        std::vector<std::string> argv{PICNIC_BUILD_DIR "/picnic", "--trace", "--settings",
                                      (_dir / "settings.txt").string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        // The test process runs SDL offscreen and silent; the game gets the X server and the disk
        // audio driver, which plays in real time into a file.
        _game = std::make_unique<XClient>(*_x, argv,
                                          std::vector<std::string>{"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=disk",
                                                                   "SDL_DISKAUDIOFILE=" + (_dir / "audio.raw").string(),
                                                                   "ASAN_OPTIONS=detect_leaks=0"});
        std::string out;
        ASSERT_EQ(_x->run("timeout 30 xdotool search --sync --onlyvisible --name '^Picnic$' 2>/dev/null", &out), 0)
            << "no window titled Picnic\n"
            << _game->output();
        _window = std::stoul(out);
    }
    WindowSize size() const {
        std::string out;
        _x->run("xdotool getwindowgeometry --shell " + std::to_string(_window), &out);
        WindowSize s;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WIDTH=", 0) == 0) s.width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) s.height = std::stoi(line.substr(7));
        }
        return s;
    }
    // Polls until the window has this size.
    bool becomes(int width, int height, std::chrono::milliseconds timeout = 15s) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            const WindowSize s = size();
            if (s.width == width && s.height == height) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    int xdotool(const std::string& args) const { return _x->run("xdotool " + args + " 2>/dev/null"); }
    // Keys typed into the game's window: it is made the active one first, as the window manager
    // may still be handing the focus back after a change to or from full screen.
    int press(const std::string& keys) const { return xdotool("windowactivate --sync " + window() + " key " + keys); }
    std::string window() const { return std::to_string(_window); }
    // The start screen is up once the splash has handed over: the second scene traced.
    void waitForStartScreen() {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (_game->count("trace: scene Scene") < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        ASSERT_GE(_game->count("trace: scene Scene"), 2u) << _game->output();
    }

    std::unique_ptr<XSession> _x;
    std::unique_ptr<XClient> _game;
    std::filesystem::path _dir;
    unsigned long _window = 0;
};

TEST_F(DesktopWindowTest, TheFirstWindowIsPortraitFittedToTheScreenTitledAndWithItsIcon) {
    launch({});
    const WindowSize s = size();
    // 90 % of the 1024-pixel screen, 9:16.
    EXPECT_LE(s.height, 922);
    EXPECT_GE(s.height, 880);
    EXPECT_NEAR(static_cast<double>(s.width) / s.height, 9.0 / 16.0, 0.01);
    EXPECT_GT(_x->propertySize(_window, "_NET_WM_ICON"), 2u) << "the window carries the game's icon";
    waitForStartScreen();
    EXPECT_NE(_game->output().find("MEDIUM"), std::string::npos) << "a 518-pixel game area takes the Scale2 art";
}

TEST_F(DesktopWindowTest, ALandscapeWindowShowsTheGameBetweenBordersAndOnlyItTakesClicks) {
    launch({"--frame-size", "480x854"});
    // Landscape before the start screen is made: it is laid out for the 3:4 game area.
    ASSERT_EQ(xdotool("windowsize " + window() + " 900 500"), 0);
    ASSERT_TRUE(becomes(900, 500)) << "the window manager kept the size";
    waitForStartScreen();
    std::this_thread::sleep_for(1500ms); // the more-apps button slides in, the food falls

    int width = 0, height = 0, left = 0, top = 0;
    const std::vector<uint8_t> screen = _x->screenshot(width, height);
    ASSERT_FALSE(screen.empty());
    ASSERT_TRUE(_x->windowOrigin(_window, left, top));
    auto at = [&](int x, int y) {
        const size_t i =
            (static_cast<size_t>(top + y) * static_cast<size_t>(width) + static_cast<size_t>(left + x)) * 3;
        return eng::Rgb{screen[i], screen[i + 1], screen[i + 2]};
    };
    { // For people to look at: the window as the screen shows it.
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 900; ++x) {
                const eng::Rgb p = at(x, y);
                rgba.insert(rgba.end(), {p.r, p.g, p.b, 255});
            }
        std::filesystem::create_directories(PICNIC_BUILD_DIR "/screenshots");
        std::string error;
        EXPECT_TRUE(eng::gles2::writePng(PICNIC_BUILD_DIR "/screenshots/window_landscape.png", rgba, 900, 500, error))
            << error;
    }
    const eng::PixelRect area = eng::fitGameArea(900, 500);
    ASSERT_EQ(area, (eng::PixelRect{262, 0, 375, 500}));

    // The border: the ground's colour, one colour all over, with nothing drawn on it.
    const eng::Rgb border = at(3, 250);
    bool isGround = false;
    for (VQColor ground : {COLOR_GRASS, COLOR_SNOW, COLOR_SAND})
        isGround |= VQColorManager::getColor3B(ground) == border;
    EXPECT_TRUE(isGround) << int(border.r) << "," << int(border.g) << "," << int(border.b);
    int stray = 0;
    for (int y = 0; y < 500; y += 2) {
        for (int x = 0; x < area.x; x += 2) stray += !(at(x, y) == border);
        for (int x = area.x + area.width; x < 900; x += 2) stray += !(at(x, y) == border);
    }
    EXPECT_EQ(stray, 0) << "pixels drawn outside the game area";
    // The grown-ups gear marks the game area's top-left corner (8 units in, 30 wide).
    int gear = -1;
    for (int x = 0; x < 450 && gear < 0; ++x)
        for (int y = 5; y < 45 && gear < 0; ++y)
            if (!(at(x, y) == border)) gear = x;
    EXPECT_GE(gear, area.x + 6);
    EXPECT_LE(gear, area.x + 14);

    // A click in the border does nothing; the play button, where the picture shows it, plays.
    const float scale = static_cast<float>(area.width) / 320.0f;
    const float visibleHeight = static_cast<float>(area.height) / scale;
    const int playX = area.x + static_cast<int>(std::lround(160 * scale));
    const int playY = area.y + area.height - static_cast<int>(std::lround((visibleHeight * 0.5f - 60) * scale));
    ASSERT_EQ(xdotool("mousemove --window " + window() + " 100 " + std::to_string(playY) + " click 1"), 0);
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(_game->count("trace: volume music 0.1"), 0u) << "a click beside the game started it";
    ASSERT_EQ(xdotool("mousemove --window " + window() + " " + std::to_string(playX) + " " + std::to_string(playY) +
                      " click 1"),
              0);
    EXPECT_TRUE(_game->waitForLine("trace: volume music 0.1", 5s)) << _game->output();
}

TEST_F(DesktopWindowTest, FullScreenKeysToggleAndOnlyCtrlQOfAllOtherKeysQuits) {
    launch({"--frame-size", "360x640"});
    // Keys go to a game that is up and reading its events, not to one still loading its art.
    waitForStartScreen();
    ASSERT_EQ(press("F11"), 0);
    EXPECT_TRUE(becomes(1280, 1024)) << "F11: full screen";
    ASSERT_EQ(press("Escape"), 0);
    EXPECT_TRUE(becomes(360, 640)) << "Esc: back to the window";
    ASSERT_EQ(press("alt+Return"), 0);
    EXPECT_TRUE(becomes(1280, 1024)) << "Alt+Enter: full screen";
    ASSERT_EQ(press("F11"), 0);
    EXPECT_TRUE(becomes(360, 640)) << "F11 again: back";

    // What a child at the keyboard presses: nothing happens.
    ASSERT_EQ(press("q Escape Return space ctrl+w alt+q BackSpace"), 0);
    EXPECT_EQ(_game->waitForExit(700ms), -1) << "the game ended\n" << _game->output();
    EXPECT_TRUE(becomes(360, 640, 200ms));
    ASSERT_EQ(press("ctrl+q"), 0);
    EXPECT_EQ(_game->waitForExit(15s), 0) << _game->output();
}

TEST_F(DesktopWindowTest, TheWindowsCloseButtonQuits) {
    launch({"--frame-size", "360x640"});
    waitForStartScreen();
    ASSERT_EQ(xdotool("windowactivate --sync " + window()), 0);
    // openbox closes the active window on Alt+F4, as its close button does.
    ASSERT_EQ(xdotool("key alt+F4"), 0);
    EXPECT_EQ(_game->waitForExit(15s), 0) << _game->output();
}

TEST_F(DesktopWindowTest, MinimisedTheFrameLoopAndTheAudioPauseAndTheGameUsesNoCpuUntilItIsBack) {
    launch({"--frame-size", "360x640", "--stats"});
    ASSERT_EQ(xdotool("windowactivate --sync " + window()), 0);
    ASSERT_TRUE(_game->waitForLine("stats:", 5s)) << _game->output();

    // The disk audio driver writes what the device plays, in real time, to a file.
    const std::filesystem::path audio = _dir / "audio.raw";
    auto audioBytes = [&] {
        std::error_code error;
        const auto size = std::filesystem::file_size(audio, error);
        return error ? 0 : size;
    };
    // The device opens once the first frame is up.
    for (auto until = std::chrono::steady_clock::now() + 5s;
         audioBytes() == 0 && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(50ms);
    const auto playing = audioBytes();
    std::this_thread::sleep_for(500ms);
    EXPECT_GT(audioBytes(), playing) << "the device plays while the game is in front";

    ASSERT_EQ(xdotool("windowminimize --sync " + window()), 0);
    ASSERT_TRUE(_game->waitForLine("trace: background", 5s)) << _game->output();
    EXPECT_TRUE(_game->waitForLine("trace: audio paused", 5s));
    EXPECT_TRUE(_game->waitForLine("trace: audio device closed", 5s));
    std::this_thread::sleep_for(1200ms); // a stats line of the last second may still come
    const size_t mark = _game->lineCount();
    const double cpuBefore = _game->cpuSeconds();
    const auto awayBytes = audioBytes();
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(_game->count("stats:", mark), 0u) << "frames were drawn while minimised";
    const double cpu = _game->cpuSeconds() - cpuBefore;
    EXPECT_LT(cpu, 0.1) << "CPU seconds used in 2 s of pause";
    std::cout << "paused: " << cpu << " CPU seconds in 2 s\n";
    EXPECT_EQ(audioBytes(), awayBytes) << "the device went on playing (silence) while minimised";

    ASSERT_EQ(xdotool("windowactivate --sync " + window()), 0);
    EXPECT_TRUE(_game->waitForLine("trace: foreground", 5s, mark)) << _game->output();
    EXPECT_TRUE(_game->waitForLine("trace: audio resumed", 5s, mark));
    EXPECT_TRUE(_game->waitForLine("stats:", 5s, mark)) << "the frame loop runs again";
    const auto backBytes = audioBytes();
    std::this_thread::sleep_for(500ms);
    EXPECT_GT(audioBytes(), backBytes) << "the device plays again once the game is back";
}

} // namespace
