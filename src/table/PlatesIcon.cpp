#include "table/PlatesIcon.h"

PlatesIcon* PlatesIcon::createWithType(PLATE_TYPE type, int) {
    auto* icon = new PlatesIcon();
    return eng::autoreleaseIfBuilt(icon, icon->initWithType(type));
}

bool PlatesIcon::initWithType(PLATE_TYPE type) {
    if (!Layer::init()) return false;
    _type = type;
    _middlePlate = Plate::createWithType(type, 1);
    _backPlate = Plate::createWithType(type, 1);
    _frontPlate = Plate::createWithType(type, 1);
    if (!_middlePlate || !_backPlate || !_frontPlate) return false;
    _middlePlate->setPosition(0, 0);
    addChild(_middlePlate, 10);
    _backPlate->setPosition(0, 10);
    addChild(_backPlate, 5);
    _frontPlate->setPosition(0, -10);
    addChild(_frontPlate, 15);
    setAnchorPoint({0, 0});
    const eng::Size middle = _middlePlate->getContentSize();
    setContentSize({middle.width, middle.height + 20});
    return true;
}

Plate* PlatesIcon::plateAtCount(int count) const {
    switch (count) {
    case 3: return _backPlate;
    case 2: return _middlePlate;
    case 1: return _frontPlate;
    }
    return nullptr;
}

void PlatesIcon::grabPlate() {
    if (_count <= 0) return;
    plateAtCount(_count)->setVisible(false);
    --_count;
}

void PlatesIcon::putbackPlate() {
    if (_count >= STACK) return;
    plateAtCount(_count + 1)->setVisible(true);
    ++_count;
}
