/*
 * Fills the pause before a game with an insect crossing the window and a row of changing dots,
 * while update() counts down and then opens the game scene. The insect and the label are optional:
 * if either cannot be created, the countdown still runs.
 */
#include "scenes/SceneLoadGame.h"

#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "game/SceneGame.h"
#include "scenery/Background.h"
#include "ui/VQColorManager.h"

eng::Scene* SceneLoadGame::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (SceneLoadGame* layer = create()) scene->addChild(layer);
    scene->setBorderColor(Background::currentGroundColor());
    return scene;
}

SceneLoadGame* SceneLoadGame::create() {
    auto* layer = new SceneLoadGame();
    return eng::autoreleaseIfBuilt(layer, layer->init());
}

bool SceneLoadGame::init() {
    if (!LayerColor::initWithColor(Background::currentGroundColor())) return false;
    _visibleSize = eng::Director::getInstance()->getVisibleSize();
    const float W = _visibleSize.width, H = _visibleSize.height;
    // The walk starts 20 left of the window and ends 20 right of it: 520 in 1.5 s for W = 480.
    _target = {W + 20, H * 0.5f - 50};

    TowerDefenseAttacker* insect = nullptr;
    if (eng::random<int>(0, 1) == 0) {
        insect = _ladybug = Ladybug::create();
    } else {
        insect = _ant = Ant::create();
    }
    if (insect) {
        insect->setPosition(-20, H * 0.5f - 45);
        addChild(insect, 10);
        insect->stearOn(insect->getPosition(), _target);
        insect->runAction(eng::MoveTo::create(1.5f, _target));
    }

    _dots = eng::Label::createWithBMFont("pj.fnt", ".");
    if (_dots) {
        // Anchored on the left, so added dots extend to the right without shifting the first.
        _dots->setAnchorPoint({0, 0.5f});
        _dots->setColor({0, 0, 0});
        _dots->setOpacity(55);
        _dots->setScale(1.5f);
        _dots->setPosition(W * 0.5f - 15, H * 0.5f);
        addChild(_dots, 15);
    }
    scheduleUpdate();
    return true;
}

void SceneLoadGame::update(float dt) {
    _timeLeft -= dt;
    _dotTimer -= dt;
    if (_dotTimer <= 0 && _dots) {
        _dotTimer = 0.25f;
        const size_t length = _dots->getString().size();
        // Cycles through one, two, three and no dots.
        _dots->setString(length == 1 ? ".." : length == 2 ? "..." : length == 3 ? "" : ".");
    }
    if (_timeLeft <= 0) {
        // Stopped first, so that a further update cannot build a second game scene.
        unscheduleUpdate();
        if (eng::Scene* game = SceneGame::createScene()) eng::Director::getInstance()->replaceScene(game);
    }
}
