/*
 * Carries a run from the command line to its exit status. The parsed options are stored for the
 * whole process and applied to the log, random numbers, clock, resources, language and settings,
 * and only then does a hook run the application headless or in a window. Frame loops come back
 * here for playFrame() and isQuitRequested(), which joins the flag set by requestQuit() with a
 * caught signal. shutdownEngine() empties the shared engine state afterwards.
 */
#include "engine/platform/Runtime.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FontCache.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Translations.h"
#include "engine/platform/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Language.h"
#include "engine/platform/LateFiles.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/SettingsStore.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
// The folder that holds "Resources": --resources DIR names it (or Resources itself).
std::string resourceRoot(const std::string& dir) {
    std::error_code ec;
    if (!dir.empty()) {
        fs::path p = fs::absolute(dir, ec).lexically_normal();
        // The parent is taken only when the folder has no "Resources" of its own: /a/Resources
        // gives /a, but stays as it is if /a/Resources/Resources exists.
        if (!fs::is_directory(p / "Resources", ec) && p.filename() == "Resources") return p.parent_path().string();
        return p.string();
    }
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Where this link cannot be read, the working folder stands in for the executable's.
    const fs::path exeDir = ec ? fs::current_path(ec) : exe.parent_path();
#ifdef PICNIC_INSTALL_DATA_DIR
    return findResourceRoot(exeDir, PICNIC_INSTALL_DATA_DIR);
#else
    return findResourceRoot(exeDir, {});
#endif
}

Options& currentOptions() {
    static Options options;
    return options;
}

bool g_quitRequested = false;

} // namespace

std::string findResourceRoot(const std::filesystem::path& exeDir, const std::filesystem::path& installDataDir) {
    std::error_code ec;
    // In order of preference, the first with a "Resources" folder wins: for /opt/game/bin the
    // second is /opt/game/share/picnic. An empty install folder is skipped below.
    const fs::path candidates[] = {exeDir, (exeDir / ".." / "share" / "picnic").lexically_normal(), installDataDir};
    for (const fs::path& c : candidates)
        if (!c.empty() && fs::is_directory(c / "Resources", ec)) return c.string();
    return exeDir.string();
}

const Options& runOptions() { return currentOptions(); }

void requestQuit() { g_quitRequested = true; }
bool isQuitRequested() { return g_quitRequested || QuitSignals::caught() != 0; }

void playFrame(float dt) {
    Director* director = Director::getInstance();
    // Counting from 1 leaves room for the drawn frame: a fastForward of 4 plays 3 undrawn frames
    // and draws the fourth, and 1 or less only draws. The quit request is checked again before
    // each frame, since the one just played may have made it.
    for (int i = 1; i < currentOptions().fastForward && !isQuitRequested(); ++i) director->playUndrawnFrame(dt);
    if (!isQuitRequested()) director->mainLoop(dt);
}

RuntimeHooks& runtimeHooks() {
    static RuntimeHooks hooks;
    return hooks;
}

int runApplication(Application& app, int argc, char** argv) {
    int status = 0;
    auto options = parseCommandLine(argc, argv, status);
    // Without options there is nothing to run, and the status filled in by the parser becomes the
    // exit status.
    if (!options) return status;
    return runApplication(app, *options);
}

namespace {

// The language of --language, else the person's first wish we can meet; not stored, so the
// next run follows the device again.
void speakLanguage(const Options& options) {
    std::string language = options.language;
    if (language.empty()) {
        const RuntimeHooks& hooks = runtimeHooks();
        language = chooseLanguage(hooks.preferredLanguages ? hooks.preferredLanguages()
                                                           : languagesFromEnvironment(std::getenv));
    }
    trace("language %s", language.c_str());
    std::string error;
    // A failed load is not worth a warning when the source language was asked for, as the texts
    // are in it anyway.
    if (!Translations::getInstance()->load(language, FileUtils::getInstance()->getDefaultResourceRoot(), error) &&
        language != SOURCE_LANGUAGE)
        warn("The texts stay in English: %s", error.c_str());
}

// The run itself, whatever ends it.
int runWithOptions(Application& app, const Options& options) {
    currentOptions() = options;
    // A request left from an earlier run in this process would otherwise end this one before its
    // first frame.
    g_quitRequested = false;
    setTraceEnabled(options.trace);
    setLogEnabled(!options.quiet);
    // One seed fixes both the random numbers and the start of the simulated clock, so a run can be
    // repeated.
    if (options.seed) {
        seedRandom(*options.seed);
        useSimulatedClock(static_cast<time_t>(*options.seed));
    }
    // Has to come before speakLanguage(), which loads the translations from this root.
    FileUtils::getInstance()->setDefaultResourceRoot(resourceRoot(options.resourcesDir));
    speakLanguage(options);

    // Set before the runtime starts, so that settings the application reads come from this file
    // and not the default one.
    if (!options.settingsFile.empty()) SettingsStore::getInstance()->setFilePath(options.settingsFile);

    RuntimeHooks& hooks = runtimeHooks();
    if (options.headless) {
        if (!hooks.runHeadless) {
            warn("This build has no headless runtime");
            return 1;
        }
        return hooks.runHeadless(app, options);
    }
    if (!hooks.runWindowed) {
        warn("This build has no window runtime; run with --headless");
        return 1;
    }
    return hooks.runWindowed(app, options);
}

} // namespace

int runApplication(Application& app, const Options& options) {
    // A log read through a pipe whose reader went away (`picnic | head`) fails its writes
    // instead of ending the game; the log then stops (Log.h).
    std::signal(SIGPIPE, SIG_IGN);
    // Lives across the whole run, so a signal during start-up is caught too.
    QuitSignals signals;
    const int status = runWithOptions(app, options);
    // Read while `signals` still exists, because its destructor clears the number. A caught signal
    // overrides whatever status the runtime returned.
    if (const int signal = QuitSignals::caught()) {
        warn("Ended by signal %d", signal);
        return 128 + signal;
    }
    return status;
}

void shutdownEngine() {
    Director::getInstance()->end();
    EventDispatcher::getInstance()->removeAllEventListeners();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    FontCache::getInstance()->clear();
    TextureCache::getInstance()->removeAllTextures();
    // Comes after the scene and the caches have let go, to free what the pool still holds.
    AutoreleasePool::current().drain();
    HttpClient::setInstance(nullptr);
    LateFiles::reset();
    Translations::getInstance()->reset();
    // Clears only the flag of requestQuit(). A caught signal stays until its QuitSignals is
    // destroyed, so runApplication() can still report it after this call.
    g_quitRequested = false;
}

} // namespace eng
