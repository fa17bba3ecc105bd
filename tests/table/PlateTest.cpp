/*
 * Covers plates, cups, the food and drink they hold, and the stacks they are taken from. Checks
 * that hold for both kinds run over a table of callbacks, with a seat first made empty and then
 * laid; food and drink have their own tests that use them up and refill them. Stacks are driven by
 * short strings of moves and judged by which of their three children stay visible. Tests that
 * involve chance either fix the seed and repeat the draws or check a range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "support/TestPeer.h"
#include "table/Cup.h"
#include "table/CupsIcon.h"
#include "table/Plate.h"
#include "table/PlatesIcon.h"
#include "table/TableFixture.h"

using namespace tabletest;

namespace {

class PlateTest : public TableTest {};

// Looks at direct children only and returns the first food, or null on a plate without one.
Food* foodOnPlate(Plate* plate) {
    for (eng::Node* child : plate->getChildren()) {
        if (auto* food = dynamic_cast<Food*>(child)) return food;
    }
    return nullptr;
}

// Plates and cups are one family: the same checks run on both through these.
struct Family {
    const char* name;
    // A negative type builds an empty seat. Otherwise the type picks the picture, and a rotation
    // of 0 asks for a random angle.
    std::function<eng::Node*(int type, int rotation)> make;
    // Null while no picture has been laid.
    std::function<eng::Sprite*(eng::Node*)> picture;
    std::function<int(eng::Node*)> rotation;
    std::function<void(eng::Node*)> rotate;
    // Does nothing on a seat that is already laid or for a type without a picture.
    std::function<void(eng::Node*, int type, int rotation)> putOn;
    std::function<bool(eng::Node*)> isOn;
    // Joined with the type and ".png" to give the expected frame, such as "cup_3.png".
    const char* framePrefix;
    eng::Size size;
};

// Callbacks cast the node to the row's own class unchecked, so nodes must not be passed from one
// family to the other.
std::vector<Family> families() {
    return {
        {"plate",
         [](int t, int r) -> eng::Node* { return t < 0 ? Plate::create() : Plate::createWithType(PLATE_TYPE(t), r); },
         [](eng::Node* n) { return TestPeer::_picture(static_cast<Plate*>(n)); },
         [](eng::Node* n) { return static_cast<Plate*>(n)->getPlateRotation(); },
         [](eng::Node* n) { static_cast<Plate*>(n)->doPlateRotate(); },
         [](eng::Node* n, int t, int r) { static_cast<Plate*>(n)->putPlateOn(PLATE_TYPE(t), r); },
         [](eng::Node* n) { return static_cast<Plate*>(n)->isPlateOn(); }, "plate_", PLATE},
        {"cup",
         [](int t, int r) -> eng::Node* { return t < 0 ? Cup::create() : Cup::createWithType(PLATE_TYPE(t), r); },
         [](eng::Node* n) { return TestPeer::_picture(static_cast<Cup*>(n)); },
         [](eng::Node* n) { return static_cast<Cup*>(n)->getCupRotation(); },
         [](eng::Node* n) { static_cast<Cup*>(n)->doCupRotate(); },
         [](eng::Node* n, int t, int r) { static_cast<Cup*>(n)->putCupOn(PLATE_TYPE(t), r); },
         [](eng::Node* n) { return static_cast<Cup*>(n)->isCupOn(); }, "cup_", CUP},
    };
}

TEST_F(PlateTest, PictureTurnsByTheGivenAngleOrARandomWholeOne) {
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        // One degree is an explicit angle next to the special value 0, so it must be kept as given
        // and not replaced by a draw.
        eng::RefPtr<eng::Node> exact(f.make(3, 1));
        EXPECT_EQ(f.picture(exact.get())->getDescriptionFrame(), std::string(f.framePrefix) + "3.png");
        EXPECT_FLOAT_EQ(f.picture(exact.get())->getRotation(), 1);
        EXPECT_EQ(f.picture(exact.get())->getLocalZOrder(), 2);
        EXPECT_EQ(exact->getContentSize(), SHADOW) << "a plate's size is its marker's";

        std::set<float> angles;
        eng::seedRandom(4);
        for (int i = 0; i < 20; ++i) {
            // Zero requests a random turn. The loop checks that it is a whole number of degrees
            // from 0 to 360, and that more than ten of twenty draws differ.
            eng::RefPtr<eng::Node> random(f.make(0, 0));
            const float angle = f.picture(random.get())->getRotation();
            EXPECT_GE(angle, 0);
            EXPECT_LE(angle, 360);
            EXPECT_EQ(angle, std::floor(angle));
            angles.insert(angle);
        }
        EXPECT_GT(angles.size(), 10u);

        // An empty seat reports rotation 0, since it has no picture to ask.
        eng::RefPtr<eng::Node> seat(f.make(-1, 0));
        EXPECT_FALSE(f.isOn(seat.get()));
        EXPECT_EQ(f.rotation(seat.get()), 0);
        f.rotate(seat.get()); // no picture: nothing to turn
        // A negative type is ignored, so the seat stays free for the real one below.
        f.putOn(seat.get(), -1, 17);
        EXPECT_FALSE(f.isOn(seat.get()));
        f.putOn(seat.get(), 2, 17);
        EXPECT_TRUE(f.isOn(seat.get()));
        EXPECT_EQ(f.rotation(seat.get()), 17);
        // Each call turns the picture by one degree, so three calls take 17 to 20.
        for (int i = 0; i < 3; ++i) f.rotate(seat.get());
        EXPECT_EQ(f.rotation(seat.get()), 20);
        f.putOn(seat.get(), 4, 90); // a seat takes one only
        EXPECT_EQ(f.rotation(seat.get()), 20);
        // Confirms that the refused design 4 left no picture behind, not just that the angle
        // stayed at 20.
        EXPECT_EQ(spritesWithFrame(seat.get(), std::string(f.framePrefix) + "4.png").size(), 0u);
    }
}

TEST_F(PlateTest, FoodLastsSixBitesThenThePlateTakesAnother) {
    // Both generators are seeded, so the pieces bitten off and the offset of the food repeat.
    srand48(21);
    eng::seedRandom(21);
    Plate* plate = onStage(Plate::create());
    plate->putPlateOn(PLATE_TYPE(0), 30);
    EXPECT_TRUE(plate->isEmpty());
    // A laid plate without food gives null rather than a chunk.
    EXPECT_EQ(plate->bite(), nullptr);

    plate->placeFood(FOOD_TYPE(3), FOOD_VARIANT(2), 45);
    EXPECT_FALSE(plate->isEmpty());
    // The pointer is kept to tell later whether the same food is still lying there.
    Food* food = foodOnPlate(plate);
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->getAnchorPoint(), (eng::Point{0, 0}));
    EXPECT_FLOAT_EQ(food->getRotation(), 45);
    // Food lands up to 5 units off on either axis, so the position is checked as a range.
    EXPECT_LE(std::abs(food->getPositionX()), 5.0f);
    EXPECT_LE(std::abs(food->getPositionY()), 5.0f);
    EXPECT_EQ(food->getLocalZOrder(), 10);

    plate->placeFood(FOOD_TYPE(1), FOOD_VARIANT(0), 0); // not empty: ignored
    EXPECT_EQ(foodOnPlate(plate), food);

    // Five bites leave the same food node on the plate; the sixth takes the last piece and the
    // node goes with it.
    for (int bite = 1; bite <= 5; ++bite) {
        eng::RefPtr<Food> chunk(plate->bite());
        ASSERT_TRUE(chunk) << "bite " << bite;
        EXPECT_FALSE(plate->isEmpty());
        EXPECT_EQ(foodOnPlate(plate), food);
    }
    // The last chunk must outlive the food it came from and still know its type.
    eng::RefPtr<Food> last(plate->bite());
    EXPECT_TRUE(last);
    EXPECT_EQ(last->getFoodType(), 3);
    EXPECT_TRUE(plate->isEmpty());
    EXPECT_EQ(foodOnPlate(plate), nullptr);
    EXPECT_EQ(plate->bite(), nullptr);

    // With the food gone the plate counts as empty, so the same call that was ignored above now
    // succeeds.
    plate->placeFood(FOOD_TYPE(1), FOOD_VARIANT(0), 0);
    ASSERT_NE(foodOnPlate(plate), nullptr);
    EXPECT_EQ(foodOnPlate(plate)->getFoodType(), 1);
}

// Draws the expected values by hand, then seeds again with the same number and lets the plate make
// the same draws. It passes only if placeFood draws the mask angle first, then x, then y, so
// another draw in between or a changed order breaks it.
TEST_F(PlateTest, LaidFoodDrawsItsMaskAngleThenItsOffset) {
    for (uint32_t seed : {3u, 17u, 40u, 1234u}) {
        SCOPED_TRACE(seed);
        eng::seedRandom(seed);
        // A draw of 0 to 3 becomes a right angle: 2 gives 180.
        const float angle = 90.0f * float(eng::random<int>(0, 3));
        // Drawn in separate statements so that x surely comes before y.
        const float x = float(eng::random<int>(-5, 5));
        const float y = float(eng::random<int>(-5, 5));

        // Built before the second seeding, so nothing done while making the plate can shift the
        // draws that follow.
        eng::RefPtr<Plate> plate(Plate::createWithType(PLATE_TYPE(1), 10));
        eng::seedRandom(seed);
        plate->placeFood(FOOD_TYPE(2), FOOD_VARIANT(1), 0);
        Food* food = foodOnPlate(plate.get());
        ASSERT_NE(food, nullptr);
        EXPECT_EQ(food->getPosition(), (eng::Point{x, y}));
        EXPECT_FLOAT_EQ(spriteWithFrame(food, "mask_food_0.png")->getRotation(), angle);
    }
}

TEST_F(PlateTest, AMissingDesignLeavesTheSeatFree) {
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        eng::RefPtr<eng::Node> seat(f.make(-1, 0));
        // The fixture registers designs 0 to 5, so 9 has no frame to show.
        f.putOn(seat.get(), 9, 17); // no picture for design 9
        EXPECT_FALSE(f.isOn(seat.get()));
        // A failed attempt must leave no half-made state, or the valid design below would be
        // refused as a second one.
        EXPECT_EQ(f.picture(seat.get()), nullptr);
        f.putOn(seat.get(), 2, 17);
        EXPECT_TRUE(f.isOn(seat.get()));
    }
}

TEST_F(PlateTest, AFullCupGivesThreeDrinks) {
    Cup* cup = onStage(Cup::create());
    EXPECT_FALSE(cup->isFilled());
    cup->fillWithDrinkType(DRINK_TYPE(2)); // no cup yet
    EXPECT_FALSE(cup->isFilled());
    EXPECT_EQ(cup->drink(), nullptr);

    cup->putCupOn(PLATE_TYPE(5), 12);
    // The drink holder exists as soon as the cup is laid, before anything is poured.
    ASSERT_NE(TestPeer::_drink(cup), nullptr);
    EXPECT_EQ(TestPeer::_drink(cup)->getLocalZOrder(), 11);
    cup->fillWithDrinkType(DRINK_TYPE(2));
    EXPECT_TRUE(cup->isFilled());
    // The cup's drink grows in from 0.2 over 0.2 s.
    eng::Node* content = TestPeer::_base(TestPeer::_drink(cup))->getParent();
    // Checked before any frame passes, while the growth is still at its starting scale.
    EXPECT_FLOAT_EQ(content->getScale(), 0.2f);
    // Fifteen frames, a little longer than the 0.2 s of growth, so the action is surely finished.
    runSeconds(0.25f);
    EXPECT_FLOAT_EQ(content->getScale(), 1.0f);

    // The third drink still yields a drop and empties the cup; a fourth yields null.
    for (int sip = 1; sip <= 3; ++sip) {
        eng::RefPtr<DrinkDrop> drop(cup->drink());
        ASSERT_TRUE(drop) << "drink " << sip;
        EXPECT_EQ(drop->getDrinkType(), 2);
    }
    EXPECT_FALSE(cup->isFilled());
    EXPECT_EQ(cup->drink(), nullptr);
    // An emptied cup can be filled again, with another drink.
    cup->fillWithDrinkType(DRINK_TYPE(4));
    EXPECT_TRUE(cup->isFilled());
}

// A stack's plates, back to front, after a list of grabs (+) and put-backs (-).
struct StackCase {
    // Read left to right, one character per call; an empty string is the untouched stack.
    const char* moves;
    bool back, middle, front, canGrab;
};

// Plates leave from back to front and return in reverse. Grabbing from an empty stack changes
// nothing, so "++++-" ends with just the front plate back, and a put-back on a full stack, "-", is
// ignored as well. The third grab empties the stack, which is when canGrab turns false.
const StackCase STACK_CASES[] = {
    {"", true, true, true, true},        {"+", false, true, true, true},       {"++", false, false, true, true},
    {"+++", false, false, false, false}, {"++++", false, false, false, false}, {"++++-", false, false, true, true},
    {"++-", false, true, true, true},    {"-", true, true, true, true},        {"+++---", true, true, true, true},
};

TEST_F(PlateTest, StacksGiveOutThreeAndTakeBackTheLastGiven) {
    for (const StackCase& c : STACK_CASES) {
        SCOPED_TRACE(c.moves);
        eng::RefPtr<PlatesIcon> plates(Plate::getIconForType(PLATE_TYPE(2)));
        eng::RefPtr<CupsIcon> cups(Cup::getIconForType(PLATE_TYPE(2)));
        ASSERT_TRUE(plates);
        ASSERT_TRUE(cups);
        // The same moves go to both stacks, so plates and cups must end in the same state.
        for (const char* m = c.moves; *m; ++m) {
            if (*m == '+') {
                plates->grabPlate();
                cups->grabCup();
            } else {
                plates->putbackPlate();
                cups->putbackCup();
            }
        }
        for (eng::Node* icon : {static_cast<eng::Node*>(plates.get()), static_cast<eng::Node*>(cups.get())}) {
            // Children in order of arrival: middle (0, 0), back (0, 10), front (0, -10).
            std::map<float, bool> shownAtY;
            // Height identifies a plate whatever its index in the children.
            for (eng::Node* child : icon->getChildren()) shownAtY[child->getPositionY()] = child->isVisible();
            // Two children at one height would share a key, so a size of three proves that the
            // heights differ. The lookups below rely on it, as a missing key would read as hidden.
            ASSERT_EQ(shownAtY.size(), 3u);
            EXPECT_EQ(shownAtY[10], c.back);
            EXPECT_EQ(shownAtY[0], c.middle);
            EXPECT_EQ(shownAtY[-10], c.front);
        }
        EXPECT_EQ(plates->canGrabPlate(), c.canGrab);
        EXPECT_EQ(cups->canGrabCup(), c.canGrab);
    }
}

TEST_F(PlateTest, StackLaysThreeTurnedPlatesBackToFront) {
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        // The name is a C string, so one side is made a std::string to compare the text and not
        // the pointers.
        eng::RefPtr<eng::Node> icon(f.name == std::string("plate")
                                        ? static_cast<eng::Node*>(Plate::getIconForType(PLATE_TYPE(4)))
                                        : Cup::getIconForType(PLATE_TYPE(4)));
        ASSERT_EQ(icon->getChildrenCount(), 3u);
        std::map<float, int> zAtY;
        for (eng::Node* child : icon->getChildren()) {
            zAtY[child->getPositionY()] = child->getLocalZOrder();
            // A fixed turn of one degree; 0 would turn each picture at random.
            EXPECT_FLOAT_EQ(f.picture(child)->getRotation(), 1);
            EXPECT_EQ(f.picture(child)->getDescriptionFrame(), std::string(f.framePrefix) + "4.png");
        }
        // Lower on the screen means nearer the front: the plate at y 10 has z 5 and the one at y
        // -10 has z 15, so each overlaps the one behind.
        EXPECT_EQ(zAtY, (std::map<float, int>{{10, 5}, {0, 10}, {-10, 15}}));
        // The extra 20 is the distance between the back plate at 10 and the front one at -10.
        EXPECT_EQ(icon->getContentSize(), (eng::Size{SHADOW.width, SHADOW.height + 20}));
    }
}

} // namespace
