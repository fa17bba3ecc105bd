#include "engine/platform/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>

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

// The options CLI11 reads as text or a wide number first, checked and turned into Options after.
struct RawOptions {
    std::string frameSize, music, sound;
    int64_t seed = -1;
};

// Where and how the run happens: window or not, its size, seed, script and files.
void addRunOptions(CLI::App& app, Options& options, RawOptions& raw) {
    app.add_flag("--headless", options.headless,
                 "No window: offscreen drawing when available, frames of 1/60 s as fast as possible (default: off)");
    app.add_option("--frame-size", raw.frameSize,
                   "Frame size in pixels, WxH (default: a 9:16 window fitted to the screen; 480x854 headless)");
    app.add_option("--seed", raw.seed,
                   "Seed the random generator and fix the clock to N + simulated seconds (default: none)")
        ->check(CLI::Range(int64_t{0}, int64_t{UINT32_MAX}));
    app.add_option("--fast-forward", options.fastForward,
                   "Play N frames for each one drawn: the game runs N times as fast (default: 1)")
        ->check(CLI::Range(1, kMaxFastForward));
    app.add_option("--script", options.script,
                   "Run an automation script (- for standard input), then exit (default: none)")
        ->check([](const std::string& file) -> std::string {
            if (file == "-") return {};
            return CLI::ExistingFile(file);
        });
    app.add_option(
        "--settings", options.settingsFile,
        "The settings file (default: $XDG_CONFIG_HOME/picnic/settings.txt, else ~/.config/picnic/settings.txt)");
    app.add_option("--resources", options.resourcesDir,
                   "The folder that holds Resources (default: beside the executable, then the install's share/picnic)")
        ->check(CLI::ExistingDirectory);
}

// The switches of the sound and the window.
void addWindowAndSoundOptions(CLI::App& app, Options& options, RawOptions& raw) {
    app.add_option("--music", raw.music, "Turn the music on or off, and keep it so (default: as last set; on at first)")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--sound", raw.sound,
                   "Turn the sound effects on or off, and keep it so (default: as last set; on at first)")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_flag("--fullscreen", options.fullscreen,
                 "Start in full screen; F11 or Alt+Enter toggles it (default: off)");
    app.add_flag("--run-unfocused", options.runUnfocused,
                 "Keep playing while another window has the focus (default: off, the game pauses)");
}

// What the run logs, who plays it and what it talks to.
void addPlayAndLogOptions(CLI::App& app, Options& options) {
    app.add_flag("--trace", options.trace, "Write platform trace lines (trace: ...) (default: off)");
    app.add_flag("--quiet", options.quiet,
                 "No debug log on standard output; errors still go to standard error (default: off)");
    app.add_option("--autoplay", options.autoplayGames, "Play N whole games, then quit (default: none)")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--ad-server", options.adServer,
                   "The ad server's address, http or https (default: the built-in address)")
        ->check([](const std::string& url) -> std::string {
            if (isWebAddress(url)) return {};
            return "expected an http:// or https:// address";
        });
    app.add_option("--language", options.language,
                   "Speak this language: " + availableLanguagesText() +
                       " (default: the first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG we have; else en)")
        ->check([](const std::string& code) -> std::string {
            if (isAvailableLanguage(code)) return {};
            return "unknown language '" + code + "'; the languages are " + availableLanguagesText();
        });
    app.add_flag("--stats", options.stats, "Log frames per second, draw calls and quads once a second (default: off)");
}

// The options that needed their text read first; a bad frame size throws as CLI11 does.
void finishOptions(const RawOptions& raw, Options& options) {
    if (!raw.frameSize.empty()) {
        auto size = parseFrameSize(raw.frameSize);
        if (!size)
            throw CLI::ValidationError("--frame-size", "expected WxH in whole pixels, got '" + raw.frameSize + "'");
        options.frameSize = *size;
    }
    if (raw.seed >= 0) options.seed = static_cast<uint32_t>(raw.seed);
    if (!raw.music.empty()) options.music = raw.music == "on";
    if (!raw.sound.empty()) options.sound = raw.sound == "on";
}

} // namespace

std::optional<Options> parseCommandLine(int argc, const char* const* argv, int& exitStatus) {
    Options options;
    CLI::App app{"Picnic: lay the table for three guests, then feed them before the insects do."};
    app.name("picnic");
    app.set_version_flag("--version", "picnic " PICNIC_VERSION, "Print the version and exit");
    RawOptions raw;
    addRunOptions(app, options, raw);
    addWindowAndSoundOptions(app, options, raw);
    addPlayAndLogOptions(app, options);
    try {
        app.parse(argc, argv);
        finishOptions(raw, options);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            exitStatus = app.exit(e);
            return std::nullopt;
        }
        std::cerr << "picnic: " << e.what() << "\nRun with --help for the options.\n";
        exitStatus = 2;
        return std::nullopt;
    }
    return options;
}

} // namespace eng
