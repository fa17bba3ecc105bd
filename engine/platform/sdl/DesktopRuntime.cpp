#include "engine/platform/sdl/DesktopRuntime.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/View.h"
#include "engine/platform/sdl/EventPump.h"
#include "engine/platform/sdl/GLDriverPin.h"
#include "engine/platform/sdl/MixerAudioEngine.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/platform/sdl/SdlUrlOpener.h"
#include "engine/platform/sdl/StatsReporter.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/render/gles2/PngWriter.h"

namespace eng::sdl {
namespace {

using Clock = std::chrono::steady_clock;

double secondsNow() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// The window (or offscreen surface) and the GL renderer drawing into it, made ready for the
// Director: its View factory hands out this one view, titled as the application asks.
struct Surface {
    RefPtr<SdlGLView> view;
    gles2::GLES2Renderer* renderer = nullptr; // owned by the Director
};

bool openSurface(Surface& out, Size frameSize, bool fullscreen, std::string& error) {
    SdlGLView::Settings settings;
    settings.frameSize = frameSize;
    settings.fullscreen = fullscreen;
    settings.hidden = true; // shown once the application has titled it
    if (Application* app = Application::getInstance()) settings.surface = app->getSurfaceAttributes();
    SdlGLView* view = SdlGLView::create(settings, error);
    if (!view) return false;
    keepGlDriverLoaded();
    auto renderer = gles2::GLES2Renderer::create(error);
    if (!renderer) return false;
    out.view.reset(view);
    renderer->followView(view);
    out.renderer = renderer.get();
    Director::getInstance()->setRenderer(std::move(renderer));
    View::setFactory([view](const std::string& title, Size) -> View* {
        view->setTitle(title);
        view->retain(); // the factory's result is autoreleased; the surface keeps its own reference
        view->autorelease();
        return view;
    });
    return true;
}

void closeSurface(Surface& surface) {
    // Textures free their GPU handles while the context still exists.
    shutdownEngine();
    View::setFactory(nullptr);
    surface.renderer = nullptr;
    surface.view.reset();
}

void installStats(bool on) {
    if (!on) return;
    auto reporter = std::make_shared<StatsReporter>();
    Director::getInstance()->afterDraw = [reporter] {
        const Renderer* renderer = Director::getInstance()->getRenderer();
        if (!renderer) return;
        if (auto line = reporter->frame(renderer->lastFrameStats(), secondsNow())) log("%s", line->c_str());
    };
}

// --- in a window ---

int runWindowed(Application& app, const Options& options) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("Cannot start the display: %s", SDL_GetError());
        return 1;
    }
    Surface surface;
    std::string error;
    if (!openSurface(surface, options.frameSize, options.fullscreen, error)) {
        log("Cannot open the window: %s", error.c_str());
        View::setFactory(nullptr);
        Director::getInstance()->setRenderer(nullptr);
        surface.view.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    if (auto audio = MixerAudioEngine::create()) AudioEngine::setInstance(std::move(audio));
    UrlOpener::setInstance(std::make_unique<SdlUrlOpener>());
    installStats(options.stats);
    surface.view->setSwapInterval(1);

    Director* director = Director::getInstance();
    int status = 0;
    if (!app.applicationDidFinishLaunching()) {
        log("The application could not start");
        status = 1;
    } else {
        if (!director->getOpenGLView()) director->setOpenGLView(surface.view.get());
        surface.view->show();
        EventPump pump(app);
        Clock::time_point last = Clock::now(), deadline = last;
        for (bool running = true; running;) {
            SDL_Event event;
            // In the background nothing runs: wait for events instead of spinning.
            if (pump.inBackground() && SDL_WaitEventTimeout(&event, 100)) running = pump.handle(event);
            while (running && SDL_PollEvent(&event)) {
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    surface.view->updateFrameSize();
                running = pump.handle(event);
            }
            if (!running || isQuitRequested()) break;
            pump.setGeometry(surface.view->windowSize(), director->getVisibleSize());
            const Clock::time_point now = Clock::now();
            if (!director->isAnimating()) {
                last = deadline = now;
                continue;
            }
            // A long stall (a dragged window, a debugger) counts as one slow frame.
            const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.25f);
            last = now;
            director->mainLoop(dt);
            const auto interval = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(std::max(director->getAnimationInterval(), 0.0)));
            deadline += interval;
            if (deadline < Clock::now() - interval) deadline = Clock::now(); // too far behind: resync
            std::this_thread::sleep_until(deadline);
        }
    }
    closeSurface(surface);
    AudioEngine::setInstance(nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}

// --- offscreen ---

// Lives to the end of the process: the headless runtime ends the engine itself, then returns.
Surface& offscreen() {
    static struct Holder {
        Surface surface;
        ~Holder() {
            surface.view.reset();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    } holder;
    return holder.surface;
}

bool screenshot(const std::string& file) {
    Surface& surface = offscreen();
    if (!surface.renderer || Director::getInstance()->getRenderer() != surface.renderer) {
        log("Screenshot '%s': there is no offscreen renderer", file.c_str());
        return false;
    }
    // Draw the current frame again, without running time: the last one has been presented.
    Director::getInstance()->drawScene();
    std::string error;
    if (!gles2::writePng(file, surface.renderer->readPixels(), surface.renderer->viewportWidth(),
                         surface.renderer->viewportHeight(), error)) {
        log("Screenshot: %s", error.c_str());
        return false;
    }
    return true;
}

bool startOffscreen(const Options& options) {
    installStats(options.stats);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::string error;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
    } else if (openSurface(offscreen(), options.frameSize, false, error)) {
        runtimeHooks().screenshot = screenshot;
        return true;
    }
    log("Warning: no offscreen GL drawing (%s); running with the null renderer, without screenshots",
        error.c_str());
    View::setFactory(nullptr);
    offscreen().view.reset();
    return false;
}

} // namespace

void installDesktopRuntime() {
    RuntimeHooks& hooks = runtimeHooks();
    hooks.runWindowed = runWindowed;
    hooks.startOffscreen = startOffscreen;
}

} // namespace eng::sdl
