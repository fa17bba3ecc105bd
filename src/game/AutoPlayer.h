// The built-in player of --autoplay N: plays N whole games as a child would, with touches
// through the engine's touch dispatch (lays the table with random choices, feeds the guests,
// pours, chases some insects, presses restart), then asks the run to end. One finger, one
// touch step per frame, a short pause between gestures; its choices come from the seeded
// engine generator, so a run repeats exactly.
// Owns its queue of touch steps. Does not own or change any game object except through touches.
#pragma once

#include <deque>
#include <map>

#include "engine/base/Geometry.h"
#include "engine/core/Touch.h"
#include "engine/scene/Node.h"
#include "game/GameStages.h"

class SceneGame;
class SceneStart;

class AutoPlayer : public eng::Node {
public:
    static AutoPlayer* create(int games);
    void update(float dt) override;

    int gamesFinished() const { return _gamesFinished; }

private:
    struct Step {
        eng::TouchPhase phase;
        eng::Point at;
    };
    explicit AutoPlayer(int games) : _games(games) {}

    void tap(eng::Point at);
    void drag(eng::Point from, eng::Point to, int moves);
    void wait(int frames);
    void playStart(SceneStart* start);
    void playGame(SceneGame* game);
    void playTable(SceneGame* game);
    void playMeal(SceneGame* game);
    // The steps of the meal; each true when it queued a gesture.
    bool chaseInsects(SceneGame* game);
    bool serveGuests(SceneGame* game);
    bool feedGuests(SceneGame* game);
    void playResult(SceneGame* game);

    int _games;
    int _gamesFinished = 0;
    int _waitFrames = 0;
    int _gameOverFrames = 0;
    GAME_STAGES _lastStage = GAME_STAGE_NONE;
    const eng::Node* _lastScene = nullptr;
    std::deque<Step> _steps;
    // Per insect on its way in: whether this approach is chased away (decided once per approach).
    std::map<const eng::Node*, bool> _chase;
};
