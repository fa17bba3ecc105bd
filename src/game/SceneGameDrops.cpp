// Fingers lifting (and cancelled touches, handled the same): laying the carried item at its
// place or giving it back, moving the game on when a stage is complete, and in play putting the
// thermos back and laying food on a free plate.
#include <algorithm>

#include "engine/scene/Sprite.h"
#include "game/SceneGame.h"
#include "sound/VQSoundManager.h"
#include "table/Basket.h"
#include "table/Cup.h"
#include "table/Food.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"
#include "table/ThermosIcon.h"

namespace {

void playSound(VQSOUNDFX fx) { VQSoundManager::getInstance()->playSoundFX(fx); }

// The first of the seats that `fits`, or nullptr.
template <class Seat, class Fits>
Seat* firstOf(const std::array<Seat*, MAX_SEATS>& seats, Fits fits) {
    for (Seat* seat : seats)
        if (fits(seat)) return seat;
    return nullptr;
}

template <class T>
void discard(T*& carried) {
    if (!carried) return;
    carried->removeFromParentAndCleanup(true);
    carried = nullptr;
}

} // namespace

bool SceneGame::allPlacesReleased() const {
    for (int32_t grabbed : _grabbedPlace)
        if (grabbed != -1) return false;
    return true;
}

void SceneGame::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    for (eng::Touch* touch : touches) {
        const int id = touch->getId();
        if (id < 0 || id >= MAX_FINGERS) continue;
        const eng::Point P = touch->getLocation();
        dropInStage(id, P);
        // An item carried on after its stage has gone (a late second serving plate, a fourth
        // cup) is not handled above, and its basket place must not stay taken for good.
        _grabbedPlace[id] = -1;
        discardCarriedFromBasket(id);
        if (getStage().kind == STAGE_KIND_PLAY) {
            putThermosBack(id);
            dropFoodOnPlate(id, P);
        }
        discard(_draggedFood[id]);
        endTouch(id);
    }
}

void SceneGame::dropInStage(int id, eng::Point P) {
    const BASKET_PLACES place = BASKET_PLACES(_grabbedPlace[id]);
    switch (getStage().lays) {
        case TABLE_ITEM_CLOTH:
            return dropClothOnTable(id, place, P);
        case TABLE_ITEM_PLATES:
            return dropPlateOnSeat(id, place, P);
        case TABLE_ITEM_CUPS:
            return dropCupOnSeat(id, place, P);
        case TABLE_ITEM_FOOD_PLATE:
            return dropFoodPlateOnTable(id, place, P);
        case TABLE_ITEM_THERMOS:
            return dropThermosOnTable(id, place, P);
        case TABLE_ITEM_NONE:
            return;
    }
}

// The cloth, the serving plate and the thermos each have one place: a late second one of the
// same kind is simply dropped, the basket being on its way out already.
void SceneGame::dropClothOnTable(int id, BASKET_PLACES place, eng::Point P) {
    if (!_draggedCloth[id] || place == BASKET_PLACE_NONE) return;
    if (_tableCloth->clothPlaceContains(P)) {
        if (!_tableCloth->isClothOn()) {
            _tableCloth->addCloth(_basket->getTableClothTypeForPlace(place));
            playSound(SFX_BLANKET);
            _tableCloth->hideClothPlace();
            scheduleNextStage();
        }
    } else if (!_tableCloth->isClothOn()) {
        _basket->putbackTableClothForPlace(place);
    }
    _grabbedPlace[id] = -1;
    if (allPlacesReleased()) _tableCloth->hideClothPlace();
}

void SceneGame::dropFoodPlateOnTable(int id, BASKET_PLACES place, eng::Point P) {
    if (!_draggedFoodPlate[id] || place == BASKET_PLACE_NONE) return;
    if (_foodPlate->placeContains(P)) {
        if (!_foodPlate->isFoodPlateOn()) {
            _foodPlate->putFoodPlateLid(_basket->getFoodPlateTypeForPlace(place),
                                        _basket->getFoodPlateVariantForPlace(place));
            playSound(SFX_PUT_FOOD_PLATE);
            _foodPlate->hideFoodPlatePlace();
            scheduleNextStage();
        }
    } else if (!_foodPlate->isFoodPlateOn()) {
        _basket->putbackFoodPlateForPlace(place);
    }
    _grabbedPlace[id] = -1;
    if (allPlacesReleased()) _foodPlate->hideFoodPlatePlace();
}

// The thermos is laid by overlap: the carried icon, not the finger's point, has to meet its place.
void SceneGame::dropThermosOnTable(int id, BASKET_PLACES place, eng::Point P) {
    if (!_draggedThermos[id] || place == BASKET_PLACE_NONE) return;
    if (_thermos->placeOverlapsIconAt(P, _draggedThermos[id]->getContentSize())) {
        if (!_thermos->isThermosOnPlace()) {
            _thermos->putOnPlaceWithDringType(_basket->getThermosTypeForPlace(place));
            playSound(SFX_THERMOS_PUT);
            _thermos->hideThermosPlace();
            scheduleNextStage();
        }
    } else if (!_thermos->isThermosOnPlace()) {
        _basket->putbackThermosForPlace(place);
    }
    _grabbedPlace[id] = -1;
    if (allPlacesReleased()) _thermos->hideThermosPlace();
}

// Plates and cups: the first free seat under the finger takes the piece, else the basket does.
// Every lift looks whether the three seats are laid, whatever the finger carried.
void SceneGame::dropPlateOnSeat(int id, BASKET_PLACES place, eng::Point P) {
    if (_draggedPlate[id] && place != BASKET_PLACE_NONE) {
        Plate* seat = firstOf(_plates, [&](Plate* plate) { return plate->placeContains(P) && !plate->isPlateOn(); });
        if (seat) {
            seat->putPlateOn(_basket->getPlateTypeForPlace(place), _draggedPlate[id]->getPlateRotation());
            playSound(SFX_PUT_PLATE);
        } else {
            _basket->putbackPlateForPlace(place);
        }
    }
    if (std::all_of(_plates.begin(), _plates.end(), [](const Plate* plate) { return plate->isPlateOn(); }))
        scheduleNextStage();
    _grabbedPlace[id] = -1;
    if (allPlacesReleased()) hidePlatePlaces();
}

void SceneGame::dropCupOnSeat(int id, BASKET_PLACES place, eng::Point P) {
    if (_draggedCup[id] && place != BASKET_PLACE_NONE) {
        Cup* seat = firstOf(_cups, [&](Cup* cup) { return cup->placeContains(P) && !cup->isCupOn(); });
        if (seat) {
            seat->putCupOn(_basket->getCupTypeForPlace(place), _draggedCup[id]->getCupRotation());
            playSound(SFX_PUT_CUP);
        } else {
            _basket->putbackCupForPlace(place);
        }
    }
    if (std::all_of(_cups.begin(), _cups.end(), [](const Cup* cup) { return cup->isCupOn(); })) scheduleNextStage();
    _grabbedPlace[id] = -1;
    if (allPlacesReleased()) hideCupPlaces();
}

void SceneGame::discardCarriedFromBasket(int id) {
    const bool carried =
        _draggedCloth[id] || _draggedPlate[id] || _draggedCup[id] || _draggedFoodPlate[id] || _draggedThermos[id];
    discard(_draggedCloth[id]);
    discard(_draggedPlate[id]);
    discard(_draggedCup[id]);
    discard(_draggedFoodPlate[id]);
    discard(_draggedThermos[id]);
    if (carried && allPlacesReleased()) restPlacesOfStagesGone();
}

// A piece grabbed while its stage was ending pulsed its place again, and no drop of a later
// stage rests that place: once the last basket piece is let go, no finished stage's place pulses.
void SceneGame::restPlacesOfStagesGone() {
    for (size_t gone = 0; gone < _stageIndex; ++gone) hidePlacesOf(_stageOrder[gone].lays);
}

void SceneGame::putThermosBack(int id) {
    if (!_thermos->isMoving() || _thermosTouchId != id) return;
    _thermos->stopMoving();
    playSound(SFX_THERMOS_PUT);
    _thermos->setPosition(_thermosHome);
    _thermosTouchId = -1;
}

// A carried piece of food goes on the first empty plate under the finger, else back to the
// serving plate.
void SceneGame::dropFoodOnPlate(int id, eng::Point P) {
    Food* piece = _draggedFood[id];
    if (!piece) return;
    Plate* free = firstOf(_plates, [&](Plate* plate) { return plate->pictureContains(P) && plate->isEmpty(); });
    if (free) {
        free->placeFood(piece->getFoodType(), piece->getFoodVariant(), piece->getRotation());
        playSound(SFX_FOOD_PUT);
    } else {
        _foodPlate->giveFoodBack();
    }
}
