/*
 * Builds ladybugs and checks their parts, the beat of their wings and the carrying of one drop.
 * Both wings share a frame name, so they are told apart by their anchor points. The layout is read
 * from detached ladybugs, while the flapping needs one on the stage, where runFrames advances its
 * actions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "bugs/BugsFixture.h"
#include "bugs/Ladybug.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "support/TestPeer.h"
#include "table/DrinkDrop.h"

using namespace bugstest;
using tabletest::spritesWithFrame;
using tabletest::spriteWithFrame;

namespace {

class LadybugTest : public BugsTest {};

// Anchor (1, 1) picks the wing hinged at its upper right corner, the left one, and (0, 1) the wing
// hinged at its upper left. A null result means that no wing has that anchor, so the caller has to
// check before using it.
eng::Sprite* wing(Ladybug* ladybug, int look, eng::Point anchor) {
    for (eng::Sprite* s : spritesWithFrame(ladybug, "ladybug_" + std::to_string(look) + "_wing.png")) {
        if (s->getAnchorPoint() == anchor) return s;
    }
    return nullptr;
}

TEST_F(LadybugTest, LooksAreEquallyLikelyAndTheWingsHangByTheLook) {
    // Indexed by look: the hinge height differs from look to look, while both wings of one ladybug
    // share it.
    const float wingHeight[3] = {4, 2, 3};
    eng::seedRandom(8);
    std::map<int, int> counts;
    for (int i = 0; i < 600; ++i) {
        eng::RefPtr<Ladybug> ladybug(Ladybug::create());
        ASSERT_TRUE(ladybug);
        const int look = lookOf(ladybug.get(), "ladybug");
        ASSERT_GE(look, 0);
        ++counts[look];
        // The count above covers all 600 ladybugs, but the detailed layout is checked on the first
        // six only.
        if (i >= 6) continue;

        SCOPED_TRACE(::testing::Message() << "look " << look);
        const std::string k = std::to_string(look);
        EXPECT_EQ(ladybug->getTDAStatus(), TDA_IDLE);
        EXPECT_FALSE(ladybug->isCarringLoot());
        EXPECT_EQ(ladybug->getContentSize(), LADYBUG_BODY);
        EXPECT_EQ(ladybug->getAnchorPoint(), eng::Point(0, 0));
        EXPECT_FALSE(ladybug->isIgnoreAnchorPointForPosition());
        eng::Sprite* body = spriteWithFrame(ladybug.get(), "ladybug_" + k + "_body.png");
        eng::Sprite* up = spriteWithFrame(ladybug.get(), "ladybug_" + k + "_up.png");
        eng::Sprite* left = wing(ladybug.get(), look, {1, 1});
        eng::Sprite* right = wing(ladybug.get(), look, {0, 1});
        ASSERT_TRUE(body && up && left && right);
        EXPECT_EQ(body->getPosition(), eng::Point(0, 0));
        EXPECT_EQ(up->getPosition(), eng::Point(0, 0));
        EXPECT_EQ(left->getPosition(), eng::Point(0, wingHeight[look]));
        EXPECT_EQ(right->getPosition(), eng::Point(0, wingHeight[look]));
        EXPECT_FALSE(left->isFlippedX() || right->isFlippedX() || left->isFlippedY() || right->isFlippedY());
        EXPECT_EQ(body->getLocalZOrder(), 10);
        EXPECT_EQ(left->getLocalZOrder(), 15);
        EXPECT_EQ(right->getLocalZOrder(), 15);
        // Draw order from bottom to top is body 10, wings 15, shell 20, so closed wings are partly
        // hidden by the shell.
        EXPECT_EQ(up->getLocalZOrder(), 20) << "the shell lies over everything";
        ASSERT_EQ(TestPeer::_shadow(ladybug), spriteWithFrame(ladybug.get(), "shadow.png"));
        EXPECT_EQ(TestPeer::_shadow(ladybug)->getOpacity(), 0);
        EXPECT_FLOAT_EQ(TestPeer::_shadow(ladybug)->getScale(), 0.35f);
        EXPECT_EQ(TestPeer::_shadow(ladybug)->getPosition(), eng::Point(0, 0));
    }
    for (int n = 0; n < 3; ++n) EXPECT_NEAR(counts[n], 200, 45) << "look " << n;
}

TEST_F(LadybugTest, WingsFlapOutwardsAndBackForever) {
    Ladybug* ladybug = onStage(Ladybug::create());
    const int look = lookOf(ladybug, "ladybug");
    eng::Sprite* left = wing(ladybug, look, {1, 1});
    eng::Sprite* right = wing(ladybug, look, {0, 1});
    // The extremes start at values a working wing soon replaces. A left wing that never moved
    // would leave leftMin at 0 and fail the check for -40.
    float leftMin = 0, leftMax = -99, rightMin = 99, rightMax = 0;
    int leftClosed = 0;
    for (int frame = 0; frame < 60; ++frame) {
        runFrames(1);
        leftMin = std::min(leftMin, left->getRotation());
        leftMax = std::max(leftMax, left->getRotation());
        rightMin = std::min(rightMin, right->getRotation());
        rightMax = std::max(rightMax, right->getRotation());
        EXPECT_NEAR(left->getRotation(), -right->getRotation(), 1e-3) << "the wings mirror each other";
        if (left->getRotation() > -1) ++leftClosed;
    }
    EXPECT_NEAR(leftMin, -40, 1);
    EXPECT_NEAR(leftMax, 0, 1);
    EXPECT_NEAR(rightMin, 0, 1);
    EXPECT_NEAR(rightMax, 40, 1);
    // At 60 frames a second a beat of 0.1 s lasts 6 frames, so 60 frames hold ten beats. Asking
    // for five nearly closed frames leaves room for beats whose closed moment falls between two
    // frames.
    EXPECT_GE(leftClosed, 5) << "one beat every 0.1 s for the whole second";
}

TEST_F(LadybugTest, CarriesOneDropUnderItsBodyUntilCleanedOff) {
    Ladybug* ladybug = onStage(Ladybug::create());
    ladybug->setLootedDrinkDrop(nullptr);
    EXPECT_FALSE(ladybug->isCarringLoot());

    eng::RefPtr<DrinkDrop> drop(DrinkDrop::createWithType(DRINK_TYPE(1)));
    const unsigned held = drop->getReferenceCount();
    ladybug->setLootedDrinkDrop(drop.get());
    EXPECT_TRUE(ladybug->isCarringLoot());
    EXPECT_EQ(drop->getParent(), ladybug);
    // One below the body's order of 10, so the body covers part of the drop. The body is 40 high
    // around the origin and ends at 20, so a drop placed at height 10 can show at the head.
    EXPECT_EQ(drop->getLocalZOrder(), 9);
    EXPECT_EQ(drop->getPosition(), eng::Point(0, 10));

    ladybug->cleanLootedDrinkDrop();
    EXPECT_FALSE(ladybug->isCarringLoot());
    EXPECT_EQ(drop->getParent(), nullptr);
    EXPECT_EQ(drop->getReferenceCount(), held) << "the ladybug let go of it";
    const size_t children = ladybug->getChildrenCount();
    // Cleaning a second time, with no drop held, must leave the other children alone.
    ladybug->cleanLootedDrinkDrop();
    EXPECT_EQ(ladybug->getChildrenCount(), children);
}

} // namespace
