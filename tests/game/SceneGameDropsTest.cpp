// Fingers lifting in the game scene (and cancelled touches, handled the same): laying items at
// their places or giving them back, the thermos drop by overlap, and food laid on free plates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/GameFixture.h"
#include "support/TestPeer.h"
#include "table/Basket.h"
#include "table/Cup.h"
#include "table/Food.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"
#include "table/ThermosIcon.h"

namespace {

using gametest::GameTest;

// Gives the first Food among the plate's children, or null when it has none, so that a test can
// read the laid piece's rotation.
Food* foodOn(Plate* plate) {
    for (eng::Node* child : plate->getChildren())
        if (auto* food = dynamic_cast<Food*>(child)) return food;
    return nullptr;
}

// Finger 0 drops a cloth, then finger 1 brings another within the 0.2 s before the stage changes.
// If the first was laid, the second must vanish without a sound or a new delay; if the first went
// beside, the second is the one that counts.
TEST_F(GameTest, AClothIsLaidOnlyOnItsPlaceAndALateSecondIsDiscarded) {
    struct Case {
        const char* what;
        bool onPlace;
        eng::TouchPhase lift;
    };
    const Case cases[] = {
        {"beside the table", false, eng::TouchPhase::Ended},
        {"on the place", true, eng::TouchPhase::Ended},
        {"cancelled on the place", true, eng::TouchPhase::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newGame();
        _log->clear();
        runSeconds(0.25f);
        // Place 1 is the middle place. Its type is noted before the grab because in each case the
        // cloth from this place ends on the table: laid at once, or given back and laid by finger
        // 1.
        const TABLECLOTH_TYPE type = TestPeer::_basket(game)->getTableClothTypeForPlace(BASKET_PLACE_MIDDLE);
        down(0, basketPlace(1));
        const eng::Point at = c.onPlace ? clothPlace() : eng::Point{20, 240};
        move(0, at);
        touch(c.lift, {{0, at}});
        EXPECT_EQ(carried<eng::Sprite>(), 0);
        // Place 1 is free again: the cloth laid next is the one given back when it went beside.
        down(1, basketPlace(c.onPlace ? 2 : 1));
        EXPECT_EQ(carried<eng::Sprite>(), 1);
        // These arrays are indexed by finger, so finger 0 must be cleared even though finger 1
        // already carries the next cloth.
        EXPECT_EQ(TestPeer::_grabbedPlace(game)[0], -1);
        EXPECT_EQ(TestPeer::_touchedNodes(game)[0], nullptr);
        EXPECT_EQ(TestPeer::_tableCloth(game)->isClothOn(), c.onPlace);
        EXPECT_EQ(played("blanket.mp3"), c.onPlace ? 1 : 0);
        // Six frames here and seven after the second lift make 13 since the first lift, about 0.22
        // s at 60 frames a second, but only 7, about 0.12 s, since the second. So by the first
        // stage check a cloth laid by finger 0 has passed the 0.2 s wait and one laid by finger 1
        // has not.
        runFrames(6);
        up(1, clothPlace());
        EXPECT_EQ(carried<eng::Sprite>(), 0);
        EXPECT_EQ(played("blanket.mp3"), 1); // the first laid cloth, either way
        EXPECT_TRUE(TestPeer::_tableCloth(game)->isClothOn());
        runFrames(7); // 0.2 s after the first drop: the late cloth did not put the change off
        EXPECT_EQ(game->getGameStage(), c.onPlace ? GAME_STAGE_PLATES : GAME_STAGE_TABLECLOTH);
        // Now 14 frames, about 0.23 s, have gone by since the second lift, so the case that began
        // beside the table has moved on too.
        runFrames(7);
        EXPECT_EQ(game->getGameStage(), GAME_STAGE_PLATES);
        EXPECT_EQ(TestPeer::_tableCloth(game)->getTableClothType(), type);
    }
}

TEST_F(GameTest, PlatesAndCupsGoToAFreeSeatUnderTheFingerOrBackToTheirBasketPlace) {
    // Plates and cups follow the same rules through different classes; these functions let one
    // test body check both.
    struct Kind {
        GAME_STAGES stage;
        std::function<eng::Point(int)> seatPlace;
        std::function<bool(int)> seatOn;
        std::function<int(int)> seatType;
        std::function<int(int)> seatRotation;
        std::function<int(int)> carriedRotation;
        std::function<bool(BASKET_PLACES)> canGrab;
        std::function<int(BASKET_PLACES)> placeType;
        const char* put;
    };
    // The lambdas look up `game` at each call, so they stay right after newGame replaces the scene
    // in the loop below.
    const Kind plates{GAME_STAGE_PLATES,
                      [this](int s) { return middle(TestPeer::_place(TestPeer::_plates(game)[size_t(s)])); },
                      [this](int s) { return TestPeer::_plates(game)[size_t(s)]->isPlateOn(); },
                      [this](int s) { return int(TestPeer::_plates(game)[size_t(s)]->getPlateType()); },
                      [this](int s) { return TestPeer::_plates(game)[size_t(s)]->getPlateRotation(); },
                      [this](int id) { return TestPeer::_draggedPlate(game)[size_t(id)]->getPlateRotation(); },
                      [this](BASKET_PLACES p) { return TestPeer::_basket(game)->canGrabPlateForPlace(p); },
                      [this](BASKET_PLACES p) { return int(TestPeer::_basket(game)->getPlateTypeForPlace(p)); },
                      "putPlate.mp3"};
    const Kind cups{GAME_STAGE_CUPS,
                    [this](int s) { return middle(TestPeer::_place(TestPeer::_cups(game)[size_t(s)])); },
                    [this](int s) { return TestPeer::_cups(game)[size_t(s)]->isCupOn(); },
                    [this](int s) { return int(TestPeer::_cups(game)[size_t(s)]->getCupType()); },
                    [this](int s) { return TestPeer::_cups(game)[size_t(s)]->getCupRotation(); },
                    [this](int id) { return TestPeer::_draggedCup(game)[size_t(id)]->getCupRotation(); },
                    [this](BASKET_PLACES p) { return TestPeer::_basket(game)->canGrabCupForPlace(p); },
                    [this](BASKET_PLACES p) { return int(TestPeer::_basket(game)->getCupTypeForPlace(p)); },
                    "putCup.mp3"};
    enum class Drop { FreeSeat, TakenSeat, Beside, CancelledOnFreeSeat };
    for (const Kind* kind : {&plates, &cups}) {
        for (Drop drop : {Drop::FreeSeat, Drop::TakenSeat, Drop::Beside, Drop::CancelledOnFreeSeat}) {
            SCOPED_TRACE(testing::Message() << kind->stage << " " << int(drop));
            newGame();
            playUntil(kind->stage);
            runSeconds(0.25f);
            layStageItem(0); // seat 0 taken, from basket place 0
            // Fingers 1 and 2 hold two items of place 2, finger 0 takes its last.
            touch(eng::TouchPhase::Began, {{1, basketPlace(2)}, {2, basketPlace(2)}, {0, basketPlace(2)}});
            // The three fingers have emptied the right place, which makes the return of a single
            // item visible later.
            ASSERT_FALSE(kind->canGrab(BASKET_PLACE_RIGHT));
            // Seat 0 was taken by layStageItem above, seat 1 is still free, and {300, 20} lies off
            // the seats.
            const eng::Point at = drop == Drop::TakenSeat ? kind->seatPlace(0)
                                  : drop == Drop::Beside  ? eng::Point{300, 20}
                                                          : kind->seatPlace(1);
            for (int i = 0; i < 3; ++i) move(0, at);
            // Read while finger 0 still holds the item: the seat must take over the rotation the
            // item had when it was let go.
            const int rotation = kind->carriedRotation(0);
            // Laying seat 0 has already played this sound, so the test compares with the count
            // before the lift.
            const int puts = played(kind->put);
            touch(drop == Drop::CancelledOnFreeSeat ? eng::TouchPhase::Cancelled : eng::TouchPhase::Ended, {{0, at}});
            const bool laid = drop == Drop::FreeSeat || drop == Drop::CancelledOnFreeSeat;
            EXPECT_EQ(kind->seatOn(1), laid);
            EXPECT_EQ(played(kind->put), puts + (laid ? 1 : 0));
            // The place can give again exactly when finger 0's item went back into it; a laid item
            // leaves it empty.
            EXPECT_EQ(kind->canGrab(BASKET_PLACE_RIGHT), !laid);
            if (laid) {
                EXPECT_EQ(kind->seatType(1), kind->placeType(BASKET_PLACE_RIGHT));
                EXPECT_EQ(kind->seatRotation(1), rotation);
            }
            EXPECT_EQ(TestPeer::_grabbedPlace(game)[0], -1);
            EXPECT_EQ(TestPeer::_touchedNodes(game)[0], nullptr);
            EXPECT_FALSE(kind->seatOn(2));
            // Fingers 1 and 2 give their items back, so at least one seat stays free. Half a
            // second is well past the 0.2 s change, and the stage must still hold.
            touch(eng::TouchPhase::Ended, {{1, {300, 20}}, {2, {300, 20}}});
            runSeconds(0.5f);
            EXPECT_EQ(game->getGameStage(), kind->stage);
        }
    }
}

TEST_F(GameTest, TheThermosIsLaidWhenTheCarriedIconOverlapsItsPlace) {
    // The icon counts as hanging from the finger: half its width to each side, 0.8 of its height
    // below and 0.2 above. The finger stands that reach beyond the place's edge, less `margin`.
    struct Case {
        const char* what;
        eng::Point direction;
        float iconShare;
        float margin;
        bool laid;
    };
    const Case cases[] = {
        {"finger above, the icon's foot on the place", {0, 1}, 0.8f, 2, true},
        {"finger further above", {0, 1}, 0.8f, -2, false},
        {"finger below, the icon's top on the place", {0, -1}, 0.2f, 2, true},
        {"finger further below", {0, -1}, 0.2f, -2, false},
        {"finger to the right", {1, 0}, 0.5f, 2, true},
        {"finger further right", {1, 0}, 0.5f, -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newGame();
        playUntil(GAME_STAGE_THERMOS);
        runSeconds(0.25f);
        _log->clear();
        down(0, basketPlace(0));
        ThermosIcon* icon = TestPeer::_draggedThermos(game)[0];
        ASSERT_NE(icon, nullptr);
        const eng::Size size = icon->getContentSize();
        const eng::Rect place = TestPeer::_place(TestPeer::_thermos(game))->getBoundingBox(); // as it pulses now
        const eng::Point mid = TestPeer::_thermos(game)->convertToWorldSpace({place.getMidX(), place.getMidY()});
        // With a place 100 high and an icon 50 high, a finger above gets 50 + 0.8 * 50 = 90.
        // Margin 2 puts it 88 above the middle, the icon's foot at 88 - 40 = 48, just inside the
        // edge at 50; margin -2 puts the foot at 52, just outside.
        const float along = c.direction.x != 0 ? place.size.width * 0.5f + c.iconShare * size.width
                                               : place.size.height * 0.5f + c.iconShare * size.height;
        const eng::Point at{mid.x + c.direction.x * (along - c.margin), mid.y + c.direction.y * (along - c.margin)};
        // Decided by the icon, not by the finger's point.
        EXPECT_FALSE(place.containsPoint(TestPeer::_thermos(game)->convertToNodeSpace(at)));
        // No move comes before this lift, so the overlap has to follow from the lift's own point.
        // No frame runs either since the place's box was read, or the pulse would have changed its
        // size.
        up(0, at);
        EXPECT_EQ(TestPeer::_thermos(game)->isThermosOnPlace(), c.laid);
        EXPECT_EQ(played("thermosPut.mp3"), c.laid ? 1 : 0);
        EXPECT_EQ(carried<ThermosIcon>(), 0);
        if (c.laid) {
            EXPECT_EQ(TestPeer::_thermos(game)->getDrinkType(),
                      TestPeer::_basket(game)->getThermosTypeForPlace(BASKET_PLACE_LEFT));
        }
        runSeconds(0.25f);
        EXPECT_EQ(game->getGameStage(), c.laid ? GAME_STAGE_PLAY : GAME_STAGE_THERMOS);
    }
}

// The game has six pieces. One is laid on plate 1, two drops are refused, and the last five are
// then served to show that the refused pieces were neither lost nor doubled.
TEST_F(GameTest, FoodTurnsAsItIsCarriedAndIsLaidOnlyOnAnEmptyPlate) {
    playUntil(GAME_STAGE_PLAY);
    down(0, servingPoint());
    Food* piece = TestPeer::_draggedFood(game)[0];
    ASSERT_NE(piece, nullptr);
    const float start = piece->getRotation();
    const eng::Point plate1 = middle(TestPeer::_picture(TestPeer::_plates(game)[1]));
    // The finger stays on one point, yet each move event turns the piece by one degree: seven
    // moves, seven degrees.
    for (int i = 0; i < 7; ++i) move(0, plate1);
    EXPECT_FLOAT_EQ(piece->getRotation(), start + 7);
    EXPECT_EQ(piece->getPosition(), plate1);
    up(0, plate1);
    EXPECT_EQ(carried<Food>(), 0);
    ASSERT_FALSE(TestPeer::_plates(game)[1]->isEmpty());
    ASSERT_NE(foodOn(TestPeer::_plates(game)[1]), nullptr);
    // The piece on the plate must keep the angle it was carried at, not start again from its first
    // one.
    EXPECT_FLOAT_EQ(foodOn(TestPeer::_plates(game)[1])->getRotation(), start + 7);
    EXPECT_EQ(played("foodPut.mp3"), 1);

    // Between the plates, or on a plate that has food: back onto the serving plate.
    for (const eng::Point at : {eng::Point{160, 420}, plate1}) {
        drag(0, servingPoint(), at);
        EXPECT_EQ(carried<Food>(), 0);
        // A refused piece must not slip onto a neighbouring free plate, and the sound count stays
        // at the one good drop.
        EXPECT_TRUE(TestPeer::_plates(game)[0]->isEmpty());
        EXPECT_TRUE(TestPeer::_plates(game)[2]->isEmpty());
        EXPECT_EQ(played("foodPut.mp3"), 1);
    }
    // Five on the serving plate, one on plate 1: all of them can still be served.
    for (int i = 0; i < 5; ++i) serve(i % 2 == 0 ? 0 : 2, 6);
    // Plate 1 is still full, so the five pieces go to seats 0, 2, 0, 2, 0, each eaten in six bites
    // before its seat is used again. Nothing may be left after that.
    EXPECT_FALSE(TestPeer::_foodPlate(game)->isThereSomethingToEat());
}

TEST_F(GameTest, AnItemLiftedAfterItsStageHasGoneFreesItsBasketPlace) {
    struct Case {
        const char* what;
        GAME_STAGES carriedIn;
    };
    // A late item kept the place of the next stage's basket, which uses one finger per place.
    const Case cases[] = {
        {"a fourth cup, lifted while the serving plate is laid", GAME_STAGE_CUPS},
        {"a second serving plate, lifted while the thermos is laid", GAME_STAGE_FOOD_PLATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newGame();
        playUntil(c.carriedIn);
        runSeconds(0.25f);
        // Finger 1 takes an extra item from place 1 and keeps it, while layStage completes the
        // stage with finger 0 from place 0.
        down(1, basketPlace(1));
        ASSERT_EQ(TestPeer::_grabbedPlace(game)[1], 1);
        layStage();
        runSeconds(0.25f);
        ASSERT_EQ(game->getGameStage(), stageAfter(c.carriedIn));
        // The lift comes one stage late. It must still clear the finger's hold on place 1, though
        // the basket now offers other items.
        up(1, {300, 20});
        EXPECT_EQ(TestPeer::_grabbedPlace(game)[1], -1);
        runSeconds(0.25f);
        down(2, basketPlace(1));
        // A new finger on the same place must get the item of the stage now running: the serving
        // plate after the cups, the thermos after the serving plate.
        if (c.carriedIn == GAME_STAGE_CUPS) {
            EXPECT_NE(TestPeer::_draggedFoodPlate(game)[2], nullptr);
        } else {
            EXPECT_NE(TestPeer::_draggedThermos(game)[2], nullptr);
        }
        EXPECT_EQ(TestPeer::_grabbedPlace(game)[2], 1);
        up(2, {300, 20});
    }
}

} // namespace

namespace {

// A piece grabbed in the moment between laying its stage's piece and the next stage pulsed its
// place again; lifted after the stage had gone, it left that place pulsing on the laid table.
TEST_F(GameTest, APieceGrabbedAsItsStageEndsLeavesNoPlacePulsingOnTheLaidTable) {
    struct Case {
        const char* what;
        GAME_STAGES stage;
    };
    const Case cases[] = {
        {"a second cloth", GAME_STAGE_TABLECLOTH},
        {"a second serving plate", GAME_STAGE_FOOD_PLATE},
        {"a second thermos", GAME_STAGE_THERMOS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newGame();
        playUntil(c.stage);
        runSeconds(0.25f);
        // The serving plate's place is the default; the other two stages replace it. The pointer
        // is taken after newGame, since the place belongs to that game.
        const eng::Node* place = TestPeer::_place(TestPeer::_foodPlate(game));
        if (c.stage == GAME_STAGE_TABLECLOTH) place = TestPeer::_clothPlace(TestPeer::_tableCloth(game));
        if (c.stage == GAME_STAGE_THERMOS) place = TestPeer::_place(TestPeer::_thermos(game));
        layStageItem(); // moves on 0.2 s later
        ASSERT_EQ(game->getGameStage(), c.stage);
        // This grab falls into the 0.2 s between the drop and the stage change, when the old stage
        // still answers touches.
        down(1, basketPlace(1));
        ASSERT_EQ(TestPeer::_grabbedPlace(game)[1], 1) << "the basket still gives while it leaves";
        // The stage changes while finger 1 holds its piece, so the lift below is handled by a
        // later stage than the grab.
        runSeconds(0.25f);
        ASSERT_GT(game->getGameStage(), c.stage);
        up(1, {300, 20});
        // A full second lets a fade that was still running come to its end before the place is
        // checked.
        runSeconds(1.0f);
        EXPECT_EQ(place->getOpacity(), 0);
        // An opacity of 0 could be one moment of a pulse; with no action running as well, the
        // place stays dark.
        EXPECT_EQ(place->getNumberOfRunningActions(), 0u);
    }
}

} // namespace
