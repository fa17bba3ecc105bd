/*
 * Checks how a drink is filled, sipped empty and refilled, and how a thermos holding such a drink
 * pours, tips and switches views. Each test puts fresh objects on the stage through the shared
 * fixture and moves time on by hand, so animated values are read at known moments. The liquid
 * level is read from the scale of the drink's content layer, which is why both suites go through
 * contentOf. Other state comes from sprites found by frame name and from inner nodes reached
 * through TestPeer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "support/TestPeer.h"
#include "table/Drink.h"
#include "table/TableFixture.h"
#include "table/Thermos.h"
#include "ui/VQColorManager.h"

using namespace tabletest;

namespace {

class DrinkTest : public TableTest {};

// The liquid layer: the drink's one Layer child.
eng::Node* contentOf(Drink* drink) {
    // The parent test limits the match to direct children, so a Layer nested deeper in the drink
    // does not count.
    auto found = findNodes(
        drink, [drink](eng::Node* n) { return n->getParent() == drink && dynamic_cast<eng::Layer*>(n) != nullptr; });
    // Two matches give null just as none does, so a test never measures an arbitrary one of
    // several layers.
    return found.size() == 1 ? found[0] : nullptr;
}

std::vector<eng::Sprite*> addonsOf(Drink* drink) {
    std::vector<eng::Sprite*> out;
    for (eng::Node* child : drink->getChildren()) {
        // rfind with start position 0 can only match at the very beginning, which makes this a
        // prefix test. The cast below relies on nodes with such a frame being sprites.
        if (child->getDescriptionFrame().rfind("beverage_addon_", 0) == 0)
            out.push_back(static_cast<eng::Sprite*>(child));
    }
    return out;
}

// A full drink has six levels. While any are left the scale is (4 + level) / 10, so five levels
// give 0.9 and one level gives 0.5.
TEST_F(DrinkTest, EachSipShrinksTheLiquidByALevelUntilItIsHidden) {
    Drink* drink = onStage(Drink::create());
    ASSERT_NE(drink, nullptr);
    EXPECT_FALSE(drink->isFilled());
    EXPECT_FALSE(contentOf(drink)->isVisible());
    EXPECT_EQ(drink->getContentSize(), BEVERAGE);

    drink->fillWithType(DRINK_TYPE(1), false);
    EXPECT_TRUE(drink->isFilled());
    EXPECT_FLOAT_EQ(contentOf(drink)->getScale(), 1.0f);
    for (float scale : {0.9f, 0.8f, 0.7f, 0.6f, 0.5f}) {
        eng::RefPtr<DrinkDrop> drop(drink->sip(1));
        ASSERT_TRUE(drop);
        EXPECT_EQ(drop->getDrinkType(), 1);
        EXPECT_FLOAT_EQ(contentOf(drink)->getScale(), scale);
        EXPECT_TRUE(drink->isFilled());
    }
    // The sixth sip takes the last level: the scale drops from 0.5 straight to 0 instead of going
    // on to 0.4, and a drop is still handed out.
    eng::RefPtr<DrinkDrop> last(drink->sip(1));
    EXPECT_TRUE(last);
    EXPECT_FLOAT_EQ(contentOf(drink)->getScale(), 0.0f);
    EXPECT_FALSE(contentOf(drink)->isVisible());
    EXPECT_FALSE(drink->isFilled());
    EXPECT_EQ(drink->sip(1), nullptr);
}

// The level stays within 0 and 6 whatever amount is asked for. Sips of 3 and 4 go 6, 3, 0, and the
// second still gives a drop although only three levels were left.
TEST_F(DrinkTest, SipsClampAtEmptyAndStillGiveADrop) {
    struct Case {
        int first, second; // two sips from a full drink
        bool filledAfter;
        float scaleAfter;
    };
    // Sips of 2 and 2 leave level 2, hence 0.6. The -3 case must not raise the level above 6, so
    // the following sip of 1 ends at level 5 and 0.9.
    for (const Case c : {Case{3, 4, false, 0.0f}, Case{2, 2, true, 0.6f}, Case{1, 5, false, 0.0f}, Case{6, 0, false, 0},
                         Case{-3, 1, true, 0.9f}}) {
        Drink* drink = onStage(Drink::create());
        drink->fillWithType(DRINK_TYPE(0), false);
        eng::RefPtr<DrinkDrop> a(drink->sip(c.first));
        EXPECT_TRUE(a);
        eng::RefPtr<DrinkDrop> b(drink->sip(c.second));
        // The second sip returns null only if the first one already emptied the drink, which in
        // this table takes a first sip of 6.
        EXPECT_EQ(bool(b), c.first < 6) << c.first << "," << c.second;
        EXPECT_EQ(drink->isFilled(), c.filledAfter) << c.first << "," << c.second;
        EXPECT_FLOAT_EQ(contentOf(drink)->getScale(), c.scaleAfter) << c.first << "," << c.second;
        drink->removeFromParent();
    }
}

// Filling with the second argument true starts the liquid at 0.2 and lets it grow. A sip of 2 in
// the middle of that must set the scale for level 4 at once, and the remaining growth must not
// overwrite it.
TEST_F(DrinkTest, ASipWhileTheDrinkGrowsInKeepsItsLevel) {
    Drink* drink = onStage(Drink::create());
    drink->fillWithType(DRINK_TYPE(1), true);
    eng::Node* content = contentOf(drink);
    EXPECT_FLOAT_EQ(content->getScale(), 0.2f);
    runSeconds(0.1f);
    eng::RefPtr<DrinkDrop> drop(drink->sip(2));
    EXPECT_FLOAT_EQ(content->getScale(), 0.8f);
    runSeconds(0.3f);
    EXPECT_FLOAT_EQ(content->getScale(), 0.8f) << "the growing must not undo the sip";
}

TEST_F(DrinkTest, TypeChoosesTintAndNumberOfAddOns) {
    struct Case {
        int type;
        VQColor color;
        size_t addons;
    };
    for (const Case c :
         {Case{0, COLOR_DRINK_0, 2}, Case{2, COLOR_DRINK_2, 2}, Case{4, COLOR_DRINK_4, 2}, Case{5, COLOR_DRINK_5, 1}}) {
        // Seeding from the type gives each case the same random sequence on every run.
        eng::seedRandom(uint32_t(c.type));
        Drink* drink = onStage(Drink::create());
        drink->fillWithType(DRINK_TYPE(c.type), false);
        EXPECT_EQ(TestPeer::_base(drink)->getColor(), VQColorManager::getColor3B(c.color)) << c.type;
        const auto addons = addonsOf(drink);
        ASSERT_EQ(addons.size(), c.addons) << c.type;
        for (eng::Sprite* addon : addons) {
            EXPECT_EQ(addon->getDescriptionFrame(), "beverage_addon_" + std::to_string(c.type) + ".png");
            EXPECT_EQ(addon->getLocalZOrder(), 2);
            EXPECT_LE(std::abs(addon->getPositionX()), 7.0f);
            EXPECT_LE(std::abs(addon->getPositionY()), 7.0f);
            // Offsets are whole units, so x takes one of the integers from -7 to 7.
            EXPECT_EQ(addon->getPositionX(), std::round(addon->getPositionX()));
        }
        eng::RefPtr<DrinkDrop> drop(drink->getDrinkDrop());
        EXPECT_EQ(spriteWithFrame(drop.get(), "beverage_drop.png")->getColor(), VQColorManager::getColor3B(c.color));
        EXPECT_EQ(drop->getContentSize(), DROP);
        drink->removeFromParent();
    }
}

// A fill takes effect only on an empty drink. Emptying alone clears neither the type nor the
// add-ons; the next accepted fill replaces them.
TEST_F(DrinkTest, RefillingWithAnotherTypeReplacesAddOnsAndTint) {
    Drink* drink = onStage(Drink::create());
    drink->fillWithType(DRINK_TYPE(5), false);
    drink->fillWithType(DRINK_TYPE(2), false); // already filled: ignored
    EXPECT_EQ(TestPeer::_base(drink)->getColor(), VQColorManager::getColor3B(COLOR_DRINK_5));
    // Three sips of two levels use up all six. Each temporary RefPtr lets go of its drop at the
    // end of the statement.
    for (int i = 0; i < 3; ++i) eng::RefPtr<DrinkDrop>(drink->sip(2));
    EXPECT_FALSE(drink->isFilled());
    // An emptied drink keeps showing its add-ons, and its drops keep its type.
    EXPECT_EQ(addonsOf(drink).size(), 1u);
    eng::RefPtr<DrinkDrop> drop(drink->getDrinkDrop());
    EXPECT_EQ(drop->getDrinkType(), 5);

    // Filling with no type leaves the emptied drink empty, and the drink can still be filled
    // afterwards.
    drink->fillWithType(DRINK_TYPE_NONE, false);
    EXPECT_FALSE(drink->isFilled());
    drink->fillWithType(DRINK_TYPE(3), false);
    EXPECT_TRUE(drink->isFilled());
    EXPECT_EQ(TestPeer::_base(drink)->getColor(), VQColorManager::getColor3B(COLOR_DRINK_3));
    const auto addons = addonsOf(drink);
    // Type 5 had one add-on and type 3 has two, so a leftover from the earlier fill would make
    // this three.
    ASSERT_EQ(addons.size(), 2u);
    for (eng::Sprite* addon : addons) EXPECT_EQ(addon->getDescriptionFrame(), "beverage_addon_3.png");
}

TEST_F(DrinkTest, WavesAndBubblesTurnAtAFixedStepOnceFilled) {
    eng::seedRandom(9);
    Drink* drink = onStage(Drink::create());
    eng::Sprite* waves = spriteWithFrame(drink, "beverage_waves.png");
    eng::Sprite* bubbles = spriteWithFrame(drink, "beverage_bubbles.png");
    EXPECT_EQ(waves->getOpacity(), 55);
    EXPECT_EQ(bubbles->getOpacity(), 25);
    runFrames(10);
    EXPECT_FLOAT_EQ(waves->getRotation(), 0) << "no spin before the first filling";

    drink->fillWithType(DRINK_TYPE(1), false);
    // The waves stood at 0 until now, so the rotation after a single frame is the step itself.
    runFrames(1);
    const float waveStep = waves->getRotation(), bubbleStep = bubbles->getRotation();
    EXPECT_LE(std::abs(waveStep), 0.3f);
    EXPECT_LE(std::abs(bubbleStep), 0.5f);
    // With a step of zero the tenfold comparison below would hold even if nothing turned.
    EXPECT_NE(waveStep, 0.0f);
    runFrames(9);
    EXPECT_NEAR(waves->getRotation(), 10 * waveStep, 1e-4);
    EXPECT_NEAR(bubbles->getRotation(), 10 * bubbleStep, 1e-4);
}

class ThermosTest : public TableTest {};

// Each pour uses one of the six drink levels and tips the side view by 30 degrees, from -75 to
// -105 and back within 0.4 seconds.
TEST_F(ThermosTest, AFullThermosPoursSixTimesThenNothing) {
    Thermos* thermos = onStage(Thermos::create());
    ASSERT_NE(thermos, nullptr);
    EXPECT_EQ(thermos->getContentSize(), SHADOW);
    EXPECT_FALSE(thermos->isFilled());
    thermos->fillCup(); // nothing on the place yet

    thermos->putOnPlaceWithDringType(DRINK_TYPE(4));
    EXPECT_TRUE(thermos->isThermosOnPlace());
    EXPECT_EQ(thermos->getDrinkType(), 4);
    EXPECT_EQ(thermos->getContentSize(), THERMOS_TOP);
    EXPECT_EQ(TestPeer::_drink(thermos)->getPosition(), (eng::Point{-1, 1}));
    // Filled at once, without the growing animation.
    EXPECT_FLOAT_EQ(contentOf(TestPeer::_drink(thermos))->getScale(), 1.0f);
    // The scale alone could be a passing value of an animation; having no running action shows
    // that it is final.
    EXPECT_EQ(contentOf(TestPeer::_drink(thermos))->getNumberOfRunningActions(), 0u);

    eng::Sprite* side = spriteWithFrame(thermos, "thermos_side.png");
    for (int pour = 1; pour <= 6; ++pour) {
        ASSERT_TRUE(thermos->isFilled()) << "pour " << pour;
        thermos->fillCup();
        // Half of the pour's time, when the tip is at its furthest.
        runSeconds(0.2f);
        EXPECT_NEAR(side->getRotation(), -105, 1e-3) << "tipped on pour " << pour;
        runSeconds(0.2f);
        EXPECT_NEAR(side->getRotation(), -75, 1e-3);
    }
    EXPECT_FALSE(thermos->isFilled());
    // A seventh pour must not start an action at all, so the count is read without letting any
    // time pass.
    thermos->fillCup();
    EXPECT_EQ(side->getNumberOfRunningActions(), 0u) << "an empty thermos does not tip";
}

// The side view shows while the thermos is carried; the top and the drink show while it stands.
TEST_F(ThermosTest, CarryingSwitchesBetweenSideAndTopViews) {
    Thermos* thermos = onStage(Thermos::create());
    thermos->putOnPlaceWithDringType(DRINK_TYPE(0));
    eng::Sprite* side = spriteWithFrame(thermos, "thermos_side.png");
    EXPECT_EQ(side->getAnchorPoint(), (eng::Point{0.5f, 0.9f}));
    EXPECT_FLOAT_EQ(side->getRotation(), -75);
    EXPECT_FALSE(side->isVisible());

    thermos->startMoving();
    // A repeated start changes nothing and is not counted: the single stopMoving below ends the
    // carrying.
    thermos->startMoving();
    EXPECT_TRUE(thermos->isMoving());
    EXPECT_TRUE(side->isVisible());
    EXPECT_FALSE(TestPeer::_top(thermos)->isVisible());
    EXPECT_FALSE(TestPeer::_drink(thermos)->isVisible());
    thermos->stopMoving();
    EXPECT_FALSE(thermos->isMoving());
    EXPECT_FALSE(side->isVisible());
    EXPECT_TRUE(TestPeer::_top(thermos)->isVisible());
    EXPECT_TRUE(TestPeer::_drink(thermos)->isVisible());
}

// A place without a known drink type builds no sprites, so the top stays null, and an occupied
// place refuses a second thermos.
TEST_F(ThermosTest, OnlyOneThermosOfAKnownDrinkIsPutOn) {
    Thermos* thermos = onStage(Thermos::create());
    thermos->putOnPlaceWithDringType(DRINK_TYPE_NONE);
    EXPECT_FALSE(thermos->isThermosOnPlace());
    EXPECT_EQ(TestPeer::_top(thermos), nullptr);
    thermos->putOnPlaceWithDringType(DRINK_TYPE(2));
    thermos->fillCup();
    thermos->putOnPlaceWithDringType(DRINK_TYPE(3)); // ignored: the half-poured thermos stays
    EXPECT_EQ(thermos->getDrinkType(), 2);
    EXPECT_EQ(spritesWithFrame(thermos, "thermos_top.png").size(), 1u);
    // One pour left five levels, so 0.9. A thermos replaced by the second call would show a fresh
    // 1.0.
    EXPECT_FLOAT_EQ(contentOf(TestPeer::_drink(thermos))->getScale(), 0.9f);
}

TEST_F(ThermosTest, IconHangsTheLidPartsFromOnePointAndIsPlacedByItsCentre) {
    EXPECT_EQ(Thermos::getIconForType(DRINK_TYPE_NONE), nullptr);
    ThermosIcon* icon = onStage(Thermos::getIconForType(DRINK_TYPE(3)));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getDrinkType(), 3);
    struct Part {
        const char* frame;
        int z;
    };
    const eng::Point lid{-19, THERMOS_SIDE.height * 0.5f - 5};
    // The z values set the stacking: the back rope at 40 lies behind the side at 41, and the front
    // rope at 47 lies over the lid and its tag.
    for (const Part p : {Part{"thermos_lid.png", 42}, Part{"thermos_lid_tag.png", 44},
                         Part{"thermos_lid_tag_shadow.png", 45}, Part{"thermos_lid_rope_back.png", 40},
                         Part{"thermos_lid_rope_front.png", 47}, Part{"thermos_lid_tag_beverage_3.png", 46}}) {
        eng::Sprite* sprite = spriteWithFrame(icon, p.frame);
        ASSERT_NE(sprite, nullptr) << p.frame;
        EXPECT_EQ(sprite->getPosition(), lid) << p.frame;
        EXPECT_EQ(sprite->getLocalZOrder(), p.z) << p.frame;
    }
    EXPECT_EQ(spriteWithFrame(icon, "thermos_side.png")->getLocalZOrder(), 41);
    EXPECT_EQ(icon->getContentSize(), (eng::Size{THERMOS_SIDE.width, THERMOS_SIDE.height + 20}));
    icon->setPosition(100, 100);
    icon->setScale(0.5f);
    // The anchor stays mid-box: the side's centre lies half the box (scaled) left of and below.
    const eng::Point sideAt = worldAnchor(spriteWithFrame(icon, "thermos_side.png"));
    // One 0.5 is the icon's scale and the other takes half of the box. A side 40 wide, for
    // instance, would put its centre at 100 - 10 = 90.
    EXPECT_NEAR(sideAt.x, 100 - 0.5f * 0.5f * THERMOS_SIDE.width, 1e-3);
    EXPECT_NEAR(sideAt.y, 100 - 0.5f * 0.5f * (THERMOS_SIDE.height + 20), 1e-3);
}

} // namespace
