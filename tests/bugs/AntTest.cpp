/*
 * Builds ants and reads the results back from their node tree: the parts and their draw order, the
 * swing of the legs, and a chunk of food taken up and let go again. Sprites are found by frame
 * name, which depends on the look drawn at creation, so the helpers ask lookOf for the look first.
 * Ants put on the stage are driven by runFrames, while detached ones are held by a RefPtr and
 * updated by hand where a test needs it. Where a test seeds the random numbers, it does so before
 * the first ant is created, so that its draws repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "bugs/Ant.h"
#include "bugs/BugsFixture.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "support/TestPeer.h"
#include "table/Food.h"

using namespace bugstest;
using tabletest::spritesWithFrame;
using tabletest::spriteWithFrame;

namespace {

class AntTest : public BugsTest {
protected:
    // The tests count on a steady order: leg 0 has to be the same sprite on each call, or
    // rotations taken in two different frames could not be compared index by index.
    static std::vector<eng::Sprite*> legs(Ant* ant) {
        return spritesWithFrame(ant, "ant_" + std::to_string(lookOf(ant, "ant")) + "_leg.png");
    }
    static std::vector<float> rotations(Ant* ant) {
        std::vector<float> out;
        for (eng::Sprite* leg : legs(ant)) out.push_back(leg->getRotation());
        return out;
    }
    static Food* chunk() { return Food::createWithType(FOOD_TYPE(2), FOOD_VARIANT(0), 0, 0, Food::MASK_TAG + 1); }
};

// Unflipped legs are anchored at their right edge and mirrored ones at their left edge, so on both
// sides a leg turns about the end that joins the body.
struct LegLayout {
    bool flipX, flipY;
    eng::Point anchor, position;
};

TEST_F(AntTest, BodyLegsAndTapAreaAroundTheOrigin) {
    const LegLayout layout[6] = {
        {false, false, {1, 0}, {0, 1}}, {false, false, {1, 0}, {0, -6}}, {false, true, {1, 1}, {0, -6}},
        {true, false, {0, 0}, {0, 1}},  {true, false, {0, 0}, {0, -6}},  {true, true, {0, 1}, {0, -6}},
    };
    eng::seedRandom(21);
    eng::RefPtr<Ant> ant(Ant::create());
    ASSERT_TRUE(ant);
    EXPECT_EQ(ant->getTDAStatus(), TDA_IDLE);
    EXPECT_FALSE(ant->isCarringLoot());
    const int look = lookOf(ant.get(), "ant");
    ASSERT_GE(look, 0);

    eng::Sprite* body = spriteWithFrame(ant.get(), "ant_" + std::to_string(look) + "_body.png");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->getPosition(), eng::Point(0, 0));
    EXPECT_EQ(body->getLocalZOrder(), 10);
    EXPECT_EQ(ant->getContentSize(), ANT_BODY);
    EXPECT_EQ(ant->getAnchorPoint(), eng::Point(0, 0));
    EXPECT_FALSE(ant->isIgnoreAnchorPointForPosition());
    ant->setPosition(100, 200);
    EXPECT_EQ(ant->convertToWorldSpace({0, 0}), eng::Point(100, 200)) << "the position is the body's centre";

    const std::vector<eng::Sprite*> found = legs(ant.get());
    ASSERT_EQ(found.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(::testing::Message() << "leg " << i);
        EXPECT_EQ(found[i]->isFlippedX(), layout[i].flipX);
        EXPECT_EQ(found[i]->isFlippedY(), layout[i].flipY);
        EXPECT_EQ(found[i]->getAnchorPoint(), layout[i].anchor);
        EXPECT_EQ(found[i]->getPosition(), layout[i].position);
        EXPECT_EQ(found[i]->getLocalZOrder(), 5);
        EXPECT_LE(std::abs(found[i]->getRotation()), 10.0f);
    }

    eng::Sprite* shadow = spriteWithFrame(ant.get(), "shadow.png");
    ASSERT_EQ(shadow, TestPeer::_shadow(ant));
    EXPECT_EQ(shadow->getOpacity(), 0);
    EXPECT_EQ(shadow->getLocalZOrder(), 10);
    // The bounding box includes the sprite's scale, so a shadow drawn at 0.35 of its frame size
    // gives a tap area of that width, even at opacity 0.
    const eng::Rect tap = shadow->getBoundingBox();
    EXPECT_NEAR(tap.size.width, tabletest::SHADOW.width * 0.35f, 1e-3);
    EXPECT_NEAR(tap.getMidX(), 0, 1e-3);
    EXPECT_NEAR(tap.getMidY(), 0, 1e-3);
}

TEST_F(AntTest, TheThreeLooksAreEquallyLikely) {
    eng::seedRandom(5);
    std::map<int, int> counts;
    for (int i = 0; i < 600; ++i) {
        eng::RefPtr<Ant> ant(Ant::create());
        ++counts[lookOf(ant.get(), "ant")];
    }
    ASSERT_EQ(counts.size(), 3u);
    // With 600 fair draws a count strays from 200 by about 11.5 (one standard deviation), so 45
    // allows nearly four of them.
    for (int n = 0; n < 3; ++n) EXPECT_NEAR(counts[n], 200, 45) << "look " << n;
}

TEST_F(AntTest, LegsSwingTwoDegreesAFrameAndTurnBackAtTheLimits) {
    eng::seedRandom(9);
    Ant* ant = onStage(Ant::create());
    std::vector<float> before = rotations(ant);
    std::vector<int> turns(6, 0);
    std::vector<float> lastStep(6, 0);
    for (int frame = 0; frame < 120; ++frame) {
        runFrames(1);
        const std::vector<float> now = rotations(ant);
        for (int i = 0; i < 6; ++i) {
            const float step = now[i] - before[i];
            // The first frame has no earlier step to compare with, since lastStep still holds
            // zeros, so turns are counted from the second frame on.
            ASSERT_NEAR(std::abs(step), 2.0f, 1e-3) << "leg " << i << " frame " << frame;
            // It turns back only from outside the open range (-10, 10).
            if (frame > 0 && (step > 0) != (lastStep[i] > 0)) {
                ++turns[i];
                EXPECT_GE(std::abs(before[i]), 10.0f - 1e-3) << "leg " << i << " frame " << frame;
            }
            // The limit is tested before the move: a leg at 9.9 still goes on to 11.9 and turns in
            // the next frame, so it can overshoot by almost one step.
            EXPECT_LE(std::abs(now[i]), 12.0f + 1e-3);
            lastStep[i] = step;
        }
        before = now;
    }
    // A sweep from one turn to the next covers 20 to 22 degrees, which is 10 or 11 frames at 2
    // degrees each, so 120 frames hold at least ten turns.
    for (int i = 0; i < 6; ++i) EXPECT_GE(turns[i], 10) << "leg " << i << " swings to and fro";
}

TEST_F(AntTest, ALegStandingExactlyOnALimitTurnsBeforeItMoves) {
    for (float limit : {10.0f, -10.0f}) {
        SCOPED_TRACE(limit);
        eng::RefPtr<Ant> ant(Ant::create());
        eng::Sprite* leg = legs(ant.get())[0];
        // Learn the leg's direction; a leg heading the other way is turned at the other limit.
        leg->setRotation(0);
        // The step belongs to the call and not to the elapsed time, so an update of zero seconds
        // still moves the leg by 2 degrees and shows which way it is heading.
        ant->update(0);
        if ((leg->getRotation() > 0) != (limit > 0)) {
            leg->setRotation(-limit);
            ant->update(0);
        }
        leg->setRotation(0);
        ant->update(0);
        ASSERT_EQ(leg->getRotation() > 0, limit > 0);
        leg->setRotation(limit);
        ant->update(0);
        // From 10 the leg must go straight to 8; testing the limit after the move, or only beyond
        // 10, would give 12 here.
        EXPECT_FLOAT_EQ(leg->getRotation(), limit > 0 ? 8.0f : -8.0f);
    }
}

TEST_F(AntTest, PausedLegsStandStillUntilTheUpdateRunsAgain) {
    Ant* ant = onStage(Ant::create());
    ant->pauseUpdate();
    const std::vector<float> held = rotations(ant);
    runFrames(10);
    EXPECT_EQ(rotations(ant), held);
    ant->runUpdate();
    runFrames(1);
    EXPECT_NE(rotations(ant), held);
}

TEST_F(AntTest, CarriesOneChunkAboveItsBodyUntilCleanedOff) {
    eng::seedRandom(3);
    Ant* ant = onStage(Ant::create());
    ant->setLootedFood(nullptr);
    EXPECT_FALSE(ant->isCarringLoot()) << "no chunk is no loot";

    eng::RefPtr<Food> food(chunk());
    // The count before the handover is the baseline; finding it again after the clean-up shows
    // that no reference is left behind. The RefPtr keeps the chunk alive for those later checks.
    const unsigned held = food->getReferenceCount();
    ant->setLootedFood(food.get());
    EXPECT_TRUE(ant->isCarringLoot());
    EXPECT_EQ(food->getParent(), ant);
    EXPECT_EQ(food->getLocalZOrder(), 15);
    EXPECT_EQ(food->getAnchorPoint(), eng::Point(0, 0));
    EXPECT_LE(std::abs(food->getPositionX()), 2.0f);
    EXPECT_LE(std::abs(food->getPositionY()), 2.0f);

    ant->cleanLootedFood();
    EXPECT_FALSE(ant->isCarringLoot());
    EXPECT_EQ(food->getParent(), nullptr);
    EXPECT_EQ(food->getReferenceCount(), held) << "the ant let go of it";
    EXPECT_EQ(food->getNumberOfRunningActions(), 0u);
    const size_t children = ant->getChildrenCount();
    ant->cleanLootedFood();
    EXPECT_EQ(ant->getChildrenCount(), children);
    EXPECT_FALSE(ant->isCarringLoot());
}

TEST_F(AntTest, ChunkPlacesSpreadOverTheWholeRange) {
    eng::seedRandom(12);
    // Both start outside the range from -2 to 2 and on the wrong side, so the first chunk replaces
    // them.
    float lo = 9, hi = -9;
    for (int i = 0; i < 100; ++i) {
        eng::RefPtr<Ant> ant(Ant::create());
        Food* food = chunk();
        ant->setLootedFood(food);
        lo = std::min({lo, food->getPositionX(), food->getPositionY()});
        hi = std::max({hi, food->getPositionX(), food->getPositionY()});
    }
    EXPECT_GE(lo, -2.0f);
    EXPECT_LE(hi, 2.0f);
    EXPECT_LT(lo, -1.5f);
    EXPECT_GT(hi, 1.5f);
}

} // namespace
