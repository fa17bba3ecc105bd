// Starts a run of the application from the command line: applies the options every runtime
// shares (seed, clock, trace, resources, settings, audio), then hands over to the headless
// runtime or to the windowed one. The desktop platform plugs its window, offscreen drawing,
// screenshots, settings store and audio engine in through RuntimeHooks; unset hooks mean
// "not available in this build".
#pragma once
#include <functional>
#include <string>

#include "engine/platform/CommandLine.h"

namespace eng {

class Application;

struct RuntimeHooks {
    // Opens a window, runs the application in it until it closes, and returns the exit status.
    std::function<int(Application&, const Options&)> runWindowed;
    // For --headless: sets up offscreen drawing (a renderer, a View factory, `screenshot`);
    // false when it cannot, and the run draws with the null renderer.
    std::function<bool(const Options&)> startOffscreen;
    // Writes the current frame as a PNG; false when it could not.
    std::function<bool(const std::string& file)> screenshot;
    // Opens the settings store at the file of --settings ("" = its own place).
    std::function<void(const std::string& file)> openSettings;
    // Installs the audio engine before launch.
    std::function<void(const Options&)> startAudio;
};

RuntimeHooks& runtimeHooks();

// Parses the command line and runs; the process exit status.
int runApplication(Application& app, int argc, char** argv);
int runApplication(Application& app, const Options& options);

// Ends the scene and empties every engine cache. Runtimes call it before their drawing
// context goes, so textures can free their GPU handles.
void shutdownEngine();

} // namespace eng
