/*
 * Sends touches straight to the dispatcher and checks which listeners hear them, in which order
 * and for which ids. The fixture runs an empty scene, and two helpers hang listeners on new child
 * nodes of a given parent; their handlers write short lines into heard, which the tests compare as
 * a whole. Order follows the drawing: the node drawn last is asked first, and all-at-once
 * listeners come after the one-by-one ones. A one-by-one listener hears moved, ended or cancelled
 * only for a touch it claimed by returning true from began. Later tests change listeners, nodes
 * and z-order between or during deliveries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"

using namespace eng;

namespace {

using Touches = std::vector<std::pair<int, Point>>;

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetEngine();
        scene = Scene::create();
        // Needed before any touch is sent, because listeners on nodes outside the running scene
        // hear nothing.
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { testsupport::resetEngine(); }

    // A node in the scene with a one-by-one listener that writes "<name> <phase> <id>" lines.
    EventListenerTouchOneByOne* oneByOne(Node* parent, const std::string& name, bool claim, bool swallow, int z = 0) {
        // Each listener gets a node of its own, so z alone ranks it among its siblings; with equal
        // z the one added later is asked first.
        Node* node = Node::create();
        parent->addChild(node, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Captures name by value because the handlers live on after this helper returns. Each
        // handler below keeps its own copy of note.
        auto note = [this, name](const char* phase, Touch* t) {
            heard.push_back(name + " " + phase + " " + std::to_string(t->getId()));
        };
        l->onTouchBegan = [note, claim](Touch* t, Event*) {
            note("began", t);
            // The answer decides whether the moved, ended and cancelled handlers below are called
            // for this touch.
            return claim;
        };
        l->onTouchMoved = [note](Touch* t, Event*) { note("moved", t); };
        l->onTouchEnded = [note](Touch* t, Event*) { note("ended", t); };
        l->onTouchCancelled = [note](Touch* t, Event*) { note("cancelled", t); };
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(l, node);
        // Returned so that a test can replace a handler or disable the listener after it has been
        // registered.
        return l;
    }
    // An all-at-once listener that writes "<name> <phase> <id,id,...>".
    EventListenerTouchAllAtOnce* allAtOnce(Node* parent, const std::string& name, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        auto* l = EventListenerTouchAllAtOnce::create();
        // Builds one handler per phase. The phase is captured as a pointer, which is fine for the
        // string literals passed below but would dangle for a temporary string.
        auto note = [this, name](const char* phase) {
            return [this, name, phase](const std::vector<Touch*>& touches, Event*) {
                std::string ids;
                for (Touch* t : touches) {
                    if (!ids.empty()) ids += ',';
                    ids += std::to_string(t->getId());
                }
                heard.push_back(name + " " + phase + " " + ids);
            };
        };
        l->onTouchesBegan = note("began");
        l->onTouchesMoved = note("moved");
        l->onTouchesEnded = note("ended");
        l->onTouchesCancelled = note("cancelled");
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    void send(TouchPhase phase, const Touches& touches) {
        EventDispatcher::getInstance()->dispatchTouches(phase, touches);
    }

    // Borrowed: the director keeps it while it runs, and the reset in TearDown ends that.
    Scene* scene = nullptr;
    std::vector<std::string> heard;
};

TEST_F(EventDispatcherTest, OnlyClaimedTouchesReachMovedAndEnded) {
    oneByOne(scene, "taker", true, false);
    oneByOne(scene, "refuser", false, false);
    send(TouchPhase::Began, {{3, {10, 10}}});
    send(TouchPhase::Moved, {{3, {12, 10}}});
    send(TouchPhase::Ended, {{3, {14, 10}}});
    // Added later, so drawn on top and asked first; only the one that claimed hears the rest.
    EXPECT_EQ(heard, (std::vector<std::string>{"refuser began 3", "taker began 3", "taker moved 3", "taker ended 3"}));
    EXPECT_EQ(EventDispatcher::getInstance()->activeTouchCount(), 0u);
}

// Touch 1 is claimed by top and touch 2 is refused by it. When top swallows, touch 1 reaches
// neither low nor all, so all gets a list with touch 2 alone. Low claims without swallowing, so
// what it takes still goes on to all.
TEST_F(EventDispatcherTest, SwallowingDecidesWhoElseHearsTheTouch) {
    struct Case {
        bool swallow;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, {"top began 1", "low began 2", "all began 2", "top ended 1", "low ended 2", "all ended 2"}},
        {false,
         {"top began 1", "low began 1", "low began 2", "all began 1,2", "top ended 1", "low ended 1", "low ended 2",
          "all ended 1,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swallow ? "swallowing" : "not swallowing");
        // Starts each case from an empty dispatcher; the listeners of the case before would
        // otherwise hear these touches too.
        testsupport::resetEngine();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        heard.clear();
        allAtOnce(scene, "all", 3); // all-at-once listeners hear after every one-by-one one
        oneByOne(scene, "low", true, false, 1);
        auto* top = oneByOne(scene, "top", true, c.swallow, 2);
        // Replaces only the began handler, so that the refused touch 2 leaves no line; ended still
        // goes through the helper's handler.
        top->onTouchBegan = [this](Touch* t, Event*) {
            if (t->getId() != 1) return false; // claims touch 1 only
            heard.push_back("top began 1");
            return true;
        };
        send(TouchPhase::Began, {{1, {0, 0}}, {2, {5, 5}}});
        send(TouchPhase::Ended, {{1, {0, 0}}, {2, {5, 5}}});
        EXPECT_EQ(heard, c.expected);
    }
}

TEST_F(EventDispatcherTest, AllAtOnceListenersGetEveryTouchOfOneEventAsOneList) {
    allAtOnce(scene, "all");
    send(TouchPhase::Began, {{0, {1, 1}}, {4, {2, 2}}});
    // Only touch 4 is listed although touch 0 is also down: a list holds the touches of the event
    // sent, not every finger on the screen.
    send(TouchPhase::Moved, {{4, {3, 3}}});
    send(TouchPhase::Moved, {{9, {3, 3}}}); // never went down: ignored
    send(TouchPhase::Ended, {{0, {1, 1}}, {4, {3, 3}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"all began 0,4", "all moved 4", "all ended 0,4"}));
}

TEST_F(EventDispatcherTest, TouchesKeepTheirStartAndPreviousLocations) {
    auto* l = oneByOne(scene, "l", true, false);
    std::vector<Point> seen;
    l->onTouchMoved = [&](Touch* t, Event*) {
        // Overwritten by each move, so the comparison sees the second one: start (1, 2) unchanged,
        // previous (3, 4) from the first move, current (5, 6).
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation()};
    };
    send(TouchPhase::Began, {{0, {1, 2}}});
    send(TouchPhase::Moved, {{0, {3, 4}}});
    send(TouchPhase::Moved, {{0, {5, 6}}});
    EXPECT_EQ(seen, (std::vector<Point>{{1, 2}, {3, 4}, {5, 6}}));
}

TEST_F(EventDispatcherTest, CancellingEndsEveryTouchStillDown) {
    oneByOne(scene, "one", true, false);
    // The negative z puts it below the scene itself; it is still told of both touches in one list,
    // after the one-by-one listener has heard each singly.
    allAtOnce(scene, "all", -1);
    send(TouchPhase::Began, {{0, {1, 1}}, {1, {2, 2}}});
    heard.clear();
    EventDispatcher::getInstance()->cancelAllTouches();
    EXPECT_EQ(heard, (std::vector<std::string>{"one cancelled 0", "one cancelled 1", "all cancelled 0,1"}));
    EXPECT_EQ(EventDispatcher::getInstance()->activeTouchCount(), 0u);
    heard.clear();
    send(TouchPhase::Ended, {{0, {1, 1}}}); // the finger lifts after the cancel: nobody hears it
    EXPECT_TRUE(heard.empty());
}

// The dispatcher cancels the touch it already has under the id before starting the new one, so a
// listener gets an end for each began and the count stays at 1.
TEST_F(EventDispatcherTest, ABeganWithAnIdAlreadyDownRestartsThatTouch) {
    oneByOne(scene, "one", true, false);
    send(TouchPhase::Began, {{2, {1, 1}}});
    send(TouchPhase::Began, {{2, {8, 8}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"one began 2", "one cancelled 2", "one began 2"}));
    EXPECT_EQ(EventDispatcher::getInstance()->activeTouchCount(), 1u);
}

TEST_F(EventDispatcherTest, ThePictureOnTopHearsFirst) {
    // Drawing order: z, then the order of adding; children below 0 are drawn before their
    // parent, the others after it.
    Layer* back = Layer::create();
    Layer* front = Layer::create();
    scene->addChild(front, 5);
    scene->addChild(back, 1);
    oneByOne(back, "back", false, false);
    oneByOne(front, "front-below", false, false, -1);
    oneByOne(front, "front-first", false, false, 2);
    oneByOne(front, "front-second", false, false, 2);
    auto* own = EventListenerTouchOneByOne::create();
    own->onTouchBegan = [this](Touch*, Event*) {
        heard.push_back("front");
        return false;
    };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(own, front);
    send(TouchPhase::Began, {{0, {0, 0}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"front-second began 0", "front-first began 0", "front",
                                               "front-below began 0", "back began 0"}));
    // Changing the z-order changes who hears first.
    heard.clear();
    // Puts back, at 9, above front at 5, and its child listener moves up with it.
    back->setLocalZOrder(9);
    // A new id, because touch 0 was never ended and a second began for it would count as a
    // restart.
    send(TouchPhase::Began, {{1, {0, 0}}});
    EXPECT_EQ(heard.front(), "back began 1");
}

TEST_F(EventDispatcherTest, AListenerGoesAwayWithItsNode) {
    Node* holder = Node::create();
    scene->addChild(holder);
    oneByOne(holder, "inner", true, false);
    EXPECT_EQ(EventDispatcher::getInstance()->listenerCount(), 1u);
    // The listener sits on a child of holder, so this also checks that the clean-up reaches
    // further down than the removed node.
    holder->removeFromParent(); // cleans up the subtree
    AutoreleasePool::current().drain();
    EXPECT_EQ(EventDispatcher::getInstance()->listenerCount(), 0u);
    send(TouchPhase::Began, {{0, {0, 0}}});
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventDispatcherTest, ListenersOfNodesOutsideTheRunningSceneHearNothing) {
    Node* loose = Node::create();
    // Without a parent or a running scene to hold it, the node would go at the next pool drain;
    // the release at the end balances this.
    loose->retain();
    oneByOne(loose, "loose", true, false);
    Scene* other = Scene::create();
    // A complete scene with a listener, but never handed to the director, so it is not the running
    // one.
    oneByOne(other, "other", true, false);
    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene->addChild(hidden);
    oneByOne(hidden, "hidden", false, false); // invisible, but in the scene: it hears
    send(TouchPhase::Began, {{0, {0, 0}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"hidden began 0"}));
    loose->release();
}

// The killer is asked first and changes the listeners while the event is being delivered. The
// victim must be skipped although it was registered when the event began, and the late listener
// must wait although its z of 3 is the highest.
TEST_F(EventDispatcherTest, HandlersMayRemoveListenersAndNodesWhileTouchesAreDelivered) {
    Node* victimNode = Node::create();
    scene->addChild(victimNode, 1);
    auto* victim = EventListenerTouchOneByOne::create();
    victim->onTouchBegan = [this](Touch*, Event*) {
        heard.push_back("victim");
        return true;
    };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(victim, victimNode);
    // Drawn above the victim: removes the victim's node, then its own listener.
    auto* killer = oneByOne(scene, "killer", true, false, 2);
    killer->onTouchBegan = [this, victimNode, killer](Touch*, Event*) {
        heard.push_back("killer");
        victimNode->removeFromParent();
        EventDispatcher::getInstance()->removeEventListener(killer);
        // A listener added now hears from the next event on.
        oneByOne(scene, "late", true, false, 3);
        return true;
    };
    send(TouchPhase::Began, {{0, {0, 0}}});
    AutoreleasePool::current().drain();
    EXPECT_EQ(heard, (std::vector<std::string>{"killer"}));
    // The one left is the late listener; the victim went with its node and the killer removed
    // itself.
    EXPECT_EQ(EventDispatcher::getInstance()->listenerCount(), 1u);
    heard.clear();
    send(TouchPhase::Began, {{1, {0, 0}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"late began 1"}));
}

TEST_F(EventDispatcherTest, DisabledListenersAndStoppedEventsGoNoFurther) {
    auto* low = oneByOne(scene, "low", true, false, 1);
    auto* top = oneByOne(scene, "top", true, false, 2);
    // A disabled listener stays registered, so enabling it again below is enough to bring it back.
    low->setEnabled(false);
    send(TouchPhase::Began, {{0, {0, 0}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"top began 0"}));
    heard.clear();
    low->setEnabled(true);
    top->onTouchBegan = [this](Touch*, Event* e) {
        heard.push_back("top stops");
        e->stopPropagation();
        // Refusing the touch would normally let low be asked next, so its silence comes from
        // stopPropagation alone.
        return false;
    };
    send(TouchPhase::Began, {{1, {0, 0}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"top stops"}));
}

} // namespace
