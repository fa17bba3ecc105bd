/*
 * Assembles an ant from separate sprites around its own origin and animates it by turning the legs
 * each frame. The loot methods keep the carried chunk, its pointer and the flag read by
 * canBeChasedAt in step.
 */
#include "bugs/Ant.h"

#include <string>

#include "engine/base/Random.h"

namespace {

// The anchor is a fraction of the leg picture, so {1, 0} pivots on its bottom right corner; the
// position is in the ant's coordinates.
struct LegPlacement {
    bool flipX, flipY;
    eng::Point anchor, position;
};

// Legs 0..2 on the left, 3..5 mirrored on the right, all pivoting on the body's centre line.
constexpr LegPlacement kLegs[Ant::LEGS] = {
    {false, false, {1, 0}, {0, 1}}, {false, false, {1, 0}, {0, -6}}, {false, true, {1, 1}, {0, -6}},
    {true, false, {0, 0}, {0, 1}},  {true, false, {0, 0}, {0, -6}},  {true, true, {0, 1}, {0, -6}},
};

} // namespace

Ant* Ant::create() {
    auto* ant = new Ant();
    return eng::autoreleaseIfBuilt(ant, ant->init());
}

bool Ant::init() {
    if (!TowerDefenseAttacker::init()) return false;
    // One draw picks the prefix for body and legs alike, so their looks match.
    const std::string prefix = "ant_" + std::to_string(eng::random<int>(0, 2));
    _body = eng::Sprite::createWithSpriteFrameName(prefix + "_body.png");
    if (!_body) return false;
    _body->setPosition(0, 0);
    addChild(_body, 10);

    for (int i = 0; i < LEGS; ++i) {
        eng::Sprite* leg = eng::Sprite::createWithSpriteFrameName(prefix + "_leg.png");
        if (!leg) return false;
        leg->setFlippedX(kLegs[i].flipX);
        leg->setFlippedY(kLegs[i].flipY);
        leg->setAnchorPoint(kLegs[i].anchor);
        leg->setPosition(kLegs[i].position);
        leg->setRotation(eng::random<float>(-_legMaxAngle, _legMaxAngle));
        addChild(leg, 5);
        _legs[i] = leg;
    }
    for (float& speed : _legSpeeds) speed = eng::random<int>(0, 1) == 1 ? 2.0f : -2.0f;

    _shadow = eng::Sprite::createWithSpriteFrameName("shadow.png");
    if (!_shadow) return false;
    _shadow->setPosition(0, 0);
    _shadow->setScale(0.35f);
    // Opacity 0 hides the sprite but keeps its box for the hit test in canBeChasedAt.
    _shadow->setOpacity(0);
    addChild(_shadow, 10);

    // Scheduled once all six legs exist, because update dereferences every entry.
    scheduleUpdate();
    setContentSize(_body->getContentSize());
    setAnchorPoint({0, 0});
    setIgnoreAnchorPointForPosition(false);
    return true;
}

void Ant::update(float) {
    for (int i = 0; i < LEGS; ++i) {
        const float r = _legs[i]->getRotation();
        // The test uses the angle before this step, so a leg may pass the limit briefly: 9 goes to
        // 11, then the speed flips and it returns to 9.
        if (!(r > -_legMaxAngle && r < _legMaxAngle)) _legSpeeds[i] = -_legSpeeds[i];
        _legs[i]->setRotation(r + _legSpeeds[i]);
    }
}

// Call cleanLootedFood first if a chunk is already carried, since the old pointer is simply
// overwritten.
void Ant::setLootedFood(Food* food) {
    _lootedFood = food;
    if (!food) return;
    _carringLoot = true;
    const float x = eng::random<float>(-2, 2);
    const float y = eng::random<float>(-2, 2);
    food->setPosition(x, y);
    food->setAnchorPoint({0, 0});
    addChild(food, 15);
}

void Ant::cleanLootedFood() {
    if (!_lootedFood) return;
    _carringLoot = false;
    removeChild(_lootedFood, true);
    _lootedFood = nullptr;
}
