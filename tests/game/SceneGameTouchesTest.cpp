// Fingers going down and moving in the game scene: the five touch slots, picking items out of
// the basket, and the taps of play (insects, thermos, food, lid, eating and drinking).
#include <gtest/gtest.h>

#include <functional>

#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "bugs/TowerDefenseManager.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameFixture.h"
#include "gameover/GameOverBox.h"
#include "grownups/CookieEUBox.h"
#include "grownups/VQParentGate.h"
#include "scenery/Background.h"
#include "scenes/SceneLoadGame.h"
#include "scenes/SceneStart.h"
#include "sound/VQSoundManager.h"
#include "support/TestPeer.h"
#include "table/Basket.h"
#include "table/Cup.h"
#include "table/Drink.h"
#include "table/Food.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"
#include "ui/ButtonRound.h"

namespace {

using gametest::GameTest;

// False also when no scene runs or the scene is empty. The tests here use it to tell whether a
// press on the home button really left the table.
bool startScreenRuns() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene && !scene->getChildren().empty() && dynamic_cast<SceneStart*>(scene->getChildren()[0]);
}

// Counts visible pieces rather than children, so a piece that stays in the tree but is hidden does
// not count as being on the plate.
int visiblePieces(FoodPlate* serving) {
    int n = 0;
    for (eng::Node* child : serving->getChildren())
        if (dynamic_cast<Food*>(child) && child->isVisible()) ++n;
    return n;
}

TEST_F(GameTest, OnlyFiveFreeSlotsWithIdsUpTo4TakeAnything) {
    runSeconds(0.25f);
    const eng::Point home = middle(TestPeer::_homeButton(game));
    // Identifiers above 4, and a sixth touch of one list whatever its identifier.
    touch(eng::TouchPhase::Began, {{5, basketPlace(0)}, {6, home}, {7, home}, {8, home}, {9, home}, {0, home}});
    // Counts over the common base class, so an item of whatever kind in a finger would show up,
    // not just a cloth.
    EXPECT_EQ(carried<eng::Sprite>(), 0);
    // A touch whose slot is taken: not even the home button answers. (The dispatcher cancels a
    // finger that goes down again, so only one list can hold the same identifier twice.)
    touch(eng::TouchPhase::Began, {{1, basketPlace(0)}, {1, home}});
    // The first touch of the list took the cloth into slot 1, so the second one with the same
    // identifier finds the slot occupied and is dropped before the buttons are looked at.
    ASSERT_NE(TestPeer::_draggedCloth(game)[1], nullptr);
    EXPECT_EQ(TestPeer::_touchedNodes(game)[1], TestPeer::_draggedCloth(game)[1]);
    // A departure takes less than this (0.35 s is enough further down), so the wait would reveal a
    // home button that had answered silently.
    runSeconds(0.5f);
    EXPECT_EQ(played("buttonclick.mp3"), 0);
    EXPECT_FALSE(startScreenRuns());
    up(1, {20, 240});
    // Lifting the finger must empty its slot. Otherwise the identifier would stay blocked for the
    // rest of the game.
    EXPECT_EQ(TestPeer::_touchedNodes(game)[1], nullptr);
    // The same touch with a free slot leaves the table.
    tap(0, home);
    EXPECT_EQ(played("buttonclick.mp3"), 1);
    runSeconds(0.35f);
    EXPECT_TRUE(startScreenRuns());
}

// A place in the basket holds three plates, and each finger takes one until they are gone. Four
// fingers on the same place show both the last plate and the refusal after it.
TEST_F(GameTest, FingersOnOnePlatePlaceTakePlatesWhileTheStackLasts) {
    playUntil(GAME_STAGE_PLATES);
    runSeconds(0.25f);
    const eng::Point place = basketPlace(0);
    touch(eng::TouchPhase::Began, {{0, place}, {1, place}, {2, place}, {3, place}});
    EXPECT_EQ(carried<Plate>(), 3);
    EXPECT_EQ(TestPeer::_draggedPlate(game)[3], nullptr);
    // A finger that gets nothing must leave its slot empty, so that it can take something at its
    // next touch.
    EXPECT_EQ(TestPeer::_touchedNodes(game)[3], nullptr);
    EXPECT_EQ(played("grabPlate.mp3"), 3);
    EXPECT_FALSE(TestPeer::_basket(game)->canGrabPlateForPlace(BASKET_PLACE_LEFT));
    // Each finger remembers the place its plate came from, here 0, the left one. Without it a
    // dropped plate could not go back to the right stack.
    for (int id = 0; id < 3; ++id) EXPECT_EQ(TestPeer::_grabbedPlace(game)[size_t(id)], 0);
    // The point is away from the seats, so no plate is laid and the three return to their place.
    // Finger 4 can then take one again.
    touch(eng::TouchPhase::Ended, {{0, {300, 20}}, {1, {300, 20}}, {2, {300, 20}}, {3, {300, 20}}});
    EXPECT_EQ(carried<Plate>(), 0);
    EXPECT_TRUE(TestPeer::_basket(game)->canGrabPlateForPlace(BASKET_PLACE_LEFT));
    down(4, place);
    EXPECT_NE(TestPeer::_draggedPlate(game)[4], nullptr);
}

TEST_F(GameTest, AClothServingPlateOrThermosPlaceServesOneFingerAtATime) {
    struct Case {
        GAME_STAGES stage;
        // Reads the slot of the fixture's current game at each call. The cases are built before
        // newGame() replaces the game, so a pointer stored here would be out of date.
        std::function<eng::Node*(int)> carriedBy;
    };
    const Case cases[] = {
        {GAME_STAGE_TABLECLOTH, [this](int id) -> eng::Node* { return TestPeer::_draggedCloth(game)[size_t(id)]; }},
        {GAME_STAGE_FOOD_PLATE, [this](int id) -> eng::Node* { return TestPeer::_draggedFoodPlate(game)[size_t(id)]; }},
        {GAME_STAGE_THERMOS, [this](int id) -> eng::Node* { return TestPeer::_draggedThermos(game)[size_t(id)]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        newGame();
        playUntil(c.stage);
        runSeconds(0.25f);
        down(0, basketPlace(1));
        ASSERT_NE(c.carriedBy(0), nullptr);
        // A carried item is drawn at 500, above what lies on the table (20, 21, 100 and 200).
        EXPECT_EQ(c.carriedBy(0)->getLocalZOrder(), 500);
        // The item jumps to the finger at once, without a frame in between.
        EXPECT_EQ(c.carriedBy(0)->getPosition(), basketPlace(1));
        down(1, basketPlace(1));
        EXPECT_EQ(c.carriedBy(1), nullptr);
        down(2, basketPlace(2)); // another place is free
        EXPECT_NE(c.carriedBy(2), nullptr);
        // Finger 2 puts its item back while finger 0 still holds one. The stage must not move,
        // because nothing was dropped on the table's places.
        touch(eng::TouchPhase::Ended, {{1, {20, 240}}, {2, {20, 240}}});
        up(0, {20, 240});
        EXPECT_EQ(game->getGameStage(), c.stage);
        // Place 1 is taken once more, by a new finger: the return of finger 0's item has freed it.
        down(3, basketPlace(1));
        EXPECT_NE(c.carriedBy(3), nullptr);
        up(3, {20, 240});
    }
}

TEST_F(GameTest, ATapOnAGroundDecorationAnimatesIt) {
    eng::Sprite* addon = TestPeer::_addons(TestPeer::_background(game))[0];
    // The decoration must be at rest first, or the check after the tap would prove nothing.
    ASSERT_EQ(addon->getNumberOfRunningActions(), 0u);
    tap(0, middle(addon));
    EXPECT_GT(addon->getNumberOfRunningActions(), 0u);
}

TEST_F(GameTest, OnlyAnApproachingInsectIsChasedAndItsTapStopsTheTouchList) {
    // A tap chases an insect only on its way to the food. One that already carries loot or is
    // running away ignores it, and the touch goes on as if the insect were not there.
    enum class Insect { Ant, Ladybug };
    enum class State { Approaching, CarryingLoot, RunningAway };
    struct Case {
        Insect insect;
        State state;
        bool chased;
    };
    const Case cases[] = {
        {Insect::Ant, State::Approaching, true},   {Insect::Ladybug, State::Approaching, true},
        {Insect::Ant, State::CarryingLoot, false}, {Insect::Ladybug, State::CarryingLoot, false},
        {Insect::Ant, State::RunningAway, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.insect) << " " << int(c.state));
        newGame();
        playUntil(GAME_STAGE_PLAY);
        // The status is read through the common attacker type, but the shadow belongs to the
        // concrete insect, so both are picked in the branches below.
        TowerDefenseAttacker* bug = nullptr;
        eng::Sprite* shadow = nullptr;
        if (c.insect == Insect::Ant) {
            // Food draws the ant of the same seat and a drink draws its ladybug. With 0 bites or
            // sips the bait stays whole, so the insect keeps its reason to come.
            serve(1, 0);
            bug = TestPeer::_ants(game)[1];
            shadow = TestPeer::_shadow(TestPeer::_ants(game)[1]);
        } else {
            pour(1, 0);
            bug = TestPeer::_ladybugs(game)[1];
            shadow = TestPeer::_shadow(TestPeer::_ladybugs(game)[1]);
        }
        // Gives the insect time to come onto the table, since it starts hidden off the screen. It
        // must still be on its way here, which the next line makes sure of.
        runSeconds(2.0f);
        ASSERT_EQ(bug->getTDAStatus(), TDA_ATTACKING);
        if (c.state == State::CarryingLoot) {
            // Steps frame by frame, so the test goes on in the very frame in which the loot is
            // taken, while the insect can still be tapped. The limit is 600 frames, or 10 s.
            for (int i = 0; i < 60 * 10 && bug->getTDAStatus() != TDA_CARRYING_LOOT; ++i) runFrames(1);
            ASSERT_EQ(bug->getTDAStatus(), TDA_CARRYING_LOOT);
        } else if (c.state == State::RunningAway) {
            tap(0, middle(shadow));
            runFrames(1);
            ASSERT_EQ(bug->getTDAStatus(), TDA_RUNNING_AWAY);
        }
        // Taken after the preparing tap, which plays the same sound in the running-away case.
        const int tapped = played("friendTapped.mp3");
        const TDA_STATUS before = bug->getTDAStatus();
        // One list with the insect first and the thermos second. A thermos that starts moving
        // shows that the list was read on, and one that stays shows that the chase ended it.
        touch(eng::TouchPhase::Began, {{0, middle(shadow)}, {1, middle(TestPeer::_top(TestPeer::_thermos(game)))}});
        EXPECT_EQ(bug->getTDAStatus(), c.chased ? TDA_RUNNING_AWAY : before);
        EXPECT_EQ(played("friendTapped.mp3"), tapped + (c.chased ? 1 : 0));
        // The second finger is looked at only when the first did not chase.
        EXPECT_EQ(TestPeer::_thermos(game)->isMoving(), !c.chased);
        touch(eng::TouchPhase::Ended, {{0, middle(shadow)}, {1, {20, 20}}});
    }
}

TEST_F(GameTest, TheThermosPoursOnlyFromItsOwnFingerIntoEmptyCupsAndGoesHomeAtOnce) {
    playUntil(GAME_STAGE_PLAY);
    // Measured while the thermos is at home. The point is valid again for finger 2 below, because
    // a released thermos returns there.
    const eng::Point top = middle(TestPeer::_top(TestPeer::_thermos(game)));
    down(0, top);
    EXPECT_TRUE(TestPeer::_thermos(game)->isMoving());
    EXPECT_EQ(TestPeer::_thermosTouchId(game), 0);
    EXPECT_EQ(played("thermosGrab.mp3"), 2); // from the basket in stage 4, and now
    down(1, top);                            // held already
    EXPECT_EQ(TestPeer::_thermosTouchId(game), 0);
    EXPECT_EQ(TestPeer::_touchedNodes(game)[1], nullptr);
    // Finger 1 was refused the thermos, so moving it over an empty cup must pour nothing even
    // though finger 0 holds the thermos.
    move(1, middle(TestPeer::_base(TestPeer::_drink(TestPeer::_cups(game)[1]))));
    EXPECT_FALSE(TestPeer::_cups(game)[1]->isFilled());
    const eng::Point cup0 = middle(TestPeer::_base(TestPeer::_drink(TestPeer::_cups(game)[0])));
    move(0, cup0);
    // The same move repeated would use up a second filling if a full cup were not passed over. The
    // sound count of 1 shows that it is.
    move(0, cup0); // filled already
    EXPECT_TRUE(TestPeer::_cups(game)[0]->isFilled());
    EXPECT_EQ(played("thermosFill.mp3"), 1);
    EXPECT_EQ(TestPeer::_thermos(game)->getPosition(), cup0);
    up(0, {300, 460});
    // No frame runs after the finger is lifted, so the way home is a jump, not a movement.
    EXPECT_EQ(TestPeer::_thermos(game)->getPosition(), TestPeer::_thermosHome(game));
    EXPECT_FALSE(TestPeer::_thermos(game)->isMoving());
    // -1 stands for no finger. Identifiers start at 0, so 0 could not be used for this.
    EXPECT_EQ(TestPeer::_thermosTouchId(game), -1);
    EXPECT_EQ(played("thermosPut.mp3"), 2); // laid in stage 4, put back now
    up(1, {20, 20});

    // Empty: still picked up, but pours nothing.
    for (int i = 0; i < 3; ++i) tap(0, middle(TestPeer::_picture(TestPeer::_cups(game)[0])));
    for (int i = 1; i < 6; ++i) pour(i % 3, 3);
    ASSERT_FALSE(TestPeer::_thermos(game)->isFilled());
    down(2, top);
    EXPECT_TRUE(TestPeer::_thermos(game)->isMoving());
    // Cup 1 is empty by now, so the thermos alone is the reason that nothing is poured, and the
    // sound count stays at 6.
    move(2, middle(TestPeer::_base(TestPeer::_drink(TestPeer::_cups(game)[1]))));
    EXPECT_FALSE(TestPeer::_cups(game)[1]->isFilled());
    EXPECT_EQ(played("thermosFill.mp3"), 6);
    up(2, {20, 20});
}

TEST_F(GameTest, FoodComesOffTheServingPlateOnlyWithTheLidOff) {
    playUntil(GAME_STAGE_THERMOS);
    runSeconds(0.25f);
    layStageItem();
    // 13 frames are just past the 0.2 s before play begins, early enough to catch the lid while it
    // is still lifting.
    runFrames(13);
    ASSERT_EQ(game->getGameStage(), GAME_STAGE_PLAY);
    FoodPlate* serving = TestPeer::_foodPlate(game);
    ASSERT_TRUE(serving->isLidOn()); // still lifting
    tap(0, middle(TestPeer::_plate(serving)));
    EXPECT_EQ(played("foodGrab.mp3"), 0);
    runSeconds(0.5f);
    ASSERT_FALSE(serving->isLidOn());
    // The lid goes back on and a tap on the plate only lifts it again.
    tap(0, middle(TestPeer::_lid(serving)));
    runSeconds(0.5f);
    ASSERT_TRUE(serving->isLidOn());
    tap(0, middle(TestPeer::_plate(serving)));
    EXPECT_EQ(played("foodGrab.mp3"), 0);
    runSeconds(0.5f);
    EXPECT_FALSE(serving->isLidOn());
    EXPECT_EQ(visiblePieces(serving), 6);

    const eng::Point at = servingPoint();
    down(0, at);
    Food* piece = TestPeer::_draggedFood(game)[0];
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(played("foodGrab.mp3"), 1);
    // The piece hangs from the finger by its {0, 0} anchor, not by its middle. Code that compares
    // a dragged piece with a plate has to allow for that.
    EXPECT_EQ(piece->getPosition(), at);
    EXPECT_EQ(piece->getAnchorPoint(), (eng::Point{0, 0}));
    EXPECT_EQ(piece->getLocalZOrder(), 500);
    EXPECT_EQ(visiblePieces(serving), 5);
    EXPECT_FALSE(serving->isLidOn()); // the lid beside the plate was not touched
    up(0, at);
}

TEST_F(GameTest, AGuestEatsAFullPlateAndDrinksAFullCupPerTap) {
    playUntil(GAME_STAGE_PLAY);
    // An empty plate or cup gives no score, so the expected 2 below comes from one bite and one
    // sip alone.
    tap(0, middle(TestPeer::_picture(TestPeer::_plates(game)[0]))); // empty: nothing
    tap(0, middle(TestPeer::_picture(TestPeer::_cups(game)[0])));
    EXPECT_EQ(TestPeer::_towerDefenseManager(game)->getScorePeeps(), 0);
    serve(0, 1);
    pour(0, 1);
    EXPECT_EQ(TestPeer::_towerDefenseManager(game)->getScorePeeps(), 2);
    EXPECT_EQ(playedAny("peepMunch"), 1);
    EXPECT_EQ(playedAny("peepSip"), 1);
    // One tap takes one bite of six and one sip of three, so both stay in use after it.
    EXPECT_FALSE(TestPeer::_plates(game)[0]->isEmpty());
    EXPECT_TRUE(TestPeer::_cups(game)[0]->isFilled());
}

// Every start screen sets the music to half volume once as it is built.
constexpr const char* kStartScreenBuilt = "trace: volume music 0.5";

TEST_F(GameTest, ALeavingTableStartsNoSecondDepartureAndTheStartScreenOwnsItsGate) {
    struct Case {
        const char* what;
        bool resultBox;
        // The two presses, as touch lists sent one after the other between the same two frames.
        std::function<void()> press;
        bool home; // where the table goes: the start screen, else the loading screen
    };
    // The points are worked out when the press is made, not when the table of cases is built,
    // because each case has a game of its own.
    const auto homeAt = [](SceneGame* g) { return middle(TestPeer::_homeButton(g)); };
    const auto resultHome = [](SceneGame* g) {
        return middle(TestPeer::_picture(TestPeer::_buttonHome(TestPeer::_gameOverBox(g))));
    };
    const auto resultRestart = [](SceneGame* g) {
        return middle(TestPeer::_picture(TestPeer::_buttonRestart(TestPeer::_gameOverBox(g))));
    };
    const Case cases[] = {
        {"two fingers on home in one event", false,
         [&] {
             touch(eng::TouchPhase::Began, {{0, homeAt(game)}, {1, homeAt(game)}});
             touch(eng::TouchPhase::Ended, {{0, homeAt(game)}, {1, homeAt(game)}});
         },
         true},
        {"home twice in one frame", false,
         [&] {
             tap(0, homeAt(game));
             tap(1, homeAt(game));
         },
         true},
        {"result home, then restart in the same frame", true,
         [&] {
             tap(0, resultHome(game));
             tap(1, resultRestart(game));
         },
         true},
        {"result restart, then home in the same frame", true,
         [&] {
             tap(0, resultRestart(game));
             tap(1, resultHome(game));
         },
         false},
    };
    // The first press decides where the table goes. Home followed by restart leads to the start
    // screen, restart followed by home to the loading screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newGame();
        if (c.resultBox) {
            playUntil(GAME_STAGE_PLAY);
            clearMeal();
            runSeconds(1.0f);
            ASSERT_EQ(game->getGameStage(), GAME_STAGE_GAME_OVER);
        } else {
            runSeconds(0.25f);
        }
        VQSoundManager::getInstance(); // built once, at half volume too
        _log->clear();
        c.press();
        // The flag must be set within the touch itself, since the second press comes before
        // another frame has run.
        EXPECT_TRUE(game->isLeaving());
        EXPECT_EQ(played("buttonclick.mp3"), 1) << "the second press is not even pressed";
        runSeconds(0.5f);
        // Two departures home would build two start screens, and this counts them even if the
        // second replaced the first unseen. A restart must build none.
        ASSERT_EQ(logged(kStartScreenBuilt), c.home ? 1 : 0) << "start screens built";
        eng::Node* next = eng::Director::getInstance()->getRunningScene()->getChildren().at(0);
        if (!c.home) {
            EXPECT_NE(dynamic_cast<SceneLoadGame*>(next), nullptr);
            continue;
        }
        auto* screen = dynamic_cast<SceneStart*>(next);
        ASSERT_NE(screen, nullptr);
        // There is one gate, and a node has one parent. If another start screen were built, the
        // gate could hang under only one of them, so the running screen must be the one that holds
        // it.
        EXPECT_EQ(TestPeer::_parentGate(screen), VQParentGate::getInstance());
        EXPECT_EQ(TestPeer::_parentGate(screen)->getParent(), screen);
        EXPECT_EQ(TestPeer::_cookieBox(screen)->getParent(), screen);
    }
}

} // namespace
