/*
 * Drives actions by hand against one node and checks where they leave it. A test gives an action
 * to the node with runAction(), then advances the shared ActionManager, either by single updates
 * of a chosen length or in many small steps through run(), so the outcome does not depend on real
 * time. The manager is a single instance used by all the tests, while the node is new for each
 * one, so results are read off the node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

using namespace eng;

namespace {

// Holds its own reference to the node from SetUp() to TearDown(), so a test may use the raw
// pointer throughout.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = Node::create();
        node->retain();
        // No scene is running here, so the node is entered by hand; until a node has entered, its
        // actions wait.
        node->onEnter();
    }
    void TearDown() override {
        // Leaving and cleaning up come before release(), since the node may not outlive it. The
        // pool is drained last so that objects made by one test do not linger into the next.
        node->onExit();
        node->cleanup();
        node->release();
        AutoreleasePool::current().drain();
    }
    // Steps the action manager as the frame loop would.
    void run(float seconds, float dt = 1.0f / 60.0f) {
        // Rounded, not truncated: a quotient that falls just short of a whole number would
        // otherwise lose a step. 0.5 s at 1/60 s gives 30 steps.
        const long steps = std::lround(seconds / dt);
        for (long i = 0; i < steps; ++i) ActionManager::getInstance()->update(dt);
    }
    Node* node = nullptr;
};

// The action comes from a factory so that it is created only when its case runs, after the node
// has been reset.
struct EndValueCase {
    const char* name;
    std::function<Action*()> make;
    std::function<void(Node*)> check;
};

// Floats are compared exactly on purpose: an action that only summed up small steps would end near
// its target, not on it. The longest case lasts 0.7 s, so one second of stepping finishes them
// all.
TEST_F(ActionTest, EveryActionEndsExactlyOnItsEndValue) {
    const std::vector<EndValueCase> cases = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.3f, Point{10.1f, -7.3f});
         },
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), (Point{10.1f, -7.3f}));
         }},
        {"MoveBy",
         [] {
             return MoveBy::create(0.25f, Point{3.3f, 4.4f});
         },
         [](Node* n) {
             // The start is (1, 2), set in the loop below; the sum is written out so that it
             // rounds as a float addition does.
             EXPECT_EQ(n->getPosition(), (Point{1 + 3.3f, 2 + 4.4f}));
         }},
        {"ScaleTo", [] { return ScaleTo::create(0.7f, 1.2f, 0.9f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 1.2f);
             EXPECT_EQ(n->getScaleY(), 0.9f);
         }},
        {"RotateTo", [] { return RotateTo::create(0.5f, 33.3f); }, [](Node* n) { EXPECT_EQ(n->getRotation(), 33.3f); }},
        {"RotateBy", [] { return RotateBy::create(0.5f, 720.0f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 5.0f + 720.0f); }},
        {"FadeTo", [] { return FadeTo::create(0.2f, 55); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 55); }},
        {"FadeOut", [] { return FadeOut::create(0.2f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"EaseBackOut", [] { return EaseBackOut::create(ScaleTo::create(0.2f, 1.0f)); },
         [](Node* n) { EXPECT_EQ(n->getScale(), 1.0f); }},
        {"EaseBackIn",
         [] {
             return EaseBackIn::create(MoveTo::create(0.2f, Point{50, 60}));
         },
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), (Point{50, 60}));
         }},
        {"Hide", [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one node, so each starts from the same state. MoveBy and RotateBy rely
        // on these numbers for their expected ends.
        node->setPosition(1, 2);
        node->setScale(0.5f);
        node->setRotation(5.0f);
        node->setOpacity(200);
        node->setVisible(true);
        node->runAction(c.make());
        run(1.0f, 1.0f / 60.0f);
        c.check(node);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, RotateToTurnsTheShortWayRound) {
    struct Case {
        float from, to, halfway;
    };
    // Plain differences would go the long way. From 350 to 10 is -340, so the turn is +20 and
    // passes 360 halfway; from -170 to 170 is +340, so it is -20 and passes -180.
    for (Case c : {Case{350, 10, 360}, Case{10, 350, 0}, Case{-170, 170, -180}, Case{0, 90, 45}}) {
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1.0f, c.to));
        ActionManager::getInstance()->update(0.5f);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3) << c.from << " -> " << c.to;
        ActionManager::getInstance()->update(0.5f);
        // The end reads as the angle asked for: 10, not the 370 that the turn from 350 arrives at.
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(ActionTest, BackEasingOvershootsThenLands) {
    node->setScale(0.0f);
    node->runAction(EaseBackOut::create(ScaleTo::create(1.0f, 1.0f)));
    float peak = 0;
    // The overshoot happens on the way and is gone at the end, so the scale is sampled after every
    // step.
    for (int i = 0; i < 60; ++i) {
        ActionManager::getInstance()->update(1.0f / 60.0f);
        peak = std::max(peak, node->getScale());
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(node->getScale(), 1.0f);

    node->setPosition(0, 0);
    node->runAction(EaseBackIn::create(MoveTo::create(1.0f, Point{100, 0})));
    ActionManager::getInstance()->update(0.2f);
    EXPECT_LT(node->getPositionX(), 0.0f); // backs away first
}

TEST_F(ActionTest, SequenceRunsInOrderAndCallsBackAtItsEnd) {
    std::vector<int> order;
    node->runAction(Sequence::create(CallFunc::create([&] { order.push_back(1); }), MoveTo::create(0.5f, Point{10, 0}),
                                     CallFunc::create([&] { order.push_back(2); }), DelayTime::create(0.5f),
                                     CallFunc::create([&] { order.push_back(3); })));
    // The first callback takes no time, so it fires in this update and the move still gets the
    // full 0.25 s, half its length.
    ActionManager::getInstance()->update(0.25f);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_NEAR(node->getPositionX(), 5.0f, 1e-4);
    // At 0.75 s the move has ended at 0.5 s and the delay is already 0.25 s old.
    ActionManager::getInstance()->update(0.5f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The total is now 1.05 s, just past the sequence's 1 s. Had the time left over from the move
    // been dropped, the delay would run until 1.25 s and the third callback would be missing.
    ActionManager::getInstance()->update(0.3f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StoppingCancelsThePendingCallBack) {
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++calls; })));
    ActionManager::getInstance()->update(0.1f);
    node->stopAllActions();
    run(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The stop comes while the manager is stepping this very sequence. It must cancel both the
// callback that follows and the separate sequence due at 0.05 s; either one would raise the count.
TEST_F(ActionTest, ACallBackThatStopsItsNodeEndsTheSequence) {
    int after = 0;
    node->runAction(
        Sequence::create(CallFunc::create([&] { node->stopAllActions(); }), CallFunc::create([&] { ++after; })));
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++after; })));
    run(0.5f);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionTest, ACallBackMayStartNewActionsOnItsNode) {
    int second = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         // The callback goes on using its captures after stopping
                                         // the sequence that holds it, so the engine has to keep a
                                         // running callback alive until it returns.
                                         node->stopAllActions();
                                         node->runAction(Sequence::create(DelayTime::create(0.1f),
                                                                          CallFunc::create([&] { ++second; })));
                                     })));
    run(0.5f);
    EXPECT_EQ(second, 1);
}

TEST_F(ActionTest, RepeatForeverKeepsItsRhythm) {
    int beats = 0;
    node->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 2.0f), ScaleTo::create(0.5f, 1.0f),
                                                           CallFunc::create([&] { ++beats; }))));
    // One round takes 1 s, so the beats fall at 1 to 10 s, and ending half a second later keeps
    // rounding from deciding the count. Losing one 0.1 s step per round would give only 9.
    run(10.5f, 0.1f);
    EXPECT_EQ(beats, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnRunsTogetherForTheLongest) {
    node->runAction(Spawn::create(MoveTo::create(0.2f, Point{10, 10}), FadeTo::create(0.6f, 0)));
    ActionManager::getInstance()->update(0.3f);
    EXPECT_EQ(node->getPosition(), (Point{10, 10}));
    EXPECT_GT(node->getOpacity(), 0);
    // The move ended at 0.2 s, but the spawn counts as one action until its longest part is done.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    ActionManager::getInstance()->update(0.3f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    Node* loose = Node::create();
    loose->runAction(MoveTo::create(0.1f, Point{5, 5}));
    // Five times the move's length passes without effect, and the move still runs in full once the
    // node enters.
    run(0.5f);
    EXPECT_EQ(loose->getPosition(), (Point{0, 0}));
    node->addChild(loose);
    run(0.5f);
    EXPECT_EQ(loose->getPosition(), (Point{5, 5}));
}

TEST_F(ActionTest, ActionsAreFoundByTag) {
    Action* a = DelayTime::create(1.0f);
    a->setTag(7);
    node->runAction(a);
    // The same pointer comes back, so the manager holds the action itself and not a copy.
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
