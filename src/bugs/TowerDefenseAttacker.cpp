/*
 * Tests taps and turns insects, with rotation 0 facing up and positive angles running clockwise.
 */
#include "bugs/TowerDefenseAttacker.h"

#include <cmath>

#include "ui/HitTest.h"

bool TowerDefenseAttacker::init() { return Layer::init(); }

bool TowerDefenseAttacker::canBeChasedAt(eng::Point scenePoint) const {
    return hitTest(this, _shadow, scenePoint) && !_carringLoot && _tdaStatus == TDA_ATTACKING;
}

void TowerDefenseAttacker::stearOn(eng::Point from, eng::Point to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dx != 0) {
        // Slope to degrees: dx 1, dy 1 gives 45 and rotation 45; dx -1, dy 1 gives -45 and
        // rotation -45.
        const float a = std::atan(dy / dx) * 57.29578f;
        setRotation(dx > 0 ? 90 - a : -90 - a);
    } else if (dy > 0) {
        setRotation(0);
    } else if (dy < 0) {
        setRotation(180);
    }
}
