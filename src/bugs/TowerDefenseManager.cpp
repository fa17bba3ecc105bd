/*
 * Runs one small state machine per seat. Each frame, update hands every zone to updateForZone,
 * which either looks for food or drink to attack or moves the seat's ant and ladybug on.
 * _attackRunning marks a zone as busy from the moment an insect sets out until one is back in
 * hiding, and no new attack is drawn meanwhile. The ant and ladybug of a zone share one target and
 * one hiding place, so a new draw for one replaces the other's. Plates, cups and insects have to
 * be registered before start.
 */
#include "bugs/TowerDefenseManager.h"

#include <cmath>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "sound/VQSoundManager.h"

bool TowerDefenseManager::init() {
    if (!Layer::init()) return false;
    // getHideLocation measures its off-screen points from this size, so init has to run before a
    // hiding place is asked for.
    _visibleSize = eng::Director::getInstance()->getVisibleSize();
    return true;
}

// A zone out of range is ignored, a second call for the same zone replaces the first, and a null
// pointer leaves the zone incomplete. The other three register methods work alike.
void TowerDefenseManager::registerAntForZone(Ant* ant, ZONE zone) {
    if (isZone(zone)) _ants[zone] = ant;
}

void TowerDefenseManager::registerLadybugForZone(Ladybug* ladybug, ZONE zone) {
    if (isZone(zone)) _ladybugs[zone] = ladybug;
}

void TowerDefenseManager::registerPlateForZone(Plate* plate, ZONE zone) {
    if (isZone(zone)) _plates[zone] = plate;
}

void TowerDefenseManager::registerCupForZone(Cup* cup, ZONE zone) {
    if (isZone(zone)) _cups[zone] = cup;
}

// Indexes the arrays without a range check, so callers pass 0 to ZONES - 1 or test isZone first.
bool TowerDefenseManager::isComplete(int zone) const {
    return _ants[zone] && _ladybugs[zone] && _plates[zone] && _cups[zone];
}

void TowerDefenseManager::start() {
    for (int z = 0; z < ZONES; ++z) {
        // One incomplete seat keeps update from being scheduled for all of them; start then has to
        // be called again after the rest is registered.
        if (!isComplete(z)) return;
    }
    scheduleUpdate();
}

// The frame update stays scheduled. No zone begins a new attack as long as plates and cups are
// empty, which holds when SceneGame calls this.
void TowerDefenseManager::stop() {
    for (int z = 0; z < ZONES; ++z) runAwayAnt(_ants[z], ZONE(z));
    for (int z = 0; z < ZONES; ++z) runAwayLadybug(_ladybugs[z], ZONE(z));
    eng::log("SCORES!!! Friends: %d, Peeps: %d", _scoreFriends, _scorePeeps);
}

void TowerDefenseManager::update(float) {
    for (int z = 0; z < ZONES; ++z) updateForZone(ZONE(z));
}

void TowerDefenseManager::updateForZone(ZONE zone) {
    // isZone comes first because isComplete would read outside the arrays for a bad zone.
    if (!isZone(zone) || !isComplete(zone)) return;
    if (!_attackRunning[zone]) return startAttackIfLaid(zone);
    moveAnt(zone);
    // The ant may have drawn a new hiding place or target.
    moveLadybug(zone);
}

// A seat with food and drink is attacked for one of them, drawn at random.
void TowerDefenseManager::startAttackIfLaid(ZONE zone) {
    const bool foodReady = !_plates[zone]->isEmpty();
    const bool drinkReady = _cups[zone]->isFilled();
    // Food alone keeps this true, drink alone leaves it false and falls to the second branch, and
    // both together draw 0 or 1. With neither, _attackRunning stays false and the zone is looked
    // at again next frame.
    bool food = foodReady;
    if (foodReady && drinkReady) food = eng::random<int>(0, 1) == 1;
    if (food) {
        startAttackFood(_ants[zone], _plates[zone], zone);
    } else if (drinkReady) {
        startAttackDrink(_ladybugs[zone], _cups[zone], zone);
    }
}

void TowerDefenseManager::moveAnt(ZONE zone) {
    Ant* ant = _ants[zone];
    Plate* plate = _plates[zone];
    // Both points are copies: a hiding place drawn by lootFood or runAwayAnt below is first
    // compared with on the next frame.
    const eng::Point target = _targets[zone];
    const eng::Point home = _hideLocations[zone];
    switch (ant->getTDAStatus()) {
        case TDA_ATTACKING:
            if (areTheSamePoints(ant->getPosition(), target)) {
                lootFood(ant, plate, zone);
            } else {
                ant->stearOn(ant->getPosition(), target);
                // The plate can be emptied while the ant is still walking, and then it turns back
                // without reaching the target.
                if (plate->isEmpty()) runAwayAnt(ant, zone);
            }
            break;
        case TDA_RUNNING_AWAY:
        case TDA_CARRYING_LOOT:
            if (areTheSamePoints(ant->getPosition(), home)) {
                // Only the status tells a return with loot from one without, so it is read before
                // it is set to idle.
                if (ant->getTDAStatus() == TDA_CARRYING_LOOT) ant->cleanLootedFood();
                ant->setTDAStatus(TDA_IDLE);
                _attackRunning[zone] = false;
            } else {
                ant->stearOn(ant->getPosition(), home);
            }
            break;
        case TDA_IDLE:
            break;
    }
}

// Follows the same states as moveAnt, but an idle ladybug is left alone while the ant holds the
// zone's attack, and the reverse.
void TowerDefenseManager::moveLadybug(ZONE zone) {
    Ladybug* ladybug = _ladybugs[zone];
    Cup* cup = _cups[zone];
    switch (ladybug->getTDAStatus()) {
        case TDA_ATTACKING:
            if (areTheSamePoints(ladybug->getPosition(), _targets[zone])) {
                lootDrink(ladybug, cup, zone);
            } else {
                ladybug->stearOn(ladybug->getPosition(), _targets[zone]);
                if (!cup->isFilled()) runAwayLadybug(ladybug, zone);
            }
            break;
        case TDA_RUNNING_AWAY:
        case TDA_CARRYING_LOOT:
            if (areTheSamePoints(ladybug->getPosition(), _hideLocations[zone])) {
                if (ladybug->getTDAStatus() == TDA_CARRYING_LOOT) ladybug->cleanLootedDrinkDrop();
                ladybug->setTDAStatus(TDA_IDLE);
                _attackRunning[zone] = false;
            } else {
                ladybug->stearOn(ladybug->getPosition(), _hideLocations[zone]);
            }
            break;
        case TDA_IDLE:
            break;
    }
}

void TowerDefenseManager::startAttackFood(Ant* ant, Plate* plate, ZONE zone) {
    if (!isZone(zone) || !ant || !plate) return;
    _attackRunning[zone] = true;
    const float rx = eng::random<float>(-_foodSpread, _foodSpread);
    const float ry = eng::random<float>(-_foodSpread, _foodSpread);
    // With a spread of 5 and a plate at (200, 300), the target falls between 195 and 205 across
    // and 295 and 305 up.
    _targets[zone] = {plate->getPositionX() + rx, plate->getPositionY() + ry};
    ant->setTDAStatus(TDA_ATTACKING);
    // An earlier walk is stopped first, or two MoveTo actions would pull the ant to different
    // points.
    ant->stopAllActions();
    ant->runAction(eng::MoveTo::create(eng::random<float>(6, 8), _targets[zone]));
}

void TowerDefenseManager::startAttackDrink(Ladybug* ladybug, Cup* cup, ZONE zone) {
    if (!isZone(zone) || !ladybug || !cup) return;
    _attackRunning[zone] = true;
    const float rx = eng::random<float>(-_drinkSpread, _drinkSpread);
    const float ry = eng::random<float>(-_drinkSpread, _drinkSpread);
    _targets[zone] = {cup->getPositionX() + rx, cup->getPositionY() + ry};
    ladybug->setTDAStatus(TDA_ATTACKING);
    ladybug->stopAllActions();
    ladybug->runAction(eng::MoveTo::create(eng::random<float>(4, 6), _targets[zone]));
}

void TowerDefenseManager::goHome(TowerDefenseAttacker* attacker, ZONE zone, float minSeconds, float maxSeconds) {
    attacker->stopAllActions();
    attacker->runAction(eng::MoveTo::create(eng::random<float>(minSeconds, maxSeconds), _hideLocations[zone]));
}

void TowerDefenseManager::lootFood(Ant* ant, Plate* plate, ZONE zone) {
    if (!isZone(zone) || !ant || !plate) return;
    eng::log("lootFood(%d)", int(zone));
    // Drawn before goHome, which walks to whatever _hideLocations holds.
    getHideLocation(zone);
    Food* piece = plate->bite();
    if (piece) {
        if (zone == ZONE_1) eng::log("food not nullptr");
        ant->setTDAStatus(TDA_CARRYING_LOOT);
        ant->setLootedFood(piece);
        goHome(ant, zone, 2, 4);
        VQSoundManager::getInstance()->playSoundFX(SFX_ANT_MUNCH);
        // The insects score when a piece is taken, not when it is brought home; an empty plate
        // scores nothing.
        addScoreToFriends();
    } else {
        if (zone == ZONE_1) eng::log("food nullptr ;(");
        runAwayAnt(ant, zone);
    }
}

void TowerDefenseManager::lootDrink(Ladybug* ladybug, Cup* cup, ZONE zone) {
    if (!isZone(zone) || !ladybug || !cup) return;
    getHideLocation(zone);
    DrinkDrop* drop = cup->drink();
    if (drop) {
        ladybug->setTDAStatus(TDA_CARRYING_LOOT);
        ladybug->setLootedDrinkDrop(drop);
        goHome(ladybug, zone, 1, 2);
        VQSoundManager::getInstance()->playSoundFX(SFX_LADYBUG_SIP);
        addScoreToFriends();
    } else {
        runAwayLadybug(ladybug, zone);
    }
}

void TowerDefenseManager::runAwayAnt(Ant* ant, ZONE zone) {
    if (!isZone(zone) || !ant) return;
    getHideLocation(zone);
    ant->setTDAStatus(TDA_RUNNING_AWAY);
    goHome(ant, zone, 2, 4);
}

void TowerDefenseManager::runAwayLadybug(Ladybug* ladybug, ZONE zone) {
    if (!isZone(zone) || !ladybug) return;
    getHideLocation(zone);
    ladybug->setTDAStatus(TDA_RUNNING_AWAY);
    goHome(ladybug, zone, 1, 2);
}

eng::Point TowerDefenseManager::getHideLocation(ZONE zone) {
    // A bad zone gets a fixed point and nothing is stored.
    if (!isZone(zone)) return {-100, -100};
    const float w = _visibleSize.width, h = _visibleSize.height;
    // Without a plate the seat is taken to be the middle of the screen.
    const eng::Point seat = _plates[zone] ? _plates[zone]->getPosition() : eng::Point{w * 0.5f, h * 0.5f};
    eng::Point hide;
    // Zone 0 hides only to the left; zone 1 draws top or left, zone 2 top or right. On a 480 by
    // 320 screen with zone 2's plate at (315, 245), the top gives x from 295 to 335 at y 470, and
    // the right gives x 630 with y from 225 to 265.
    if (zone == ZONE_0) {
        hide = {-150, seat.y + eng::random<float>(-20, 20)};
    } else {
        const int k = eng::random<int>(0, 1);
        const float r = eng::random<float>(-20, 20);
        if (k == 0) {
            hide = {seat.x + r, h + 150};
        } else if (zone == ZONE_1) {
            hide = {-150, seat.y + r};
        } else {
            hide = {w + 150, seat.y + r};
        }
    }
    _hideLocations[zone] = hide;
    return hide;
}

// Compares whole units, so (100.7, 50.2) matches (100.1, 50.9) but 99.9 does not match 100.1.
// floor also keeps -0.5 apart from 0.5, which cutting off the fraction would not.
bool TowerDefenseManager::areTheSamePoints(eng::Point a, eng::Point b) {
    return std::floor(a.x) == std::floor(b.x) && std::floor(a.y) == std::floor(b.y);
}
