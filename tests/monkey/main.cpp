// picnic_monkey: one random child at the game, in this process.
//   picnic_monkey --seed N [--gestures G] [--finish-every K] [--frame-size WxH] [--script FILE]
//                 [--max-growth-kb KB] [--stall-seconds S] [--resources DIR]
// Writes the game's log to standard output and one summary line (and a line per failure, each
// naming its seed) to standard error. Exit status 0 when every check held, 1 otherwise.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/CommandLine.h"
#include "monkey/Monkey.h"

int main(int argc, char** argv) {
    monkey::Settings settings;
    settings.resourcesDir = PICNIC_BUILD_DIR;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--seed") {
            settings.seed = static_cast<uint32_t>(std::stoul(value));
        } else if (key == "--gestures") {
            settings.gestures = std::stol(value);
        } else if (key == "--finish-every") {
            settings.finishEvery = std::max(1L, std::stol(value));
        } else if (key == "--frame-size") {
            const auto size = eng::parseFrameSize(value);
            if (!size) return 2;
            settings.frameWidth = static_cast<int>(size->width);
            settings.frameHeight = static_cast<int>(size->height);
        } else if (key == "--script") {
            settings.scriptFile = value;
        } else if (key == "--max-growth-kb") {
            settings.maxGrowthKb = std::stol(value);
        } else if (key == "--resources") {
            settings.resourcesDir = value;
        } else if (key == "--stall-seconds") {
            settings.stallSeconds = std::stod(value);
        } else {
            std::fprintf(stderr, "picnic_monkey: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    char folder[] = "/tmp/picnic-monkey-XXXXXX";
    if (!::mkdtemp(folder)) return 2;
    settings.settingsFile = std::string(folder) + "/settings.txt";

    const monkey::Report report = monkey::run(settings);
    std::filesystem::remove_all(folder);
    std::fprintf(stderr,
                 "monkey: seed %u gestures %ld events %ld frames %ld games %d started %d ended rss KiB first %ld "
                 "last %ld peak %ld seconds %.2f failures %zu\n",
                 settings.seed, report.gestures, report.events, report.frames, report.gamesStarted, report.gamesEnded,
                 report.firstRssKb, report.lastRssKb, report.peakRssKb, report.seconds, report.failures.size());
    for (const std::string& failure : report.failures) std::fprintf(stderr, "monkey: FAIL %s\n", failure.c_str());
    return report.failures.empty() ? 0 : 1;
}
