// Runs the application without a window: frames of 1/60 s as fast as they can be made,
// driven by the script of --script when there is one (otherwise without end). Draws offscreen
// when the platform offers it, else with the null renderer.
#pragma once
#include "engine/platform/CommandLine.h"

namespace eng {

class Application;

// The exit status: the script's, or 1 when the application cannot start.
int runHeadless(Application& app, const Options& options);

// Makes --headless runs use runHeadless (RuntimeHooks::runHeadless).
void installHeadlessRuntime();

} // namespace eng
