// The game scene's table, its stages and its end: layout at 320 x 480, stage order and timing,
// the game-over test, the interstitial requests and the departures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/GameApplication.h"
#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "bugs/TowerDefenseManager.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameFixture.h"
#include "gameover/GameOverBox.h"
#include "scenery/Background.h"
#include "scenery/Sky.h"
#include "scenes/SceneLoadGame.h"
#include "scenes/SceneStart.h"
#include "support/TestPeer.h"
#include "table/Basket.h"
#include "table/Cup.h"
#include "table/Food.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"
#include "ui/ButtonRound.h"

namespace {

using gametest::GameTest;

// Gives the first child of the running scene, or null when there is no scene or it has no
// children. The departure checks feed the result to a dynamic_cast, which turns null into null, so
// a missing layer fails the expectation instead of crashing the test.
eng::Node* runningLayer() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene && !scene->getChildren().empty() ? scene->getChildren()[0] : nullptr;
}

// Reads the table straight after the fixture has built it, before any finger touches it or any
// stage moves on. The nodes are direct children of the game layer, so the positions are comparable
// with each other and with the 320 x 480 screen.
TEST_F(GameTest, TheTableStandsWhereTheSeatsAreAt320x480) {
    struct Case {
        const char* what;
        eng::Node* node;
        eng::Point at;
        int z;
    };
    // The home button's place depends on its picture: half its size plus a margin of 10 from the
    // left and the top edge. With the size read here, the expected point follows a change of the
    // art.
    const eng::Size home = TestPeer::_homeButton(game)->getContentSize();
    // The z values carry the overlaps: cloth 10 over ground 5, plates 20 over the cloth, each cup
    // 21 over the plates, and the result box 3000 over even the home button at 2500. Changing one
    // value means checking its neighbours in this list.
    const Case cases[] = {
        {"ground", TestPeer::_background(game), {0, 0}, 5},
        {"basket", TestPeer::_basket(game), {160, TestPeer::_basket(game)->getContentSize().height * 0.5f}, 15},
        {"cloth", TestPeer::_tableCloth(game), {0, 0}, 10},
        {"plate 0", TestPeer::_plates(game)[0], {90, 150}, 20},
        {"plate 1", TestPeer::_plates(game)[1], {50, 360}, 20},
        {"plate 2", TestPeer::_plates(game)[2], {235, 325}, 20},
        {"cup 0", TestPeer::_cups(game)[0], {165, 145}, 21},
        {"cup 1", TestPeer::_cups(game)[1], {35, 286}, 21},
        {"cup 2", TestPeer::_cups(game)[2], {161, 340}, 21},
        {"serving plate", TestPeer::_foodPlate(game), {230, 210}, 100},
        {"thermos", TestPeer::_thermos(game), {130, 260}, 200},
        {"sky", TestPeer::_sky(game), {160, 500}, 2000},
        {"home button", TestPeer::_homeButton(game), {home.width * 0.5f + 10, 480 - home.height * 0.5f - 10}, 2500},
        {"result box", TestPeer::_gameOverBox(game), {0, 0}, 3000},
        {"attack manager", TestPeer::_towerDefenseManager(game), {0, 0}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to be an ASSERT, because the lines below dereference the node.
        ASSERT_NE(c.node, nullptr);
        EXPECT_EQ(c.node->getParent(), game);
        EXPECT_FLOAT_EQ(c.node->getPositionX(), c.at.x);
        EXPECT_FLOAT_EQ(c.node->getPositionY(), c.at.y);
        EXPECT_EQ(c.node->getLocalZOrder(), c.z);
    }
    // The thermos's home is the same point as its place on the table. It is kept apart because the
    // thermos returns there after each pouring, wherever the finger lets go.
    EXPECT_EQ(TestPeer::_thermosHome(game), (eng::Point{130, 260}));
    EXPECT_EQ(TestPeer::_homeButton(game)->getOpacity(), 125);
    for (size_t z = 0; z < 3; ++z) {
        // The casts are needed: a braced list in a range-for must hold a single type, and Ant and
        // Ladybug pointers meet only in their common base.
        for (eng::Node* insect : {static_cast<eng::Node*>(TestPeer::_ants(game)[z]),
                                  static_cast<eng::Node*>(TestPeer::_ladybugs(game)[z])}) {
            EXPECT_EQ(insect->getParent(), game);
            EXPECT_EQ(insect->getLocalZOrder(), 500);
            // Hidden off the screen until the attacks begin.
            const eng::Point at = insect->getPosition();
            // Left, right and above the top edge count as hidden. An insect parked below the lower
            // edge would fail here.
            EXPECT_TRUE(at.x < 0 || at.x > 320 || at.y > 480) << at.x << "," << at.y;
        }
    }
    EXPECT_EQ(game->getGameStage(), GAME_STAGE_TABLECLOTH);
    EXPECT_FALSE(TestPeer::_gameOverBox(game)->isOpened());
}

// In the game's order and with the cups laid before the plates: each laid item moves the game
// on along its order, and the whole game plays to its result.
TEST_F(GameTest, EachLaidItemMovesTheGameOnOneStage0_2sLater) {
    struct Case {
        GAME_STAGES stage;
        const char* grab; // nullptr: no sound when the item is picked up
        const char* put;
        int items;
    };
    // Rows are found by stage, not by position, so one table serves both orders. A stage that lays
    // the table must have its row here, since the lookup below uses the found row directly.
    const Case cases[] = {
        {GAME_STAGE_TABLECLOTH, nullptr, "blanket.mp3", 1},
        {GAME_STAGE_PLATES, "grabPlate.mp3", "putPlate.mp3", 3},
        {GAME_STAGE_CUPS, "grabCup.mp3", "putCup.mp3", 3},
        {GAME_STAGE_FOOD_PLATE, "grabFoodPlate.mp3", "putFoodPlate.mp3", 1},
        {GAME_STAGE_THERMOS, "thermosGrab.mp3", "thermosPut.mp3", 1},
    };
    for (StageOrder order : {gameStageOrder(), StageOrder(gametest::CUPS_BEFORE_PLATES)}) {
        SCOPED_TRACE(order[1].stage == GAME_STAGE_CUPS ? "cups before plates" : "the game's order");
        newGame(order);
        // The sound counts below are totals for one game, such as exactly three "putPlate.mp3", so
        // the sounds of the previous order must be gone.
        _log->clear();
        int laid = 0;
        for (const GameStage& row : order) {
            if (!row.laysTable()) break;
            const Case& c =
                *std::find_if(std::begin(cases), std::end(cases), [&](const Case& k) { return k.stage == row.stage; });
            SCOPED_TRACE(c.stage);
            ASSERT_EQ(game->getGameStage(), c.stage);
            runSeconds(0.25f);
            // Taken so that the total can be compared after the stage. Three plates must add 3 * 2
            // = 6 sounds and the cloth 1 * 1 = 1, which also shows that nothing else was heard
            // meanwhile.
            const int soundsBefore = playedAny("");
            for (int seat = 0; seat < c.items; ++seat) {
                if (seat == 2) {
                    // Two of three seats laid: the stage waits.
                    runSeconds(0.5f);
                    EXPECT_EQ(game->getGameStage(), c.stage);
                }
                layStageItem(seat);
            }
            EXPECT_EQ(playedAny(""), soundsBefore + c.items * (c.grab ? 2 : 1));
            if (c.grab) {
                EXPECT_EQ(played(c.grab), c.items);
            }
            EXPECT_EQ(played(c.put), c.items);
            // At 60 frames a second 11 frames are 0.18 s and 13 are 0.22 s, so the two checks
            // close in on the 0.2 s between the last item and the next stage. Running other frames
            // between the last item and this line would shift both.
            runFrames(11);
            EXPECT_EQ(game->getGameStage(), c.stage);
            runFrames(2);
            // The expected next stage has to come from the order given to newGame(): after the
            // cups it is the plates in one order and the serving plate in the other.
            EXPECT_EQ(game->getGameStage(), stageAfter(c.stage));
            ++laid;
        }
        // Guards the loop itself. It breaks at the first row that lays nothing, so an order whose
        // play row came too early would otherwise pass with fewer stages tried.
        EXPECT_EQ(laid, 5);
        EXPECT_TRUE(TestPeer::_tableCloth(game)->isClothOn());
        for (size_t seat = 0; seat < MAX_SEATS; ++seat) {
            EXPECT_TRUE(TestPeer::_plates(game)[seat]->isPlateOn());
            EXPECT_TRUE(TestPeer::_cups(game)[seat]->isCupOn());
        }
        EXPECT_TRUE(TestPeer::_foodPlate(game)->isFoodPlateOn());
        EXPECT_TRUE(TestPeer::_thermos(game)->isThermosOnPlace());
        EXPECT_TRUE(TestPeer::_thermos(game)->isFilled());
        // Play: the lid comes off and the attacks begin once there is something to take.
        runSeconds(0.5f);
        EXPECT_FALSE(TestPeer::_foodPlate(game)->isLidOn());
        // The second argument is the number of sips taken afterwards. With 0 the drink stays in
        // cup 0, which gives ladybug 0 a target, and one frame is enough for its attack to begin.
        pour(0, 0);
        runFrames(1);
        EXPECT_EQ(TestPeer::_ladybugs(game)[0]->getTDAStatus(), TDA_ATTACKING);
        EXPECT_EQ(game->getGameStage(), GAME_STAGE_PLAY);
        // The rest of the meal, and the result box.
        clearMeal();
        runFrames(1);
        EXPECT_EQ(game->getGameStage(), GAME_STAGE_GAME_OVER);
    }
}

TEST_F(GameTest, ALateCompletingDropPutsTheStageChangeOffAndALaterOneIsJustRemoved) {
    // The held plate is a spare, since the three seats are filled without it. Its drop comes
    // either inside the 0.2 s wait, where it starts the wait again, or after the change, where it
    // must not push the game past the cups.
    for (const bool liftBeforeCups : {true, false}) {
        SCOPED_TRACE(liftBeforeCups ? "lifted before the cups" : "lifted after");
        newGame();
        playUntil(GAME_STAGE_PLATES);
        runSeconds(0.25f);
        // Finger 1 holds a plate while finger 0 lays all three.
        down(1, basketPlace(1));
        ASSERT_NE(TestPeer::_draggedPlate(game)[1], nullptr);
        for (int seat = 0; seat < 3; ++seat) layStageItem(seat);
        const int putPlates = played("putPlate.mp3");
        if (liftBeforeCups) {
            // 6 frames are 0.1 s, still inside the wait that the third plate started. Had the late
            // drop not restarted it, the change would come at 12 frames in all; the check after 6
            // + 11 = 17 frames proves that it has not.
            runFrames(6);
            up(1, middle(TestPeer::_place(TestPeer::_plates(game)[2]))); // a taken seat: back to the leaving basket
            EXPECT_EQ(carried<Plate>(), 0);
            runFrames(11); // 0.28 s after the third plate, 0.18 s after the late drop
            EXPECT_EQ(game->getGameStage(), GAME_STAGE_PLATES);
            runFrames(2);
            EXPECT_EQ(game->getGameStage(), GAME_STAGE_CUPS);
        } else {
            // 13 frames are just past the wait, so the cups stage is already running while finger
            // 1 still holds its plate.
            runFrames(13);
            ASSERT_EQ(game->getGameStage(), GAME_STAGE_CUPS);
            up(1, middle(TestPeer::_place(TestPeer::_plates(game)[2])));
            EXPECT_EQ(carried<Plate>(), 0);
        }
        // The late plate landed on no seat, so it makes no put sound in either case.
        EXPECT_EQ(played("putPlate.mp3"), putPlates);
        // Longer than twice the wait. A stage change wrongly started by the late drop would have
        // shown by now.
        runSeconds(0.5f);
        EXPECT_EQ(game->getGameStage(), GAME_STAGE_CUPS);
        // The cups are on offer: a new finger takes a cup.
        down(2, basketPlace(0));
        EXPECT_NE(TestPeer::_draggedCup(game)[2], nullptr);
        up(2, {300, 20});
    }
}

// What is left of the meal while everything else is gone, and the touch that ends it.
enum class Left { ServingPlatePiece, BiteOnPlate, SipInCup, FillingInThermos };

TEST_F(GameTest, TheGameEndsOnceInTheFrameInWhichTheLastFoodOrDrinkIsGone) {
    struct Case {
        Left left;
        int seat; // where the last bite or sip is
    };
    // Each way of ending the game is tried at a seat of its own choosing, and the bite at two of
    // them, so a test of seat 0 alone would not be enough to pass.
    for (const Case c : {Case{Left::ServingPlatePiece, 0}, Case{Left::BiteOnPlate, 0}, Case{Left::BiteOnPlate, 1},
                         Case{Left::SipInCup, 2}, Case{Left::FillingInThermos, 1}}) {
        const Left left = c.left;
        SCOPED_TRACE(testing::Message() << static_cast<int>(left) << " seat " << c.seat);
        newGame();
        playUntil(GAME_STAGE_PLAY);
        _log->clear();
        // The sixth serve and pour go to c.seat.
        const auto seatOf = [&](int i) { return (c.seat + 1 + i) % 3; };
        // Six pieces and six fillings make the meal. Serving five leaves the sixth piece under way
        // on the serving plate. For the other cases all six are served, and what remains is
        // decided by the bites and sips below.
        const int serves = left == Left::ServingPlatePiece ? 5 : 6;
        // A piece takes six bites. Only the sixth serve of the bite case gets five, which leaves
        // one bite at c.seat. For seat 1 the serves go to seats 2, 0, 1, 2, 0, 1.
        for (int i = 0; i < serves; ++i) serve(seatOf(i), left == Left::BiteOnPlate && i == 5 ? 5 : 6);
        const int pours = left == Left::FillingInThermos ? 5 : 6;
        // The same scheme with three sips a cup: two sips of the sixth filling leave one in the
        // cup at c.seat.
        for (int i = 0; i < pours; ++i) pour(seatOf(i), left == Left::SipInCup && i == 5 ? 2 : 3);
        Cup* lastCup = TestPeer::_cups(game)[size_t(c.seat)];
        // An empty thermos alone must not end the game while a cup is full. The sixth filling is
        // poured without a sip, the game is seen to go on, and two taps bring it to its last sip.
        if (left == Left::FillingInThermos) {
            pour(c.seat, 0); // the drink is in the cup now
            runFrames(2);
            EXPECT_EQ(game->getGameStage(), GAME_STAGE_PLAY);
            for (int i = 0; i < 2; ++i) tap(0, middle(TestPeer::_picture(lastCup)));
        }
        // Frames must pass before the last touch. They show that the one remaining bite, sip or
        // piece really keeps the game in play.
        runFrames(2);
        ASSERT_EQ(game->getGameStage(), GAME_STAGE_PLAY);
        EXPECT_FALSE(TestPeer::_gameOverBox(game)->isOpened());

        switch (left) {
            // Picking up the last piece already ends the game: a piece in a finger does not count
            // as food left.
            case Left::ServingPlatePiece:
                down(0, servingPoint());
                break; // the last piece is in a finger
            case Left::BiteOnPlate:
                tap(0, middle(TestPeer::_picture(TestPeer::_plates(game)[size_t(c.seat)])));
                break;
            case Left::SipInCup:
            case Left::FillingInThermos:
                tap(0, middle(TestPeer::_picture(lastCup)));
                break;
        }
        // The touch by itself changes no stage. The end is found in the next frame, which is why
        // exactly one frame lies between the two checks.
        EXPECT_EQ(game->getGameStage(), GAME_STAGE_PLAY);
        runFrames(1);
        EXPECT_EQ(game->getGameStage(), GAME_STAGE_GAME_OVER);
        runSeconds(1.0f);
        // The table stays empty for the whole second, so a test repeated in each frame without a
        // guard would log the end many times.
        EXPECT_EQ(logged("GAME OVER"), 1);
        EXPECT_EQ(logged("SCORES!!! Friends: 0, Peeps: " +
                         std::to_string(TestPeer::_towerDefenseManager(game)->getScorePeeps())),
                  1);
        EXPECT_TRUE(TestPeer::_gameOverBox(game)->isOpened());
        if (left == Left::ServingPlatePiece) {
            up(0,
               middle(TestPeer::_picture(TestPeer::_plates(game)[0]))); // lifted in the result box: the piece is lost
            EXPECT_EQ(carried<Food>(), 0);
            EXPECT_TRUE(TestPeer::_plates(game)[0]->isEmpty());
            EXPECT_FALSE(TestPeer::_foodPlate(game)->isThereSomethingToEat());
        }
    }
}

TEST_F(GameTest, GameOversAlternateTheAdServicesAndALeftGameDoesNotCount) {
    const auto requests = [this](const std::string& what) { return logged("trace: ad " + what); };
    // A game left from the table does not reach the result box.
    playUntil(GAME_STAGE_PLAY);
    // The game is left in the middle of play, so it has been started but not finished. The count
    // of advertisements must stay at 0.
    tap(0, middle(TestPeer::_homeButton(game)));
    runSeconds(0.4f);
    ASSERT_NE(dynamic_cast<SceneStart*>(runningLayer()), nullptr);
    EXPECT_EQ(TestPeer::adCount(), 0);

    struct Case {
        const char* asked;
        const char* notAsked;
    };
    // The third row returns to the first service, which tells real alternation from a switch that
    // happens only once.
    const Case cases[] = {
        {"AdMob available inter", "Chartboost show Default"},
        {"Chartboost show Default", "AdMob available inter"},
        {"AdMob available inter", "Chartboost show Default"},
    };
    int games = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(games);
        newGame();
        playUntil(GAME_STAGE_PLAY);
        clearMeal();
        // The meal is cleared but the end is not yet noticed, so the log now holds just what the
        // game-over frame asks for.
        _log->clear();
        runFrames(1);
        ASSERT_EQ(game->getGameStage(), GAME_STAGE_GAME_OVER);
        EXPECT_EQ(requests(c.asked), 1);
        EXPECT_EQ(requests(c.notAsked), 0);
        EXPECT_EQ(requests("AdMob show inter"), 0); // the desktop never has one available
        // The count outlives newGame() and must read 1, 2, 3 over the rows. Its going on from game
        // to game is what makes the services take turns.
        EXPECT_EQ(TestPeer::adCount(), ++games);
    }
}

TEST_F(GameTest, InTheResultBoxOnlyItsTwoButtonsRespond) {
    struct Case {
        const char* what;
        std::function<bool(eng::Node*)> isNext;
        bool restart;
        bool missFirst; // a touch beside the buttons comes first in the same list
    };
    const Case cases[] = {
        {"home", [](eng::Node* n) { return dynamic_cast<SceneStart*>(n) != nullptr; }, false, false},
        {"restart", [](eng::Node* n) { return dynamic_cast<SceneLoadGame*>(n) != nullptr; }, true, false},
        {"restart after a miss", [](eng::Node* n) { return dynamic_cast<SceneLoadGame*>(n) != nullptr; }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newGame();
        playUntil(GAME_STAGE_PLAY);
        clearMeal();
        // The first frame ends the game, and the rest of the second lets the result box open
        // before it is touched.
        runSeconds(1.0f);
        ASSERT_EQ(game->getGameStage(), GAME_STAGE_GAME_OVER);
        _log->clear();

        // The table's home button, a decoration, the thermos and the serving plate are dead.
        tap(0, middle(TestPeer::_homeButton(game)));
        for (eng::Sprite* addon : TestPeer::_addons(TestPeer::_background(game))) tap(0, middle(addon));
        tap(0, middle(TestPeer::_top(TestPeer::_thermos(game))));
        tap(0, middle(TestPeer::_lid(TestPeer::_foodPlate(game))));
        // Longer than a departure takes, so a home button that still answered would have changed
        // the running layer.
        runSeconds(0.5f);
        EXPECT_EQ(runningLayer(), game);
        EXPECT_EQ(playedAny(""), 0);
        EXPECT_FALSE(TestPeer::_thermos(game)->isMoving());
        for (eng::Sprite* addon : TestPeer::_addons(TestPeer::_background(game)))
            EXPECT_EQ(addon->getNumberOfRunningActions(), 0u);

        ButtonRound* button = c.restart ? TestPeer::_buttonRestart(TestPeer::_gameOverBox(game))
                                        : TestPeer::_buttonHome(TestPeer::_gameOverBox(game));
        const eng::Point at = middle(TestPeer::_picture(button));
        if (c.missFirst) {
            // Both fingers are in one list, and the first hits nothing. The miss must not stop the
            // list before finger 1 reaches the button.
            touch(eng::TouchPhase::Began, {{0, {5, 5}}, {1, at}});
            touch(eng::TouchPhase::Ended, {{0, {5, 5}}, {1, at}});
        } else {
            tap(0, at);
        }
        EXPECT_EQ(played("buttonclick.mp3"), 1);
        // The button leaves after a pause: 10 frames (0.17 s) are too few and 14 (0.23 s) are
        // enough.
        runFrames(10);
        EXPECT_EQ(runningLayer(), game);
        runFrames(4);
        EXPECT_TRUE(c.isNext(runningLayer()));
    }
}

} // namespace
