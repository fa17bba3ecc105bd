/*
 * Allocates a stack, then initialises it with the cups' design.
 */
#include "table/CupsIcon.h"

CupsIcon* CupsIcon::createWithType(PLATE_TYPE type, int) {
    auto* icon = new CupsIcon();
    return eng::autoreleaseIfBuilt(icon, icon->initWithType(type));
}
