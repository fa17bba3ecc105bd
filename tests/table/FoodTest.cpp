/*
 * Bites foods apart and reads the result back from the scene graph: the masks left under the
 * clipping stencil, the cut mask a chunk carries, and the crumb sprites. The helpers below turn a
 * Food into a clip, a set of visible pieces or a piece number, and the tests compare those before
 * and after Food::bite(). Where the outcome depends on chance, a test seeds srand48,
 * eng::seedRandom or both ahead of the draws, and then checks either exact sets or ranges over
 * many seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/scene/ClippingNode.h"
#include "support/RecordingRenderer.h"
#include "table/Food.h"
#include "table/TableFixture.h"
#include "ui/VQColorManager.h"

using namespace tabletest;

namespace {

class FoodTest : public TableTest {};

// Gives null unless there is exactly one clipping node below the food, so a second clip shows up
// as a failure rather than being picked at random. findNodes also looks inside stencils, so a clip
// nested there would count too.
eng::ClippingNode* clipOf(Food* food) {
    auto found = findNodes(food, [](eng::Node* n) { return dynamic_cast<eng::ClippingNode*>(n) != nullptr; });
    return found.size() == 1 ? static_cast<eng::ClippingNode*>(found[0]) : nullptr;
}

// The masks hang under the clip's stencil, not under the food, and are told apart by tag: piece 3
// has tag MASK_TAG + 3. Null when clipOf finds no single clip.
eng::Node* maskOf(Food* food, int piece) {
    eng::ClippingNode* clip = clipOf(food);
    return clip ? clip->getStencil()->getChildByTag(Food::MASK_TAG + piece) : nullptr;
}

// Lists the pieces in ascending order by their own visible flag. It dereferences maskOf unchecked,
// so the food must have its clip and all six masks.
std::vector<int> visibleMasks(Food* food) {
    std::vector<int> out;
    for (int k = 0; k < 6; ++k) {
        if (maskOf(food, k)->isVisible()) out.push_back(k);
    }
    return out;
}

// The piece a chunk shows: the k of its one "mask_food_<k>_cut.png".
int chunkPiece(Food* chunk) {
    // Uses the list search because spriteWithFrame would record a test failure for each piece that
    // is absent. A whole food has no cut mask and ends at -1.
    for (int k = 0; k < 6; ++k) {
        if (!spritesWithFrame(chunk, "mask_food_" + std::to_string(k) + "_cut.png").empty()) return k;
    }
    return -1;
}

std::vector<eng::Sprite*> crumbsOf(Food* food) { return spritesWithFrame(food, "food_crumb.png"); }

TEST_F(FoodTest, SixBitesTakeTheOtherPiecesInSomeOrderThenPieceTwoThenNothing) {
    std::set<int> firstBites;
    for (long seed = 1; seed <= 40; ++seed) {
        // Seeded before the food is made, so a failing seed from the messages replays the same
        // order of pieces.
        srand48(seed);
        eng::RefPtr<Food> food(Food::createWithType(FOOD_TYPE(3), FOOD_VARIANT(1), 0, 0, 0));
        ASSERT_TRUE(food);
        std::vector<int> taken;
        for (int bite = 1; bite <= 6; ++bite) {
            ASSERT_TRUE(food->canBite());
            eng::RefPtr<Food> chunk(food->bite());
            ASSERT_TRUE(chunk) << "bite " << bite;
            const int piece = chunkPiece(chunk.get());
            taken.push_back(piece);
            // The food lost exactly the chunk's piece.
            EXPECT_FALSE(maskOf(food.get(), piece)->isVisible());
            // Counts down from five masks after the first bite to none after the sixth, which
            // proves that no other piece vanished along with the chunk's.
            EXPECT_EQ(visibleMasks(food.get()).size(), size_t(6 - bite));
        }
        // The order of the first five differs by seed, so they are sorted before comparing: 4, 0,
        // 5, 1, 3 becomes 0, 1, 3, 4, 5. The sixth, at index 5, is checked on its own because
        // piece 2 has to come last.
        std::vector<int> firstFive(taken.begin(), taken.begin() + 5);
        std::sort(firstFive.begin(), firstFive.end());
        EXPECT_EQ(firstFive, (std::vector<int>{0, 1, 3, 4, 5})) << "seed " << seed;
        EXPECT_EQ(taken[5], 2) << "seed " << seed;
        // An eaten food answers a further bite with null instead of a chunk, so callers can test
        // either canBite() or the result.
        EXPECT_FALSE(food->canBite());
        EXPECT_EQ(food->bite(), nullptr);
        firstBites.insert(taken[0]);
    }
    // The piece is drawn at random: every candidate comes first for some seed.
    EXPECT_EQ(firstBites, (std::set<int>{0, 1, 3, 4, 5}));
}

TEST_F(FoodTest, ChunkShowsJustItsPieceOfThePicture) {
    struct Case {
        int cutTag;
        int piece; // -1: a whole food
    };
    // Cut tags 100 to 105 mean pieces 0 to 5, so 103 shows piece 3. The values 99 and 106 lie just
    // outside that range on either side and, like 0, must give a whole food.
    for (const Case c : {Case{100, 0}, Case{103, 3}, Case{105, 5}, Case{99, -1}, Case{106, -1}, Case{0, -1}}) {
        eng::seedRandom(7);
        // The 30 turns the food itself and the 90 turns its masks; the two differ so that a mix-up
        // would show in the rotation checks below.
        eng::RefPtr<Food> food(Food::createWithType(FOOD_TYPE(2), FOOD_VARIANT(0), 30, 90, c.cutTag));
        ASSERT_TRUE(food);
        EXPECT_NE(spriteWithFrame(food.get(), "food_2_0.png"), nullptr);
        EXPECT_FLOAT_EQ(food->getRotation(), 30);
        if (c.piece < 0) {
            EXPECT_EQ(visibleMasks(food.get()).size(), 6u) << c.cutTag;
            EXPECT_EQ(chunkPiece(food.get()), -1) << c.cutTag;
            EXPECT_EQ(food->getContentSize(), FOOD) << c.cutTag;
            // A whole food carries no cut mask, so the checks below would fail on it.
            continue;
        }
        // A chunk hides all six stencil masks and shows its cut mask instead.
        EXPECT_TRUE(visibleMasks(food.get()).empty()) << c.cutTag;
        EXPECT_EQ(chunkPiece(food.get()), c.piece);
        eng::Sprite* cut = spriteWithFrame(food.get(), "mask_food_" + std::to_string(c.piece) + "_cut.png");
        ASSERT_NE(cut, nullptr);
        EXPECT_TRUE(cut->isVisible());
        EXPECT_FLOAT_EQ(cut->getRotation(), 90);
        // The cut is shifted by a few units at most, so a range is checked rather than a position.
        EXPECT_LE(std::abs(cut->getPositionX()), 5.0f);
        EXPECT_LE(std::abs(cut->getPositionY()), 5.0f);
        // A chunk takes the size of the cut mask, while a whole food keeps FOOD as its size.
        EXPECT_EQ(food->getContentSize(), MASK_CUT);
        EXPECT_FALSE(food->isIgnoreAnchorPointForPosition());
    }
}

TEST_F(FoodTest, StencilDrawsOnlyTheMasksLeftAndClipsThePicture) {
    srand48(3);
    eng::RefPtr<Food> food(Food::createWithType(FOOD_TYPE(0), FOOD_VARIANT(2), 0, 0, 0));
    eng::ClippingNode* clip = clipOf(food.get());
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0);
    // The picture is inside the clip, the crumbs (once made) outside and beneath it.
    EXPECT_EQ(spriteWithFrame(food.get(), "food_0_2.png")->getParent(), clip);

    // Bitten before drawing, so that one mask is gone from the stencil and the crumbs exist. The
    // chunk is a separate food and is not part of what is visited.
    eng::RefPtr<Food> chunk(food->bite());
    testsupport::RecordingRenderer renderer;
    food->visit(renderer, eng::AffineTransform::identity());
    const auto calls = renderer.calls();
    // The "clip" and "contents" entries split the recorded calls in three: quads drawn before the
    // clip, quads of the stencil, and quads drawn through it.
    const auto clipAt = std::find(calls.begin(), calls.end(), "clip");
    const auto contentsAt = std::find(calls.begin(), calls.end(), "contents");
    // Both markers have to exist before they serve as range ends; counting from a missing one
    // would run past the end of the log.
    ASSERT_NE(clipAt, calls.end());
    ASSERT_NE(contentsAt, calls.end());
    // Five mask pieces are left in the stencil; the one picture is drawn through it.
    EXPECT_EQ(std::count(clipAt, contentsAt, "quad"), 5);
    // The search for "end" starts at the contents marker, so an earlier "end" cannot cut the range
    // short.
    EXPECT_EQ(std::count(contentsAt, std::find(contentsAt, calls.end(), "end"), "quad"), 1);
    // Quads ahead of the clip are the crumbs, which puts them beneath the picture.
    EXPECT_EQ(std::count(calls.begin(), clipAt, "quad"), static_cast<long>(crumbsOf(food.get()).size()));
}

TEST_F(FoodTest, AChunkKeepsTheAnglesOfTheFoodItCameFrom) {
    srand48(11);
    // Two different angles, 35 for the food and 180 for the masks, show that the chunk inherits
    // each one in its proper place.
    eng::RefPtr<Food> food(Food::createWithType(FOOD_TYPE(4), FOOD_VARIANT(2), 35, 180, 0));
    eng::RefPtr<Food> chunk(food->bite());
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->getFoodType(), 4);
    EXPECT_EQ(chunk->getFoodVariant(), 2);
    EXPECT_FLOAT_EQ(chunk->getRotation(), 35);
    // Which piece comes off depends on the draw, so the cut's frame name is built from the piece
    // found.
    const int piece = chunkPiece(chunk.get());
    EXPECT_FLOAT_EQ(spriteWithFrame(chunk.get(), "mask_food_" + std::to_string(piece) + "_cut.png")->getRotation(),
                    180);
}

TEST_F(FoodTest, MaskAngleIsGivenOrARandomRightAngle) {
    eng::RefPtr<Food> fixed(Food::createWithType(FOOD_TYPE(1), FOOD_VARIANT(1), 0, 90, 0));
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(maskOf(fixed.get(), k)->getRotation(), 90);

    std::set<float> angles;
    eng::seedRandom(5);
    for (int i = 0; i < 40; ++i) {
        // A mask angle of -1 asks for a random one; 0 or more is taken as given, as with the 90
        // above.
        eng::RefPtr<Food> food(Food::createWithType(FOOD_TYPE(1), FOOD_VARIANT(1), 0, -1, 0));
        const float angle = maskOf(food.get(), 0)->getRotation();
        // The angle is drawn once per food and shared by its six masks; masks turned separately
        // would no longer fit together.
        for (int k = 1; k < 6; ++k) EXPECT_FLOAT_EQ(maskOf(food.get(), k)->getRotation(), angle);
        angles.insert(angle);
    }
    // Forty foods must turn up all four right angles and no other value.
    EXPECT_EQ(angles, (std::set<float>{0, 90, 180, 270}));
}

TEST_F(FoodTest, OnlyTheFirstBiteScattersCrumbsTintedByTheFood) {
    std::set<size_t> counts;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // Both generators are seeded, so the number and the look of the crumbs repeat for a given
        // seed.
        eng::seedRandom(seed);
        srand48(seed);
        eng::RefPtr<Food> food(Food::createWithType(FOOD_TYPE(5), FOOD_VARIANT(2), 0, 0, 0));
        EXPECT_TRUE(crumbsOf(food.get()).empty());
        eng::RefPtr<Food> first(food->bite());
        const auto crumbs = crumbsOf(food.get());
        ASSERT_GE(crumbs.size(), 5u) << "seed " << seed;
        ASSERT_LE(crumbs.size(), 10u) << "seed " << seed;
        counts.insert(crumbs.size());
        for (eng::Sprite* crumb : crumbs) {
            EXPECT_EQ(crumb->getParent(), food.get());
            EXPECT_EQ(crumb->getLocalZOrder(), 0);
            // The tint goes by type and variant, here type 5 and variant 2.
            EXPECT_EQ(crumb->getColor(), VQColorManager::getColor3B(COLOR_FOOD_5_2));
            EXPECT_LE(std::abs(crumb->getPositionX()), 20.0f);
            EXPECT_LE(std::abs(crumb->getPositionY()), 20.0f);
            EXPECT_GE(crumb->getScale(), 0.2f);
            EXPECT_LE(crumb->getScale(), 1.0f);
            EXPECT_GE(crumb->getRotation(), 0.0f);
            EXPECT_LE(crumb->getRotation(), 359.0f);
        }
        // Later bites, and bites of an eaten food, make no more.
        for (int bite = 2; bite <= 7; ++bite) eng::RefPtr<Food> chunk(food->bite());
        // Bites 2 to 6 eat the rest and the seventh finds nothing; the crumbs of the first bite
        // stay on the food throughout.
        EXPECT_EQ(crumbsOf(food.get()).size(), crumbs.size());
    }
    // Five is the most frequent count, but not the only one.
    EXPECT_TRUE(counts.count(5));
    // Sixty seeds must give at least two different counts, so a fixed number of crumbs would fail.
    EXPECT_GT(counts.size(), 1u);
}

} // namespace
