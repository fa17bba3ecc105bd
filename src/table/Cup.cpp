#include "table/Cup.h"

#include <string>

#include "engine/base/Random.h"
#include "table/CupsIcon.h"
#include "table/PlaceMarker.h"

Cup* Cup::create() {
    auto* cup = new Cup();
    return eng::autoreleaseIfBuilt(cup, cup->init());
}

Cup* Cup::createWithType(PLATE_TYPE type, int rotation) {
    auto* cup = new Cup();
    return eng::autoreleaseIfBuilt(cup, cup->initWithType(type, rotation));
}

bool Cup::init() {
    if (!Layer::init()) return false;
    _place = addPlaceMarker(this, _placeScale);
    return _place != nullptr;
}

bool Cup::initWithType(PLATE_TYPE type, int rotation) {
    if (!init()) return false;
    putCupOn(type, rotation);
    return true;
}

void Cup::putCupOn(PLATE_TYPE type, int rotation) {
    if (type == PLATE_TYPE_NONE || _isCupOn) return;
    eng::Sprite* cup = eng::Sprite::createWithSpriteFrameName("cup_" + std::to_string(type) + ".png");
    if (!cup) return;
    _type = type;
    _isCupOn = true;
    _cup = cup;
    _cup->setPosition(0, 0);
    _cup->setRotation(static_cast<float>(rotation == 0 ? eng::random<int>(0, 360) : rotation));
    addChild(_cup, 2);
    _drink = Drink::create();
    if (_drink) {
        _drink->setPosition(0, 0);
        addChild(_drink, 11);
    }
    _place->stopAllActions();
    _place->setOpacity(0);
}

CupsIcon* Cup::getIconForType(PLATE_TYPE type) { return CupsIcon::createWithType(type, 0); }

void Cup::showCupPlace() {
    if (_isCupOn) return;
    pulsePlaceMarker(_place, _placeOpacity, _placeScale);
}

void Cup::hideCupPlace() { restPlaceMarker(_place, _placeScale); }

int Cup::getCupRotation() const { return _cup ? static_cast<int>(_cup->getRotation()) : 0; }

void Cup::doCupRotate() {
    if (_cup) _cup->setRotation(_cup->getRotation() + 1.0f);
}

bool Cup::isFilled() const { return _drink && _drink->isFilled(); }

void Cup::fillWithDrinkType(DRINK_TYPE type) {
    if (_drink && !_drink->isFilled()) _drink->fillWithType(type, true);
}

DrinkDrop* Cup::drink() {
    if (!isFilled()) return nullptr;
    _drink->sip(2);
    return _drink->getDrinkDrop();
}
