#include "table/CupsIcon.h"

CupsIcon* CupsIcon::createWithType(PLATE_TYPE type, int) {
    auto* icon = new CupsIcon();
    return eng::autoreleaseIfBuilt(icon, icon->initWithType(type));
}

bool CupsIcon::initWithType(PLATE_TYPE type) {
    if (!Layer::init()) return false;
    _type = type;
    _middleCup = Cup::createWithType(type, 1);
    _backCup = Cup::createWithType(type, 1);
    _frontCup = Cup::createWithType(type, 1);
    if (!_middleCup || !_backCup || !_frontCup) return false;
    _middleCup->setPosition(0, 0);
    addChild(_middleCup, 10);
    _backCup->setPosition(0, 10);
    addChild(_backCup, 5);
    _frontCup->setPosition(0, -10);
    addChild(_frontCup, 15);
    setAnchorPoint({0, 0});
    const eng::Size middle = _middleCup->getContentSize();
    setContentSize({middle.width, middle.height + 20});
    return true;
}

Cup* CupsIcon::cupAtCount(int count) const {
    switch (count) {
    case 3: return _backCup;
    case 2: return _middleCup;
    case 1: return _frontCup;
    }
    return nullptr;
}

void CupsIcon::grabCup() {
    if (_count <= 0) return;
    cupAtCount(_count)->setVisible(false);
    --_count;
}

void CupsIcon::putbackCup() {
    if (_count >= STACK) return;
    cupAtCount(_count + 1)->setVisible(true);
    ++_count;
}
