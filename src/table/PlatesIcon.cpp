/*
 * Builds the stack of three plates, giving nullptr when a piece fails.
 */
#include "table/PlatesIcon.h"

PlatesIcon* PlatesIcon::createWithType(PLATE_TYPE type, int) {
    auto* icon = new PlatesIcon();
    return eng::autoreleaseIfBuilt(icon, icon->initWithType(type));
}
