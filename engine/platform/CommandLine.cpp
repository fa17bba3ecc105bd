#include "engine/platform/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/platform/Language.h"
#include "engine/platform/WebAddress.h"

namespace eng {

std::optional<Size> parseFrameSize(const std::string& text) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto whole = [](std::string_view s) -> std::optional<int> {
        int v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v <= 0 || v > 16384) return std::nullopt;
        return v;
    };
    auto w = whole(std::string_view(text).substr(0, x));
    auto h = whole(std::string_view(text).substr(x + 1));
    if (!w || !h) return std::nullopt;
    return Size{static_cast<float>(*w), static_cast<float>(*h)};
}

namespace {

// The most whole games --autoplay plays.
constexpr int64_t MAX_AUTOPLAY_GAMES = 1000000;
// Where the descriptions start in --help.
constexpr int HELP_COLUMN = 30;
// Stands in an option's help for the list of language codes.
constexpr std::string_view LANGUAGES_MARK = "{languages}";

// The options, and the two requests that end the run before it starts.
struct Parsed : Options {
    bool help = false;
    bool version = false;
};

// What is wrong with a value, said after the option's name; empty when it is good.
using Problem = std::string;

Problem existingFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return "File does not exist: " + path;
    if (std::filesystem::is_directory(status)) return "File is actually a directory: " + path;
    return {};
}

Problem existingDirectory(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return "Directory does not exist: " + path;
    if (!std::filesystem::is_directory(status)) return "Directory is actually a file: " + path;
    return {};
}

Problem onOrOff(const std::string& word, std::optional<bool>& into) {
    if (word != "on" && word != "off") return word + " not in {on,off}";
    into = word == "on";
    return {};
}

// One option: its name, what it takes and where it goes. A switch sets `flag`; an option with
// a value gives it to `text`, which checks and keeps it, or, a whole number of [min, max], to
// `number`.
struct OptionRule {
    std::string_view name;
    std::string_view alias = {}; // a short name, or none
    const char* value = nullptr; // the value's name in the help (N, FILE); null for a switch
    const char* help = "";
    bool Parsed::*flag = nullptr;
    Problem (*text)(const std::string&, Parsed&) = nullptr;
    void (*number)(int64_t, Parsed&) = nullptr;
    int64_t min = 0, max = 0;
};

// In the order --help lists them.
constexpr OptionRule kOptions[] = {
    {.name = "--help", .alias = "-h", .help = "Print this help message and exit", .flag = &Parsed::help},
    {.name = "--version", .help = "Print the version and exit", .flag = &Parsed::version},
    {.name = "--headless",
     .help = "No window: offscreen drawing when available, frames of 1/60 s as fast as possible (default: off)",
     .flag = &Parsed::headless},
    {.name = "--frame-size",
     .value = "WxH",
     .help = "Frame size in pixels, WxH (default: a 9:16 window fitted to the screen; 480x854 headless)",
     .text = [](const std::string& value, Parsed& into) -> Problem {
         into.frameSize = parseFrameSize(value);
         return into.frameSize ? "" : "expected WxH in whole pixels, got '" + value + "'";
     }},
    {.name = "--seed",
     .value = "N",
     .help = "Seed the random generator and fix the clock to N + simulated seconds (default: none)",
     .number = [](int64_t n, Parsed& into) { into.seed = static_cast<uint32_t>(n); },
     .min = 0,
     .max = UINT32_MAX},
    {.name = "--fast-forward",
     .value = "N",
     .help = "Play N frames for each one drawn: the game runs N times as fast (default: 1)",
     .number = [](int64_t n, Parsed& into) { into.fastForward = static_cast<int>(n); },
     .min = 1,
     .max = kMaxFastForward},
    {.name = "--script",
     .value = "FILE",
     .help = "Run an automation script (- for standard input), then exit (default: none)",
     .text = [](const std::string& file, Parsed& into) -> Problem {
         into.script = file;
         return file == "-" ? "" : existingFile(file);
     }},
    {.name = "--settings",
     .value = "FILE",
     .help = "The settings file (default: $XDG_CONFIG_HOME/picnic/settings.txt, else ~/.config/picnic/settings.txt)",
     .text = [](const std::string& file, Parsed& into) -> Problem {
         into.settingsFile = file;
         return {};
     }},
    {.name = "--resources",
     .value = "DIR",
     .help = "The folder that holds Resources (default: beside the executable, then the install's share/picnic)",
     .text = [](const std::string& dir, Parsed& into) -> Problem {
         into.resourcesDir = dir;
         return existingDirectory(dir);
     }},
    {.name = "--music",
     .value = "on|off",
     .help = "Turn the music on or off, and keep it so (default: as last set; on at first)",
     .text = [](const std::string& word, Parsed& into) { return onOrOff(word, into.music); }},
    {.name = "--sound",
     .value = "on|off",
     .help = "Turn the sound effects on or off, and keep it so (default: as last set; on at first)",
     .text = [](const std::string& word, Parsed& into) { return onOrOff(word, into.sound); }},
    {.name = "--fullscreen",
     .help = "Start in full screen; F11 or Alt+Enter toggles it (default: off)",
     .flag = &Parsed::fullscreen},
    {.name = "--run-unfocused",
     .help = "Keep playing while another window has the focus (default: off, the game pauses)",
     .flag = &Parsed::runUnfocused},
    {.name = "--trace", .help = "Write platform trace lines (trace: ...) (default: off)", .flag = &Parsed::trace},
    {.name = "--quiet",
     .help = "No debug log on standard output; errors still go to standard error (default: off)",
     .flag = &Parsed::quiet},
    {.name = "--autoplay",
     .value = "N",
     .help = "Play N whole games, then quit (default: none)",
     .number = [](int64_t n, Parsed& into) { into.autoplayGames = static_cast<int>(n); },
     .min = 1,
     .max = MAX_AUTOPLAY_GAMES},
    {.name = "--ad-server",
     .value = "URL",
     .help = "The ad server's address, http or https (default: the built-in address)",
     .text = [](const std::string& url, Parsed& into) -> Problem {
         into.adServer = url;
         return isWebAddress(url) ? "" : "expected an http:// or https:// address";
     }},
    {.name = "--language",
     .value = "CODE",
     .help = "Speak this language: {languages} (default: the first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG we have; "
             "else en)",
     .text = [](const std::string& code, Parsed& into) -> Problem {
         into.language = code;
         if (isAvailableLanguage(code)) return {};
         return "unknown language '" + code + "'; the languages are " + availableLanguagesText();
     }},
    {.name = "--stats",
     .help = "Log frames per second, draw calls and quads once a second (default: off)",
     .flag = &Parsed::stats},
};

const OptionRule* findOption(std::string_view name) {
    for (const OptionRule& rule : kOptions)
        if (name == rule.name || (!rule.alias.empty() && name == rule.alias)) return &rule;
    return nullptr;
}

// A switch's value after '=': none, or a yes or a no as people write them.
std::optional<bool> switchValue(std::string_view word) {
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* yes : {"", "1", "true", "yes", "on", "enable", "t", "y"})
        if (lower == yes) return true;
    for (const char* no : {"0", "false", "no", "off", "disable", "f", "n"})
        if (lower == no) return false;
    return std::nullopt;
}

// Decimal: no '+', no spaces, no other base.
std::optional<int64_t> wholeNumber(std::string_view text) {
    int64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, n);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return n;
}

Problem takeValue(const OptionRule& rule, const std::string& value, Parsed& into) {
    if (rule.text) return rule.text(value, into);
    const auto n = wholeNumber(value);
    if (!n || *n < rule.min || *n > rule.max)
        return "Value " + value + " not in range " + std::to_string(rule.min) + " to " + std::to_string(rule.max);
    rule.number(*n, into);
    return {};
}

// The walk over the arguments, left to right.
struct Walk {
    Parsed parsed;
    std::string problem;                  // the first bad value, with its option's name
    std::string stray;                    // the first argument that is none of our options
    std::vector<const OptionRule*> given; // the options with a value seen so far
};

void noteProblem(Walk& walk, const OptionRule& rule, const Problem& problem) {
    if (!problem.empty() && walk.problem.empty()) walk.problem = std::string(rule.name) + ": " + problem;
}

// `value` is what follows '=', or the next argument; none when there is neither.
void readValue(Walk& walk, const OptionRule& rule, const std::optional<std::string>& value) {
    if (std::find(walk.given.begin(), walk.given.end(), &rule) != walk.given.end())
        return noteProblem(walk, rule, "given more than once");
    walk.given.push_back(&rule);
    if (!value) return noteProblem(walk, rule, std::string("missing its value ") + rule.value);
    noteProblem(walk, rule, takeValue(rule, *value, walk.parsed));
}

void readSwitch(Walk& walk, const OptionRule& rule, const std::string& word) {
    const auto on = switchValue(word);
    if (!on) return noteProblem(walk, rule, "takes no value, or true or false; got '" + word + "'");
    walk.parsed.*rule.flag = *on;
}

// Reads the argument at `at`, and the next one too when it is an option's value; returns where
// the next one to read is. "--name=value" splits at the first '='; "--name=" gives no value.
int readArgument(Walk& walk, int at, int argc, const char* const* argv) {
    const std::string_view argument = argv[at];
    const size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string_view::npos;
    const OptionRule* rule = findOption(argument.substr(0, equals));
    if (!rule) {
        if (walk.stray.empty()) walk.stray = argument;
        return at + 1;
    }
    const bool hasEquals = equals != std::string_view::npos;
    const std::string attached = hasEquals ? std::string(argument.substr(equals + 1)) : "";
    if (rule->flag) {
        readSwitch(walk, *rule, attached);
    } else if (hasEquals) {
        readValue(walk, *rule, attached.empty() ? std::nullopt : std::optional(attached));
    } else {
        readValue(walk, *rule, at + 1 < argc ? std::optional<std::string>(argv[++at]) : std::nullopt);
    }
    return at + 1;
}

Walk walkArguments(int argc, const char* const* argv) {
    Walk walk;
    for (int at = 1; at < argc;) {
        if (std::string_view(argv[at]) == "--") { // the end of the options: whatever follows is stray
            if (walk.stray.empty() && at + 1 < argc) walk.stray = argv[at + 1];
            break;
        }
        at = readArgument(walk, at, argc, argv);
    }
    return walk;
}

std::string optionLabel(const OptionRule& rule) {
    std::string label = rule.alias.empty() ? "" : std::string(rule.alias) + ", ";
    label += rule.name;
    if (rule.value) label += std::string(" ") + rule.value;
    if (rule.number) label += " (" + std::to_string(rule.min) + " to " + std::to_string(rule.max) + ")";
    return label;
}

void printHelp() {
    std::fputs("Picnic: lay the table for three guests, then feed them before the insects do.\n"
               "Usage: picnic [OPTIONS]\n\nOptions:\n",
               stdout);
    for (const OptionRule& rule : kOptions) {
        const std::string label = optionLabel(rule);
        std::string help = rule.help;
        if (const size_t mark = help.find(LANGUAGES_MARK); mark != std::string::npos)
            help.replace(mark, LANGUAGES_MARK.size(), availableLanguagesText());
        // A label too long for its column has the description on the next line.
        if (static_cast<int>(label.size()) < HELP_COLUMN - 2)
            std::fprintf(stdout, "  %-*s%s\n", HELP_COLUMN - 2, label.c_str(), help.c_str());
        else
            std::fprintf(stdout, "  %s\n%*s%s\n", label.c_str(), HELP_COLUMN, "", help.c_str());
    }
    std::fflush(stdout);
}

std::nullopt_t refuse(const std::string& problem, int& exitStatus) {
    std::fprintf(stderr, "picnic: %s\nRun with --help for the options.\n", problem.c_str());
    exitStatus = 2;
    return std::nullopt;
}

} // namespace

// --version wins over everything, a bad value over --help, and --help over a stray argument.
std::optional<Options> parseCommandLine(int argc, const char* const* argv, int& exitStatus) {
    Walk walk = walkArguments(argc, argv);
    if (walk.parsed.version) {
        std::fputs("picnic " PICNIC_VERSION "\n", stdout);
        std::fflush(stdout);
        exitStatus = 0;
        return std::nullopt;
    }
    if (!walk.problem.empty()) return refuse(walk.problem, exitStatus);
    if (walk.parsed.help) {
        printHelp();
        exitStatus = 0;
        return std::nullopt;
    }
    if (!walk.stray.empty()) return refuse("The following argument was not expected: " + walk.stray, exitStatus);
    return Options(std::move(walk.parsed));
}

} // namespace eng
