/*
 * Pushes hand-made SDL events through SDL's queue into an EventPump and watches the two sides it
 * feeds: the application callbacks, noted in LoopApp::calls, and the scene's touch listener, noted
 * in heard. The fixture resets the engine, empties the queue, hooks a listener to a fresh scene
 * and runs that scene before a test body starts. Tests then set the pump's geometry where they use
 * the mouse, send events with pumpAll and compare the notes in order. The bool that comes back
 * tells whether the run should go on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/sdl/EventPump.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"

using namespace eng;

namespace {

// Stops and starts the frame loop as the game does, and notes each call.
class LoopApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    std::vector<std::string> calls;
};

// Zeroed first, because SDL_Event is a union and the fields not set here must not hold stray
// values.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Motion and button events are different members of the union, so the position goes into the one
// that matches the type. The device id stays 0, an ordinary mouse and not SDL_TOUCH_MOUSEID.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetEngine();
        // SDL counts subsystem starts, so this one is balanced by the SDL_QuitSubSystem in
        // TearDown.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // A window an earlier test left (the offscreen runtime keeps its own) may have queued
        // focus and visibility events: the pump must start from an empty queue.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        scene = Scene::create();
        auto* listener = EventListenerTouchAllAtOnce::create();
        // Builds one callback per phase. The inner lambda copies the phase pointer, which stays
        // valid after note returns because it points to a string literal.
        auto note = [this](const char* phase) {
            return [this, phase](const std::vector<Touch*>& touches, Event*) {
                for (Touch* t : touches)
                    heard.push_back(std::string(phase) + " " + std::to_string(t->getId()) + "@" +
                                    std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                                    std::to_string(static_cast<int>(t->getLocation().y)));
            };
        };
        listener->onTouchesBegan = note("began");
        listener->onTouchesMoved = note("moved");
        listener->onTouchesEnded = note("ended");
        listener->onTouchesCancelled = note("cancelled");
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, scene);
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // The listener's callbacks hold this fixture's address, so the engine is reset while the
        // fixture still exists.
        testsupport::resetEngine();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // Through SDL's own queue, as the runtime reads it.
    bool pumpAll(sdl::EventPump& pump, std::initializer_list<SDL_Event> events) {
        // SDL_PushEvent copies the event into the queue, so passing the address of the loop
        // variable is fine.
        for (SDL_Event e : events) SDL_PushEvent(&e);
        // In the loop below handle stands left of the &&, so events queued after one that ends the
        // run are still handled. The other way round they would be polled and dropped.
        bool running = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) running = pump.handle(e) && running;
        return running;
    }
    Scene* scene = nullptr;
    // One entry per touch in the order heard, as "phase id@x,y", with coordinates cut to whole
    // numbers.
    std::vector<std::string> heard;
};

TEST_F(EventPumpTest, MouseReachesTheSceneAsTouchZeroInSceneCoordinates) {
    LoopApp app;
    sdl::EventPump pump(app);
    pump.setGeometry({{160, 240}, {160, 240}, {0, 0, 160, 240}, 320}); // one point is two units
    EXPECT_TRUE(pumpAll(pump, {mouse(SDL_MOUSEBUTTONDOWN, 10, 239), mouse(SDL_MOUSEMOTION, 80, 120),
                               mouse(SDL_MOUSEBUTTONUP, 160, 0)}));
    // SDL's y runs down and the scene's runs up: (10, 239) gives x = 10 * 2 = 20 and y = (240 -
    // 239) * 2 = 2. The last x reads 319 because a value just under 320 is cut, not rounded.
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0@20,2", "moved 0@160,240", "ended 0@319,480"}));
}

TEST_F(EventPumpTest, LeavingTheForegroundStopsTheLoopAndCancelsTouchesUntilItComesBack) {
    LoopApp app;
    sdl::EventPump pump(app);
    pump.setGeometry({{320, 480}, {320, 480}, {0, 0, 320, 480}, 320});
    Director* director = Director::getInstance();
    // The press comes first, so a touch is down when the window is minimised and there is
    // something to cancel.
    EXPECT_TRUE(pumpAll(pump, {mouse(SDL_MOUSEBUTTONDOWN, 100, 240), windowEvent(SDL_WINDOWEVENT_MINIMIZED)}));
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(pump.inBackground());
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0@100,240", "cancelled 0@100,240"}));
    // A frame while stopped runs nothing.
    const unsigned frames = director->getTotalFrames();
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(director->getTotalFrames(), frames);
    // The old press never ends: the mapper forgot it with the cancel.
    EXPECT_TRUE(pumpAll(pump, {mouse(SDL_MOUSEBUTTONUP, 100, 240), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                               windowEvent(SDL_WINDOWEVENT_RESTORED)}));
    // Two reasons hold the loop back here, minimised and unfocused. RESTORED lifts the first, and
    // FOCUS_GAINED has to lift the second.
    EXPECT_FALSE(director->isAnimating()) << "still without focus";
    EXPECT_TRUE(pumpAll(pump, {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}));
    EXPECT_TRUE(director->isAnimating());
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    // One call each way, although two events led to the background and two led out of it.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    // Still the began and the cancelled from the start: the late button release added nothing.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(EventPumpTest, ClosingTheWindowOrQuittingEndsTheRun) {
    LoopApp app;
    sdl::EventPump pump(app);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(pumpAll(pump, {quit}));
    EXPECT_FALSE(pumpAll(pump, {windowEvent(SDL_WINDOWEVENT_CLOSE)}));
    // The answer belongs to the events just handled. After a quit and a close an ordinary event
    // reports true again, so a caller must act on false when it gets it.
    EXPECT_TRUE(pumpAll(pump, {windowEvent(SDL_WINDOWEVENT_EXPOSED)}));
    EXPECT_TRUE(app.calls.empty());
}

} // namespace
