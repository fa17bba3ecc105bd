#include "table/Basket.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "table/Cup.h"
#include "table/CupsIcon.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/PlatesIcon.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"
#include "table/ThermosIcon.h"
#include "ui/HitTest.h"

namespace {
// The container's rest points: shown and slid out of view below.
constexpr eng::Point SHOWN{0, 0};
constexpr eng::Point HIDDEN{0, -100};
// Slot i's place area; the outer slots stand 75 to either side of the middle one.
constexpr std::array<eng::Point, Basket::SLOTS> PLACE_AREA{{{-75, -21}, {0, -21}, {75, -21}}};
constexpr std::array<eng::Point, Basket::SLOTS> BELT{{{-75, -42}, {0, -42}, {75, -42}}};

bool isSlot(BASKET_PLACES place) { return place >= BASKET_PLACE_LEFT && place <= BASKET_PLACE_RIGHT; }

// The kinds 0..count-1 in a random order: a forward shuffle driven by the 48-bit generator.
template <class Kind>
void shuffleKinds(std::vector<Kind>& kinds, int count) {
    kinds.clear();
    for (int k = 0; k < count; ++k) kinds.push_back(static_cast<Kind>(k));
    for (size_t i = 1; i < kinds.size(); ++i) {
        const auto j = static_cast<size_t>(Basket::myrandom(static_cast<int>(i + 1)));
        if (i != j) std::swap(kinds[i], kinds[j]);
    }
}

bool isTableware(BASKET_SHOW what) { return what == BASKET_SHOW_PLATES || what == BASKET_SHOW_CUPS; }

// How the slots' icons stand: their scale and their offset from the place areas.
struct IconLook {
    float scale;
    eng::Point offset;
};
IconLook iconLook(BASKET_SHOW what) {
    switch (what) {
        case BASKET_SHOW_TABLECLOTHS:
            return {0.7f, {-10, -10}};
        case BASKET_SHOW_PLATES:
        case BASKET_SHOW_CUPS:
            return {0.8f, {-1, -10}};
        case BASKET_SHOW_FOOD_PLATES:
            return {0.5f, {-10, -10}};
        case BASKET_SHOW_THERMOSES:
        case BASKET_SHOW_NONE:
            break;
    }
    return {0.5f, {10, 10}};
}
} // namespace

bool Basket::init() {
    if (!Layer::init()) return false;
    _container = eng::Layer::create();
    if (!_container) return false;
    _container->setPosition(SHOWN);
    addChild(_container, 1);

    struct Part {
        eng::Sprite** field;
        const char* frame;
        eng::Point position;
        int z;
    };
    // The walls stand half a unit inside the body's centre, so their seams close.
    const Part parts[] = {
        {&_base, "basket_base.png", {0, 0}, 10},
        {&_leftSide, "basket_left_side.png", {0.5f, 0}, 15},
        {&_rightSide, "basket_right_side.png", {-0.5f, 0}, 15},
        {&_leftUp, "basket_left_up.png", {0, 0}, 15},
        {&_rightUp, "basket_right_up.png", {0, 0}, 15},
    };
    for (const Part& part : parts) {
        *part.field = eng::Sprite::createWithSpriteFrameName(part.frame);
        if (!*part.field) return false;
        (*part.field)->setPosition(part.position);
        _container->addChild(*part.field, part.z);
    }
    // Middle first, then left and right.
    for (size_t slot : {size_t{1}, size_t{0}, size_t{2}}) {
        eng::Sprite* belt = eng::Sprite::createWithSpriteFrameName("belt.png");
        eng::Sprite* area = eng::Sprite::create("square.png");
        if (!belt || !area) return false;
        belt->setPosition(BELT[slot]);
        belt->setRotation(45);
        _container->addChild(belt, 20);
        _belts[slot] = belt;
        area->setPosition(PLACE_AREA[slot]);
        area->setScale(3);
        area->setOpacity(0);
        _container->addChild(area, 100);
        _placeAreas[slot] = area;
    }

    _iconLayer = eng::Layer::create();
    if (!_iconLayer) return false;
    _iconLayer->setPosition(0, 0);
    _container->addChild(_iconLayer, 19);

    setContentSize(_base->getContentSize());
    _container->setPosition(HIDDEN);
    return true;
}

int Basket::myrandom(int n) {
    // No range to draw from: answer 0 rather than divide by zero.
    if (n < 1) return 0;
    return static_cast<int>(lrand48() % n);
}

void Basket::show(BASKET_SHOW what) {
    _currentShow = what;
    if (what < BASKET_SHOW_TABLECLOTHS || what > BASKET_SHOW_THERMOSES) return;
    fillSlots(what);
    _container->stopAllActions();
    _container->runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::MoveTo::create(0.1f, SHOWN)));
}

void Basket::fillSlots(BASKET_SHOW what) {
    // Icons of a stage whose hide was cut short must not stay in the basket.
    removeIcons();
    drawKinds(what);
    const IconLook look = iconLook(what);
    for (size_t i = 0; i < SLOTS; ++i) {
        eng::Node* icon = makeIcon(what, i);
        if (!icon) continue;
        icon->setScale(look.scale);
        icon->setPosition(PLACE_AREA[i] + look.offset);
        _iconLayer->addChild(icon);
    }
}

// Plates and cups share the designs of one game: whichever of the two the basket shows first
// draws them (from a generator seeded by the clock, as every drawn offer), the other copies
// them slot for slot and draws nothing.
void Basket::drawKinds(BASKET_SHOW what) {
    if (isTableware(what) && _tablewareDrawnFor != BASKET_SHOW_NONE && _tablewareDrawnFor != what) {
        const auto& drawn = what == BASKET_SHOW_CUPS ? _plateTypes : _cupTypes;
        auto& copy = what == BASKET_SHOW_CUPS ? _cupTypes : _plateTypes;
        copy.assign(drawn.begin(), drawn.begin() + std::min<std::ptrdiff_t>(SLOTS, std::ssize(drawn)));
        return;
    }
    srand48(static_cast<long>(eng::clockSeconds()));
    if (isTableware(what)) _tablewareDrawnFor = what;
    switch (what) {
        case BASKET_SHOW_TABLECLOTHS:
            return shuffleKinds(_tableClothTypes, TABLECLOTH_KINDS);
        case BASKET_SHOW_PLATES:
            return shuffleKinds(_plateTypes, TABLEWARE_KINDS);
        case BASKET_SHOW_CUPS:
            return shuffleKinds(_cupTypes, TABLEWARE_KINDS);
        case BASKET_SHOW_FOOD_PLATES:
            return shuffleKinds(_foodTypes, FOOD_KINDS);
        case BASKET_SHOW_THERMOSES:
            return shuffleKinds(_drinkTypes, DRINK_KINDS);
        case BASKET_SHOW_NONE:
            return;
    }
}

// The icon of the slot's kind, recorded as the slot's; nullptr when the offer has no such slot.
eng::Node* Basket::makeIcon(BASKET_SHOW what, size_t slot) {
    switch (what) {
        case BASKET_SHOW_TABLECLOTHS:
            return _tableClothIcons[slot] = TableCloth::getIconForType(_tableClothTypes[slot]);
        case BASKET_SHOW_PLATES:
            return slot < _plateTypes.size() ? _plateIcons[slot] = Plate::getIconForType(_plateTypes[slot]) : nullptr;
        case BASKET_SHOW_CUPS:
            return slot < _cupTypes.size() ? _cupIcons[slot] = Cup::getIconForType(_cupTypes[slot]) : nullptr;
        case BASKET_SHOW_FOOD_PLATES:
            return _foodPlates[slot] = FoodPlate::createWithType(
                       _foodTypes[slot], static_cast<FOOD_VARIANT>(eng::random<int>(0, FOOD_VARIANTS - 1)));
        case BASKET_SHOW_THERMOSES:
            return _thermosIcons[slot] = Thermos::getIconForType(_drinkTypes[slot]);
        case BASKET_SHOW_NONE:
            break;
    }
    return nullptr;
}

void Basket::hide() {
    _container->stopAllActions();
    _container->runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::MoveTo::create(0.1f, HIDDEN),
                                                eng::CallFunc::create([this] { removeIcons(); })));
}

void Basket::removeIcons() {
    _iconLayer->removeAllChildrenWithCleanup(true);
    _tableClothIcons.fill(nullptr);
    _plateIcons.fill(nullptr);
    _cupIcons.fill(nullptr);
    _foodPlates.fill(nullptr);
    _thermosIcons.fill(nullptr);
}

template <class Icon, class Kind>
Icon* Basket::slotIcon(BASKET_SHOW stage, const std::vector<Kind>& kinds, const std::array<Icon*, SLOTS>& icons,
                       BASKET_PLACES place) const {
    if (_currentShow != stage || kinds.empty() || !isSlot(place)) return nullptr;
    return icons[static_cast<size_t>(place)];
}

TABLECLOTH_TYPE Basket::getTableClothTypeForPlace(BASKET_PLACES place) const {
    if (!slotIcon(BASKET_SHOW_TABLECLOTHS, _tableClothTypes, _tableClothIcons, place)) return TABLECLOTH_TYPE_NONE;
    return _tableClothTypes[static_cast<size_t>(place)];
}

void Basket::grabTableClothForPlace(BASKET_PLACES place) {
    if (auto* icon = slotIcon(BASKET_SHOW_TABLECLOTHS, _tableClothTypes, _tableClothIcons, place)) {
        icon->setVisible(false);
    }
}

void Basket::putbackTableClothForPlace(BASKET_PLACES place) {
    if (auto* icon = slotIcon(BASKET_SHOW_TABLECLOTHS, _tableClothTypes, _tableClothIcons, place)) {
        icon->setVisible(true);
    }
}

PLATE_TYPE Basket::getPlateTypeForPlace(BASKET_PLACES place) const {
    if (!slotIcon(BASKET_SHOW_PLATES, _plateTypes, _plateIcons, place)) return PLATE_TYPE_NONE;
    return _plateTypes[static_cast<size_t>(place)];
}

void Basket::grabPlateForPlace(BASKET_PLACES place) {
    if (auto* icon = slotIcon(BASKET_SHOW_PLATES, _plateTypes, _plateIcons, place)) icon->grabPlate();
}

void Basket::putbackPlateForPlace(BASKET_PLACES place) {
    if (auto* icon = slotIcon(BASKET_SHOW_PLATES, _plateTypes, _plateIcons, place)) icon->putbackPlate();
}

bool Basket::canGrabPlateForPlace(BASKET_PLACES place) const {
    const auto* icon = slotIcon(BASKET_SHOW_PLATES, _plateTypes, _plateIcons, place);
    return icon && icon->canGrabPlate();
}

PLATE_TYPE Basket::getCupTypeForPlace(BASKET_PLACES place) const {
    if (!slotIcon(BASKET_SHOW_CUPS, _cupTypes, _cupIcons, place)) return PLATE_TYPE_NONE;
    return _cupTypes[static_cast<size_t>(place)];
}

void Basket::grabCupForPlace(BASKET_PLACES place) {
    if (auto* icon = slotIcon(BASKET_SHOW_CUPS, _cupTypes, _cupIcons, place)) icon->grabCup();
}

void Basket::putbackCupForPlace(BASKET_PLACES place) {
    if (auto* icon = slotIcon(BASKET_SHOW_CUPS, _cupTypes, _cupIcons, place)) icon->putbackCup();
}

bool Basket::canGrabCupForPlace(BASKET_PLACES place) const {
    const auto* icon = slotIcon(BASKET_SHOW_CUPS, _cupTypes, _cupIcons, place);
    return icon && icon->canGrabCup();
}

FOOD_TYPE Basket::getFoodPlateTypeForPlace(BASKET_PLACES place) const {
    const auto* plate = slotIcon(BASKET_SHOW_FOOD_PLATES, _foodTypes, _foodPlates, place);
    return plate ? plate->getFoodType() : FOOD_TYPE_NONE;
}

FOOD_VARIANT Basket::getFoodPlateVariantForPlace(BASKET_PLACES place) const {
    const auto* plate = slotIcon(BASKET_SHOW_FOOD_PLATES, _foodTypes, _foodPlates, place);
    return plate ? plate->getFoodVariant() : FOOD_VARIANT_NONE;
}

void Basket::grabFoodPlateForPlace(BASKET_PLACES place) {
    if (auto* plate = slotIcon(BASKET_SHOW_FOOD_PLATES, _foodTypes, _foodPlates, place)) plate->setVisible(false);
}

void Basket::putbackFoodPlateForPlace(BASKET_PLACES place) {
    if (auto* plate = slotIcon(BASKET_SHOW_FOOD_PLATES, _foodTypes, _foodPlates, place)) plate->setVisible(true);
}

DRINK_TYPE Basket::getThermosTypeForPlace(BASKET_PLACES place) const {
    if (!slotIcon(BASKET_SHOW_THERMOSES, _drinkTypes, _thermosIcons, place)) return DRINK_TYPE_NONE;
    return _drinkTypes[static_cast<size_t>(place)];
}

void Basket::grabThermosForPlace(BASKET_PLACES place) {
    if (auto* icon = slotIcon(BASKET_SHOW_THERMOSES, _drinkTypes, _thermosIcons, place)) icon->setVisible(false);
}

void Basket::putbackThermosForPlace(BASKET_PLACES place) {
    if (auto* icon = slotIcon(BASKET_SHOW_THERMOSES, _drinkTypes, _thermosIcons, place)) icon->setVisible(true);
}

const eng::Node* Basket::getPlaceArea(BASKET_PLACES place) const {
    return isSlot(place) ? _placeAreas[static_cast<size_t>(place)] : nullptr;
}

bool Basket::isPlaceAreaAt(BASKET_PLACES place, eng::Point scenePoint) const {
    return hitTest(_container, getPlaceArea(place), scenePoint);
}
