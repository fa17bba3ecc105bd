// Whole games through the real executable: the built-in player lays the table, feeds the guests
// and restarts, headless, with a fixed seed. The soak test of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(AutoPlayTest, TwoWholeGamesFromTheSplashToTheResultBoxAndHome) {
    const fs::path dir = fs::temp_directory_path() / ("picnic_autoplay_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path log = dir / "log.txt";
    // No GL: the null renderer keeps the soak quick; the demo of scripts/run.sh draws.
    const std::string command =
        std::string("SDL_VIDEODRIVER=dummy " PICNIC_BUILD_DIR "/picnic --headless --trace --seed 11 --autoplay 2 ") +
        "--frame-size 320x480 --settings " + (dir / "settings.txt").string() + " --ad-server http://127.0.0.1:9 > " +
        log.string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    EXPECT_EQ(count(text, "GAME OVER"), 2u) << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
    EXPECT_EQ(count(text, "SCORES!!! Friends: "), 2u);
    EXPECT_NE(text.find("autoplay: 2 games played"), std::string::npos);
    EXPECT_NE(text.find("SMALL"), std::string::npos);
    // The table was laid through the basket and the meal eaten and drunk by the guests.
    EXPECT_GE(count(text, "trace: sfx blanket"), 2u);
    EXPECT_GE(count(text, "trace: sfx peep"), 2u * 6u);
    // The first game over asks AdMob, the second Chartboost; the restart goes through loading.
    EXPECT_NE(text.find("trace: ad AdMob available inter"), std::string::npos);
    EXPECT_NE(text.find("trace: ad Chartboost show Default"), std::string::npos);
    EXPECT_GE(count(text, "SceneGame ~"), 2u);
    // The consent box was acknowledged and remembered.
    std::ifstream settings(dir / "settings.txt");
    const std::string stored((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("Skerrow_EUCOOKIE=true"), std::string::npos) << stored;
    fs::remove_all(dir);
}

} // namespace
