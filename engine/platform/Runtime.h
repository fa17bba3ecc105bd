// Starts a run of the application from the command line: applies the options every runtime
// shares (seed, clock, trace, resources, settings file), then hands over to the headless
// runtime or to the windowed one. Each platform's entry plugs its runtimes, offscreen drawing
// and screenshots in through RuntimeHooks; unset hooks mean "not available in this build".
// Audio: the headless runtime keeps the silent engine (its trace lines still appear); the
// windowed runtime installs its device engine itself.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/CommandLine.h"

namespace eng {

class Application;

struct RuntimeHooks {
    // Runs --headless: no window, frames of 1/60 s as fast as possible.
    std::function<int(Application&, const Options&)> runHeadless;
    // Opens a window, runs the application in it until it closes, and returns the exit status.
    std::function<int(Application&, const Options&)> runWindowed;
    // For --headless: sets up offscreen drawing (a renderer, a View factory, `screenshot`);
    // false when it cannot, and the run draws with the null renderer.
    std::function<bool(const Options&)> startOffscreen;
    // Writes the current frame as a PNG; false when it could not.
    std::function<bool(const std::string& file)> screenshot;
    // The languages the person wishes for, strongest first (the browser's list); unset, the
    // desktop's locale variables say.
    std::function<std::vector<std::string>()> preferredLanguages;
};

RuntimeHooks& runtimeHooks();

// Parses the command line and runs; the process exit status (128 + the signal when SIGINT or
// SIGTERM ended the run).
int runApplication(Application& app, int argc, char** argv);
int runApplication(Application& app, const Options& options);

// The options of the run in progress (defaults before runApplication), for the game's own
// settings that the command line can override, such as --ad-server.
const Options& runOptions();

// Asks the run to end after the frame in progress (a built-in player that has played its
// games, SIGINT, SIGTERM); every runtime and the script runner look at it between frames.
void requestQuit();
bool isQuitRequested();

// One frame of a runtime's frame loop: --fast-forward's frames of dt that are played but not
// drawn, then the one drawn; it stops at a quit request.
void playFrame(float dt);

// Where the game's "Resources" folder lives when --resources does not say: beside the
// executable (a build tree), in ../share/picnic from it (an install, wherever it was moved),
// then in the data folder the build was configured to install into. The executable's folder
// when none has it.
std::string findResourceRoot(const std::filesystem::path& exeDir, const std::filesystem::path& installDataDir);

// Ends the scene, empties every engine cache, drops the HTTP client with its worker and
// forgets a quit request. Runtimes call it before their drawing
// context goes, so textures can free their GPU handles.
void shutdownEngine();

} // namespace eng
