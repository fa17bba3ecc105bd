/*
 * Picks a renderer, launches the application, then plays either a script or frames until a quit is
 * requested. A failed launch or an unreadable script skips the frames but still reaches the engine
 * shutdown before the status is returned.
 */
#include "engine/platform/headless/HeadlessRuntime.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/View.h"
#include "engine/platform/headless/ScriptRunner.h"
#include "engine/render/null/NullRenderer.h"

namespace eng {

int runHeadless(Application& app, const Options& options) {
    RuntimeHooks& hooks = runtimeHooks();
    Director* director = Director::getInstance();
    // Set before the launch, so that a view the application creates from a title alone gets this
    // size.
    View::setDefaultFrameSize(options.frameSize.value_or(kDefaultFrameSize));
    if (!hooks.startOffscreen || !hooks.startOffscreen(options))
        director->setRenderer(std::make_unique<NullRenderer>());

    int status = 0;
    if (!app.applicationDidFinishLaunching()) {
        warn("The application could not start");
        status = 1;
    } else if (!options.script.empty()) {
        ScriptRunner runner(app, hooks.screenshot);
        if (options.script == "-") {
            status = runner.run(std::cin, "stdin");
        } else {
            std::ifstream in(options.script);
            if (!in) {
                warn("Cannot read the script '%s'", options.script.c_str());
                status = 2;
            } else {
                status = runner.run(in, options.script);
            }
        }
    } else {
        while (!isQuitRequested()) playFrame(ScriptRunner::kFrameSeconds);
    }
    // The script runner and its file stream were local to the branch above, so they are gone
    // before the engine is.
    shutdownEngine();
    return status;
}

void installHeadlessRuntime() { runtimeHooks().runHeadless = runHeadless; }

} // namespace eng
