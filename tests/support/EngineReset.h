// Puts the engine's process-wide state back to a fresh start between tests: no scene, no
// listeners or touches, empty caches, default search paths, scale 1, real clock, no trace, no
// HTTP client or URL opener of a test; the headless runtime installed, as the game installs it.
#pragma once
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/View.h"
#include "engine/platform/headless/HeadlessRuntime.h"

namespace testsupport {

inline void resetEngine() {
    eng::shutdownEngine();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setSearchPaths({});
    files->setSearchResolutionsOrder({});
    files->setDefaultResourceRoot("");
    eng::Director::getInstance()->setContentScaleFactor(1.0f);
    eng::View::setFactory(nullptr);
    eng::View::setDefaultFrameSize({480, 854});
    eng::runtimeHooks() = {};
    eng::installHeadlessRuntime();
    eng::useRealClock();
    eng::setTraceEnabled(false);
    eng::UrlOpener::setInstance(nullptr);
}

} // namespace testsupport
