// The command line of the game executable, read into plain options by a small parser of our own
// (a table of the options). Validates every value; it starts nothing itself.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {

// The frame of a headless run without --frame-size: a 9:16 phone.
inline constexpr Size kDefaultFrameSize{480, 854};
// The most frames --fast-forward plays for each one drawn.
inline constexpr int kMaxFastForward = 100;

struct Options {
    bool headless = false;
    // Pixels, exactly. Unset: kDefaultFrameSize headless, a window fitted to the screen.
    std::optional<Size> frameSize;
    std::optional<uint32_t> seed;
    std::string script;       // "-" reads standard input
    std::string settingsFile; // "" is the settings store's own place
    std::string resourcesDir; // "" is found from the executable's place
    bool trace = false;
    bool quiet = false; // no debug log (warnings and errors still go to standard error)
    bool fullscreen = false;
    bool runUnfocused = false; // keep running while another window has the focus
    int autoplayGames = 0;
    std::string adServer;
    bool stats = false;
    int fastForward = 1; // frames played for each frame drawn
    // Set the persisted music and sound-effect switches before the game starts.
    std::optional<bool> music, sound;
    // A language code of availableLanguages(); "" chooses from the person's wishes.
    std::string language;
};

// The options, or nothing with the exit status to end with: 0 after --help or --version, 2
// after a bad value (the message has been written to standard error).
std::optional<Options> parseCommandLine(int argc, const char* const* argv, int& exitStatus);

// "WxH" with whole positive pixels, at most 16384 each way.
std::optional<Size> parseFrameSize(const std::string& text);

} // namespace eng
