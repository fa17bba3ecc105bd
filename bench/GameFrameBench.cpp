// The game's own frames: a seeded built-in player plays whole games headless (offscreen GL, or
// the null renderer), and every frame's update, draw and present times, draw calls, quads and
// stencil clears are grouped by what is on the screen (splash, start screen, loading screen,
// each table stage, the meal, the result box). Prints per group the median, p99 and worst,
// then the slowest frame, the time to the first frame and the memory the process used.
// Usage: picnic_bench_game [--null] [--seed N] [--games N] [--frame-size WxH] [--resources DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameApplication.h"
#include "engine/core/Director.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/platform/sdl/DesktopRuntime.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/SceneGame.h"
#include "scenes/SceneIntro.h"
#include "scenes/SceneLoadGame.h"
#include "scenes/SceneStart.h"

namespace {

using Clock = std::chrono::steady_clock;

// One frame's measurements; the afterDraw hook in main fills all but present, which it adds one
// frame later.
struct Sample {
    double update, draw, drawCpu, present; // microseconds
    unsigned drawCalls, quads, stencilClears;
};

// What the frame shows, by the running scene's layer and the game's stage.
std::string screenName() {
    // The first child that matches decides the name, so the order of the children matters only if
    // two of them match.
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return "none";
    for (eng::Node* child : scene->getChildren()) {
        if (dynamic_cast<SceneIntro*>(child)) return "splash";
        if (dynamic_cast<SceneStart*>(child)) return "start screen";
        if (dynamic_cast<SceneLoadGame*>(child)) return "loading";
        if (auto* game = dynamic_cast<SceneGame*>(child)) {
            // A stage without a case leaves the switch and the search goes on with the next child,
            // ending at "other" if none matches.
            switch (game->getGameStage()) {
                case GAME_STAGE_TABLECLOTH:
                    return "table: cloth";
                case GAME_STAGE_PLATES:
                    return "table: plates";
                case GAME_STAGE_CUPS:
                    return "table: cups";
                case GAME_STAGE_FOOD_PLATE:
                    return "table: food plate";
                case GAME_STAGE_THERMOS:
                    return "table: thermos";
                case GAME_STAGE_PLAY:
                    return "meal";
                case GAME_STAGE_GAME_OVER:
                    return "result box";
            }
        }
    }
    return "other";
}

template <class T>
T percentile(std::vector<T> values, double p) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// "VmHWM" and the like from /proc/self/status, in MB.
double statusMegabytes(const char* key) {
    // The kernel writes these sizes in kB, so "VmHWM:  20480 kB" gives 20: strtod skips the blanks
    // and stops at the unit. If the file or the key is absent the result is 0.
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(in, line)) {
        // The colon test demands the whole key, so "Rss" would not match "RssAnon:".
        if (line.compare(0, length, key) == 0 && line.size() > length && line[length] == ':')
            return std::strtod(line.c_str() + length + 1, nullptr) / 1024.0;
    }
    return 0;
}

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--null] [--seed N] [--games N] [--frame-size WxH] [--resources DIR]\n", program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Taken before the options are parsed, so the first-frame time covers everything main does.
    const Clock::time_point launched = Clock::now();
    bool useGl = true;
    eng::Options options;
    options.headless = true;
    // A fixed default seed, so that runs without --seed are comparable. The report at the end
    // dereferences seed and frameSize, so both need a value here.
    options.seed = 7;
    options.autoplayGames = 1;
    options.frameSize = eng::kDefaultFrameSize;
    options.resourcesDir = PICNIC_BUILD_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value fails every test below and ends in usage.
        const bool hasValue = i + 1 < argc;
        if (arg == "--null") {
            useGl = false;
        } else if (arg == "--seed" && hasValue) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--games" && hasValue) {
            // atoi gives 0 for text that is not a number, which becomes one game here.
            options.autoplayGames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--frame-size" && hasValue) {
            auto size = eng::parseFrameSize(argv[++i]);
            if (!size) return usage(argv[0]);
            options.frameSize = *size;
        } else if (arg == "--resources" && hasValue) {
            options.resourcesDir = argv[++i];
        } else {
            return usage(argv[0]);
        }
    }
    // A settings file of its own, so the consent box shows as on a first launch.
    std::error_code ec;
    // The process id in the name keeps benchmarks that run at the same time out of each other's
    // settings.
    const std::filesystem::path settingsDir =
        std::filesystem::temp_directory_path(ec) / ("picnic-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(settingsDir, ec);
    options.settingsFile = (settingsDir / "settings.txt").string();

    // Screens in the order they first appeared; the map alone would list them by name.
    std::vector<std::string> order;
    std::map<std::string, std::vector<Sample>> byScreen;
    // Empty until the first frame is stored, which tells the hook that there is no earlier frame
    // to complete.
    std::string previousScreen;
    // -1 means that no frame has been drawn yet.
    double firstFrameMs = -1, worstFrameMs = 0, worstFramePresentMs = 0;
    std::string worstFrameScreen;
    double rssAnonMax = 0;
    long frames = 0;
    eng::Director* director = eng::Director::getInstance();
    // The hook captures main's locals by reference, so they have to stay alive for as long as
    // frames are drawn. It stores this frame's sample and completes the one before.
    director->afterDraw = [&] {
        const eng::FrameTimes& t = director->lastFrameTimes();
        const eng::Renderer* renderer = director->getRenderer();
        const eng::RenderStats stats = renderer ? renderer->lastFrameStats() : eng::RenderStats{};
        if (firstFrameMs < 0) firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
        // The present time read now is the previous frame's: it goes to that frame.
        if (!previousScreen.empty()) {
            // back() is valid because previousScreen is set only after a sample was pushed for
            // that screen.
            Sample& last = byScreen[previousScreen].back();
            last.present = t.present * 1e6;
            // The samples are in microseconds and the sum is in milliseconds: 1000 + 2000 + 4000
            // gives 7 ms. The slowest frame can only be judged here, once its present time is
            // known.
            const double total = (last.update + last.draw + last.present) / 1000;
            if (total > worstFrameMs) {
                worstFrameMs = total;
                worstFramePresentMs = last.present / 1000;
                worstFrameScreen = previousScreen;
            }
        }
        const std::string screen = screenName();
        // This test has to come before the push below, because operator[] creates the entry.
        if (!byScreen.count(screen)) order.push_back(screen);
        // Present stays 0 until the next call fills it in; the last frame of the run keeps the 0
        // and is not considered for the slowest frame.
        byScreen[screen].push_back(
            {t.update * 1e6, t.draw * 1e6, t.drawCpu * 1e6, 0, stats.drawCalls, stats.quads, stats.stencilClears});
        previousScreen = screen;
        // Samples on frames 0, 30, 60 and so on, since reading /proc on every frame would add to
        // the time being measured.
        if (frames++ % 30 == 0) rssAnonMax = std::max(rssAnonMax, statusMegabytes("RssAnon"));
    };

    GameApplication app;
    eng::installHeadlessRuntime();
    // With --null only the headless runtime is installed.
    if (useGl) eng::sdl::installDesktopRuntime();
    // The status is kept for the exit code, and the report is printed whatever it is.
    const int status = eng::runApplication(app, options);
    std::filesystem::remove_all(settingsDir, ec);

    std::printf("%s, %dx%d, seed %u, %d game(s)\n", useGl ? "offscreen GL" : "null renderer",
                static_cast<int>(options.frameSize->width), static_cast<int>(options.frameSize->height), *options.seed,
                options.autoplayGames);
    std::printf("%-18s %6s | %-17s | %-17s | %-17s | %-17s | %-13s | %-13s | %s\n", "screen", "frames",
                "update us med/p99", "draw us med/p99", "draw CPU med/p99", "present us med/p99", "calls med/max",
                "quads med/max", "clears max");
    for (const std::string& screen : order) {
        const std::vector<Sample>& s = byScreen[screen];
        // Collects one field of all samples through a pointer to member. The element type follows
        // the field, double for times and unsigned for counts, which the %f and %u formats below
        // rely on.
        auto column = [&](auto field) {
            std::vector<std::remove_cvref_t<decltype(s[0].*field)>> v;
            for (const Sample& x : s) v.push_back(x.*field);
            return v;
        };
        const auto update = column(&Sample::update), draw = column(&Sample::draw), drawCpu = column(&Sample::drawCpu),
                   present = column(&Sample::present);
        const auto calls = column(&Sample::drawCalls), quads = column(&Sample::quads),
                   clears = column(&Sample::stencilClears);
        // The counts show their maximum, percentile 1.0, where the times show p99.
        std::printf("%-18s %6zu | %7.0f / %7.0f | %7.0f / %7.0f | %7.0f / %7.0f | %7.0f / %7.0f | %5u / %5u | %5u / "
                    "%5u | %u\n",
                    screen.c_str(), s.size(), percentile(update, 0.5), percentile(update, 0.99), percentile(draw, 0.5),
                    percentile(draw, 0.99), percentile(drawCpu, 0.5), percentile(drawCpu, 0.99),
                    percentile(present, 0.5), percentile(present, 0.99), percentile(calls, 0.5), percentile(calls, 1.0),
                    percentile(quads, 0.5), percentile(quads, 1.0), percentile(clears, 1.0));
    }
    std::printf("slowest frame: %.1f ms (%.1f ms of it presenting), on the %s\n", worstFrameMs, worstFramePresentMs,
                worstFrameScreen.c_str());
    std::printf("launch to first frame (in process): %.0f ms\n", firstFrameMs);
    // VmHWM is a peak the kernel keeps itself, so one read at the end is enough; the RssAnon
    // figure is the highest of the hook's samples.
    std::printf("memory: peak RSS %.0f MB, RssAnon at most %.0f MB (sampled every 30 frames)\n",
                statusMegabytes("VmHWM"), rssAnonMax);
    return status;
}
