/*
 * Feeds argument lists to parseCommandLine through one helper and checks the three ways it can
 * end. A good line yields options and leaves the status untouched; a bad one yields nothing, a
 * message on stderr and status 2; help and version yield nothing, text on stdout and status 0. The
 * tables also fix the order in which competing problems are reported. Tests that read the output
 * capture the stream before parsing and collect it straight afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/CommandLine.h"

using namespace eng;

namespace {

// Runs the parser on `args` as a process would receive them, with the program name put in front.
// The status comes back as -1 unless the parser sets it, whatever the caller stored there before.
std::optional<Options> parse(std::vector<std::string> args, int& status) {
    // Must come before the pointers are collected: inserting moves the strings and would leave
    // earlier c_str() pointers dangling.
    args.insert(args.begin(), "picnic");
    std::vector<const char*> argv;
    // No null pointer closes the list, so the parser has to go by the count it is given.
    for (const auto& a : args) argv.push_back(a.c_str());
    status = -1;
    return parseCommandLine(static_cast<int>(argv.size()), argv.data(), status);
}

// Each option with its value, or a switch alone; the web page passes them as "--name=value".
const std::vector<std::pair<std::string, std::string>> kEveryOption = {
    {"--headless", ""},
    {"--frame-size", "640x1136"},
    {"--seed", "42"},
    {"--fast-forward", "8"},
    {"--script", "-"},
    {"--settings", "/tmp/s.txt"},
    {"--resources", "/"},
    {"--trace", ""},
    {"--fullscreen", ""},
    {"--autoplay", "3"},
    {"--ad-server", "http://127.0.0.1:8080/a=b"},
    {"--stats", ""},
    {"--quiet", ""},
    {"--run-unfocused", ""},
    {"--music", "off"},
    {"--sound", "on"},
    {"--language", "de"},
};

TEST(CommandLineTest, ReadsEveryOptionWithItsValueApartOrAfterAnEqualsSign) {
    // Both spellings must give identical options, so the expectations below are shared by the two
    // rounds.
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "--name=value" : "--name value");
        std::vector<std::string> args;
        for (const auto& [name, value] : kEveryOption) {
            // An empty value in the table marks a switch, so an option that is to be tested with
            // an empty value cannot be listed there.
            if (value.empty()) {
                args.push_back(name);
            } else if (joined) {
                args.push_back(name + "=" + value);
            } else {
                args.insert(args.end(), {name, value});
            }
        }
        int status = 0;
        auto o = parse(args, status);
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
        EXPECT_EQ(o->adServer, "http://127.0.0.1:8080/a=b") << "only the first '=' ends the name";
        EXPECT_TRUE(o->stats);
        EXPECT_TRUE(o->quiet);
        EXPECT_TRUE(o->runUnfocused);
        EXPECT_EQ(o->music, false);
        EXPECT_EQ(o->sound, true);
        EXPECT_EQ(o->language, "de");
    }
}

TEST(CommandLineTest, NumbersAreDecimalWithinTheirRanges) {
    struct Case {
        std::vector<std::string> args;
        // Empty when no seed was given, which differs from a seed of 0.
        std::optional<uint32_t> seed;
        // Without their options these are 1 and 0. As --autoplay accepts only 1 and up, a count of
        // 0 can only mean it was not given.
        int fastForward, autoplay;
    };
    // The rows sit on the range limits: 4294967295 is the largest 32-bit seed, and 100 and 1000000
    // are the upper ends of the other two. A leading zero does not select octal, so 010 is 10 and
    // not 8.
    const std::vector<Case> cases = {
        {{"--seed", "0"}, 0u, 1, 0},
        {{"--seed", "4294967295"}, 4294967295u, 1, 0},
        {{"--seed", "010"}, 10u, 1, 0},
        {{"--fast-forward", "1", "--autoplay", "1"}, std::nullopt, 1, 1},
        {{"--fast-forward", "100", "--autoplay", "1000000"}, std::nullopt, kMaxFastForward, 1000000},
        {{"--seed=7", "--autoplay=1", "--fast-forward=30"}, 7u, 30, 1},
    };
    for (const Case& c : cases) {
        // Reads two arguments, so each row needs at least two.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        int status = 0;
        auto o = parse(c.args, status);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->seed, c.seed);
        EXPECT_EQ(o->fastForward, c.fastForward);
        EXPECT_EQ(o->autoplayGames, c.autoplay);
    }
}

TEST(CommandLineTest, ASwitchTakesNoValueOrAYesOrANoAndTheLastOneHolds) {
    // The words are matched in any letter case, and an equals sign with nothing after it still
    // means on. Repeating a switch is allowed and the later one wins, so --trace followed by
    // --trace=0 ends up off; repeating an option that takes a value, such as --seed, is an error
    // instead.
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{"--trace"}, true},     {{"--trace="}, true},           {{"--trace=true"}, true},
        {{"--trace=1"}, true},   {{"--trace=ON"}, true},         {{"--trace=yes"}, true},
        {{"--trace=0"}, false},  {{"--trace=false"}, false},     {{"--trace=off"}, false},
        {{"--trace=No"}, false}, {{"--trace", "--trace"}, true}, {{"--trace", "--trace=0"}, false},
    };
    for (const auto& [args, on] : cases) {
        SCOPED_TRACE(args.back());
        int status = 0;
        auto o = parse(args, status);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->trace, on);
    }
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

// Each row pairs arguments with the beginning of the message expected after the program name, so a
// row may leave out the end of a long text.
TEST(CommandLineTest, ABadCommandLineSaysWhatIsWrongInOneLineAndEndsWithStatusTwo) {
    // Values are taken literally: blanks, plus signs, hex prefixes and trailing letters make a
    // number invalid, and on or off must be lower case. An option that needs a value takes the
    // next argument even if it looks like an option, so --seed --trace complains about the value
    // --trace. After a bare -- everything is a stray argument, and a bad value is reported ahead
    // of a stray one.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frame-size", "640"}, "--frame-size: expected WxH in whole pixels, got '640'"},
        {{"--frame-size", "0x480"}, "--frame-size: expected WxH"},
        {{"--frame-size", "640x-2"}, "--frame-size: expected WxH"},
        {{"--frame-size", "640x480x2"}, "--frame-size: expected WxH"},
        {{"--frame-size", "99999x10"}, "--frame-size: expected WxH"},
        {{"--seed", "-1"}, "--seed: Value -1 not in range 0 to 4294967295"},
        {{"--seed", "abc"}, "--seed: Value abc not in range"},
        {{"--seed", "7abc"}, "--seed: Value 7abc not in range"},
        {{"--seed", " 7"}, "--seed: Value  7 not in range"},
        {{"--seed", "+7"}, "--seed: Value +7 not in range"},
        {{"--seed", "0x10"}, "--seed: Value 0x10 not in range"},
        {{"--seed", "4294967296"}, "--seed: Value 4294967296 not in range"},
        {{"--fast-forward", "99999999999999999999"},
         "--fast-forward: Value 99999999999999999999 not in range 1 to 100"},
        {{"--fast-forward", "0"}, "--fast-forward: Value 0 not in range 1 to 100"},
        {{"--fast-forward", "101"}, "--fast-forward: Value 101 not in range"},
        {{"--autoplay", "0"}, "--autoplay: Value 0 not in range 1 to 1000000"},
        {{"--script", "/no/such/file"}, "--script: File does not exist: /no/such/file"},
        {{"--script", "/"}, "--script: File is actually a directory: /"},
        {{"--script", ""}, "--script: File does not exist: "},
        {{"--resources", "/no/such/dir"}, "--resources: Directory does not exist: /no/such/dir"},
        {{"--ad-server", "ftp://x"}, "--ad-server: expected an http:// or https:// address"},
        {{"--music", "loud"}, "--music: loud not in {on,off}"},
        {{"--sound", "ON"}, "--sound: ON not in {on,off}"},
        {{"--seed"}, "--seed: missing its value N"},
        {{"--sound"}, "--sound: missing its value on|off"},
        {{"--settings="}, "--settings: missing its value FILE"},
        {{"--seed", "--trace"}, "--seed: Value --trace not in range"},
        {{"--seed", "1", "--seed=2"}, "--seed: given more than once"},
        {{"--trace=maybe"}, "--trace: takes no value, or true or false; got 'maybe'"},
        {{"--no-such-option"}, "The following argument was not expected: --no-such-option"},
        {{"--no-such-option=3"}, "The following argument was not expected: --no-such-option=3"},
        {{"-hv"}, "The following argument was not expected: -hv"},
        {{"-seed", "7"}, "The following argument was not expected: -seed"},
        {{"--seed=7", "7"}, "The following argument was not expected: 7"},
        {{"-"}, "The following argument was not expected: -"},
        {{"--seed", "7", "--", "--trace"}, "The following argument was not expected: --trace"},
        {{"stray", "--seed", "abc"}, "--seed: Value abc not in range"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        int status = 0;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(args, status));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2);
        // rfind with position 0 can only match at the start, which makes this a prefix test.
        EXPECT_EQ(err.rfind("picnic: " + message, 0), 0u) << err;
        // Everything after the first line break must be exactly the hint, which proves that the
        // message itself takes up one line.
        EXPECT_EQ(err.substr(err.find('\n') + 1), "Run with --help for the options.\n") << err;
    }
}

// --version answers whatever else is there; a bad value comes before --help, which comes
// before an argument that is none of the options.
TEST(CommandLineTest, VersionThenBadValuesThenHelpThenStrayArguments) {
    // The number is the expected status. A bad seed next to --help gives 2 in either order,
    // whereas a stray argument next to --help still gives 0.
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{"--seed", "abc", "--version"}, 0}, {{"--help", "--version"}, 0}, {{"--help", "--seed", "abc"}, 2},
        {{"--seed", "abc", "-h"}, 2},        {{"stray", "--help"}, 0},     {{"--no-such-option", "-h"}, 0},
    };
    for (const auto& [args, expected] : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        int status = -1;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(args, status));
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, expected);
        // Output goes to one stream only: stdout on status 0, stderr otherwise.
        EXPECT_EQ(out.empty(), expected != 0) << out;
        EXPECT_EQ(err.empty(), expected == 0) << err;
        const bool version = std::find(args.begin(), args.end(), "--version") != args.end();
        // Both answers end with status 0, so the text tells them apart: it must be the version
        // line exactly when --version was among the arguments.
        if (expected == 0) EXPECT_EQ(out == "picnic " PICNIC_VERSION "\n", version) << out;
    }
}

TEST(CommandLineTest, TwoDashesEndTheOptionsAndAnEmptySettingsFileIsTheDefault) {
    int status = -1;
    // An empty argument after --settings is accepted, unlike --settings= with nothing behind it,
    // which counts as a missing value.
    auto o = parse({"--settings", "", "--seed", "3", "--"}, status);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->settingsFile, "");
    EXPECT_EQ(o->seed, 3u);
    EXPECT_EQ(status, -1) << "a good command line leaves the status alone";
}

TEST(CommandLineTest, HelpListsEveryOptionWithItsDefaultAndEndsWithStatusZero) {
    int status = -1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(parse({"--help"}, status));
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    for (const char* option : {"--headless", "--frame-size", "--seed", "--fast-forward", "--script", "--settings",
                               "--resources", "--music", "--sound", "--fullscreen", "--run-unfocused", "--trace",
                               "--quiet", "--autoplay", "--ad-server", "--language", "--stats", "--version"}) {
        // The trailing space keeps a longer option that starts with the same letters from
        // matching.
        const size_t at = help.find(std::string(option) + " ");
        ASSERT_NE(at, std::string::npos) << option;
        // Its entry only has to exist; it is not required to show a default.
        if (std::string(option) == "--version") continue;
        // An entry runs to the next option's line (after a long label the text starts on the next line).
        const std::string line = help.substr(at, help.find("\n  -", at) - at);
        // If no further option line follows, the length computed above is huge and substr simply
        // stops at the end of the text.
        EXPECT_NE(line.find("(default"), std::string::npos) << line;
    }
}

TEST(CommandLineTest, VersionPrintsTheProjectVersionAndEndsWithStatusZero) {
    int status = -1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(parse({"--version"}, status));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    // Compared as a whole, so nothing else may be printed to stdout.
    EXPECT_EQ(out, "picnic " PICNIC_VERSION "\n");
}

} // namespace
