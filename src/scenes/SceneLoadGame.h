// The loading screen between a finished game and the next: an insect walks across the ground's
// colour under a row of cycling dots for 1.5 s, then a new game scene opens.
// Owns the insect and the dots (as children). Ignores touches.
#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class Ant;
class Ladybug;

class SceneLoadGame : public eng::LayerColor {
public:
    static eng::Scene* createScene();
    static SceneLoadGame* create();
    bool init() override;
    void update(float dt) override;

private:
    friend struct TestPeer;
    eng::Size _visibleSize;
    Ant* _ant = nullptr;
    Ladybug* _ladybug = nullptr;
    eng::Label* _dots = nullptr;
    // Doubles, so float frame times summing to the wait end it in that frame, not one late.
    double _timeLeft = 1.5;
    double _dotTimer = 0.25;
    eng::Point _target;
    SceneLoadGame() = default;
};
