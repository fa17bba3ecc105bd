/*
 * Takes the thermos from an empty marked place to a flask that can be carried and poured.
 * putOnPlaceWithDringType builds both views at once, and startMoving and stopMoving only switch
 * which one is visible. Pouring draws on the drink, whose level decides whether fillCup does
 * anything.
 */
#include "table/Thermos.h"

#include "engine/actions/Action.h"
#include "sound/VQSoundManager.h"
#include "table/PlaceMarker.h"
#include "ui/HitTest.h"

Thermos* Thermos::create() {
    auto* thermos = new Thermos();
    return eng::autoreleaseIfBuilt(thermos, thermos->init());
}

bool Thermos::init() {
    if (!Layer::init()) return false;
    _place = addPlaceMarker(this, _placeScale);
    return _place != nullptr;
}

void Thermos::putOnPlaceWithDringType(DRINK_TYPE type) {
    if (type == DRINK_TYPE_NONE || _isThermosOnPlace) return;
    eng::Sprite* top = eng::Sprite::createWithSpriteFrameName("thermos_top.png");
    eng::Sprite* side = eng::Sprite::createWithSpriteFrameName("thermos_side.png");
    Drink* drink = Drink::create();
    // All three parts are checked before the first is added, so a failure leaves the place empty
    // rather than half a thermos on it.
    if (!top || !side || !drink) return;

    _type = type;
    _top = top;
    _top->setPosition(0, 0);
    addChild(_top, 10);
    setContentSize(_top->getContentSize());

    _drink = drink;
    _drink->setPosition(-1, 1);
    addChild(_drink, 11);
    _drink->fillWithType(type, false);

    _isThermosOnPlace = true;

    _side = side;
    // The anchor near the top of the picture is the point about which the flask tilts when it
    // pours.
    _side->setAnchorPoint({0.5f, 0.9f});
    _side->setPosition(0, 0);
    _side->setRotation(-75);
    addChild(_side, 10);
    _side->setVisible(false);
}

bool Thermos::isFilled() const { return _drink && _drink->isFilled(); }

void Thermos::showThermosPlace() {
    if (_isThermosOnPlace) return;
    pulsePlaceMarker(_place, _placeOpacity, _placeScale);
}

void Thermos::hideThermosPlace() { restPlaceMarker(_place, _placeScale); }

ThermosIcon* Thermos::getIconForType(DRINK_TYPE type) { return ThermosIcon::createWithType(type); }

void Thermos::startMoving() {
    if (_isMoving) return;
    _isMoving = true;
    if (_top) _top->setVisible(false);
    if (_side) _side->setVisible(true);
    if (_drink) _drink->setVisible(false);
}

void Thermos::stopMoving() {
    if (!_isMoving) return;
    _isMoving = false;
    if (_top) _top->setVisible(true);
    if (_side) _side->setVisible(false);
    if (_drink) _drink->setVisible(true);
}

void Thermos::fillCup() {
    // A filled drink also means that _side is set, as both come from the same call, so neither
    // needs a null test below.
    if (!isFilled()) return;
    // A second pour within 0.4 s replaces the first tilt; as both angles are absolute, the flask
    // still ends at -75.
    _side->stopAllActions();
    _side->runAction(eng::Sequence::create(eng::RotateTo::create(0.2f, -105), eng::RotateTo::create(0.2f, -75)));
    _drink->sip(1);
    VQSoundManager::getInstance()->playSoundFX(SFX_THERMOS_FILL);
}

bool Thermos::topContains(eng::Point scenePoint) const { return hitTest(this, _top, scenePoint); }

bool Thermos::placeOverlapsIconAt(eng::Point scenePoint, eng::Size icon) const {
    const eng::Point local = convertToNodeSpace(scenePoint);
    // For a 40 by 100 icon with the finger at (0, 0), the rectangle runs from -20 to 20 across and
    // from -80 to 20 upwards.
    const eng::Rect carried{local.x - icon.width * 0.5f, local.y - icon.height * 0.8f, icon.width, icon.height};
    return carried.intersectsRect(_place->getBoundingBox());
}
