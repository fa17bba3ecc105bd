/*
 * Builds a drop from two pictures, tinting only the lower one so that the shine above it keeps its
 * own colours.
 */
#include "table/DrinkDrop.h"

DrinkDrop* DrinkDrop::createWithType(DRINK_TYPE type) {
    auto* drop = new DrinkDrop();
    return eng::autoreleaseIfBuilt(drop, drop->initWithType(type));
}

bool DrinkDrop::initWithType(DRINK_TYPE type) {
    if (!Layer::init()) return false;
    _type = type;
    _drop = eng::Sprite::createWithSpriteFrameName("beverage_drop.png");
    _shine = eng::Sprite::createWithSpriteFrameName("beverage_drop_blik.png");
    // Both pictures are checked before either is used, so one missing frame fails the whole drop.
    if (!_drop || !_shine) return false;
    _drop->setPosition(0, 0);
    _drop->setColor(VQColorManager::getColor3B(drinkColorForType(type)));
    addChild(_drop, 10);
    _shine->setPosition(0, 0);
    addChild(_shine, 11);
    setAnchorPoint({0, 0});
    setContentSize(_drop->getContentSize());
    return true;
}
