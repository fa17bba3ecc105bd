/*
 * Layers three pieces into a stack and tracks how many are left. Taking and giving back only hide
 * and show pieces, so all three stay children throughout.
 */
#include "table/TablewareStack.h"

bool TablewareStack::stack(PLATE_TYPE type, eng::Node* middle, eng::Node* back, eng::Node* front) {
    _type = type;
    _middle = middle;
    _back = back;
    _front = front;
    if (!_middle || !_back || !_front) return false;
    _middle->setPosition(0, 0);
    addChild(_middle, 10);
    _back->setPosition(0, 10);
    addChild(_back, 5);
    _front->setPosition(0, -10);
    addChild(_front, 15);
    setAnchorPoint({0, 0});
    const eng::Size size = _middle->getContentSize();
    // The extra 20 covers the pieces shifted 10 up and 10 down.
    setContentSize({size.width, size.height + 20});
    return true;
}

eng::Node* TablewareStack::pieceAtCount(int count) const {
    switch (count) {
        case 3:
            return _back;
        case 2:
            return _middle;
        case 1:
            return _front;
    }
    return nullptr;
}

void TablewareStack::grab() {
    if (_count <= 0) return;
    // At count 3 the back piece goes and 2 remain; putback then looks up 2 + 1 and shows that same
    // piece.
    pieceAtCount(_count)->setVisible(false);
    --_count;
}

void TablewareStack::putback() {
    if (_count >= STACK) return;
    pieceAtCount(_count + 1)->setVisible(true);
    ++_count;
}
