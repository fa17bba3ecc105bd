// Test fixture for the game scene: a 320 x 480 screen with the game's built art, a fresh
// SceneGame running with seeded generators, real touches through the engine's dispatcher, and
// helpers that lay the table or clear the meal with those touches.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Touch.h"
#include "game/SceneGame.h"
#include "ui/ArtFixture.h"

namespace gametest {

// The game's stages with the cups laid before the plates: another order is an edit of the table.
inline constexpr GameStage CUPS_BEFORE_PLATES[] = {GAME_STAGE_ORDER[0], GAME_STAGE_ORDER[2], GAME_STAGE_ORDER[1],
                                                   GAME_STAGE_ORDER[3], GAME_STAGE_ORDER[4], GAME_STAGE_ORDER[5],
                                                   GAME_STAGE_ORDER[6]};

class GameTest : public uitest::ArtTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces whatever runs with a new game (the old one is destroyed first, as in the app).
    void newGame(StageOrder order = gameStageOrder());

    void touch(eng::TouchPhase phase, const std::vector<std::pair<int, eng::Point>>& touches);
    void down(int id, eng::Point at) { touch(eng::TouchPhase::Began, {{id, at}}); }
    void move(int id, eng::Point to) { touch(eng::TouchPhase::Moved, {{id, to}}); }
    void up(int id, eng::Point at) { touch(eng::TouchPhase::Ended, {{id, at}}); }
    void tap(int id, eng::Point at) {
        down(id, at);
        up(id, at);
    }
    void drag(int id, eng::Point from, eng::Point to) {
        down(id, from);
        move(id, to);
        up(id, to);
    }

    // The middle of the node's bounding box, in scene coordinates.
    static eng::Point middle(const eng::Node* node);
    eng::Point basketPlace(int p) const;
    eng::Point clothPlace() const;

    // Lays the table with one finger, taking basket place 0 each time, until `stage` is entered.
    void playUntil(GAME_STAGES stage);
    // Lays the stage's item (or, in a stage of seats, the item of `seat`).
    void layStageItem(int seat = 0);
    // Lays the whole stage: its one item, or one at every seat.
    void layStage();
    // The stage that follows `stage` in this game's order; GAME_STAGE_NONE after the last.
    GAME_STAGES stageAfter(GAME_STAGES stage) const;

    // Play: one piece from the serving plate onto the plate of `seat`, then `bites` taps on it.
    void serve(int seat, int bites);
    // Play: one pour from the thermos into the cup of `seat`, then `sips` taps on it.
    void pour(int seat, int sips);
    // Play: all six pieces eaten and all six fillings drunk, without a frame in between.
    void clearMeal() {
        for (int i = 0; i < 6; ++i) serve(i % 3, 6);
        for (int i = 0; i < 6; ++i) pour(i % 3, 3);
    }
    // A point of the serving plate's picture that the lifted lid does not cover.
    eng::Point servingPoint() const;

    // Sound effects whose file begins with `stem` ("peepMunch" for peepMunch0..2.mp3).
    int playedAny(const std::string& stem) const;
    // Log lines equal to `line`.
    int logged(const std::string& line) const;
    // Nodes of type T among the game layer's own children.
    template <class T>
    int carried() const {
        int n = 0;
        for (eng::Node* child : game->getChildren())
            if (dynamic_cast<T*>(child) && child->getLocalZOrder() == 500) ++n;
        return n;
    }

    SceneGame* game = nullptr;
};

} // namespace gametest
