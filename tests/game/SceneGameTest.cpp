// The game scene's table, its stages and its end: layout at 320 x 480, stage order and timing,
// the game-over test, the interstitial requests and the departures.
#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "bugs/TowerDefenseManager.h"
#include "engine/core/Director.h"
#include "game/GameFixture.h"
#include "gameover/GameOverBox.h"
#include "scenery/Background.h"
#include "scenery/Sky.h"
#include "scenes/SceneLoadGame.h"
#include "scenes/SceneStart.h"
#include "table/Basket.h"
#include "table/Cup.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"
#include "ui/ButtonRound.h"

namespace {

using gametest::GameTest;

TEST_F(GameTest, TheTableStandsWhereTheSeatsAreAt320x480) {
    struct Case {
        const char* what;
        eng::Node* node;
        eng::Point at;
        int z;
    };
    const float homeW = game->_homeButton->getContentSize().width, homeH = game->_homeButton->getContentSize().height;
    const Case cases[] = {
        {"ground", game->_background, {0, 0}, 5},
        {"basket", game->_basket, {160, game->_basket->getContentSize().height * 0.5f}, 15},
        {"cloth", game->_tableCloth, {0, 0}, 10},
        {"plate 0", game->_plates[0], {90, 150}, 20},
        {"plate 1", game->_plates[1], {50, 360}, 20},
        {"plate 2", game->_plates[2], {235, 325}, 20},
        {"cup 0", game->_cups[0], {165, 145}, 21},
        {"cup 1", game->_cups[1], {35, 286}, 21},
        {"cup 2", game->_cups[2], {161, 340}, 21},
        {"serving plate", game->_foodPlate, {230, 210}, 100},
        {"thermos", game->_thermos, {130, 260}, 200},
        {"sky", game->_sky, {160, 500}, 2000},
        {"home button", game->_homeButton, {homeW * 0.5f + 10, 480 - homeH * 0.5f - 10}, 2500},
        {"result box", game->_gameOverBox, {0, 0}, 3000},
        {"attack manager", game->_towerDefenseManager, {0, 0}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.node, nullptr);
        EXPECT_EQ(c.node->getParent(), game);
        EXPECT_FLOAT_EQ(c.node->getPositionX(), c.at.x);
        EXPECT_FLOAT_EQ(c.node->getPositionY(), c.at.y);
        EXPECT_EQ(c.node->getLocalZOrder(), c.z);
    }
    EXPECT_EQ(game->_thermosHome, (eng::Point{130, 260}));
    EXPECT_EQ(game->_homeButton->getOpacity(), 125);
    for (int z = 0; z < 3; ++z) {
        for (eng::Node* insect : {static_cast<eng::Node*>(game->_ants[size_t(z)]), static_cast<eng::Node*>(game->_ladybugs[size_t(z)])}) {
            EXPECT_EQ(insect->getLocalZOrder(), 500);
            // Out of sight until the attacks begin.
            const eng::Point at = insect->getPosition();
            EXPECT_TRUE(at.x < 0 || at.x > 320 || at.y > 480) << at.x << "," << at.y;
        }
    }
    EXPECT_EQ(game->getGameStage(), GAME_STAGE_TABLECLOTH);
}

TEST_F(GameTest, SmokeLaysTheTable) {
    playUntil(GAME_STAGE_PLAY);
    EXPECT_EQ(game->getGameStage(), GAME_STAGE_PLAY);
}

} // namespace
