/*
 * Drives the director one frame at a time and compares what happens with an expected list of
 * strings. Scenes, actions, queued call-backs and the after-draw hook append to the same vector,
 * so one comparison checks both what ran and in which order. JournalScene reaches that vector
 * through a file-level pointer, which the fixture sets in SetUp and clears in TearDown. Time comes
 * from the fixed step passed to mainLoop or playUndrawnFrame, with the simulated clock switched on
 * where whole seconds are checked. The last two tests turn to the view: the visible size it gives
 * and a substituted view class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"
#include "support/RecordingRenderer.h"

using namespace eng;

namespace {
// Borrowed pointer to the running fixture's vector. JournalScene writes through it without a null
// check, so it must be set before such a scene enters, updates or exits.
std::vector<std::string>* g_events = nullptr;
} // namespace

// A scene that writes what happens to it, and can ask for another scene from its update.
class JournalScene : public Scene {
public:
    // The scene is left to the autorelease pool, so something must retain it if it is to outlive
    // the next drain. The flag behind destroyed has to outlive the scene, since the destructor
    // writes to it.
    static JournalScene* create(const std::string& name, bool* destroyed = nullptr) {
        auto* s = new JournalScene();
        s->init();
        s->_journalName = name;
        s->_destroyed = destroyed;
        s->autorelease();
        return s;
    }
    ~JournalScene() override {
        if (_destroyed) *_destroyed = true;
    }
    void onEnter() override {
        Scene::onEnter();
        g_events->push_back(_journalName + " enter");
    }
    void onExit() override {
        Scene::onExit();
        g_events->push_back(_journalName + " exit");
    }
    void update(float) override {
        g_events->push_back(_journalName + " update");
        if (next) {
            // Only a request: the swap comes after the updates of the frame, so this scene is
            // still the running one when the call returns. Clearing next below makes the request a
            // single one even if further updates follow.
            Director::getInstance()->replaceScene(next);
            next = nullptr;
        }
    }
    // Not retained here. The tests set it just before the frame that uses it, while the
    // autorelease pool still holds the scene.
    Scene* next = nullptr;

private:
    std::string _journalName;
    // Owned by the test; null when the test does not watch for the scene's end.
    bool* _destroyed = nullptr;
};

namespace {

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetEngine();
        g_events = &events;
    }
    void TearDown() override {
        // The reset goes first because a JournalScene that exits during it still writes through
        // g_events.
        testsupport::resetEngine();
        g_events = nullptr;
    }
    std::vector<std::string> events;
};

TEST_F(DirectorTest, AFrameRunsCallBacksThenActionsThenUpdatesThenSwapsThenDraws) {
    bool firstDestroyed = false;
    JournalScene* first = JournalScene::create("first", &firstDestroyed);
    JournalScene* second = JournalScene::create("second");
    first->next = second;
    first->scheduleUpdate();
    first->runAction(CallFunc::create([this] { events.push_back("action"); }));
    auto* renderer = new testsupport::RecordingRenderer();
    Director* director = Director::getInstance();
    // The director takes ownership of the renderer here.
    director->setRenderer(std::unique_ptr<Renderer>(renderer));
    director->runWithScene(first);
    director->performInMainThread([this] { events.push_back("call-back"); });
    director->afterDraw = [this, director] {
        events.push_back(std::string("drawn with ") + (director->getRunningScene() == nullptr ? "none" : "a scene"));
    };
    // Entering happened inside runWithScene, so its line is dropped to leave only what the frame
    // itself writes.
    events.clear();

    director->mainLoop(1 / 60.0f);
    // The swap asked for by the update happens in the same frame, before drawing; the old
    // scene leaves and, released by the director, is gone by the end of the frame.
    EXPECT_EQ(events, (std::vector<std::string>{"call-back", "action", "first update", "first exit", "second enter",
                                                "drawn with a scene"}));
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_TRUE(firstDestroyed);
}

TEST_F(DirectorTest, AnUndrawnFramePlaysAsADrawnOneButDrawsAndPresentsNothing) {
    useSimulatedClock(1000);
    JournalScene* first = JournalScene::create("first");
    JournalScene* second = JournalScene::create("second");
    first->next = second;
    first->scheduleUpdate();
    first->runAction(CallFunc::create([this] { events.push_back("action"); }));
    // Gives the second scene something to draw, so an empty renderer record means that drawing was
    // skipped, not that there was nothing to show.
    second->addChild(LayerColor::create({1, 2, 3, 255}, 10, 10));
    // The raw pointer is kept to read the entries later; the object belongs to the director once
    // setRenderer has taken the unique_ptr.
    auto* renderer = new testsupport::RecordingRenderer();
    Director* director = Director::getInstance();
    director->setRenderer(std::unique_ptr<Renderer>(renderer));
    director->runWithScene(first);
    director->performInMainThread([this] { events.push_back("call-back"); });
    director->afterDraw = [this] { events.push_back("drawn"); };
    Node* autoreleased = Node::create();
    // Two references now, the pool's and this one. A count of 1 after the frames shows that
    // undrawn frames drain the pool too.
    autoreleased->retain();
    events.clear();
    const unsigned frames = director->getTotalFrames();

    // The first of the 60 frames does everything in the list; the other 59 add nothing, as the
    // second scene has no update scheduled. Together they make one second, which takes the clock
    // from 1000 to 1001.
    for (int i = 0; i < 60; ++i) director->playUndrawnFrame(1 / 60.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"call-back", "action", "first update", "first exit", "second enter"}));
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_TRUE(renderer->entries.empty()) << "nothing reached the renderer";
    EXPECT_EQ(director->getTotalFrames() - frames, 60u);
    EXPECT_EQ(clockSeconds(), 1001);
    EXPECT_EQ(autoreleased->getReferenceCount(), 1u);

    // One drawn frame shows that the hook and the renderer were in place all along and were passed
    // over only by the undrawn frames.
    director->mainLoop(1 / 60.0f);
    EXPECT_EQ(events.back(), "drawn");
    EXPECT_FALSE(renderer->entries.empty());
    autoreleased->release();
}

TEST_F(DirectorTest, AReplacementAskedForBetweenFramesWaitsForTheNextFrame) {
    bool firstDestroyed = false;
    JournalScene* first = JournalScene::create("first", &firstDestroyed);
    first->scheduleUpdate();
    Director* director = Director::getInstance();
    director->runWithScene(first);
    director->replaceScene(JournalScene::create("second"));
    // Still the old scene: replaceScene leaves the swap to the next frame, in which the old scene
    // gets one more update before it exits.
    EXPECT_EQ(director->getRunningScene(), first);
    AutoreleasePool::current().drain(); // the pending scene is held by the director
    events.clear();
    director->mainLoop(1 / 60.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"first update", "first exit", "second enter"}));
    EXPECT_TRUE(firstDestroyed);
}

TEST_F(DirectorTest, TheSceneChangeCancelsFingersStillDownAndIsTraced) {
    Director* director = Director::getInstance();
    // A plain Scene writes no journal lines, which is why no exit appears among the expected
    // events.
    Scene* first = Scene::create();
    director->runWithScene(first);
    auto* listener = EventListenerTouchOneByOne::create();
    // Claiming the touch is what entitles the listener to hear of its cancelling later.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchCancelled = [this](Touch*, Event*) { events.push_back("cancelled"); };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, first);
    EventDispatcher::getInstance()->dispatchTouches(TouchPhase::Began, {{0, {1, 1}}});
    setTraceEnabled(true);
    LogCapture capture;
    director->replaceScene(JournalScene::create("second"));
    director->mainLoop(1 / 60.0f);
    // The cancel comes before the new scene enters, so the old scene's listener is still there to
    // hear it.
    EXPECT_EQ(events, (std::vector<std::string>{"cancelled", "second enter"}));
    EXPECT_EQ(EventDispatcher::getInstance()->listenerCount(), 0u); // went with the old scene
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"trace: scene JournalScene"}));

    // A plain scene is named by what it shows, its first child; an empty one by itself.
    capture.clear();
    Scene* wrapper = Scene::create();
    wrapper->addChild(LayerColor::create({1, 2, 3, 255}));
    // A second child of another type, so the trace shows that the first one gives the name.
    wrapper->addChild(Node::create());
    director->replaceScene(wrapper);
    director->mainLoop(1 / 60.0f);
    director->replaceScene(Scene::create());
    director->mainLoop(1 / 60.0f);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"trace: scene LayerColor", "trace: scene Scene"}));
}

TEST_F(DirectorTest, AStoppedLoopRunsNothingAndCountsNoTime) {
    useSimulatedClock(1000);
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, {60, 0}));
    Node* autoreleased = Node::create();
    autoreleased->retain();
    const unsigned frames = director->getTotalFrames();

    // Thirty frames of 1/60 s are half of the one-second move, hence 30 of the 60 points.
    for (int i = 0; i < 30; ++i) director->mainLoop(1 / 60.0f);
    EXPECT_NEAR(mover->getPositionX(), 30, 1e-3);
    EXPECT_EQ(autoreleased->getReferenceCount(), 1u); // the pool let go at the end of a frame

    director->stopAnimation();
    Node* waiting = Node::create();
    // Two seconds' worth of steps, enough to finish the move if a stopped loop passed time on to
    // actions.
    for (int i = 0; i < 120; ++i) director->mainLoop(1 / 60.0f);
    EXPECT_NEAR(mover->getPositionX(), 30, 1e-3);
    EXPECT_EQ(director->getTotalFrames() - frames, 30u);
    // Only half a second has been counted, so the whole seconds have not changed.
    EXPECT_EQ(clockSeconds(), 1000);
    // With no frame run, nothing drained the pool, so a node made while stopped is still in it.
    EXPECT_TRUE(AutoreleasePool::current().contains(waiting));

    director->startAnimation();
    // Thirty more frames would complete the move; the extra ten show that it does not run past its
    // end and that the finished action is removed.
    for (int i = 0; i < 40; ++i) director->mainLoop(1 / 60.0f);
    EXPECT_EQ(mover->getPositionX(), 60); // ends exactly on its end value
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(clockSeconds(), 1001); // 70 frames: one whole simulated second
    autoreleased->release();
}

TEST_F(DirectorTest, VisibleSizeFollowsTheFixedWidthPolicy) {
    struct Case {
        Size frame;
        Size visible;
    };
    // The scale is the frame width over 320 and the visible height is the frame height over that
    // scale. For 480x854 the scale is 1.5 and the height 854 / 1.5 = 569.33; for 1536x2048 it is
    // 4.8 and 426.67.
    const Case cases[] = {
        {{320, 480}, {320, 480}},
        {{640, 1136}, {320, 568}},
        {{480, 854}, {320, 569.3333f}},
        {{1536, 2048}, {320, 426.6667f}},
    };
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getVisibleSize(), (Size{320, 426})); // no view yet: the design size
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        View* view = View::create("Picnic", c.frame);
        view->setDesignResolutionSize(320, 426, ResolutionPolicy::FIXED_WIDTH);
        director->setOpenGLView(view);
        EXPECT_FLOAT_EQ(view->getScale(), c.frame.width / 320);
        EXPECT_NEAR(director->getVisibleSize().width, c.visible.width, 1e-3);
        EXPECT_NEAR(director->getVisibleSize().height, c.visible.height, 1e-3);
        EXPECT_EQ(director->getVisibleOrigin(), (Point{0, 0}));
        // A scene made after the view is set takes the visible size as its content size.
        EXPECT_EQ(Scene::create()->getContentSize(), director->getVisibleSize());
    }
}

TEST_F(DirectorTest, ARuntimeCanSubstituteItsOwnView) {
    struct WindowView : View {
        // Fills in the title and frame size itself, as the factory below bypasses the usual way of
        // making a View.
        static WindowView* make(const std::string& title, Size frame) {
            auto* v = new WindowView();
            v->_title = title;
            v->_frameSize = frame;
            v->autorelease();
            return v;
        }
        void swapBuffers() override { ++presented; }
        int presented = 0;
    };
    // Used by the create call below, which passes a title but no frame size.
    View::setDefaultFrameSize({640, 960});
    View::setFactory([](const std::string& title, Size frame) -> View* { return WindowView::make(title, frame); });
    View* view = View::create("Picnic");
    auto* window = dynamic_cast<WindowView*>(view);
    // Fatal on failure, because the lines after it dereference the pointer.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getTitle(), "Picnic");
    EXPECT_EQ(window->getFrameSize(), (Size{640, 960}));
    Director::getInstance()->setOpenGLView(view);
    Director::getInstance()->runWithScene(Scene::create());
    Director::getInstance()->mainLoop(1 / 60.0f);
    Director::getInstance()->mainLoop(1 / 60.0f);
    EXPECT_EQ(window->presented, 2); // every frame is presented
}

} // namespace
