/*
 * Builds the game's scene and carries it through its stages. init creates the nodes and enters the
 * first stage; setGameStage does what a stage needs on entry, and scheduleNextStage hides the
 * basket and enters the following stage after a short delay. In the play stage update watches food
 * and drink, and when both have run out it stops the insects and enters the last stage, which
 * shows the scores. goHome and goRestart then replace the running scene.
 */
#include "game/SceneGame.h"

#include <algorithm>

#include "app/GameApplication.h"
#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "bugs/TowerDefenseManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Ads.h"
#include "gameover/GameOverBox.h"
#include "scenery/Background.h"
#include "scenery/Sky.h"
#include "scenes/SceneLoadGame.h"
#include "scenes/SceneStart.h"
#include "sound/VQSoundManager.h"
#include "table/Basket.h"
#include "table/Cup.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"
#include "ui/VQColorManager.h"

// Gives nullptr when the order is refused or a part of the layer cannot be built, so callers test
// the result before replacing a scene.
eng::Scene* SceneGame::createScene(StageOrder order) {
    eng::Scene* scene = eng::Scene::create();
    SceneGame* layer = create(order);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    scene->setBorderColor(Background::currentGroundColor());
    return scene;
}

SceneGame* SceneGame::create(StageOrder order) {
    // Checked before anything is built: init reads the order's front and update its back, which
    // need a non-empty order that ends with the result box.
    if (!isPlayableOrder(order)) {
        eng::warn("SceneGame: the stages cannot be played in this order");
        return nullptr;
    }
    auto* layer = new SceneGame(order);
    return eng::autoreleaseIfBuilt(layer, layer->init());
}

SceneGame::~SceneGame() { eng::log("SceneGame ~"); }

bool SceneGame::init() {
    if (!Layer::init()) return false;
    _visibleSize = eng::Director::getInstance()->getVisibleSize();
    listenToTouches();
    // In this order: the ground and the basket, the table, the scenery, the insects.
    if (!buildGround() || !buildSeats() || !buildServing() || !buildScenery() || !buildInsects()) return false;
    // Entered only after all nodes exist, since a stage may use the basket, the serving plate, the
    // insects' manager or the result box.
    setGameStage(_stageOrder.front().stage);
    scheduleUpdate();
    return true;
}

void SceneGame::listenToTouches() {
    auto* listener = eng::EventListenerTouchAllAtOnce::create();
    // The handlers hold a bare this, so the listener must not outlive the layer it is registered
    // for.
    listener->onTouchesBegan = [this](const auto& touches, eng::Event* e) { onTouchesBegan(touches, e); };
    listener->onTouchesMoved = [this](const auto& touches, eng::Event* e) { onTouchesMoved(touches, e); };
    listener->onTouchesEnded = [this](const auto& touches, eng::Event* e) { onTouchesEnded(touches, e); };
    // A touch the system takes away ends like a lifted finger, so onTouchesEnded has to cope with
    // both.
    listener->onTouchesCancelled = [this](const auto& touches, eng::Event* e) { onTouchesEnded(touches, e); };
    eng::EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool SceneGame::buildGround() {
    _background = Background::getInstance();
    _basket = Basket::getInstance();
    _tableCloth = TableCloth::getInstance();
    if (!_background || !_basket || !_tableCloth) return false;
    _background->setPosition(0, 0);
    // The numbers passed to addChild set what covers what: ground 5, cloth 10, basket 15, then
    // plates 20 and cups 21.
    addChild(_background, 5);
    _basket->setPosition(_visibleSize.width * 0.5f, _basket->getContentSize().height * 0.5f);
    addChild(_basket, 15);
    _tableCloth->setPosition(0, 0);
    addChild(_tableCloth, 10);
    return true;
}

// Seat numbers double as zone numbers in buildInsects. On a 480 by 320 screen the centre is (240,
// 160), so seat 0 has its plate at (170, 70) and its cup at (245, 65). A further seat needs an
// entry in both tables.
bool SceneGame::buildSeats() {
    const eng::Point C{_visibleSize.width * 0.5f, _visibleSize.height * 0.5f};
    const std::array<eng::Point, MAX_SEATS> plateAt{
        {{C.x - 70, C.y - 90}, {C.x - 110, C.y + 120}, {C.x + 75, C.y + 85}}};
    const std::array<eng::Point, MAX_SEATS> cupOffset{{{75, -5}, {-15, -74}, {-74, 15}}};
    for (size_t seat = 0; seat < MAX_SEATS; ++seat) {
        _plates[seat] = Plate::create();
        if (!_plates[seat]) return false;
        _plates[seat]->setPosition(plateAt[seat]);
        addChild(_plates[seat], 20);
    }
    for (size_t seat = 0; seat < MAX_SEATS; ++seat) {
        _cups[seat] = Cup::create();
        if (!_cups[seat]) return false;
        // Cups are placed relative to their plates, so the plates' loop has to be finished first.
        _cups[seat]->setPosition(_plates[seat]->getPosition() + cupOffset[seat]);
        addChild(_cups[seat], 21);
    }
    return true;
}

bool SceneGame::buildServing() {
    const eng::Point C{_visibleSize.width * 0.5f, _visibleSize.height * 0.5f};
    _foodPlate = FoodPlate::create();
    if (!_foodPlate) return false;
    _foodPlate->setPosition(C.x + 70, C.y - 30);
    addChild(_foodPlate, 100);
    _thermosHome = {C.x - 30, C.y + 20};
    _thermos = Thermos::create();
    if (!_thermos) return false;
    _thermos->setPosition(_thermosHome);
    addChild(_thermos, 200);
    return true;
}

// The tree shadows, the home button and the (still closed) result box.
bool SceneGame::buildScenery() {
    const float W = _visibleSize.width, H = _visibleSize.height;
    _sky = Sky::getInstance();
    if (!_sky) return false;
    _sky->setPosition(W * 0.5f, H + 20);
    // Above the insects at 500, so they pass beneath it; the home button at 2500 and the result
    // box at 3000 lie higher still.
    addChild(_sky, 2000);

    _homeButton = eng::Sprite::createWithSpriteFrameName("btn_home_small.png");
    if (!_homeButton) return false;
    _homeButton->setOpacity(125);
    const eng::Size home = _homeButton->getContentSize();
    // The position is the sprite's centre, which leaves 10 units to the left and top edges: a 60
    // by 60 button on a 480 by 320 screen sits at (40, 280).
    _homeButton->setPosition(home.width * 0.5f + 10, H - home.height * 0.5f - 10);
    addChild(_homeButton, 2500);

    _gameOverBox = GameOverBox::getInstance();
    if (!_gameOverBox) return false;
    _gameOverBox->setPosition(0, 0);
    addChild(_gameOverBox, 3000);
    return true;
}

// Needs the seats built before it, as their plates and cups are registered here. Every zone gets
// all four parts, without which the manager's start would do nothing.
bool SceneGame::buildInsects() {
    for (size_t seat = 0; seat < MAX_SEATS; ++seat) {
        _ants[seat] = Ant::create();
        if (!_ants[seat]) return false;
        addChild(_ants[seat], 500);
    }
    for (size_t seat = 0; seat < MAX_SEATS; ++seat) {
        _ladybugs[seat] = Ladybug::create();
        if (!_ladybugs[seat]) return false;
        addChild(_ladybugs[seat], 500);
    }
    _towerDefenseManager = TowerDefenseManager::getInstance();
    if (!_towerDefenseManager) return false;
    _towerDefenseManager->setPosition(0, 0);
    addChild(_towerDefenseManager, 10);

    // Plates first: the hiding places are drawn from where the plates stand.
    for (int z = 0; z < MAX_SEATS; ++z) _towerDefenseManager->registerPlateForZone(_plates[z], ZONE(z));
    for (int z = 0; z < MAX_SEATS; ++z) _towerDefenseManager->registerCupForZone(_cups[z], ZONE(z));
    for (int z = 0; z < MAX_SEATS; ++z) {
        _towerDefenseManager->registerAntForZone(_ants[z], ZONE(z));
        _ants[z]->setPosition(_towerDefenseManager->getHideLocation(ZONE(z)));
    }
    for (int z = 0; z < MAX_SEATS; ++z) {
        _towerDefenseManager->registerLadybugForZone(_ladybugs[z], ZONE(z));
        // This draw replaces the one the ant was placed by. The ant does not need it again, since
        // looting and running away each draw a new place before the walk home.
        _ladybugs[z]->setPosition(_towerDefenseManager->getHideLocation(ZONE(z)));
    }
    return true;
}

// A stage that the order does not contain is ignored and the current one stays.
void SceneGame::setGameStage(GAME_STAGES stage) {
    const int index = stageIndex(_stageOrder, stage);
    if (index < 0) return;
    _stageIndex = static_cast<size_t>(index);
    _gameStage = stage;
    switch (getStage().kind) {
        case STAGE_KIND_LAY_ONE:
        case STAGE_KIND_LAY_AT_SEATS:
            _basket->show(getStage().offers);
            break;
        case STAGE_KIND_PLAY:
            _foodPlate->removeLid();
            _towerDefenseManager->start();
            break;
        case STAGE_KIND_GAME_OVER:
            requestInterstitial();
            GameApplication::countGameOver();
            // The guests' score goes first, then the insects'. Both are int32_t, so swapped
            // arguments would still compile.
            _gameOverBox->show(_towerDefenseManager->getScorePeeps(), _towerDefenseManager->getScoreFriends());
            break;
    }
}

// An odd count asks one ad service and an even one, 0 included, the other. When the even turn
// finds no ad ready, none is shown; there is no falling back to the first.
void SceneGame::requestInterstitial() {
    if (GameApplication::getAdCount() % 2 != 0) {
        eng::ads::chartboostShow("Default");
    } else if (eng::ads::adMobIsAvailable("inter")) {
        eng::ads::adMobShow("inter");
    }
}

void SceneGame::update(float) {
    // Once the result stage is entered this test ends every later frame early, so the ending below
    // runs once per game.
    if (getStage().kind != STAGE_KIND_PLAY) return;
    const bool nothingToEat =
        !_foodPlate->isThereSomethingToEat() &&
        std::all_of(_plates.begin(), _plates.end(), [](const Plate* plate) { return plate->isEmpty(); });
    const bool nothingToDrink = !_thermos->isFilled() && std::none_of(_cups.begin(), _cups.end(),
                                                                      [](const Cup* cup) { return cup->isFilled(); });
    // Both must have run out: with all food eaten and a single cup still filled, play goes on.
    // Food on the serving plate or drink in the thermos counts too, even when every seat is empty.
    if (!nothingToEat || !nothingToDrink) return;
    eng::log("GAME OVER");
    _towerDefenseManager->stop();
    // isPlayableOrder has made sure that the last stage is the result box.
    setGameStage(_stageOrder.back().stage);
}

void SceneGame::showPlatePlaces() {
    for (Plate* plate : _plates) plate->showPlatePlace();
}
void SceneGame::hidePlatePlaces() {
    for (Plate* plate : _plates) plate->hidePlatePlace();
}
void SceneGame::showCupPlaces() {
    for (Cup* cup : _cups) cup->showCupPlace();
}
void SceneGame::hideCupPlaces() {
    for (Cup* cup : _cups) cup->hideCupPlace();
}

// There is no default case, so a compiler can warn when a new TABLE_ITEM is not handled here.
void SceneGame::hidePlacesOf(TABLE_ITEM item) {
    switch (item) {
        case TABLE_ITEM_CLOTH:
            _tableCloth->hideClothPlace();
            break;
        case TABLE_ITEM_PLATES:
            hidePlatePlaces();
            break;
        case TABLE_ITEM_CUPS:
            hideCupPlaces();
            break;
        case TABLE_ITEM_FOOD_PLATE:
            _foodPlate->hideFoodPlatePlace();
            break;
        case TABLE_ITEM_THERMOS:
            _thermos->hideThermosPlace();
            break;
        case TABLE_ITEM_NONE:
            break;
    }
}

void SceneGame::scheduleNextStage() {
    _basket->hide();
    // Drops a stage change still waiting from an earlier call. Two calls within 0.2 seconds
    // therefore advance one stage, not two, because _stageIndex moves only when setGameStage runs.
    _basket->stopAllActions();
    // After the last stage nothing follows: with seven stages and index 6, 7 >= 7 returns before
    // the order is read past its end.
    if (_stageIndex + 1 >= _stageOrder.size()) return;
    const GAME_STAGES next = _stageOrder[_stageIndex + 1].stage;
    _basket->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f),
                                             eng::CallFunc::create([this, next] { setGameStage(next); })));
}

// Answers true to the first call and false after that, so callers that ask before leaving change
// the scene only once. goHome and goRestart do not ask themselves.
bool SceneGame::beginToLeave() {
    if (_leaving) return false;
    _leaving = true;
    return true;
}

void SceneGame::goHome() {
    // If the new scene cannot be built, the running one stays.
    if (eng::Scene* scene = SceneStart::createScene()) eng::Director::getInstance()->replaceScene(scene);
}

// Another game starts through SceneLoadGame, not by building a SceneGame directly.
void SceneGame::goRestart() {
    if (eng::Scene* scene = SceneLoadGame::createScene()) eng::Director::getInstance()->replaceScene(scene);
}
