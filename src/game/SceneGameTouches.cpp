// Fingers going down and moving: the touch slots, picking items out of the basket, and the taps
// of play (chasing insects, the thermos, drinking, food, the lid, eating).
#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "bugs/TowerDefenseManager.h"
#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"
#include "game/SceneGame.h"
#include "gameover/GameOverBox.h"
#include "scenery/Background.h"
#include "sound/VQSoundManager.h"
#include "table/Basket.h"
#include "table/Cup.h"
#include "table/Drink.h"
#include "table/Food.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"
#include "table/ThermosIcon.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonRound.h"
#include "ui/HitTest.h"

namespace {

void playSound(VQSOUNDFX fx) { VQSoundManager::getInstance()->playSoundFX(fx); }

} // namespace

void SceneGame::beginToTouch(int id, eng::Node* node, bool follows) {
    if (id < 0 || id >= kTouchSlots || isAlreadyTouched(node) || _touchedNodes[id]) return;
    _touchedNodes[id] = node;
    _touchFollows[id] = follows;
}

void SceneGame::moveTouch(int id, eng::Point location) {
    if (id < 0 || id >= kTouchSlots || !_touchedNodes[id] || !_touchFollows[id]) return;
    _touchedNodes[id]->setPosition(location);
}

void SceneGame::endTouch(int id) {
    if (id < 0 || id >= kTouchSlots || !_touchedNodes[id]) return;
    _touchedNodes[id] = nullptr;
    _touchFollows[id] = false;
}

bool SceneGame::isAlreadyTouched(const eng::Node* node) const {
    if (!node) return false;
    for (const eng::Node* held : _touchedNodes)
        if (held == node) return true;
    return false;
}

bool SceneGame::noSlotHoldsPlace(int place) const {
    for (int32_t grabbed : _grabbedPlace)
        if (grabbed == place) return false;
    return true;
}

void SceneGame::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    for (size_t i = 0; i < touches.size(); ++i) {
        const int id = touches[i]->getId();
        if (i >= kTouchSlots || id < 0 || id >= kTouchSlots || _touchedNodes[id]) continue;
        const eng::Point P = touches[i]->getLocation();

        if (_gameStage != GAME_STAGE_GAME_OVER) {
            for (eng::Sprite* addon : _background->_addons)
                if (hitTest(_background, addon, P)) _background->randomAnimation(addon);
            if (_homeButton->getBoundingBox().containsPoint(P) && beginToLeave()) {
                playSound(SFX_BUTTON_CLICK);
                _homeButton->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 0.9f),
                                                             eng::ScaleTo::create(0.1f, 1.0f),
                                                             eng::CallFunc::create([this] { goHome(); })));
            }
        }

        const auto basketHit = [&](int p) { return hitTest(_basket->_container, _basket->_placeAreas[p], P); };
        switch (_gameStage) {
            case GAME_STAGE_TABLECLOTH:
                for (int p = 0; p < 3; ++p) {
                    if (!basketHit(p) || _draggedCloth[id] || !noSlotHoldsPlace(p)) continue;
                    const auto type = _basket->getTableClothTypeForPlace(BASKET_PLACES(p));
                    eng::Sprite* cloth = eng::Sprite::create("skat_" + std::to_string(type) + ".png");
                    if (!cloth) continue;
                    _draggedCloth[id] = cloth;
                    cloth->setPosition(P);
                    addChild(cloth, 500);
                    _basket->grabTableClothForPlace(BASKET_PLACES(p));
                    _grabbedPlace[id] = p;
                    beginToTouch(id, cloth, true);
                    _tableCloth->showClothPlace();
                }
                break;
            case GAME_STAGE_PLATES:
                for (int p = 0; p < 3; ++p) {
                    if (!basketHit(p) || _draggedPlate[id] || !_basket->canGrabPlateForPlace(BASKET_PLACES(p))) continue;
                    Plate* plate = Plate::createWithType(_basket->getPlateTypeForPlace(BASKET_PLACES(p)), 0);
                    if (!plate) continue;
                    _draggedPlate[id] = plate;
                    plate->setPosition(P);
                    addChild(plate, 500);
                    _basket->grabPlateForPlace(BASKET_PLACES(p));
                    _grabbedPlace[id] = p;
                    beginToTouch(id, plate, true);
                    showPlatePlaces();
                    playSound(SFX_GRAB_PLATE);
                }
                break;
            case GAME_STAGE_CUPS:
                for (int p = 0; p < 3; ++p) {
                    if (!basketHit(p) || _draggedCup[id] || !_basket->canGrabCupForPlace(BASKET_PLACES(p))) continue;
                    Cup* cup = Cup::createWithType(_basket->getCupTypeForPlace(BASKET_PLACES(p)), 0);
                    if (!cup) continue;
                    _draggedCup[id] = cup;
                    cup->setPosition(P);
                    addChild(cup, 500);
                    _basket->grabCupForPlace(BASKET_PLACES(p));
                    _grabbedPlace[id] = p;
                    beginToTouch(id, cup, true);
                    showCupPlaces();
                    playSound(SFX_GRAB_CUP);
                }
                break;
            case GAME_STAGE_FOOD_PLATE:
                for (int p = 0; p < 3; ++p) {
                    if (!basketHit(p) || _draggedFoodPlate[id] || !noSlotHoldsPlace(p)) continue;
                    FoodPlate* serving = FoodPlate::createWithType(_basket->getFoodPlateTypeForPlace(BASKET_PLACES(p)),
                                                                   _basket->getFoodPlateVariantForPlace(BASKET_PLACES(p)));
                    if (!serving) continue;
                    _draggedFoodPlate[id] = serving;
                    serving->setPosition(P);
                    addChild(serving, 500);
                    _basket->grabFoodPlateForPlace(BASKET_PLACES(p));
                    _grabbedPlace[id] = p;
                    beginToTouch(id, serving, true);
                    _foodPlate->showFoodPlatePlace();
                    playSound(SFX_GRAB_FOOD_PLATE);
                }
                break;
            case GAME_STAGE_THERMOS:
                for (int p = 0; p < 3; ++p) {
                    if (!basketHit(p) || _draggedThermos[id] || !noSlotHoldsPlace(p)) continue;
                    ThermosIcon* icon = Thermos::getIconForType(_basket->getThermosTypeForPlace(BASKET_PLACES(p)));
                    if (!icon) continue;
                    _draggedThermos[id] = icon;
                    icon->setPosition(P);
                    addChild(icon, 500);
                    _basket->grabThermosForPlace(BASKET_PLACES(p));
                    _grabbedPlace[id] = p;
                    beginToTouch(id, icon, true);
                    _thermos->showThermosPlace();
                    playSound(SFX_THERMOS_GRAB);
                }
                break;
            case GAME_STAGE_PLAY: {
                for (int z = 0; z < 3; ++z) {
                    Ant* ant = _ants[z];
                    if (hitTest(ant, ant->_shadow, P) && !ant->isCarringLoot() && ant->getTDAStatus() == TDA_ATTACKING) {
                        _towerDefenseManager->runAwayAnt(ant, ZONE(z));
                        playSound(SFX_FRIEND_TAPPED);
                        return;
                    }
                }
                for (int z = 0; z < 3; ++z) {
                    Ladybug* bug = _ladybugs[z];
                    if (hitTest(bug, bug->_shadow, P) && !bug->isCarringLoot() && bug->getTDAStatus() == TDA_ATTACKING) {
                        _towerDefenseManager->runAwayLadybug(bug, ZONE(z));
                        playSound(SFX_FRIEND_TAPPED);
                        return;
                    }
                }
                if (hitTest(_thermos, _thermos->_top, P) && !_thermos->isMoving()) {
                    _thermos->startMoving();
                    beginToTouch(id, _thermos, true);
                    _thermosTouchId = id;
                    playSound(SFX_THERMOS_GRAB);
                }
                for (Cup* cup : _cups) {
                    if (cup->pictureContains(P) && cup->isFilled()) {
                        eng::RefPtr<DrinkDrop> drop(cup->drink());
                        _towerDefenseManager->addScoreToPeeps();
                        playSound(SFX_PEEP_SIP);
                    }
                }
                if (hitTest(_foodPlate, _foodPlate->_plate, P) && _foodPlate->isThereSomethingToEat() && !_draggedFood[id] &&
                    !_foodPlate->isLidOn()) {
                    if (Food* piece = _foodPlate->grabFood()) {
                        _draggedFood[id] = piece;
                        playSound(SFX_FOOD_GRAB);
                        piece->setPosition(P);
                        piece->setAnchorPoint({0, 0});
                        addChild(piece, 500);
                        beginToTouch(id, piece, true);
                    }
                }
                if (hitTest(_foodPlate, _foodPlate->_lid, P)) {
                    if (_foodPlate->isLidOn()) {
                        _foodPlate->removeLid();
                    } else {
                        _foodPlate->putonLid();
                    }
                }
                for (Plate* plate : _plates) {
                    if (plate->pictureContains(P) && !plate->isEmpty()) {
                        eng::RefPtr<Food> chunk(plate->bite());
                        _towerDefenseManager->addScoreToPeeps();
                        playSound(SFX_PEEP_MUNCH);
                    }
                }
                break;
            }
            case GAME_STAGE_GAME_OVER: {
                ButtonRound* home = _gameOverBox->_buttonHome;
                ButtonRound* restart = _gameOverBox->_buttonRestart;
                // A touch beside the buttons lets the next touch of the list try them.
                if (hitTest(home, home->_picture, P)) {
                    if (beginToLeave()) {
                        home->tap();
                        _gameOverBox->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f),
                                                                      eng::CallFunc::create([this] { goHome(); })));
                    }
                    return;
                }
                if (hitTest(restart, restart->_picture, P)) {
                    if (beginToLeave()) {
                        restart->tap();
                        _gameOverBox->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f),
                                                                      eng::CallFunc::create([this] { goRestart(); })));
                    }
                    return;
                }
                break;
            }
        }
    }
}

void SceneGame::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    for (eng::Touch* touch : touches) {
        const int id = touch->getId();
        if (id < 0 || id >= kTouchSlots) continue;
        const eng::Point P = touch->getLocation();
        if (_gameStage == GAME_STAGE_PLATES && _draggedPlate[id] && _grabbedPlace[id] != -1)
            _draggedPlate[id]->doPlateRotate();
        if (_gameStage == GAME_STAGE_CUPS && _draggedCup[id] && _grabbedPlace[id] != -1) _draggedCup[id]->doCupRotate();
        if (_gameStage == GAME_STAGE_PLAY) {
            for (Cup* cup : _cups) {
                if (cup->pourTargetContains(P) && _thermos->isMoving() && !cup->isFilled() &&
                    _thermos->isFilled() && _thermosTouchId == id) {
                    _thermos->fillCup();
                    cup->fillWithDrinkType(_thermos->getDrinkType());
                }
            }
            if (_draggedFood[id]) _draggedFood[id]->setRotation(_draggedFood[id]->getRotation() + 1.0f);
        }
        moveTouch(id, P);
    }
}
