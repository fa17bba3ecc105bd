// The built-in player in a running game: it chases insects on their way in, but never one that
// stands at the table's home button, since that tap would leave the game unfinished.
#include <gtest/gtest.h>

#include <vector>

#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "bugs/TowerDefenseManager.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/AutoPlayer.h"
#include "game/GameFixture.h"
#include "support/TestPeer.h"
#include "table/Cup.h"
#include "table/Plate.h"

namespace {

using gametest::GameTest;

class AutoPlayerTest : public GameTest {
protected:
    void TearDown() override {
        if (_player) {
            _player->onExit();
            _player->release();
        }
        GameTest::TearDown();
    }
    // Every insect stands still at `at`, on its way in.
    void insectsAt(eng::Point at) {
        for (size_t z = 0; z < 3; ++z) {
            for (TowerDefenseAttacker* insect : {static_cast<TowerDefenseAttacker*>(TestPeer::_ants(game)[z]),
                                                 static_cast<TowerDefenseAttacker*>(TestPeer::_ladybugs(game)[z])}) {
                insect->stopAllActions();
                insect->setPosition(at);
                insect->setTDAStatus(TDA_ATTACKING);
            }
        }
    }
    bool gameRuns() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() && scene->getChildren()[0] == game;
    }
    // Insects sent away by a tap.
    int chased() const { return played("friendTapped.mp3"); }
    AutoPlayer* _player = nullptr;
};

TEST_F(AutoPlayerTest, ChasesInsectsButNeverOneAtTheHomeButton) {
    playUntil(GAME_STAGE_PLAY);
    TestPeer::_towerDefenseManager(game)->unscheduleUpdate(); // the insects stay where they are put
    insectsAt(middle(TestPeer::_homeButton(game)));
    _player = AutoPlayer::create(1);
    ASSERT_NE(_player, nullptr);
    _player->retain();
    runFrames(400);
    ASSERT_TRUE(gameRuns()) << "the player left the game";
    EXPECT_FALSE(game->isLeaving());
    EXPECT_EQ(chased(), 0);

    // The same insects in the middle of the table are chased (about one in two).
    insectsAt({TestPeer::_visibleSize(game).width * 0.5f, TestPeer::_visibleSize(game).height * 0.5f});
    runFrames(400);
    EXPECT_GT(chased(), 0);
    ASSERT_TRUE(gameRuns());
    EXPECT_FALSE(game->isLeaving());
}

// The player follows the game's order of stages, whatever it is: here the cups before the plates.
TEST_F(AutoPlayerTest, LaysTheTableInTheOrderTheGameAsks) {
    newGame(gametest::CUPS_BEFORE_PLATES);
    _player = AutoPlayer::create(1);
    ASSERT_NE(_player, nullptr);
    _player->retain();
    std::vector<GAME_STAGES> seen;
    for (int frame = 0; frame < 60 * 60 && game->getGameStage() != GAME_STAGE_PLAY; ++frame) {
        if (seen.empty() || seen.back() != game->getGameStage()) seen.push_back(game->getGameStage());
        runFrames(1);
    }
    const std::vector<GAME_STAGES> expected{GAME_STAGE_TABLECLOTH, GAME_STAGE_CUPS, GAME_STAGE_PLATES,
                                            GAME_STAGE_FOOD_PLATE, GAME_STAGE_THERMOS};
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(game->getGameStage(), GAME_STAGE_PLAY);
    for (size_t seat = 0; seat < MAX_SEATS; ++seat) {
        EXPECT_TRUE(TestPeer::_plates(game)[seat]->isPlateOn());
        EXPECT_TRUE(TestPeer::_cups(game)[seat]->isCupOn());
    }
}

} // namespace
