#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a settings file of its own and a consent flag not yet given.
class GameApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "picnic-app-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        savedPath = eng::SettingsStore::getInstance()->getFilePath();
        eng::SettingsStore::getInstance()->setFilePath((folder / "settings.txt").string());
        GameApplication::_EU_COOKIE = false;
    }
    void TearDown() override {
        eng::SettingsStore::getInstance()->setFilePath(savedPath);
        GameApplication::_EU_COOKIE = false;
        fs::remove_all(folder);
    }
    fs::path folder;
    std::string savedPath;
};

TEST_F(GameApplicationTest, ClosingTheBoxOnceIsRememberedByTheNextLaunch) {
    const std::string file = (folder / "settings.txt").string();
    EXPECT_FALSE(eng::SettingsStore(file).getBoolForKey("Skerrow_EUCOOKIE", false)) << "a fresh install shows the box";

    GameApplication::euCookieSeen();
    EXPECT_TRUE(GameApplication::_EU_COOKIE);
    eng::SettingsStore nextLaunch(file);
    EXPECT_TRUE(nextLaunch.getBoolForKey("Skerrow_EUCOOKIE", false));

    // Seen again later: still true, the file keeps one line for it.
    GameApplication::euCookieSeen();
    std::ifstream in(file);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) lines += line.rfind("Skerrow_EUCOOKIE=", 0) == 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(eng::SettingsStore(file).getBoolForKey("Skerrow_EUCOOKIE", false));
}

TEST_F(GameApplicationTest, AnUnwritableSettingsFileStillHoldsTheFlagForThisRun) {
    std::ofstream(folder / "blocker") << "a file where a folder should be";
    eng::SettingsStore::getInstance()->setFilePath((folder / "blocker" / "settings.txt").string());
    eng::LogCapture log;
    GameApplication::euCookieSeen();
    EXPECT_TRUE(GameApplication::_EU_COOKIE);
    EXPECT_TRUE(eng::SettingsStore::getInstance()->getBoolForKey("Skerrow_EUCOOKIE", false));
    EXPECT_FALSE(log.lines().empty()) << "the failed write is reported";
}

} // namespace
