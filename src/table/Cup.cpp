/*
 * Puts a Drink into the tableware once a cup is on, and passes pouring and sipping on to it;
 * without a drink these calls do nothing or answer false or null.
 */
#include "table/Cup.h"

#include <string>

#include "table/CupsIcon.h"
#include "ui/HitTest.h"

Cup* Cup::create() {
    auto* cup = new Cup();
    return eng::autoreleaseIfBuilt(cup, cup->init());
}

Cup* Cup::createWithType(PLATE_TYPE type, int rotation) {
    auto* cup = new Cup();
    return eng::autoreleaseIfBuilt(cup, cup->initWithType(type, rotation));
}

bool Cup::initWithType(PLATE_TYPE type, int rotation) {
    if (!init()) return false;
    putCupOn(type, rotation);
    return true;
}

void Cup::putCupOn(PLATE_TYPE type, int rotation) {
    // A refused putOn must end here, or a second Drink would be laid over the first.
    if (!putOn(type, rotation)) return;
    _drink = Drink::create();
    if (_drink) {
        _drink->setPosition(0, 0);
        addChild(_drink, 11);
    }
}

CupsIcon* Cup::getIconForType(PLATE_TYPE type) { return CupsIcon::createWithType(type, 0); }

bool Cup::pourTargetContains(eng::Point scenePoint) const {
    return _drink && hitTest(this, _drink->getBase(), scenePoint);
}

bool Cup::isFilled() const { return _drink && _drink->isFilled(); }

void Cup::fillWithDrinkType(DRINK_TYPE type) {
    if (_drink && !_drink->isFilled()) _drink->fillWithType(type, true);
}

DrinkDrop* Cup::drink() {
    if (!isFilled()) return nullptr;
    // A full level of 6 goes to 4, 2 and 0, so one filling gives three drops.
    _drink->sip(2);
    return _drink->getDrinkDrop();
}
