#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/CommandLine.h"

using namespace eng;

namespace {

std::optional<Options> parse(std::vector<std::string> args, int& status) {
    args.insert(args.begin(), "picnic");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    status = -1;
    return parseCommandLine(static_cast<int>(argv.size()), argv.data(), status);
}

TEST(CommandLineTest, ReadsEveryOption) {
    int status = 0;
    auto o = parse({"--headless", "--frame-size", "640x1136", "--seed", "42", "--script", "-", "--settings",
                    "/tmp/s.txt", "--resources", "/", "--trace", "--fullscreen", "--autoplay", "3",
                    "--ad-server", "http://127.0.0.1:8080", "--stats"},
                   status);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frameSize, (Size{640, 1136}));
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->script, "-");
    EXPECT_EQ(o->settingsFile, "/tmp/s.txt");
    EXPECT_EQ(o->resourcesDir, "/");
    EXPECT_TRUE(o->trace);
    EXPECT_TRUE(o->fullscreen);
    EXPECT_EQ(o->autoplayGames, 3);
    EXPECT_EQ(o->adServer, "http://127.0.0.1:8080");
    EXPECT_TRUE(o->stats);
}

TEST(CommandLineTest, DefaultsWhenNothingIsGiven) {
    int status = 0;
    auto o = parse({}, status);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->headless);
    EXPECT_EQ(o->frameSize, (Size{480, 854}));
    EXPECT_FALSE(o->seed);
    EXPECT_TRUE(o->script.empty());
    EXPECT_FALSE(o->trace);
}

TEST(CommandLineTest, BadValuesEndWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frame-size", "640"},          {"--frame-size", "0x480"},     {"--frame-size", "640x-2"},
        {"--frame-size", "640x480x2"},    {"--frame-size", "99999x10"},  {"--seed", "-1"},
        {"--seed", "abc"},                {"--seed", "4294967296"},      {"--script", "/no/such/file"},
        {"--resources", "/no/such/dir"},  {"--autoplay", "0"},           {"--ad-server", "ftp://x"},
        {"--no-such-option"},             {"--seed"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        int status = 0;
        EXPECT_FALSE(parse(args, status));
        EXPECT_EQ(status, 2);
    }
}

TEST(CommandLineTest, HelpEndsWithStatusZero) {
    int status = -1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(parse({"--help"}, status));
    std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_NE(help.find("--frame-size"), std::string::npos);
}

} // namespace
