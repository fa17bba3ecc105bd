// A random child at the game: a seeded stream of touches (one to ten fingers; taps, drags,
// long holds, flicks, cancels, two fingers on one point), aimed mostly at what can be touched
// on the screen in front of it (buttons, the basket, the gate's answers, the table), fed to the
// game through the script runner exactly as `picnic --headless --script` reads it. Between two
// lines of the stream it checks the game: stages only move forward, scores stay at zero or
// above, no frame stalls, memory stays flat; and every so often a finisher plays the game in
// progress to its result box, so every game that starts is shown to be able to end.
// The stream it sends is written to a script file, which replays the same run through the
// game executable (see the script's first lines). Owns nothing of the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace monkey {

struct Settings {
    uint32_t seed = 1;
    long gestures = 2500;
    // A finisher every this many gestures, and one at the end.
    long finishEvery = 500;
    int frameWidth = 320;
    int frameHeight = 480;
    std::string resourcesDir; // the folder that holds Resources
    std::string settingsFile; // the run's own settings file
    std::string scriptFile;   // where the stream is written ("" writes none)
    // Growth of the resident memory between the first finished game and the end that counts
    // as a leak, in KiB; 0 checks nothing (sanitizer builds keep freed memory in quarantine).
    long maxGrowthKb = 0;
    // A single frame slower than this counts as a stall.
    double stallSeconds = 5.0;
};

struct Report {
    long gestures = 0;
    long events = 0; // touch events: every down, move, up and cancel list
    long frames = 0;
    int gamesStarted = 0;
    int gamesEnded = 0;
    long firstRssKb = 0; // after the first finished game
    long peakRssKb = 0;
    long lastRssKb = 0;
    double seconds = 0;
    int exitStatus = 0;
    std::vector<std::string> failures;
};

// Launches the game in this process, headless, runs the whole stream and the finishers, and
// ends the run. Call once per process.
Report run(const Settings& settings);

} // namespace monkey
