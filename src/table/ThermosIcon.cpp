/*
 * Assembles the closed thermos from a side picture and six lid parts that share one position. Only
 * the label's frame depends on the drink; z-order alone decides what covers what. A missing frame
 * makes the build fail as a whole.
 */
#include "table/ThermosIcon.h"

#include <string>

ThermosIcon* ThermosIcon::createWithType(DRINK_TYPE type) {
    auto* icon = new ThermosIcon();
    return eng::autoreleaseIfBuilt(icon, icon->initWithType(type));
}

bool ThermosIcon::initWithType(DRINK_TYPE type) {
    if (!Layer::init() || type == DRINK_TYPE_NONE) return false;
    _type = type;

    _side = eng::Sprite::createWithSpriteFrameName("thermos_side.png");
    if (!_side) return false;
    _side->setPosition(0, 0);
    addChild(_side, 41);

    // Every lid part hangs from the same point, a little left of the side's top.
    const eng::Point lidPoint{_side->getPositionX() - 19,
                              _side->getPositionY() + _side->getContentSize().height * 0.5f - 5};
    // Kept in a named string because the parts table holds only a pointer into it, which must stay
    // valid through the loop.
    const std::string label = "thermos_lid_tag_beverage_" + std::to_string(type) + ".png";
    struct Part {
        eng::Sprite** field;
        const char* frame;
        int z;
    };
    // The back rope, at 40, lies behind the side at 41; the other parts lie in front of it.
    const Part parts[] = {
        {&_lid, "thermos_lid.png", 42},
        {&_ropeBack, "thermos_lid_rope_back.png", 40},
        {&_lidTagShadow, "thermos_lid_tag_shadow.png", 45},
        {&_lidTag, "thermos_lid_tag.png", 44},
        {&_label, label.c_str(), 46},
        {&_ropeFront, "thermos_lid_rope_front.png", 47},
    };
    for (const Part& part : parts) {
        *part.field = eng::Sprite::createWithSpriteFrameName(part.frame);
        if (!*part.field) return false;
        (*part.field)->setPosition(lidPoint);
        addChild(*part.field, part.z);
    }

    // A layer is otherwise placed by its lower left corner whatever its anchor.
    setIgnoreAnchorPointForPosition(false);
    const eng::Size side = _side->getContentSize();
    setContentSize({side.width, side.height + 20});
    return true;
}
