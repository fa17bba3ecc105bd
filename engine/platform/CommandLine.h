// The command line of the game executable, read with CLI11 into plain options. Validates
// every value; it starts nothing itself.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {

struct Options {
    bool headless = false;
    Size frameSize{480, 854}; // pixels
    std::optional<uint32_t> seed;
    std::string script;       // "-" reads standard input
    std::string settingsFile; // "" is the settings store's own place
    std::string resourcesDir; // "" is the folder of the executable
    bool trace = false;
    bool fullscreen = false;
    int autoplayGames = 0;
    std::string adServer;
    bool stats = false;
};

// The options, or nothing with the exit status to end with: 0 after --help, 2 after a bad
// value (the message has been written to standard error).
std::optional<Options> parseCommandLine(int argc, const char* const* argv, int& exitStatus);

// "WxH" with whole positive pixels, at most 16384 each way.
std::optional<Size> parseFrameSize(const std::string& text);

} // namespace eng
