// The whole game under a random child (picnic_monkey, in its own process so that a crash or a
// sanitizer report names its seed): a short seeded slice of the stream, and the replay through
// the game executable of every stream that once broke the game (tests/data/monkey).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TextPatterns.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path newFolder() {
    std::string pattern = (fs::temp_directory_path() / "picnic-child-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

class RandomChildTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomChildTest, ASeededStreamOfTouchesBreaksNothingAndEveryGameCanEnd) {
    const unsigned seed = GetParam();
    const fs::path dir = newFolder();
    ASSERT_FALSE(dir.empty());
    const fs::path script = dir / ("seed_" + std::to_string(seed) + ".script");
    const std::string command = std::string(PICNIC_BUILD_DIR "/picnic_monkey --seed ") + std::to_string(seed) +
                                " --gestures 1000 --finish-every 500 --script " + script.string() + " > " +
                                (dir / "log.txt").string() + " 2> " + (dir / "summary.txt").string();
    const int status = std::system(command.c_str());
    const std::string summary = readText(dir / "summary.txt");
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(passed) << summary << "\nThe stream is kept for replay: " << script.string() << "\n"
                        << readText(dir / "log.txt").substr(0, 4000);
    EXPECT_NE(summary.find("failures 0"), std::string::npos) << summary;
    // Both finishers reached the result box.
    const auto games = testsupport::firstMatch(summary, "([0-9]+) started ([0-9]+) ended");
    ASSERT_TRUE(games) << summary;
    EXPECT_GE(std::stoi((*games)[2]), 2) << summary;
    if (passed) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomChildTest, ::testing::Values(1u, 2u, 3u, 4u));

// Streams that crashed or wedged the game once, replayed through the executable as they were
// recorded (the seed and the frame size come from the script's first lines, and so does what
// the settings must hold at the end of a stream that once wedged the game).
TEST(RandomChildReplayTest, EveryStreamThatOnceBrokeTheGameNowRunsToItsEnd) {
    const fs::path folder = fs::path(PICNIC_TEST_DATA) / "monkey";
    size_t scripts = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".script") continue;
        ++scripts;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string text = readText(entry.path());
        const auto seed = testsupport::firstMatch(text, "--seed ([0-9]+)");
        const auto frame = testsupport::firstMatch(text, "--frame-size ([0-9]+x[0-9]+)");
        ASSERT_TRUE(seed);
        ASSERT_TRUE(frame);
        const fs::path dir = newFolder();
        ASSERT_FALSE(dir.empty());
        const std::string command =
            std::string("SDL_VIDEODRIVER=dummy " PICNIC_BUILD_DIR "/picnic --headless --seed ") + (*seed)[1] +
            " --frame-size " + (*frame)[1] + " --settings " + (dir / "settings.txt").string() +
            " --ad-server http://127.0.0.1:9 --script " + entry.path().string() + " > " + (dir / "log.txt").string() +
            " 2>&1";
        const int status = std::system(command.c_str());
        const std::string log = readText(dir / "log.txt");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
        EXPECT_EQ(log.find("runtime error"), std::string::npos);
        // A stream that once wedged the game says what its end must have reached.
        const std::string settings = readText(dir / "settings.txt");
        for (const testsupport::Match& expected :
             testsupport::everyMatch(text, "# expect in the settings: ([^[:space:]]+)"))
            EXPECT_NE(settings.find(expected[1]), std::string::npos) << settings;
        fs::remove_all(dir);
    }
    EXPECT_GT(scripts, 0u);
}

} // namespace
