/*
 * Checks a plate of six food pieces under a lid: how the pieces are laid out, grabbed and given
 * back, how the lid moves, and how an empty place accepts a plate. Grabbing hides a piece on the
 * plate and hands out a separate Food, so the children collected by piecesOf stay valid and their
 * visibility tells what is left. Lid tests step time by hand, because the lid's state follows its
 * animation and not the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "support/TestPeer.h"
#include "table/FoodPlate.h"
#include "table/TableFixture.h"

using namespace tabletest;

namespace {

class FoodPlateTest : public TableTest {};

// Keeps the order of the children, which the tests use as the ring order and as the order of
// grabbing.
std::vector<Food*> piecesOf(FoodPlate* plate) {
    std::vector<Food*> out;
    for (eng::Node* child : plate->getChildren()) {
        if (auto* food = dynamic_cast<Food*>(child)) out.push_back(food);
    }
    return out;
}

TEST_F(FoodPlateTest, CoveredPlateHoldsSixPiecesInARingUnderTheLid) {
    eng::seedRandom(2);
    FoodPlate* plate = onStage(FoodPlate::createWithType(FOOD_TYPE(2), FOOD_VARIANT(1)));
    ASSERT_NE(plate, nullptr);
    plate->setPosition(200, 150);
    EXPECT_TRUE(plate->isFoodPlateOn());
    EXPECT_TRUE(plate->isLidOn());
    EXPECT_TRUE(plate->isThereSomethingToEat());
    EXPECT_EQ(plate->getFoodType(), 2);
    EXPECT_EQ(plate->getFoodVariant(), 1);
    EXPECT_EQ(plate->getContentSize(), SHADOW);

    const std::vector<Food*> pieces = piecesOf(plate);
    ASSERT_EQ(pieces.size(), 6u);
    const eng::Point centre = worldAnchor(TestPeer::_plate(plate));
    EXPECT_EQ(centre, (eng::Point{200, 150}));
    for (size_t i = 0; i < pieces.size(); ++i) {
        Food* piece = pieces[i];
        EXPECT_FLOAT_EQ(piece->getRotation(), 60.0f * float(i));
        EXPECT_EQ(piece->getAnchorPoint(), (eng::Point{0, 0.5f}));
        // Between the plate (10) and the lid (20).
        EXPECT_GT(piece->getLocalZOrder(), TestPeer::_plate(plate)->getLocalZOrder());
        EXPECT_LT(piece->getLocalZOrder(), TestPeer::_lid(plate)->getLocalZOrder());
        // Each picture's centre lies half a picture below the centre, turned clockwise by 60 i.
        const eng::Point at = worldAnchor(spriteWithFrame(piece, "food_2_1.png"));
        const double angle = 60.0 * double(i) * std::numbers::pi / 180.0;
        const float r = FOOD.height * 0.5f;
        // Turning clockwise from straight down leads left first. With r as half the picture
        // height, piece 0 is at (200, 150 - r), piece 1 at about (200 - 0.87r, 150 - 0.5r) and
        // piece 3 straight above at (200, 150 + r).
        EXPECT_NEAR(at.x, centre.x - r * std::sin(angle), 1e-3) << "piece " << i;
        EXPECT_NEAR(at.y, centre.y - r * std::cos(angle), 1e-3) << "piece " << i;
    }
}

TEST_F(FoodPlateTest, GrabbingHidesPiecesInOrderAndGivingBackShowsTheFirstHidden) {
    FoodPlate* plate = onStage(FoodPlate::createWithType(FOOD_TYPE(0), FOOD_VARIANT(0)));
    const std::vector<Food*> pieces = piecesOf(plate);
    for (int i = 0; i < 6; ++i) {
        eng::RefPtr<Food> carried(plate->grabFood());
        ASSERT_TRUE(carried) << "grab " << i;
        EXPECT_EQ(carried->getFoodType(), 0);
        EXPECT_EQ(carried->getFoodVariant(), 0);
        EXPECT_TRUE(carried->canBite());
        // The carried food has no parent to keep it, so the RefPtr holds it for this pass of the
        // loop.
        EXPECT_EQ(carried->getParent(), nullptr);
        // After grab i the pieces 0 to i are hidden: with i = 2, only 3, 4 and 5 still show.
        for (int k = 0; k < 6; ++k) EXPECT_EQ(pieces[size_t(k)]->isVisible(), k > i) << "after grab " << i;
    }
    EXPECT_FALSE(plate->isThereSomethingToEat());
    EXPECT_EQ(plate->grabFood(), nullptr);

    plate->giveFoodBack();
    EXPECT_TRUE(plate->isThereSomethingToEat());
    // The piece that returns is the first hidden one, number 0, and not number 5, which was
    // grabbed last.
    EXPECT_TRUE(pieces[0]->isVisible());
    EXPECT_FALSE(pieces[1]->isVisible());
    eng::RefPtr<Food> again(plate->grabFood());
    EXPECT_TRUE(again);
    EXPECT_FALSE(plate->isThereSomethingToEat());
}

TEST_F(FoodPlateTest, GivingBackToAFullPlateChangesNothing) {
    FoodPlate* plate = onStage(FoodPlate::createWithType(FOOD_TYPE(1), FOOD_VARIANT(2)));
    // No piece is hidden, so there is nothing to show again, and the count below must stay at six
    // instead of reaching seven.
    plate->giveFoodBack();
    int grabbed = 0;
    while (eng::RefPtr<Food>(plate->grabFood())) ++grabbed;
    EXPECT_EQ(grabbed, 6);
}

// Moving the lid and changing its state are separate: at 0.25 seconds the lid already lies at its
// new position while isLidOn still gives the old answer, which turns over by 0.45 seconds.
TEST_F(FoodPlateTest, LidStateChangesOnlyWhenItsPulseEnds) {
    FoodPlate* plate = onStage(FoodPlate::createWithType(FOOD_TYPE(3), FOOD_VARIANT(0)));
    plate->removeLid();
    runSeconds(0.25f);
    EXPECT_EQ(TestPeer::_lid(plate)->getPosition(), (eng::Point{115, 40}));
    EXPECT_TRUE(plate->isLidOn()) << "still pulsing";
    runSeconds(0.2f);
    EXPECT_FALSE(plate->isLidOn());
    // The pulse must end at the normal scale, or repeated taps would leave the lid a different
    // size.
    EXPECT_FLOAT_EQ(TestPeer::_lid(plate)->getScale(), 1.0f);
    EXPECT_EQ(TestPeer::_lid(plate)->getNumberOfRunningActions(), 0u);

    plate->putonLid();
    runSeconds(0.25f);
    EXPECT_FALSE(plate->isLidOn());
    runSeconds(0.2f);
    EXPECT_TRUE(plate->isLidOn());
    EXPECT_EQ(TestPeer::_lid(plate)->getPosition(), (eng::Point{0, 0}));
}

// The second tap comes while the first pulse is still running, so the first one's ending must no
// longer mark the lid as off.
TEST_F(FoodPlateTest, ASecondTapOnTheLidWinsOverTheFirst) {
    FoodPlate* plate = onStage(FoodPlate::createWithType(FOOD_TYPE(3), FOOD_VARIANT(0)));
    plate->removeLid();
    runSeconds(0.1f);
    plate->putonLid();
    // Looking at every frame also catches a state that turns off briefly and is back on by the
    // end.
    for (int frame = 0; frame < 40; ++frame) {
        runFrames(1);
        EXPECT_TRUE(plate->isLidOn()) << "frame " << frame;
    }
    EXPECT_EQ(TestPeer::_lid(plate)->getPosition(), (eng::Point{0, 0}));
    EXPECT_FLOAT_EQ(TestPeer::_lid(plate)->getScale(), 1.0f);
}

// Calls on an empty place do nothing or return null, and the food type reads -1.
TEST_F(FoodPlateTest, AnEmptyPlaceTakesOnePlateOfAKnownFood) {
    FoodPlate* place = onStage(FoodPlate::create());
    ASSERT_NE(place, nullptr);
    EXPECT_FALSE(place->isFoodPlateOn());
    EXPECT_FALSE(place->isThereSomethingToEat());
    EXPECT_EQ(place->grabFood(), nullptr);
    place->removeLid(); // no lid yet: nothing to move
    EXPECT_EQ(place->getFoodType(), -1);

    // Type and variant must both be known; either one missing leaves the place empty.
    place->putFoodPlateLid(FOOD_TYPE(2), FOOD_VARIANT_NONE);
    place->putFoodPlateLid(FOOD_TYPE_NONE, FOOD_VARIANT(1));
    EXPECT_FALSE(place->isFoodPlateOn());
    EXPECT_TRUE(piecesOf(place).empty());

    place->putFoodPlateLid(FOOD_TYPE(4), FOOD_VARIANT(1));
    place->putFoodPlateLid(FOOD_TYPE(5), FOOD_VARIANT(0)); // already on: ignored
    EXPECT_EQ(place->getFoodType(), 4);
    EXPECT_EQ(place->getFoodVariant(), 1);
    // A second plate laid over the first would give twelve pieces and two lids.
    EXPECT_EQ(piecesOf(place).size(), 6u);
    EXPECT_EQ(spritesWithFrame(place, "plate_big_lid.png").size(), 1u);
}

} // namespace
