/*
 * Shows where the tablecloth may be dropped, lays it once and draws its folded icon. init must run
 * first, since it measures the screen and builds the square marker that the show, hide and
 * hit-test methods use. addCloth then centres the cloth on the same spot, and _type records that
 * it is laid. The icons are independent of this state.
 */
#include "table/TableCloth.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "table/PlaceMarker.h"
#include "ui/VQColorManager.h"

namespace {
std::string patternFile(TABLECLOTH_TYPE type) { return "skat_" + std::to_string(type) + ".png"; }
} // namespace

bool TableCloth::init() {
    if (!Layer::init()) return false;
    _visibleSize = eng::Director::getInstance()->getVisibleSize();
    _clothPlace = eng::Scale9Sprite::create("square.png");
    if (!_clothPlace) return false;
    _clothPlace->setContentSize({100, 100});
    _clothPlace->setPosition(_visibleSize.width * 0.5f, _visibleSize.height * 0.5f);
    _clothPlace->setColor(VQColorManager::getColor3B(COLOR_SHADOW));
    _clothPlace->setOpacity(0);
    addChild(_clothPlace, 100);
    return true;
}

void TableCloth::addCloth(TABLECLOTH_TYPE type) {
    if (_type != TABLECLOTH_TYPE_NONE || type == TABLECLOTH_TYPE_NONE) return;
    VQSpriteRepeat* cloth = VQSpriteRepeat::createWithFileNameWidthHeight(
        patternFile(type).c_str(), static_cast<int>(_clothSize.width), static_cast<int>(_clothSize.height), 0, 0);
    // The fields are set only after the picture exists, so a failed load leaves the type at -1 and
    // a later call can try again.
    if (!cloth) return;
    _type = type;
    _cloth = cloth;
    _cloth->setPosition(_visibleSize.width * 0.5f, _visibleSize.height * 0.5f);
    _cloth->setRotation(_clothRotation);
    // Laying the cloth does not touch the marker, which sits above it at z-order 100;
    // hideClothPlace ends its pulse.
    addChild(_cloth, 1);
}

// The 100-unit square swings between 100 and 105 units.
void TableCloth::showClothPlace() { pulsePlaceMarker(_clothPlace, 25, 1.0f); }

void TableCloth::hideClothPlace() { restPlaceMarker(_clothPlace, 1.0f); }

eng::Layer* TableCloth::getIconForType(TABLECLOTH_TYPE type) {
    eng::Layer* icon = eng::Layer::create();
    if (!icon || type == TABLECLOTH_TYPE_NONE) return icon;
    struct Swatch {
        eng::Point position;
        float rotation;
        eng::Rgb tint;
        int z;
    };
    // Front to back; the lower swatches are darker, as if in shade.
    const Swatch swatches[] = {
        {{0, 0}, 5, eng::colors::WHITE, 15},
        {{5, 5}, -5, {240, 240, 240}, 10},
        {{-2, 11}, 10, {200, 200, 200}, 5},
    };
    const std::string file = patternFile(type);
    eng::Size front;
    for (const Swatch& swatch : swatches) {
        eng::Sprite* sprite = eng::Sprite::create(file);
        if (!sprite) return icon;
        // The first swatch is the front one, so its size decides the icon's: an 80 by 60 image
        // gives 90 by 70.
        if (front == eng::Size{}) front = sprite->getContentSize();
        sprite->setPosition(swatch.position);
        sprite->setRotation(swatch.rotation);
        sprite->setColor(swatch.tint);
        icon->addChild(sprite, swatch.z);
    }
    icon->setContentSize({front.width + 10, front.height + 10});
    return icon;
}

bool TableCloth::clothPlaceContains(eng::Point scenePoint) const {
    return _clothPlace && _clothPlace->getBoundingBox().containsPoint(scenePoint);
}
