#include "table/Basket.h"

#include <cstdlib>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "table/Cup.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"
#include "ui/HitTest.h"

namespace {
// The container's rest points: shown and slid out of view below.
constexpr eng::Point SHOWN{0, 0};
constexpr eng::Point HIDDEN{0, -100};
// Slot i's place area; the outer slots stand 75 to either side of the middle one.
constexpr std::array<eng::Point, 3> PLACE_AREA{{{-75, -21}, {0, -21}, {75, -21}}};
constexpr std::array<eng::Point, 3> BELT{{{-75, -42}, {0, -42}, {75, -42}}};

bool isSlot(BASKET_PLACES place) { return place >= BASKET_PLACE_LEFT && place <= BASKET_PLACE_RIGHT; }

// The six kinds in a random order: a forward shuffle driven by the 48-bit generator.
template <class Kind>
void shuffleKinds(std::vector<Kind>& kinds) {
    kinds.clear();
    for (int k = 0; k < ITEM_KINDS; ++k) kinds.push_back(static_cast<Kind>(k));
    for (size_t i = 1; i < kinds.size(); ++i) {
        const auto j = static_cast<size_t>(Basket::myrandom(static_cast<int>(i + 1)));
        if (i != j) std::swap(kinds[i], kinds[j]);
    }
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
    if (what != BASKET_SHOW_CUPS) srand48(static_cast<long>(eng::clockSeconds()));
    switch (what) {
        case BASKET_SHOW_TABLECLOTHS:
            shuffleKinds(_tableClothTypes);
            break;
        case BASKET_SHOW_PLATES:
            shuffleKinds(_plateTypes);
            break;
        case BASKET_SHOW_CUPS:
            // Cups copy the offered plates, slot for slot; without plates there are none.
            _cupTypes.clear();
            if (_plateTypes.size() > SLOTS) _cupTypes.assign(_plateTypes.begin(), _plateTypes.begin() + SLOTS);
            break;
        case BASKET_SHOW_FOOD_PLATES:
            shuffleKinds(_foodTypes);
            break;
        case BASKET_SHOW_THERMOSES:
            shuffleKinds(_drinkTypes);
            break;
        default:
            return;
    }

    for (size_t i = 0; i < SLOTS; ++i) {
        eng::Node* icon = nullptr;
        float scale = 1;
        eng::Point offset;
        switch (what) {
            case BASKET_SHOW_TABLECLOTHS:
                icon = _tableClothIcons[i] = TableCloth::getIconForType(_tableClothTypes[i]);
                scale = 0.7f;
                offset = {-10, -10};
                break;
            case BASKET_SHOW_PLATES:
                icon = _plateIcons[i] = Plate::getIconForType(_plateTypes[i]);
                scale = 0.8f;
                offset = {-1, -10};
                break;
            case BASKET_SHOW_CUPS:
                if (i < _cupTypes.size()) icon = _cupIcons[i] = Cup::getIconForType(_cupTypes[i]);
                scale = 0.8f;
                offset = {-1, -10};
                break;
            case BASKET_SHOW_FOOD_PLATES: {
                const auto variant = static_cast<FOOD_VARIANT>(eng::random<int>(0, FOOD_VARIANTS - 1));
                icon = _foodPlates[i] = FoodPlate::createWithType(_foodTypes[i], variant);
                scale = 0.5f;
                offset = {-10, -10};
                break;
            }
            case BASKET_SHOW_THERMOSES:
                icon = _thermosIcons[i] = Thermos::getIconForType(_drinkTypes[i]);
                scale = 0.5f;
                offset = {10, 10};
                break;
            default:
                break;
        }
        if (!icon) continue;
        icon->setScale(scale);
        icon->setPosition(PLACE_AREA[i] + offset);
        _iconLayer->addChild(icon);
    }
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
Icon* Basket::slotIcon(BASKET_SHOW stage, const std::vector<Kind>& kinds, const std::array<Icon*, 3>& icons,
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
