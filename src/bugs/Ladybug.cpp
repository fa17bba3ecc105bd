/*
 * Assembles a ladybug around its own origin and starts wing actions that then run by themselves,
 * so it needs no update method. Taking or dropping a drink drop also switches the flag that stops
 * it being chased.
 */
#include "bugs/Ladybug.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"

namespace {

// How far above the body's centre the wings hang, per look.
constexpr float kWingHeight[3] = {4.0f, 2.0f, 3.0f};

// Swings out in 0.05 seconds and back to 0 in another 0.05, so a full beat takes a tenth of a
// second.
void flap(eng::Sprite* wing, float angle) {
    wing->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(0.05f, angle), eng::RotateTo::create(0.05f, 0))));
}

} // namespace

Ladybug* Ladybug::create() {
    auto* ladybug = new Ladybug();
    return eng::autoreleaseIfBuilt(ladybug, ladybug->init());
}

bool Ladybug::init() {
    if (!TowerDefenseAttacker::init()) return false;
    // Indexes kWingHeight as well as naming the frames, so the range must match that table's three
    // entries.
    const int look = eng::random<int>(0, 2);
    const float w = kWingHeight[look];
    const std::string prefix = "ladybug_" + std::to_string(look);
    _body = eng::Sprite::createWithSpriteFrameName(prefix + "_body.png");
    _wingLeft = eng::Sprite::createWithSpriteFrameName(prefix + "_wing.png");
    _wingRight = eng::Sprite::createWithSpriteFrameName(prefix + "_wing.png");
    _up = eng::Sprite::createWithSpriteFrameName(prefix + "_up.png");
    _shadow = eng::Sprite::createWithSpriteFrameName("shadow.png");
    // Checked before anything is attached or dereferenced; sprites already made are autoreleased,
    // so returning here leaks none.
    if (!_body || !_wingLeft || !_wingRight || !_up || !_shadow) return false;

    _body->setPosition(0, 0);
    addChild(_body, 10);
    // The left wing hinges on its top right corner and the right wing on its top left, so both
    // meet at height w.
    _wingLeft->setAnchorPoint({1, 1});
    _wingLeft->setPosition(0, w);
    addChild(_wingLeft, 15);
    _wingRight->setAnchorPoint({0, 1});
    _wingRight->setPosition(0, w);
    addChild(_wingRight, 15);
    _up->setPosition(0, 0);
    addChild(_up, 20);
    _shadow->setPosition(0, 0);
    _shadow->setScale(0.35f);
    _shadow->setOpacity(0);
    addChild(_shadow, 10);

    setContentSize(_body->getContentSize());
    setAnchorPoint({0, 0});
    setIgnoreAnchorPointForPosition(false);
    flap(_wingLeft, -40);
    flap(_wingRight, 40);
    return true;
}

void Ladybug::setLootedDrinkDrop(DrinkDrop* drop) {
    _lootedDrinkDrop = drop;
    if (!drop) return;
    _carringLoot = true;
    drop->setPosition(0, 10);
    // Order 9 is one below the body's 10, which keeps the drop behind it.
    addChild(drop, 9);
}

void Ladybug::cleanLootedDrinkDrop() {
    if (!_lootedDrinkDrop) return;
    _carringLoot = false;
    removeChild(_lootedDrinkDrop, true);
    _lootedDrinkDrop = nullptr;
}
