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
#include "table/Food.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"
#include "table/ThermosIcon.h"
#include "ui/ButtonRound.h"

namespace {

void playEffect(VQSOUNDFX fx) { VQSoundManager::getInstance()->playSoundFX(fx); }

} // namespace

// Each finger id owns one slot, and the slot stays with its first node: a second node for the same
// finger, or a node another finger already holds, is turned down without a word to the caller.
// `follows` decides whether moveTouch() will drag the node along.
void SceneGame::beginToTouch(int id, eng::Node* node, bool follows) {
    if (id < 0 || id >= MAX_FINGERS || isAlreadyTouched(node) || _touchedNodes[id]) return;
    _touchedNodes[id] = node;
    _touchFollows[id] = follows;
}

// Sets the position straight to the finger's location, with no offset kept from where the item was
// gripped, so a followed node jumps onto the finger at the first move.
void SceneGame::moveTouch(int id, eng::Point location) {
    if (id < 0 || id >= MAX_FINGERS || !_touchedNodes[id] || !_touchFollows[id]) return;
    _touchedNodes[id]->setPosition(location);
}

// Only forgets the node; it neither removes nor puts it back. onTouchesEnded() calls it last,
// after the drop steps have dealt with the item, and until then onTouchesBegan() passes this
// finger over.
void SceneGame::endTouch(int id) {
    if (id < 0 || id >= MAX_FINGERS || !_touchedNodes[id]) return;
    _touchedNodes[id] = nullptr;
    _touchFollows[id] = false;
}

bool SceneGame::isAlreadyTouched(const eng::Node* node) const {
    // Empty slots hold nullptr, so without this line a null node would match the first free slot
    // and count as touched.
    if (!node) return false;
    for (const eng::Node* held : _touchedNodes)
        if (held == node) return true;
    return false;
}

// Guards the cloth, serving plate and thermos against two fingers taking the same basket place;
// plates and cups ask the basket itself instead. With slots {-1, 2, -1, -1, -1}, place 2 is
// refused and place 1 is free.
bool SceneGame::noSlotHoldsPlace(int place) const {
    for (int32_t grabbed : _grabbedPlace)
        if (grabbed == place) return false;
    return true;
}

void SceneGame::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    for (size_t i = 0; i < touches.size(); ++i) {
        const int id = touches[i]->getId();
        // The id indexes the per-finger arrays, so it must be 0 to 4; a finger with id 5 is
        // skipped while the others in the list still get their turn.
        if (i >= MAX_FINGERS || id < 0 || id >= MAX_FINGERS || _touchedNodes[id]) continue;
        const eng::Point P = touches[i]->getLocation();
        // Runs before the stage's own handling and does not use the touch up: the same point is
        // still offered to the stage below. Once the game is over the home button no longer
        // answers, and leaving goes through the result box.
        if (getStage().kind != STAGE_KIND_GAME_OVER) touchTableExtras(P);
        // A chased insect or a pressed result button ends the whole list.
        if (beginTouchInStage(id, P)) return;
    }
}

// True tells onTouchesBegan() to drop the remaining touches. Laying stages answer false, so
// several fingers landing together can each pick up a piece.
bool SceneGame::beginTouchInStage(int id, eng::Point P) {
    switch (getStage().kind) {
        case STAGE_KIND_LAY_ONE:
        case STAGE_KIND_LAY_AT_SEATS:
            grabFromBasket(id, P);
            return false;
        case STAGE_KIND_PLAY:
            return tapInPlay(id, P);
        case STAGE_KIND_GAME_OVER:
            return pressResultButton(P);
    }
    return false;
}

void SceneGame::grabFromBasket(int id, eng::Point P) {
    switch (getStage().lays) {
        case TABLE_ITEM_CLOTH:
            return grabClothFromBasket(id, P);
        case TABLE_ITEM_PLATES:
            return grabPlateFromBasket(id, P);
        case TABLE_ITEM_CUPS:
            return grabCupFromBasket(id, P);
        case TABLE_ITEM_FOOD_PLATE:
            return grabFoodPlateFromBasket(id, P);
        case TABLE_ITEM_THERMOS:
            return grabThermosFromBasket(id, P);
        case TABLE_ITEM_NONE:
            return;
    }
}

void SceneGame::touchTableExtras(eng::Point P) {
    _background->animateAddonsAt(P);
    // The order of the test matters: beginToLeave() is true only once, so it may be asked only
    // after the button is really hit. goHome() follows when the 0.3 s of shrinking and growing
    // back is over.
    if (_homeButton->getBoundingBox().containsPoint(P) && beginToLeave()) {
        playEffect(SFX_BUTTON_CLICK);
        _homeButton->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 0.9f), eng::ScaleTo::create(0.1f, 1.0f),
                                                     eng::CallFunc::create([this] { goHome(); })));
    }
}

// Offers the basket places under the finger, left to right, to `take` until one is taken.
template <class Take>
void SceneGame::offerBasketPlaces(eng::Point P, Take take) {
    // `take` answers true only when a piece was really grabbed. A refusal, such as a place another
    // finger holds, passes the touch on to the next place whose area also covers the point.
    for (int p = 0; p < Basket::SLOTS; ++p)
        if (_basket->isPlaceAreaAt(BASKET_PLACES(p), P) && take(BASKET_PLACES(p))) return;
}

// Callers store the item in their own _dragged slot first. That slot is what the drop code reads
// and discards, while the touch slot filled here only makes the item follow the finger.
void SceneGame::carry(int id, eng::Node* item, eng::Point P) {
    item->setPosition(P);
    addChild(item, 500);
    beginToTouch(id, item, true);
}

void SceneGame::grabClothFromBasket(int id, eng::Point P) {
    offerBasketPlaces(P, [&](BASKET_PLACES place) {
        // The finger must carry no cloth yet, and no other finger may hold this place.
        if (_draggedCloth[id] || !noSlotHoldsPlace(place)) return false;
        const auto type = _basket->getTableClothTypeForPlace(place);
        // The picture's name is built from the type number: type 2 loads skat_2.png. Creating it
        // comes before any change to the basket or the slots, so a failure leaves both as they
        // were.
        eng::Sprite* cloth = eng::Sprite::create("skat_" + std::to_string(type) + ".png");
        if (!cloth) return false;
        _draggedCloth[id] = cloth;
        _basket->grabTableClothForPlace(place);
        // Remembered for the drop, which looks up the cloth's type by this place and puts the
        // cloth back there when it misses the table's place.
        _grabbedPlace[id] = place;
        carry(id, cloth, P);
        _tableCloth->showClothPlace();
        return true;
    });
}

void SceneGame::grabPlateFromBasket(int id, eng::Point P) {
    offerBasketPlaces(P, [&](BASKET_PLACES place) {
        // Here the basket decides whether the place can still give a plate, so unlike the cloth no
        // check of the other fingers' slots is made.
        if (_draggedPlate[id] || !_basket->canGrabPlateForPlace(place)) return false;
        Plate* plate = Plate::createWithType(_basket->getPlateTypeForPlace(place), 0);
        if (!plate) return false;
        _draggedPlate[id] = plate;
        _basket->grabPlateForPlace(place);
        _grabbedPlace[id] = place;
        carry(id, plate, P);
        // The places pulse from the grab until allPlacesReleased() finds that no finger holds a
        // basket place any more.
        showPlatePlaces();
        playEffect(SFX_GRAB_PLATE);
        return true;
    });
}

void SceneGame::grabCupFromBasket(int id, eng::Point P) {
    offerBasketPlaces(P, [&](BASKET_PLACES place) {
        // Cups follow the plates' pattern step by step: ask the basket, create the piece, and only
        // then take it out of the basket and record its place.
        if (_draggedCup[id] || !_basket->canGrabCupForPlace(place)) return false;
        Cup* cup = Cup::createWithType(_basket->getCupTypeForPlace(place), 0);
        if (!cup) return false;
        _draggedCup[id] = cup;
        _basket->grabCupForPlace(place);
        _grabbedPlace[id] = place;
        carry(id, cup, P);
        showCupPlaces();
        playEffect(SFX_GRAB_CUP);
        return true;
    });
}

void SceneGame::grabFoodPlateFromBasket(int id, eng::Point P) {
    offerBasketPlaces(P, [&](BASKET_PLACES place) {
        if (_draggedFoodPlate[id] || !noSlotHoldsPlace(place)) return false;
        // The carried serving plate is an object of its own. _foodPlate, the one on the table,
        // only shows its place now and receives the type and variant at the drop.
        FoodPlate* serving = FoodPlate::createWithType(_basket->getFoodPlateTypeForPlace(place),
                                                       _basket->getFoodPlateVariantForPlace(place));
        if (!serving) return false;
        _draggedFoodPlate[id] = serving;
        _basket->grabFoodPlateForPlace(place);
        _grabbedPlace[id] = place;
        carry(id, serving, P);
        _foodPlate->showFoodPlatePlace();
        playEffect(SFX_GRAB_FOOD_PLATE);
        return true;
    });
}

void SceneGame::grabThermosFromBasket(int id, eng::Point P) {
    offerBasketPlaces(P, [&](BASKET_PLACES place) {
        if (_draggedThermos[id] || !noSlotHoldsPlace(place)) return false;
        // What travels under the finger is an icon, not _thermos; its content size is later
        // measured against the table's place in dropThermosOnTable().
        ThermosIcon* icon = Thermos::getIconForType(_basket->getThermosTypeForPlace(place));
        if (!icon) return false;
        _draggedThermos[id] = icon;
        _basket->grabThermosForPlace(place);
        _grabbedPlace[id] = place;
        carry(id, icon, P);
        _thermos->showThermosPlace();
        playEffect(SFX_THERMOS_GRAB);
        return true;
    });
}

bool SceneGame::tapInPlay(int id, eng::Point P) {
    // An insect under the finger takes the whole tap, so chasing one never drinks, bites or moves
    // the lid as well.
    if (chaseInsect(P)) return true;
    // Everything else is tried in turn: one tap can do several of these.
    grabThermosToPour(id, P);
    drinkFromCups(P);
    grabFoodFromServingPlate(id, P);
    // Comes after the food grab, which refuses while the lid is on: the tap that lifts the lid
    // takes no food, and it needs another tap to do so.
    liftOrCloseLid(P);
    biteFromPlates(P);
    return false;
}

bool SceneGame::chaseInsect(eng::Point P) {
    // Ants are tried before ladybugs and the first match ends the search, so one tap chases one
    // insect. The index doubles as the zone: the ant at index 1 runs away from ZONE(1).
    for (int z = 0; z < MAX_SEATS; ++z) {
        if (!_ants[z]->canBeChasedAt(P)) continue;
        _towerDefenseManager->runAwayAnt(_ants[z], ZONE(z));
        playEffect(SFX_FRIEND_TAPPED);
        return true;
    }
    for (int z = 0; z < MAX_SEATS; ++z) {
        if (!_ladybugs[z]->canBeChasedAt(P)) continue;
        _towerDefenseManager->runAwayLadybug(_ladybugs[z], ZONE(z));
        playEffect(SFX_FRIEND_TAPPED);
        return true;
    }
    return false;
}

void SceneGame::grabThermosToPour(int id, eng::Point P) {
    // While the thermos is moving a second finger cannot seize it. It becomes free again in
    // putThermosBack(), when the finger stored in _thermosTouchId lifts.
    if (!_thermos->topContains(P) || _thermos->isMoving()) return;
    _thermos->startMoving();
    beginToTouch(id, _thermos, true);
    _thermosTouchId = id;
    playEffect(SFX_THERMOS_GRAB);
}

void SceneGame::drinkFromCups(eng::Point P) {
    // There is no early exit: if the finger covers two filled cups, both are drunk from and each
    // scores for the peeps.
    for (Cup* cup : _cups) {
        if (!cup->pictureContains(P) || !cup->isFilled()) continue;
        eng::RefPtr<DrinkDrop> drop(cup->drink());
        _towerDefenseManager->addScoreToPeeps();
        playEffect(SFX_PEEP_SIP);
    }
}

void SceneGame::grabFoodFromServingPlate(int id, eng::Point P) {
    // A finger carries one piece at a time. The piece leaves the serving plate now;
    // dropFoodOnPlate() gives it back if no empty plate is under the finger.
    if (!_foodPlate->pictureContains(P) || !_foodPlate->isThereSomethingToEat() || _draggedFood[id] ||
        _foodPlate->isLidOn())
        return;
    Food* piece = _foodPlate->grabFood();
    if (!piece) return;
    _draggedFood[id] = piece;
    playEffect(SFX_FOOD_GRAB);
    // Anchored at its corner, the piece's picture is centred on the finger.
    piece->setAnchorPoint({0, 0});
    carry(id, piece, P);
}

void SceneGame::liftOrCloseLid(eng::Point P) {
    if (!_foodPlate->lidContains(P)) return;
    if (_foodPlate->isLidOn()) {
        _foodPlate->removeLid();
    } else {
        _foodPlate->putonLid();
    }
}

void SceneGame::biteFromPlates(eng::Point P) {
    // Like the cups, every plate under the finger that still has food gets a bite and a score of
    // its own.
    for (Plate* plate : _plates) {
        if (!plate->pictureContains(P) || plate->isEmpty()) continue;
        eng::RefPtr<Food> chunk(plate->bite());
        _towerDefenseManager->addScoreToPeeps();
        playEffect(SFX_PEEP_MUNCH);
    }
}

bool SceneGame::pressResultButton(eng::Point P) {
    // A touch beside the buttons lets the next touch of the list try them.
    ButtonRound* home = _gameOverBox->getButtonHome();
    ButtonRound* restart = _gameOverBox->getButtonRestart();
    ButtonRound* pressed = home->pictureContains(P) ? home : restart->pictureContains(P) ? restart : nullptr;
    // After a first press, a further hit on a button still answers true and ends the list, but
    // beginToLeave() keeps it from starting a second departure.
    if (!pressed) return false;
    if (beginToLeave()) {
        pressed->tap();
        const bool toStart = pressed == home;
        // The delay runs as an action of the box, so stopping the box's actions in those 0.2 s, as
        // its show() and hide() do, would cancel the departure.
        _gameOverBox->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.2f),
                                  eng::CallFunc::create([this, toStart] { toStart ? goHome() : goRestart(); })));
    }
    return true;
}

void SceneGame::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    for (eng::Touch* touch : touches) {
        const int id = touch->getId();
        if (id < 0 || id >= MAX_FINGERS) continue;
        const eng::Point P = touch->getLocation();
        turnCarriedItem(id);
        if (getStage().kind == STAGE_KIND_PLAY) pourFromThermos(id, P);
        moveTouch(id, P);
    }
}

// Turning goes by move events, not by time: a finger held still turns nothing, and food turns by 1
// per event, so 30 events add 30. The angle reached is kept when the piece is laid.
void SceneGame::turnCarriedItem(int id) {
    const bool fromBasket = _grabbedPlace[id] != -1;
    const GameStage& stage = getStage();
    if (stage.lays == TABLE_ITEM_PLATES && _draggedPlate[id] && fromBasket) _draggedPlate[id]->doPlateRotate();
    if (stage.lays == TABLE_ITEM_CUPS && _draggedCup[id] && fromBasket) _draggedCup[id]->doCupRotate();
    if (stage.kind == STAGE_KIND_PLAY && _draggedFood[id])
        _draggedFood[id]->setRotation(_draggedFood[id]->getRotation() + 1.0f);
}

void SceneGame::pourFromThermos(int id, eng::Point P) {
    // Only the finger that took the thermos pours; moves of the others pass by.
    if (_thermosTouchId != id) return;
    for (Cup* cup : _cups) {
        // The thermos is asked again for each cup, because the fillCup() of an earlier cup in this
        // loop may have changed what it holds.
        if (cup->pourTargetContains(P) && _thermos->isMoving() && !cup->isFilled() && _thermos->isFilled()) {
            _thermos->fillCup();
            cup->fillWithDrinkType(_thermos->getDrinkType());
        }
    }
}
