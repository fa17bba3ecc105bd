#include "scenes/SceneIntro.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/platform/LateFiles.h"
#include "scenes/SceneStart.h"

eng::Scene* SceneIntro::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (SceneIntro* layer = create()) scene->addChild(layer);
    scene->setBorderColor({255, 255, 255, 255}); // the splash's white fills the whole window
    return scene;
}

SceneIntro* SceneIntro::create() {
    auto* layer = new SceneIntro();
    return eng::autoreleaseIfBuilt(layer, layer->init());
}

bool SceneIntro::init() {
    if (!LayerColor::initWithColor({255, 255, 255, 255})) return false;
    _visibleSize = eng::Director::getInstance()->getVisibleSize();
    const float W = _visibleSize.width, H = _visibleSize.height;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // The first sheet holds the splash's own pictures; the second, everything the later scenes
    // draw, decodes while the logo shows and is there when the start screen asks for it. On a
    // web page it arrives while the logo shows too.
    frames->addSpriteFramesWithFile("texture1.plist");
    eng::LateFiles::whenArrived(eng::LateFiles::ART, [] {
        eng::SpriteFrameCache::getInstance()->addSpriteFramesInBackground("texture2.plist");
    });

    _logoImage = eng::Sprite::createWithSpriteFrameName("si_logo_image.png");
    _logoText = eng::Sprite::createWithSpriteFrameName("si_logo_text.png");
    _copyLine = eng::Sprite::createWithSpriteFrameName("si_copy.png");
    if (_logoImage) {
        _logoImage->setPosition(W * 0.5f, H * 0.5f - 10);
        _logoImage->setOpacity(0);
        addChild(_logoImage, 5);
        _logoImage->runAction(eng::FadeIn::create(1.5f));
    }
    if (_logoText) {
        _logoText->setPosition(W * 0.5f, H * 0.5f - 10);
        _logoText->setOpacity(0);
        addChild(_logoText, 10);
        _logoText->runAction(eng::Sequence::create(eng::DelayTime::create(1.5f), eng::FadeIn::create(3.0f)));
    }
    if (_copyLine) {
        _copyLine->setPosition(W * 0.5f, _copyLine->getContentSize().height * 0.5f);
        addChild(_copyLine, 15);
    }
    scheduleUpdate();
    // Declining every touch keeps the splash from being skipped.
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return false; };
    eng::EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void SceneIntro::update(float dt) {
    _timeLeft -= dt;
    // The start screen draws the art that comes late: the logo stays until it is there.
    if (_timeLeft > 0 || !eng::LateFiles::hasArrived(eng::LateFiles::ART)) return;
    unscheduleUpdate();
    if (eng::Scene* start = SceneStart::createScene()) eng::Director::getInstance()->replaceScene(start);
}
