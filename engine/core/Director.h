// Runs the scenes and the frame loop: one frame is mainLoop(dt). Owns the running scene (one
// reference) and the renderer it draws with; knows the frame size, the design resolution
// (fixed-width policy) and the content scale factor.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class Scene;
class Renderer;
class View;

// Wall time of the parts of one frame, in seconds: updates (call-backs, actions, scheduled
// updates, scene swap), drawing (building and submitting the frame) and presenting it; and the
// CPU time the drawing took on this thread, which leaves out the time other threads (a software
// GL's rasterisers, say) held the CPU meanwhile.
struct FrameTimes {
    double update = 0, draw = 0, present = 0;
    double drawCpu = 0;
};

class Director {
public:
    static Director* getInstance();

    // First scene. Any later change goes through replaceScene.
    void runWithScene(Scene* scene);
    // Takes effect at the end of the current frame's updates (or the next frame's).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _running; }

    // One frame: platform call-backs, actions, updates, scene swap, draw, afterDraw, present
    // (View::swapBuffers), autorelease drain, simulated clock. Does nothing while stopped.
    void mainLoop(float dt);
    // One frame as mainLoop plays it, but not drawn or presented: the scene is visited with a
    // null renderer only, which keeps its children in the order touches follow. A run that plays
    // faster than it draws (--fast-forward) plays these between its drawn frames.
    void playUndrawnFrame(float dt);
    // Draws the running scene once with the renderer (a NullRenderer when none is set), without
    // running time: mainLoop uses it, and a screenshot can redraw the current frame with it.
    void drawScene();
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    void setAnimationInterval(double seconds) { _interval = seconds; }
    double getAnimationInterval() const { return _interval; }
    unsigned getTotalFrames() const { return _frames; }
    // The last frame's times; during afterDraw, update and draw are this frame's, present the
    // previous frame's.
    const FrameTimes& lastFrameTimes() const { return _times; }

    // The surface (retained). Visible size and origin come from it; before there is one, the
    // visible size is the design resolution 320 x 426.
    void setOpenGLView(View* view);
    View* getOpenGLView() const { return _view; }
    Size getVisibleSize() const;
    Point getVisibleOrigin() const { return {}; }
    void setContentScaleFactor(float factor) { _contentScale = factor; }
    float getContentScaleFactor() const { return _contentScale; }
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }

    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* getRenderer() const { return _renderer.get(); }

    // Call-backs from other threads, run on the main thread at the start of the next frame.
    void performInMainThread(std::function<void()> fn);
    // Ends the running and pending scenes, drops queued call-backs, the view and the renderer,
    // starts the loop again and drains the pool (process exit, test tear-down).
    void end();
    // Called after a frame has been drawn, before it is presented (screenshots, statistics).
    std::function<void()> afterDraw;

private:
    void swapScene();
    // The parts of a frame before and after its drawing.
    void runUpdates(float dt);
    // The view takes the running scene's size and border, drawn or not.
    void showRunningScenesPicture();
    void finishFrame(float dt);
    Scene* _running = nullptr;
    Scene* _next = nullptr;
    bool _animating = true;
    double _interval = 1.0 / 60.0;
    unsigned _frames = 0;
    FrameTimes _times;
    View* _view = nullptr;
    float _contentScale = 1.0f;
    bool _displayStats = false;
    std::unique_ptr<Renderer> _renderer;
    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
};

} // namespace eng
