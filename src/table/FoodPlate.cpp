/*
 * Starts as a bare place marker, and putFoodPlateLid() lays the plate, the ring of pieces and the
 * lid over it in rising z order. Taking and returning food only hides and shows pieces of the
 * ring, with _foodCount kept equal to the number visible; the finger gets a separate Food. Both
 * lid movements share moveLid(), which changes the lid's state through a callback at the end of
 * its animation.
 */
#include "table/FoodPlate.h"

#include "engine/actions/Action.h"
#include "sound/VQSoundManager.h"
#include "table/PlaceMarker.h"
#include "ui/HitTest.h"

namespace {
// Where the lifted lid rests, beside the plate.
constexpr eng::Point LID_OFF{115, 40};
} // namespace

FoodPlate* FoodPlate::create() {
    auto* plate = new FoodPlate();
    return eng::autoreleaseIfBuilt(plate, plate->init());
}

FoodPlate* FoodPlate::createWithType(FOOD_TYPE type, FOOD_VARIANT variant) {
    auto* plate = new FoodPlate();
    return eng::autoreleaseIfBuilt(plate, plate->initWithType(type, variant));
}

bool FoodPlate::init() {
    if (!Layer::init()) return false;
    _place = addPlaceMarker(this, _placeScale);
    return _place != nullptr;
}

bool FoodPlate::initWithType(FOOD_TYPE type, FOOD_VARIANT variant) {
    if (!init()) return false;
    putFoodPlateLid(type, variant);
    return true;
}

void FoodPlate::putFoodPlateLid(FOOD_TYPE type, FOOD_VARIANT variant) {
    if (type == FOOD_TYPE_NONE || variant == FOOD_VARIANT_NONE || _isFoodPlateOn) return;
    eng::Sprite* plate = eng::Sprite::createWithSpriteFrameName("plate_big.png");
    eng::Sprite* lid = eng::Sprite::createWithSpriteFrameName("plate_big_lid.png");
    // Checked before any member changes, so a missing picture leaves the place empty and a later
    // call can try again.
    if (!plate || !lid) return;

    _type = type;
    _variant = variant;
    _plate = plate;
    _plate->setPosition(0, 0);
    addChild(_plate, 10);
    _lid = lid;
    _lid->setPosition(0, 0);
    addChild(_lid, 20);

    for (int i = 0; i < PIECES; ++i) {
        Food* food = Food::createWithType(type, variant, 0, -1, 0);
        if (!food) continue;
        // Turned about the plate's centre, half a picture below it: a ring 60 degrees apart.
        food->setAnchorPoint({0, 0.5f});
        food->setPosition(0, 0);
        // The six pieces stand at 0, 60, 120, 180, 240 and 300 degrees.
        food->setRotation(60.0f * static_cast<float>(i));
        addChild(food, 15);
        _foods.push_back(food);
    }
    // Counts the pieces really made, since a failed one is skipped above.
    _foodCount = static_cast<int>(_foods.size());
    _isFoodPlateOn = true;
}

void FoodPlate::showFoodPlatePlace() {
    if (_isFoodPlateOn) return;
    pulsePlaceMarker(_place, _placeOpacity, _placeScale);
}

void FoodPlate::hideFoodPlatePlace() { restPlaceMarker(_place, _placeScale); }

void FoodPlate::moveLid(eng::Point to, bool lidOnAtEnd) {
    if (!_lid) return;
    // Also cancels the callback of an unfinished move, so only the latest call decides the lid's
    // state.
    _lid->stopAllActions();
    // The pulse takes 0.4 seconds and the move 0.2, so the lid is in place before _isLidOn
    // changes.
    _lid->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.2f), eng::ScaleTo::create(0.2f, 1.0f),
                                          eng::CallFunc::create([this, lidOnAtEnd] { _isLidOn = lidOnAtEnd; })));
    _lid->runAction(eng::MoveTo::create(0.2f, to));
    VQSoundManager::getInstance()->playSoundFX(SFX_PUT_FOOD_PLATE);
}

void FoodPlate::removeLid() { moveLid(LID_OFF, false); }

void FoodPlate::putonLid() { moveLid({0, 0}, true); }

Food* FoodPlate::grabFood() {
    if (_foodCount == 0) return nullptr;
    for (Food* food : _foods) {
        if (!food->isVisible()) continue;
        food->setVisible(false);
        --_foodCount;
        return Food::createWithType(_type, _variant, 0, -1, 0);
    }
    return nullptr;
}

void FoodPlate::giveFoodBack() {
    for (Food* food : _foods) {
        // Skipping visible pieces means that a call with nothing taken leaves the count alone.
        if (food->isVisible()) continue;
        food->setVisible(true);
        ++_foodCount;
        return;
    }
}

bool FoodPlate::pictureContains(eng::Point scenePoint) const { return hitTest(this, _plate, scenePoint); }

bool FoodPlate::lidContains(eng::Point scenePoint) const { return hitTest(this, _lid, scenePoint); }

bool FoodPlate::placeContains(eng::Point scenePoint) const { return hitTest(this, _place, scenePoint); }
