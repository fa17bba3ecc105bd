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
    auto o = parse({"--headless",
                    "--frame-size",
                    "640x1136",
                    "--seed",
                    "42",
                    "--fast-forward",
                    "8",
                    "--script",
                    "-",
                    "--settings",
                    "/tmp/s.txt",
                    "--resources",
                    "/",
                    "--trace",
                    "--fullscreen",
                    "--autoplay",
                    "3",
                    "--ad-server",
                    "http://127.0.0.1:8080",
                    "--stats",
                    "--quiet",
                    "--run-unfocused",
                    "--music",
                    "off",
                    "--sound",
                    "on"},
                   status);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frameSize, (Size{640, 1136}));
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->fastForward, 8);
    EXPECT_EQ(o->script, "-");
    EXPECT_EQ(o->settingsFile, "/tmp/s.txt");
    EXPECT_EQ(o->resourcesDir, "/");
    EXPECT_TRUE(o->trace);
    EXPECT_TRUE(o->fullscreen);
    EXPECT_EQ(o->autoplayGames, 3);
    EXPECT_EQ(o->adServer, "http://127.0.0.1:8080");
    EXPECT_TRUE(o->stats);
    EXPECT_TRUE(o->quiet);
    EXPECT_TRUE(o->runUnfocused);
    EXPECT_EQ(o->music, false);
    EXPECT_EQ(o->sound, true);
}

TEST(CommandLineTest, DefaultsWhenNothingIsGiven) {
    int status = 0;
    auto o = parse({}, status);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->frameSize) << "the window fits the screen; headless runs take kDefaultFrameSize";
    EXPECT_FALSE(o->seed);
    EXPECT_EQ(o->fastForward, 1);
    EXPECT_TRUE(o->script.empty());
    EXPECT_FALSE(o->trace);
    EXPECT_FALSE(o->quiet);
    EXPECT_FALSE(o->runUnfocused);
    EXPECT_FALSE(o->music);
    EXPECT_FALSE(o->sound);
}

TEST(CommandLineTest, BadValuesEndWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frame-size", "640"},
        {"--frame-size", "0x480"},
        {"--frame-size", "640x-2"},
        {"--frame-size", "640x480x2"},
        {"--frame-size", "99999x10"},
        {"--seed", "-1"},
        {"--seed", "abc"},
        {"--seed", "4294967296"},
        {"--script", "/no/such/file"},
        {"--resources", "/no/such/dir"},
        {"--autoplay", "0"},
        {"--fast-forward", "0"},
        {"--fast-forward", "101"},
        {"--ad-server", "ftp://x"},
        {"--no-such-option"},
        {"--seed"},
        {"--music", "loud"},
        {"--sound", "ON"},
        {"--sound"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        int status = 0;
        EXPECT_FALSE(parse(args, status));
        EXPECT_EQ(status, 2);
    }
}

TEST(CommandLineTest, HelpListsEveryOptionWithItsDefaultAndEndsWithStatusZero) {
    int status = -1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(parse({"--help"}, status));
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    for (const char* option : {"--headless", "--frame-size", "--seed", "--fast-forward", "--script", "--settings",
                               "--resources", "--music", "--sound", "--fullscreen", "--run-unfocused", "--trace",
                               "--quiet", "--autoplay", "--ad-server", "--stats", "--version"}) {
        const size_t at = help.find(std::string(option) + " ");
        ASSERT_NE(at, std::string::npos) << option;
        if (std::string(option) == "--version") continue;
        // An entry runs to the next option's line (long value types wrap the text).
        const std::string line = help.substr(at, help.find("\n  -", at) - at);
        EXPECT_NE(line.find("(default"), std::string::npos) << line;
    }
}

TEST(CommandLineTest, VersionPrintsTheProjectVersionAndEndsWithStatusZero) {
    int status = -1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(parse({"--version"}, status));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "picnic " PICNIC_VERSION "\n");
}

} // namespace
