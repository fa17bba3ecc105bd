// The stages of one game as one table: for each stage its kind, what the basket offers and what
// is laid (whose places show while a piece of it is carried). The game scene, the basket, the
// built-in player and the tests all walk this table, so a new order of the laying stages is an
// edit of the table alone. Owns nothing; plain data.
#pragma once

#include <cstdint>
#include <span>

#include "table/TableTypes.h"

enum GAME_STAGES : int32_t {
    GAME_STAGE_NONE = -1,
    GAME_STAGE_TABLECLOTH = 0,
    GAME_STAGE_PLATES = 1,
    GAME_STAGE_CUPS = 2,
    GAME_STAGE_FOOD_PLATE = 3,
    GAME_STAGE_THERMOS = 4,
    GAME_STAGE_PLAY = 5,
    GAME_STAGE_GAME_OVER = 6,
};

// What a stage asks of the player.
enum STAGE_KIND : int32_t {
    // One piece from the basket on its one place (the cloth, the serving plate, the thermos).
    STAGE_KIND_LAY_ONE = 0,
    // A piece from the basket at every seat (plates, cups).
    STAGE_KIND_LAY_AT_SEATS = 1,
    STAGE_KIND_PLAY = 2,
    STAGE_KIND_GAME_OVER = 3,
};

// What is laid on the table in a stage; its places pulse while a piece of it is carried.
enum TABLE_ITEM : int32_t {
    TABLE_ITEM_NONE = -1,
    TABLE_ITEM_CLOTH = 0,
    TABLE_ITEM_PLATES = 1,
    TABLE_ITEM_CUPS = 2,
    TABLE_ITEM_FOOD_PLATE = 3,
    TABLE_ITEM_THERMOS = 4,
};

struct GameStage {
    GAME_STAGES stage;
    STAGE_KIND kind;
    BASKET_SHOW offers;
    TABLE_ITEM lays;

    bool laysTable() const { return kind == STAGE_KIND_LAY_ONE || kind == STAGE_KIND_LAY_AT_SEATS; }
};

// The stages of a game in the order they come. Every order ends with play and the result box.
using StageOrder = std::span<const GameStage>;

inline constexpr GameStage GAME_STAGE_ORDER[] = {
    {GAME_STAGE_TABLECLOTH, STAGE_KIND_LAY_ONE, BASKET_SHOW_TABLECLOTHS, TABLE_ITEM_CLOTH},
    {GAME_STAGE_PLATES, STAGE_KIND_LAY_AT_SEATS, BASKET_SHOW_PLATES, TABLE_ITEM_PLATES},
    {GAME_STAGE_CUPS, STAGE_KIND_LAY_AT_SEATS, BASKET_SHOW_CUPS, TABLE_ITEM_CUPS},
    {GAME_STAGE_FOOD_PLATE, STAGE_KIND_LAY_ONE, BASKET_SHOW_FOOD_PLATES, TABLE_ITEM_FOOD_PLATE},
    {GAME_STAGE_THERMOS, STAGE_KIND_LAY_ONE, BASKET_SHOW_THERMOSES, TABLE_ITEM_THERMOS},
    {GAME_STAGE_PLAY, STAGE_KIND_PLAY, BASKET_SHOW_NONE, TABLE_ITEM_NONE},
    {GAME_STAGE_GAME_OVER, STAGE_KIND_GAME_OVER, BASKET_SHOW_NONE, TABLE_ITEM_NONE},
};

// The game's own order.
inline constexpr StageOrder gameStageOrder() { return GAME_STAGE_ORDER; }

// The position of `stage` in `order`, or -1 when the order has no such stage.
inline int stageIndex(StageOrder order, GAME_STAGES stage) {
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].stage == stage) return static_cast<int>(i);
    return -1;
}

// Whether `order` can be played: at least one stage, each stage once, play and the result box
// last, and every stage before them one of laying the table.
bool isPlayableOrder(StageOrder order);
