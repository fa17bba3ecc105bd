/*
 * Plays frames one at a time: queued call-backs run first, then the scheduler, then a pending
 * scene takes over, and the running scene is visited by a renderer. Once a scene runs, a change is
 * only noted in _next and carried out at that one point, so update code does not pull the scene
 * out from under itself. The scenes in _running and _next and the view each carry one reference
 * taken here. Only the call-back queue is guarded by a mutex; the rest of the state belongs to the
 * main thread.
 */
#include "engine/core/Director.h"

#include <chrono>
#include <ctime>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
// The design resolution, used for the visible size until a view exists.
constexpr Size kDesignSize{320, 426};

// CPU time of the calling thread, in seconds.
double threadCpuSeconds() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
    // Only the difference of two readings is of use. 2 s and 500000000 ns give 2.5.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A plain Scene is only the wrapper of what it shows: its first child names it.
std::string sceneName(const Scene* scene) {
    std::string name = scene->getTypeName();
    if (name == "Scene" && !scene->getChildren().empty()) name = scene->getChildren().front()->getTypeName();
    return name;
}

void startScene(Scene* scene) {
    // No transition is played between scenes, so the second notice follows the first at once.
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    if (isTraceEnabled()) trace("scene %s", sceneName(scene).c_str());
}
} // namespace

Director* Director::getInstance() {
    // Never destroyed: nothing it holds is torn down at exit after what it depends on.
    static auto* instance = new Director();
    return instance;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (_running) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    _running = scene;
    startScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!_running) {
        runWithScene(scene);
        return;
    }
    // Retained before the older pending scene is released, so passing the same scene twice cannot
    // destroy it. A pending scene that is replaced here is never entered.
    scene->retain();
    if (_next) _next->release();
    _next = scene;
}

void Director::swapScene() {
    // Fingers still down belong to the old scene's listeners.
    EventDispatcher::getInstance()->cancelAllTouches();
    Scene* old = _running;
    // The new scene is already the running one while the old one exits. _next is emptied first, so
    // a replaceScene made from onExit or onEnter is kept and takes effect in the next frame.
    _running = _next;
    _next = nullptr;
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
    }
    startScene(_running);
}

void Director::showRunningScenesPicture() {
    if (_view && _running) _view->setPicture(_running->getContentSize(), _running->getBorderColor());
}

void Director::drawScene() {
    if (!_renderer) _renderer = std::make_unique<NullRenderer>();
    showRunningScenesPicture();
    _renderer->beginFrame();
    if (_running) _running->visit(*_renderer, AffineTransform::identity());
    _renderer->endFrame();
}

void Director::runUpdates(float dt) {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // The calls run outside the lock, so one of them may queue another without a deadlock;
        // that one waits for the next frame.
        calls.swap(_queue);
    }
    for (auto& call : calls) call();

    Scheduler::getInstance()->update(dt);
    if (_next) swapScene();
}

void Director::finishFrame(float dt) {
    AutoreleasePool::current().drain();
    advanceSimulatedClock(dt);
    ++_frames;
}

void Director::mainLoop(float dt) {
    if (!_animating) return;
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    const Clock::time_point start = Clock::now();
    runUpdates(dt);
    const Clock::time_point updated = Clock::now();
    _times.update = seconds(start, updated);

    const double drawStart = threadCpuSeconds();
    drawScene();
    _times.drawCpu = threadCpuSeconds() - drawStart;
    const Clock::time_point drawn = Clock::now();
    _times.draw = seconds(updated, drawn);
    if (afterDraw) afterDraw();
    // The clock is read again after afterDraw, so the time that call-back takes is counted in none
    // of the parts.
    const Clock::time_point presenting = Clock::now();
    if (_view) _view->swapBuffers();
    _times.present = seconds(presenting, Clock::now());
    finishFrame(dt);
}

void Director::playUndrawnFrame(float dt) {
    if (!_animating) return;
    // _times is left alone here, so it still describes the last drawn frame.
    runUpdates(dt);
    showRunningScenesPicture();
    if (_running) {
        NullRenderer none;
        none.beginFrame();
        _running->visit(none, AffineTransform::identity());
        none.endFrame();
    }
    finishFrame(dt);
}

void Director::setOpenGLView(View* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : kDesignSize; }

void Director::setRenderer(std::unique_ptr<Renderer> renderer) { _renderer = std::move(renderer); }

void Director::performInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(fn));
}

void Director::end() {
    // This comes while _running is still set: without a running scene the dispatcher finds no
    // listeners, and none would hear the cancellation.
    EventDispatcher::getInstance()->cancelAllTouches();
    if (_next) {
        _next->release();
        _next = nullptr;
    }
    if (Scene* old = _running) {
        _running = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _queue.clear();
    }
    setOpenGLView(nullptr);
    _renderer.reset();
    _animating = true;
    afterDraw = nullptr;
    // Drained last, so that objects autoreleased during the tear-down go as well.
    AutoreleasePool::current().drain();
}

} // namespace eng
