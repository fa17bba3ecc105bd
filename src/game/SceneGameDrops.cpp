// Fingers lifting (and cancelled touches, handled the same): laying the carried item at its
// place or giving it back, moving the game on when a stage is complete, and in play putting the
// thermos back and laying food on a free plate.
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
#include "ui/HitTest.h"

namespace {

void playSound(VQSOUNDFX fx) { VQSoundManager::getInstance()->playSoundFX(fx); }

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
        if (id < 0 || id >= kTouchSlots) continue;
        const eng::Point P = touch->getLocation();
        const int p = _grabbedPlace[id];
        const BASKET_PLACES place = BASKET_PLACES(p);

        switch (_gameStage) {
            case GAME_STAGE_TABLECLOTH:
                if (_draggedCloth[id] && p != -1) {
                    if (_tableCloth->_clothPlace->getBoundingBox().containsPoint(P)) {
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
                break;
            case GAME_STAGE_PLATES: {
                if (_draggedPlate[id] && p != -1) {
                    Plate* seat = nullptr;
                    for (Plate* plate : _plates) {
                        if (plate->placeContains(P) && !plate->isPlateOn()) {
                            seat = plate;
                            break;
                        }
                    }
                    if (seat) {
                        seat->putPlateOn(_basket->getPlateTypeForPlace(place), _draggedPlate[id]->getPlateRotation());
                        playSound(SFX_PUT_PLATE);
                    } else {
                        _basket->putbackPlateForPlace(place);
                    }
                }
                if (_plates[0]->isPlateOn() && _plates[1]->isPlateOn() && _plates[2]->isPlateOn()) scheduleNextStage();
                _grabbedPlace[id] = -1;
                if (allPlacesReleased()) hidePlatePlaces();
                break;
            }
            case GAME_STAGE_CUPS: {
                if (_draggedCup[id] && p != -1) {
                    Cup* seat = nullptr;
                    for (Cup* cup : _cups) {
                        if (cup->placeContains(P) && !cup->isCupOn()) {
                            seat = cup;
                            break;
                        }
                    }
                    if (seat) {
                        seat->putCupOn(_basket->getCupTypeForPlace(place), _draggedCup[id]->getCupRotation());
                        playSound(SFX_PUT_CUP);
                    } else {
                        _basket->putbackCupForPlace(place);
                    }
                }
                if (_cups[0]->isCupOn() && _cups[1]->isCupOn() && _cups[2]->isCupOn()) scheduleNextStage();
                _grabbedPlace[id] = -1;
                if (allPlacesReleased()) hideCupPlaces();
                break;
            }
            case GAME_STAGE_FOOD_PLATE:
                if (_draggedFoodPlate[id] && p != -1) {
                    if (hitTest(_foodPlate, _foodPlate->_place, P)) {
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
                break;
            case GAME_STAGE_THERMOS:
                if (_draggedThermos[id] && p != -1) {
                    const eng::Point local = _thermos->convertToNodeSpace(P);
                    const eng::Size icon = _draggedThermos[id]->getContentSize();
                    const eng::Rect carried{local.x - icon.width * 0.5f, local.y - icon.height * 0.8f, icon.width,
                                            icon.height};
                    if (carried.intersectsRect(_thermos->_place->getBoundingBox())) {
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
                break;
            default:
                break;
        }
        // An item carried on after its stage has gone (a late second serving plate, a fourth
        // cup) is not handled above, and its basket place must not stay taken for good.
        _grabbedPlace[id] = -1;

        discard(_draggedCloth[id]);
        discard(_draggedPlate[id]);
        discard(_draggedCup[id]);
        discard(_draggedFoodPlate[id]);
        discard(_draggedThermos[id]);

        if (_gameStage == GAME_STAGE_PLAY) {
            if (_thermos->isMoving() && _thermosTouchId == id) {
                _thermos->stopMoving();
                playSound(SFX_THERMOS_PUT);
                _thermos->setPosition(_thermosHome);
                _thermosTouchId = -1;
            }
            if (Food* piece = _draggedFood[id]) {
                Plate* free = nullptr;
                for (Plate* plate : _plates) {
                    if (plate->pictureContains(P) && plate->isEmpty()) {
                        free = plate;
                        break;
                    }
                }
                if (free) {
                    free->placeFood(piece->getFoodType(), piece->getFoodVariant(), piece->getRotation());
                    playSound(SFX_FOOD_PUT);
                } else {
                    _foodPlate->giveFoodBack();
                }
            }
        }
        discard(_draggedFood[id]);
        endTouch(id);
    }
}
