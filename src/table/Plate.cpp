/*
 * Adds food to what Tableware already does for the place and the picture. placeFood lays one food
 * and bite takes it away piece by piece until the plate can be laid again. _food and _isEmpty
 * change together, so a plate is empty exactly when it holds no food.
 */
#include "table/Plate.h"

#include <string>

#include "engine/base/Random.h"
#include "table/PlatesIcon.h"

Plate* Plate::create() {
    auto* plate = new Plate();
    return eng::autoreleaseIfBuilt(plate, plate->init());
}

Plate* Plate::createWithType(PLATE_TYPE type, int rotation) {
    auto* plate = new Plate();
    return eng::autoreleaseIfBuilt(plate, plate->initWithType(type, rotation));
}

bool Plate::initWithType(PLATE_TYPE type, int rotation) {
    // init comes first because putting a plate on stops the marker that init builds.
    if (!init()) return false;
    putPlateOn(type, rotation);
    return true;
}

PlatesIcon* Plate::getIconForType(PLATE_TYPE type) { return PlatesIcon::createWithType(type, 0); }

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
    // Asked again after the bite, so the call that takes the last chunk also clears the plate.
    if (!_food->canBite()) {
        _isEmpty = true;
        removeChild(_food, true);
        _food = nullptr;
    }
    return chunk;
}
