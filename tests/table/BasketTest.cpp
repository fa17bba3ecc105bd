/*
 * Drives the Basket as the game scene does, through show, grab, put back and hide, and checks its
 * answers per slot, its icons and its slide. Time is simulated: runSeconds() carries the
 * animations on, and the clock's second seeds the basket's shuffle, so a test that sets the second
 * can foretell the order of kinds. The expected orders come from a copy of the shuffle run on the
 * same lrand48 generator. That generator is shared by the whole process, so the tests draw from it
 * in a strict order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "support/TestPeer.h"
#include "table/Basket.h"
#include "table/FoodPlate.h"
#include "table/PlatesIcon.h"
#include "table/TableFixture.h"

using namespace tabletest;

namespace {

// The tests use these values as indices 0, 1 and 2 into the icons, the place areas and the
// shuffled kinds, so the order left, middle, right must hold.
constexpr BASKET_PLACES SLOTS[] = {BASKET_PLACE_LEFT, BASKET_PLACE_MIDDLE, BASKET_PLACE_RIGHT};
// The declared "none" and the value just past the last slot, to probe the basket's range checks.
constexpr BASKET_PLACES NOT_SLOTS[] = {BASKET_PLACE_NONE, BASKET_PLACES(3)};

class BasketTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // A fixed second gives the same shuffles on every run; tests that need another order set
        // or advance the clock themselves.
        eng::useSimulatedClock(1'700'000'000);
        _basket = onStage(Basket::getInstance());
        ASSERT_NE(_basket, nullptr);
    }
    void TearDown() override {
        eng::useRealClock();
        TableTest::TearDown();
    }
    // The layer is recognised by its z-order of 19. icons() uses the result without a null test,
    // so a new z-order in the basket must be followed here.
    eng::Node* iconLayer() const {
        for (eng::Node* child : TestPeer::_container(_basket)->getChildren()) {
            if (child->getLocalZOrder() == 19) return child;
        }
        return nullptr;
    }
    // Returns a copy of the list, not of the nodes. Call it again after a hide or another show,
    // which remove or replace the icons.
    std::vector<eng::Node*> icons() const { return iconLayer()->getChildren(); }

    // Every per-slot query for one slot, -1 / 0 / 1 as ints: what the game scene can ask.
    std::vector<int> answers(BASKET_PLACES p) const {
        // The order must match the ASK_ indices below, which pick single answers out of this list.
        // The two canGrab flags become 0 or 1.
        return {_basket->getTableClothTypeForPlace(p),   _basket->getPlateTypeForPlace(p),
                _basket->canGrabPlateForPlace(p),        _basket->getCupTypeForPlace(p),
                _basket->canGrabCupForPlace(p),          _basket->getFoodPlateTypeForPlace(p),
                _basket->getFoodPlateVariantForPlace(p), _basket->getThermosTypeForPlace(p)};
    }

    Basket* _basket = nullptr;
};

TEST_F(BasketTest, BuiltHiddenWithItsSlotsLaidOutAroundTheBody) {
    EXPECT_EQ(Basket::getInstance(), _basket);
    EXPECT_EQ(_basket->getContentSize(), BASKET_BASE);
    EXPECT_EQ(TestPeer::_container(_basket)->getPosition(), (eng::Point{0, -100}));
    const eng::Point areas[] = {{-75, -21}, {0, -21}, {75, -21}};
    for (size_t i = 0; i < 3; ++i) {
        eng::Sprite* area = TestPeer::_placeAreas(_basket)[i];
        EXPECT_EQ(area->getParent(), TestPeer::_container(_basket));
        EXPECT_EQ(area->getDescriptionFrame(), "square.png");
        EXPECT_EQ(area->getPosition(), areas[i]);
        EXPECT_FLOAT_EQ(area->getScale(), 3);
        EXPECT_EQ(area->getOpacity(), 0);
    }
    const auto belts = spritesWithFrame(_basket, "belt.png");
    ASSERT_EQ(belts.size(), 3u);
    std::set<float> beltXs;
    for (eng::Sprite* belt : belts) {
        // Gathered in a set, so the check does not depend on the order in which the belts are
        // found.
        beltXs.insert(belt->getPositionX());
        EXPECT_FLOAT_EQ(belt->getPositionY(), -42);
        EXPECT_FLOAT_EQ(belt->getRotation(), 45);
        EXPECT_GT(belt->getLocalZOrder(), 19) << "straps over the icons";
    }
    EXPECT_EQ(beltXs, (std::set<float>{-75, 0, 75}));
    EXPECT_EQ(spriteWithFrame(_basket, "basket_left_side.png")->getPosition(), (eng::Point{0.5f, 0}));
    EXPECT_EQ(spriteWithFrame(_basket, "basket_right_side.png")->getPosition(), (eng::Point{-0.5f, 0}));
    EXPECT_TRUE(icons().empty());
}

// answers() in order: cloth, plate, can grab plate, cup, can grab cup, food, variant, thermos.
constexpr size_t ASK_CLOTH = 0, ASK_PLATE = 1, ASK_CAN_PLATE = 2, ASK_CUP = 3, ASK_CAN_CUP = 4, ASK_FOOD = 5,
                 ASK_VARIANT = 6, ASK_DRINK = 7;

// One stage of the basket and what it should offer; `kind` and `own` are indices into answers().
struct StageCase {
    BASKET_SHOW stage;
    size_t kind;          // the answer that tells the slot's kind
    std::set<size_t> own; // every answer this stage gives
    float scale;
    eng::Point offset;
    int kinds; // how many kinds the family has
};

// Plates must stand before cups: the next test records the plates' kinds and expects the cups to
// repeat them.
const StageCase STAGES[] = {
    {BASKET_SHOW_TABLECLOTHS, ASK_CLOTH, {ASK_CLOTH}, 0.7f, {-10, -10}, TABLECLOTH_KINDS},
    {BASKET_SHOW_PLATES, ASK_PLATE, {ASK_PLATE, ASK_CAN_PLATE}, 0.8f, {-1, -10}, TABLEWARE_KINDS},
    {BASKET_SHOW_CUPS, ASK_CUP, {ASK_CUP, ASK_CAN_CUP}, 0.8f, {-1, -10}, TABLEWARE_KINDS},
    {BASKET_SHOW_FOOD_PLATES, ASK_FOOD, {ASK_FOOD, ASK_VARIANT}, 0.5f, {-10, -10}, FOOD_KINDS},
    {BASKET_SHOW_THERMOSES, ASK_DRINK, {ASK_DRINK}, 0.5f, {10, 10}, DRINK_KINDS},
};

TEST_F(BasketTest, EachStageAnswersOnlyForItsOwnKindAndOnlyForRealSlots) {
    std::vector<int> plates;
    for (const StageCase& s : STAGES) {
        SCOPED_TRACE(s.stage);
        _basket->show(s.stage);
        std::set<int> offered;
        for (BASKET_PLACES p : SLOTS) {
            const std::vector<int> a = answers(p);
            for (size_t q = 0; q < a.size(); ++q) {
                const bool isFlag = q == ASK_CAN_PLATE || q == ASK_CAN_CUP;
                // The allowed range of each answer. With plates shown, the plate kind lies in 0 to
                // TABLEWARE_KINDS - 1 and its flag must be 1, while the cloth kind must be -1 and
                // the cup flag 0. Foreign answers thus have a single allowed value, as lowest and
                // highest are equal.
                const int lowest = s.own.count(q) ? (isFlag ? 1 : 0) : (isFlag ? 0 : -1);
                const int highest = !s.own.count(q)    ? lowest
                                    : isFlag           ? 1
                                    : q == ASK_VARIANT ? FOOD_VARIANTS - 1
                                                       : s.kinds - 1;
                EXPECT_GE(a[q], lowest) << "query " << q << " slot " << p;
                EXPECT_LE(a[q], highest) << "query " << q << " slot " << p;
            }
            offered.insert(a[s.kind]);
            if (s.stage == BASKET_SHOW_PLATES) plates.push_back(a[s.kind]);
            if (s.stage == BASKET_SHOW_CUPS) {
                EXPECT_EQ(a[s.kind], plates[size_t(p)]) << "cups copy the plates";
            }
        }
        EXPECT_EQ(offered.size(), 3u) << "three different kinds";
        for (BASKET_PLACES p : NOT_SLOTS) {
            // One bound serves both sorts of answer: -1 from the kind queries and 0 from the
            // flags.
            for (int a : answers(p)) EXPECT_LE(a, 0) << "slot " << p;
        }
        // The slots show their icons at the stage's offset from the place areas.
        const auto shown = icons();
        ASSERT_EQ(shown.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(shown[i]->getPosition(), TestPeer::_placeAreas(_basket)[i]->getPosition() + s.offset) << i;
            EXPECT_FLOAT_EQ(shown[i]->getScale(), s.scale);
        }
        _basket->hide();
        // Long enough for the hide to finish and remove the icons, so the next stage starts from
        // an empty basket.
        runSeconds(0.3f);
    }
}

TEST_F(BasketTest, ServingPlatesAreCoveredAndTellTheirFoodAndVariant) {
    // Fixes the engine's generator, which picks the food variants; the kinds depend on the clock's
    // second instead.
    eng::seedRandom(8);
    _basket->show(BASKET_SHOW_FOOD_PLATES);
    const auto shown = icons();
    ASSERT_EQ(shown.size(), 3u);
    for (BASKET_PLACES p : SLOTS) {
        auto* plate = dynamic_cast<FoodPlate*>(shown[size_t(p)]);
        ASSERT_NE(plate, nullptr);
        EXPECT_TRUE(plate->isLidOn());
        EXPECT_EQ(plate->getFoodType(), _basket->getFoodPlateTypeForPlace(p));
        EXPECT_EQ(plate->getFoodVariant(), _basket->getFoodPlateVariantForPlace(p));
    }
}

TEST_F(BasketTest, SlidesUpOnShowAndDownOnHideThenForgetsItsIcons) {
    _basket->show(BASKET_SHOW_TABLECLOTHS);
    runSeconds(0.05f);
    EXPECT_EQ(TestPeer::_container(_basket)->getPosition(), (eng::Point{0, -100})) << "waits 0.1 s";
    // 0.25 s in all covers the wait of 0.1 s and the slide after it.
    runSeconds(0.2f);
    EXPECT_EQ(TestPeer::_container(_basket)->getPosition(), (eng::Point{0, 0}));

    _basket->hide();
    // The icons must outlast the slide: they are still there after 0.15 s and gone by 0.25 s, once
    // the container is back at -100.
    runSeconds(0.15f);
    EXPECT_EQ(icons().size(), 3u);
    EXPECT_GE(_basket->getTableClothTypeForPlace(BASKET_PLACE_LEFT), 0) << "answers while sliding";
    runSeconds(0.1f);
    EXPECT_EQ(TestPeer::_container(_basket)->getPosition(), (eng::Point{0, -100}));
    EXPECT_TRUE(icons().empty());
    for (BASKET_PLACES p : SLOTS) {
        EXPECT_EQ(_basket->getTableClothTypeForPlace(p), -1);
        _basket->putbackTableClothForPlace(p); // after the icons are gone: nothing
    }
    EXPECT_TRUE(icons().empty());
}

TEST_F(BasketTest, ShowingNothingNeitherFillsNorMoves) {
    _basket->show(BASKET_SHOW_NONE);
    // No running action means that not even the initial wait was started, so the unchanged
    // position below is not just a slide yet to begin.
    EXPECT_EQ(TestPeer::_container(_basket)->getNumberOfRunningActions(), 0u);
    runSeconds(0.3f);
    EXPECT_EQ(TestPeer::_container(_basket)->getPosition(), (eng::Point{0, -100}));
    EXPECT_TRUE(icons().empty());
    for (BASKET_PLACES p : SLOTS) {
        for (int a : answers(p)) EXPECT_LE(a, 0);
    }
}

TEST_F(BasketTest, AStageShownWhileTheLastOneHidesReplacesItsIcons) {
    _basket->show(BASKET_SHOW_TABLECLOTHS);
    // Lets the slide up finish, so that the hide starts from a fully shown basket.
    runSeconds(0.25f);
    _basket->hide();
    _basket->show(BASKET_SHOW_PLATES); // cancels the hide before it removed anything
    const auto shown = icons();
    ASSERT_EQ(shown.size(), 3u);
    for (eng::Node* icon : shown) EXPECT_NE(dynamic_cast<PlatesIcon*>(icon), nullptr);
}

// Cloths, food plates and thermoses keep one item per slot and share the same steps. The lambdas
// capture nothing, so they convert to the plain function pointers of SlotCall.
TEST_F(BasketTest, SingleItemSlotsEmptyOnGrabAndRefillOnPutBack) {
    using SlotCall = void (*)(Basket*, BASKET_PLACES);
    struct Case {
        BASKET_SHOW stage;
        SlotCall grab, putback;
    };
    const Case cases[] = {
        {BASKET_SHOW_TABLECLOTHS, [](Basket* b, BASKET_PLACES p) { b->grabTableClothForPlace(p); },
         [](Basket* b, BASKET_PLACES p) { b->putbackTableClothForPlace(p); }},
        {BASKET_SHOW_FOOD_PLATES, [](Basket* b, BASKET_PLACES p) { b->grabFoodPlateForPlace(p); },
         [](Basket* b, BASKET_PLACES p) { b->putbackFoodPlateForPlace(p); }},
        {BASKET_SHOW_THERMOSES, [](Basket* b, BASKET_PLACES p) { b->grabThermosForPlace(p); },
         [](Basket* b, BASKET_PLACES p) { b->putbackThermosForPlace(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        _basket->show(c.stage);
        // A grab for no slot must leave all icons visible.
        c.grab(_basket, BASKET_PLACE_NONE);
        for (eng::Node* icon : icons()) EXPECT_TRUE(icon->isVisible());
        c.grab(_basket, BASKET_PLACE_RIGHT);
        // A grabbed icon is hidden rather than removed, so index 2 still means the right slot and
        // putting back only has to show it again.
        EXPECT_FALSE(icons()[2]->isVisible());
        EXPECT_TRUE(icons()[0]->isVisible());
        c.grab(_basket, BASKET_PLACE_RIGHT); // a second grab of an empty slot is harmless
        c.putback(_basket, BASKET_PLACE_RIGHT);
        EXPECT_TRUE(icons()[2]->isVisible());
        _basket->hide();
        runSeconds(0.3f);
    }
}

TEST_F(BasketTest, PlateSlotGivesThreePlates) {
    _basket->show(BASKET_SHOW_PLATES);
    // Unlike the single-item slots, a plate slot holds a stack: it turns empty after the third
    // grab, its neighbour is unaffected, and one plate put back makes it grabbable again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(_basket->canGrabPlateForPlace(BASKET_PLACE_MIDDLE));
        _basket->grabPlateForPlace(BASKET_PLACE_MIDDLE);
    }
    EXPECT_FALSE(_basket->canGrabPlateForPlace(BASKET_PLACE_MIDDLE));
    EXPECT_TRUE(_basket->canGrabPlateForPlace(BASKET_PLACE_LEFT));
    _basket->putbackPlateForPlace(BASKET_PLACE_MIDDLE);
    EXPECT_TRUE(_basket->canGrabPlateForPlace(BASKET_PLACE_MIDDLE));
    // The cast relies on the plates stage filling its slots with PlatesIcon, which the test of a
    // stage replacing a hiding one checks with dynamic_cast.
    const auto* stack = static_cast<PlatesIcon*>(icons()[1]);
    EXPECT_TRUE(stack->canGrabPlate());
}

TEST_F(BasketTest, StagesStartedInTheSameClockSecondShuffleAlike) {
    _basket->show(BASKET_SHOW_TABLECLOTHS);
    std::vector<int> cloths, plates, drinks;
    for (BASKET_PLACES p : SLOTS) cloths.push_back(_basket->getTableClothTypeForPlace(p));
    lrand48(); // someone else draws in between: the reseed hides it
    // No time passes between the two shows, so both seed with the same second. The orders can be
    // compared because cloths and plates both shuffle six kinds.
    _basket->show(BASKET_SHOW_PLATES);
    for (BASKET_PLACES p : SLOTS) plates.push_back(_basket->getPlateTypeForPlace(p));
    EXPECT_EQ(cloths, plates);

    // Another second, another order (for at least one of a few seconds).
    bool differs = false;
    // Two seeds can agree on the three slots by chance: six kinds give 6 * 5 * 4 = 120 ordered
    // triples. Trying up to five seconds makes agreement throughout very unlikely.
    for (int second = 1; second <= 5 && !differs; ++second) {
        eng::advanceSimulatedClock(1.0);
        _basket->show(BASKET_SHOW_THERMOSES);
        drinks.clear();
        for (BASKET_PLACES p : SLOTS) drinks.push_back(_basket->getThermosTypeForPlace(p));
        differs = drinks != cloths;
    }
    EXPECT_TRUE(differs);
}

// The six kinds as the basket's forward shuffle orders them after srand48(second).
std::vector<int> shuffledFor(long second) {
    srand48(second);
    std::vector<int> kinds{0, 1, 2, 3, 4, 5};
    // Place i swaps with a place from 0 to i, for i = 1 to 5, which makes five draws. At i = 2 a
    // draw of 7 gives 7 % 3 = 1, so places 2 and 1 change. The order of the draws and the modulus
    // must match the basket's own shuffle.
    for (size_t i = 1; i < kinds.size(); ++i) std::swap(kinds[i], kinds[size_t(lrand48() % long(i + 1))]);
    return kinds;
}

// The 48-bit generator's value after `draws` draws from srand48(seed).
long lrand48After(long seed, int draws) {
    // Reseeds the shared generator, so a value to be compared must be drawn before this call. With
    // 5 draws it returns the sixth value, with 0 the first.
    srand48(seed);
    for (int i = 0; i < draws; ++i) lrand48();
    return lrand48();
}

TEST_F(BasketTest, ShufflesDrawFiveTimesFromTheClockSeededGeneratorAndNothingElse) {
    const long seconds[] = {1'700'000'000, 1'700'000'123, 42, 1'234'567};
    for (const StageCase& s : STAGES) {
        // Cups are left out because, coming after the plates, they copy them and draw nothing; the
        // tests below cover both orders.
        if (s.stage == BASKET_SHOW_CUPS) continue;
        for (long second : seconds) {
            SCOPED_TRACE(testing::Message() << "stage " << s.stage << " second " << second);
            eng::useSimulatedClock(second);
            srand48(999); // whatever was drawn before is reseeded away
            _basket->show(s.stage);
            // The food variants and mask angles of the serving plates come from the engine's
            // generator: the 48-bit one has made exactly the shuffle's five draws.
            const long next = lrand48();
            EXPECT_EQ(next, lrand48After(second, 5));
            const std::vector<int> order = shuffledFor(second);
            // The first three of the six shuffled kinds go to the left, middle and right slots.
            for (BASKET_PLACES p : SLOTS) EXPECT_EQ(answers(p)[s.kind], order[size_t(p)]) << "slot " << p;
        }
    }
}

// Plates and cups share one game's designs: the first of the two shown draws them, the second
// copies them slot for slot, and neither reseeds nor draws.
TEST_F(BasketTest, PlatesAfterCupsCopyThemWithoutDrawing) {
    const long second = 1'700'000'000;
    eng::useSimulatedClock(second);
    _basket->show(BASKET_SHOW_CUPS);
    const long afterCups = lrand48();
    EXPECT_EQ(afterCups, lrand48After(second, 5)) << "cups shown first draw the designs";
    const std::vector<int> order = shuffledFor(second);
    for (BASKET_PLACES p : SLOTS) {
        EXPECT_EQ(_basket->getCupTypeForPlace(p), order[size_t(p)]) << "slot " << p;
        EXPECT_TRUE(_basket->canGrabCupForPlace(p));
    }
    _basket->hide();
    runSeconds(0.3f);
    // The clock moves on so that a reseed by the plates would show as a different order and a
    // different next draw.
    eng::useSimulatedClock(second + 50);
    srand48(77);
    // Leaves the generator one draw past seed 77. If show() neither draws nor reseeds, the next
    // value is the second of that seed, which is what lrand48After(77, 1) gives.
    lrand48();
    _basket->show(BASKET_SHOW_PLATES);
    const long afterPlates = lrand48();
    EXPECT_EQ(afterPlates, lrand48After(77, 1)) << "the plates copy the cups";
    for (BASKET_PLACES p : SLOTS) EXPECT_EQ(_basket->getPlateTypeForPlace(p), order[size_t(p)]) << "slot " << p;
    EXPECT_EQ(icons().size(), 3u);
}

// The mirror of the test above. The clock is left alone here, as a reseed would still replace seed
// 77 and change the next draw.
TEST_F(BasketTest, CupsAfterPlatesNeitherReseedNorDraw) {
    _basket->show(BASKET_SHOW_PLATES);
    srand48(77);
    lrand48();
    _basket->show(BASKET_SHOW_CUPS);
    const long next = lrand48();
    EXPECT_EQ(next, lrand48After(77, 1));
}

TEST_F(BasketTest, MyrandomStaysInRangeAndSurvivesAnEmptyRange) {
    srand48(5);
    for (int n : {1, 2, 6, 1000}) {
        for (int i = 0; i < 50; ++i) {
            const int r = Basket::myrandom(n);
            EXPECT_GE(r, 0) << n;
            EXPECT_LT(r, n) << n;
        }
    }
    // Seeded afresh so that the draw after the loop must be the very first value of seed 5, which
    // shows that neither call for 0 or -3 used one up.
    srand48(5);
    for (int n : {0, -3}) EXPECT_EQ(Basket::myrandom(n), 0) << n;
    const long next = lrand48();
    EXPECT_EQ(next, lrand48After(5, 0)) << "an empty range draws nothing";
}

TEST_F(BasketTest, OverManyGamesEveryKindIsOfferedInEverySlot) {
    std::set<std::pair<int, int>> seen; // (slot, pattern)
    for (int game = 0; game < 200; ++game) {
        // Each game gets its own second and thus its own shuffle. The seconds are fixed, so the
        // outcome does not vary between runs.
        eng::useSimulatedClock(1'000'000 + game * 7919);
        _basket->show(BASKET_SHOW_TABLECLOTHS);
        for (BASKET_PLACES p : SLOTS) seen.insert({p, _basket->getTableClothTypeForPlace(p)});
    }
    // Three slots times six kinds make 18 pairs. A given pair has a chance of 1 in 6 per game,
    // about 33 sightings in 200 games, so a missing one points to a skewed shuffle.
    EXPECT_EQ(seen.size(), size_t(3 * TABLECLOTH_KINDS));
}

} // namespace
