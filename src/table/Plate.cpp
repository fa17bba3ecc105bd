#include "table/Plate.h"

#include <string>

#include "engine/base/Random.h"
#include "table/PlaceMarker.h"
#include "table/PlatesIcon.h"

Plate* Plate::create() {
    auto* plate = new Plate();
    return eng::autoreleaseIfBuilt(plate, plate->init());
}

Plate* Plate::createWithType(PLATE_TYPE type, int rotation) {
    auto* plate = new Plate();
    return eng::autoreleaseIfBuilt(plate, plate->initWithType(type, rotation));
}

bool Plate::init() {
    if (!Layer::init()) return false;
    _place = addPlaceMarker(this, _placeScale);
    return _place != nullptr;
}

bool Plate::initWithType(PLATE_TYPE type, int rotation) {
    if (!init()) return false;
    putPlateOn(type, rotation);
    return true;
}

void Plate::putPlateOn(PLATE_TYPE type, int rotation) {
    if (type == PLATE_TYPE_NONE || _isPlateOn) return;
    eng::Sprite* plate = eng::Sprite::createWithSpriteFrameName("plate_" + std::to_string(type) + ".png");
    if (!plate) return;
    _type = type;
    _isPlateOn = true;
    _plate = plate;
    _plate->setPosition(0, 0);
    _plate->setRotation(static_cast<float>(rotation == 0 ? eng::random<int>(0, 360) : rotation));
    addChild(_plate, 2);
    _place->stopAllActions();
    _place->setOpacity(0);
}

PlatesIcon* Plate::getIconForType(PLATE_TYPE type) { return PlatesIcon::createWithType(type, 0); }

void Plate::showPlatePlace() {
    if (_isPlateOn) return;
    pulsePlaceMarker(_place, _placeOpacity, _placeScale);
}

void Plate::hidePlatePlace() { restPlaceMarker(_place, _placeScale); }

int Plate::getPlateRotation() const { return _plate ? static_cast<int>(_plate->getRotation()) : 0; }

void Plate::doPlateRotate() {
    if (_plate) _plate->setRotation(_plate->getRotation() + 1.0f);
}

void Plate::placeFood(FOOD_TYPE type, FOOD_VARIANT variant, float rotation) {
    if (_food || !_isEmpty) return;
    Food* food = Food::createWithType(type, variant, 0, -1, 0);
    if (!food) return;
    _food = food;
    _food->setAnchorPoint({0, 0});
    const int x = eng::random<int>(-5, 5);
    const int y = eng::random<int>(-5, 5);
    _food->setPosition(static_cast<float>(x), static_cast<float>(y));
    _food->setRotation(rotation);
    addChild(_food, 10);
    _isEmpty = false;
}

Food* Plate::bite() {
    Food* chunk = nullptr;
    if (_isEmpty || !_food) return chunk;
    if (_food->canBite()) chunk = _food->bite();
    if (!_food->canBite()) {
        _isEmpty = true;
        removeChild(_food, true);
        _food = nullptr;
    }
    return chunk;
}
