/*
 * Creates an autoreleased touch whose current, previous and start locations all equal the given
 * point.
 */
#include "engine/core/Touch.h"

namespace eng {

Touch* Touch::create(int id, Point location) {
    auto* touch = new Touch();
    touch->_id = id;
    touch->_location = touch->_previous = touch->_start = location;
    touch->autorelease();
    return touch;
}

} // namespace eng
