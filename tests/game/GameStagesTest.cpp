// The table of stages: which orders a game can be played in, and a game built on one.
#include <gtest/gtest.h>

#include <vector>

#include "game/GameFixture.h"
#include "game/GameStages.h"
#include "support/TestPeer.h"
#include "table/Plate.h"

using namespace gametest;

namespace {

// The short names are bound by position, so the order lists below depend on the sequence of
// GAME_STAGE_ORDER.
constexpr GameStage CLOTH = GAME_STAGE_ORDER[0], PLATES = GAME_STAGE_ORDER[1], CUPS = GAME_STAGE_ORDER[2],
                    SERVING = GAME_STAGE_ORDER[3], THERMOS = GAME_STAGE_ORDER[4], PLAY = GAME_STAGE_ORDER[5],
                    OVER = GAME_STAGE_ORDER[6];

TEST(GameStagesTest, OnlyOrdersThatLayTheTableThenPlayAndEndArePlayable) {
    struct Case {
        const char* what;
        std::vector<GameStage> order;
        bool playable;
    };
    // Laying stages may be swapped or left out, but not repeated, and the order must close with
    // play and then the result box. An order that breaks this is refused as a whole.
    const Case cases[] = {
        {"the game's order", {std::begin(GAME_STAGE_ORDER), std::end(GAME_STAGE_ORDER)}, true},
        {"cups before plates", {CLOTH, CUPS, PLATES, SERVING, THERMOS, PLAY, OVER}, true},
        {"nothing laid", {PLAY, OVER}, true},
        {"empty", {}, false},
        {"no result box", {CLOTH, PLATES, CUPS, SERVING, THERMOS, PLAY}, false},
        {"the result box before play", {CLOTH, OVER, PLAY}, false},
        {"play in the middle", {CLOTH, PLAY, CUPS, PLAY, OVER}, false},
        {"a stage twice", {CLOTH, CUPS, CUPS, PLAY, OVER}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlayableOrder(c.order), c.playable) << c.what;
}

TEST(GameStagesTest, TheGameOrderHasEachStageAtItsPlace) {
    const StageOrder order = gameStageOrder();
    ASSERT_EQ(order.size(), 7u);
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(stageIndex(order, order[i].stage), int(i));
        // Tests may compare stages with < or > in the game's own order because the values equal
        // the positions.
        EXPECT_EQ(order[i].stage, GAME_STAGES(i)) << "stage values count up in the game's order";
    }
    EXPECT_EQ(stageIndex(order, GAME_STAGE_NONE), -1);
}

class GameStagesGameTest : public GameTest {};

TEST_F(GameStagesGameTest, AnUnplayableOrderBuildsNoGameAndAStageOutsideTheOrderIsIgnored) {
    // Without the result box at its end the order is refused: create returns null and logs the
    // reason.
    const GameStage noEnd[] = {CLOTH, PLAY};
    EXPECT_EQ(SceneGame::create(noEnd), nullptr);
    EXPECT_TRUE(_log->contains("cannot be played"));

    const GameStage noTableware[] = {CLOTH, SERVING, THERMOS, PLAY, OVER};
    newGame(noTableware);
    EXPECT_EQ(game->getGameStage(), GAME_STAGE_TABLECLOTH);
    // The plates stage is missing from this order, so the request must change neither the stage
    // nor its index.
    game->setGameStage(GAME_STAGE_PLATES);
    EXPECT_EQ(game->getGameStage(), GAME_STAGE_TABLECLOTH);
    EXPECT_EQ(game->getStageIndex(), 0);
    playUntil(GAME_STAGE_PLAY);
    // The index counts within the game's own order: cloth 0, serving plate 1, thermos 2, play 3.
    // In the full order play stands at 5.
    EXPECT_EQ(game->getStageIndex(), 3);
    EXPECT_FALSE(TestPeer::_plates(game)[0]->isPlateOn());
}

} // namespace
