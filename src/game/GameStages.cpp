/*
 * Walks a stage order once, using a set to catch repeats.
 */
#include "game/GameStages.h"

#include <set>

bool isPlayableOrder(StageOrder order) {
    const size_t n = order.size();
    // The size test goes first, since n - 2 would wrap for shorter orders.
    if (n < 2 || order[n - 2].kind != STAGE_KIND_PLAY || order[n - 1].kind != STAGE_KIND_GAME_OVER) return false;
    std::set<GAME_STAGES> seen;
    for (size_t i = 0; i < n; ++i) {
        if (!seen.insert(order[i].stage).second) return false;
        if (i + 2 < n && !order[i].laysTable()) return false;
    }
    return true;
}
