#include "scenes/SceneStart.h"

#include <algorithm>

#include "app/AppLinks.h"
#include "app/GameApplication.h"
#include "bugs/Ladybug.h"
#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/UrlOpener.h"
#include "game/SceneGame.h"
#include "grownups/CookieEUBox.h"
#include "grownups/GrownUpsButton.h"
#include "grownups/GrownUpsPanel.h"
#include "grownups/VQNewAppInfo.h"
#include "grownups/VQParentGate.h"
#include "scenery/Background.h"
#include "sound/VQSoundManager.h"
#include "table/Food.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonRound.h"
#include "ui/HitTest.h"
#include "ui/VQColorManager.h"

namespace {

constexpr int kFoodPieces = 30;
constexpr size_t kMaxFalling = 5;

// Taps the button and runs `then` once its 0.2 s press animation is over.
void pressThen(VQButton* button, std::function<void()> then) {
    button->tap();
    button->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::CallFunc::create(std::move(then))));
}

} // namespace

eng::Scene* SceneStart::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (SceneStart* layer = create()) scene->addChild(layer);
    scene->setBorderColor(Background::currentGroundColor()); // the weather is chosen by create()
    return scene;
}

SceneStart* SceneStart::create() {
    auto* layer = new SceneStart();
    return eng::autoreleaseIfBuilt(layer, layer->init());
}

float SceneStart::parkedX() const {
    return static_cast<float>(eng::random<int>(50, static_cast<int>(_visibleSize.width - 50)));
}

bool SceneStart::init() {
    Background::setWeather(eng::random<int>(0, 2));
    if (!LayerColor::initWithColor(Background::currentGroundColor())) return false;
    _visibleSize = eng::Director::getInstance()->getVisibleSize();
    // In this order, which is also the order of their random draws.
    buildLogo();
    buildBasket();
    buildFood();
    buildGrownUpsCorners();

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) { return onTouchBegan(touch->getLocation()); };
    eng::EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, this);

    _cookieBox = CookieEUBox::getInstance();
    if (_cookieBox) {
        _cookieBox->setPosition(0, 0);
        addChild(_cookieBox, 3000);
        if (!GameApplication::isEuCookieSeen()) _cookieBox->show();
    }

    VQSoundManager::getInstance()->setMusicVolume(0.5f);
    VQSoundManager::getInstance()->playBackgroundMusic(MUSIC_THEME, true);
    scheduleUpdate();
    return true;
}

// The sign swaying at the top, with a ladybug on each corner.
void SceneStart::buildLogo() {
    const float w = _visibleSize.width, h = _visibleSize.height;
    _logoLayer = eng::Layer::create();
    _logoLayer->setIgnoreAnchorPointForPosition(false);
    _logoLayer->setAnchorPoint({0, 0});
    _logoLayer->setPosition(w * 0.5f, h - 70);
    addChild(_logoLayer, 200);

    _logoSign = eng::Sprite::createWithSpriteFrameName("logo_sign.png");
    if (_logoSign) {
        _logoSign->setPosition(0, 0);
        _logoLayer->addChild(_logoSign, 10);
        const eng::Point s = _logoSign->getPosition();
        const eng::Size size = _logoSign->getContentSize();
        const eng::Point perches[] = {{s.x - size.width * 0.5f + 37, s.y + size.height * 0.5f - 5},
                                      {s.x + size.width * 0.5f - 37, s.y + size.height * 0.5f - 5}};
        for (int i = 0; i < 2; ++i) {
            Ladybug* bug = Ladybug::create();
            if (!bug) continue;
            bug->setPosition(perches[i]);
            _logoLayer->addChild(bug, 15);
            bug->stearOn(bug->getPosition(), {s.x, s.y - size.height});
            (i == 0 ? _ladybugLeft : _ladybugRight) = bug;
        }
    }
}

// The basket with its two handles and the play button on it.
void SceneStart::buildBasket() {
    const float w = _visibleSize.width, h = _visibleSize.height;
    _logoBasket = eng::Sprite::createWithSpriteFrameName("logo_basket.png");
    const eng::Point b{w * 0.5f, h * 0.5f - 50};
    if (_logoBasket) {
        _logoBasket->setPosition(b);
        addChild(_logoBasket, 50);
    }
    _logoHandle0 = eng::Sprite::createWithSpriteFrameName("logo_handle_0.png");
    if (_logoHandle0) {
        _logoHandle0->setAnchorPoint({0.5f, 0});
        _logoHandle0->setPosition(b.x + 2, b.y + 45);
        _logoHandle0->setRotation(-45);
        addChild(_logoHandle0, 51);
    }
    _logoHandle1 = eng::Sprite::createWithSpriteFrameName("logo_handle_1.png");
    if (_logoHandle1) {
        _logoHandle1->setAnchorPoint({0.5f, 0});
        _logoHandle1->setPosition(b.x - 2, b.y + 45);
        _logoHandle1->setRotation(45);
        addChild(_logoHandle1, 52);
    }

    _playButton = ButtonRound::createWithType(BUTTON_ROUND_PLAY);
    if (_playButton) {
        _playButton->setPosition(b.x, b.y - 10);
        addChild(_playButton, 60);
        _playButton->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(1.0f, 1.2f), eng::ScaleTo::create(1.0f, 0.9f))));
    }
}

// The food that keeps falling into the basket, parked above the screen.
void SceneStart::buildFood() {
    const float h = _visibleSize.height;
    for (int i = 0; i < kFoodPieces; ++i) {
        const auto type = FOOD_TYPE(eng::random<int>(0, FOOD_KINDS - 1));
        const auto variant = FOOD_VARIANT(eng::random<int>(0, FOOD_VARIANTS - 1));
        Food* piece = Food::createWithType(type, variant, 0, -1, 0);
        if (!piece) continue;
        piece->setPosition(parkedX(), h + 100);
        piece->setRotation(static_cast<float>(eng::random<int>(0, 359)));
        piece->setAnchorPoint({0, 0});
        addChild(piece, 10);
        _waitingFood.push_back(piece);
    }
}

// The more-apps button, the gate, and the grown-ups gear with its panel.
void SceneStart::buildGrownUpsCorners() {
    const float w = _visibleSize.width, h = _visibleSize.height;
    _newAppInfo = VQNewAppInfo::create();
    if (_newAppInfo) {
        const eng::Size c = _newAppInfo->getContentSize();
        const eng::Point rest{w - 10 - c.width * 0.5f, c.height * 0.5f + 10};
        _newAppInfo->setPosition(rest.x + 200, rest.y);
        addChild(_newAppInfo, 200);
        _newAppInfo->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::MoveTo::create(0.2f, rest)));
    }

    _parentGate = VQParentGate::getInstance();
    if (_parentGate) {
        _parentGate->setPosition(0, 0);
        addChild(_parentGate, 2000);
    }
    // The grown-ups corner: the gear leads through the gate to the panel, which takes its own
    // touches while open.
    _grownUpsButton = GrownUpsButton::create();
    if (_grownUpsButton) {
        const eng::Size c = _grownUpsButton->getContentSize();
        _grownUpsButton->setPosition(8 + c.width * 0.5f, h - 8 - c.height * 0.5f);
        addChild(_grownUpsButton, 200);
    }
    if (GrownUpsPanel* panel = GrownUpsPanel::getInstance()) {
        panel->setPosition(0, 0);
        addChild(panel, 2500);
    }
}

void SceneStart::update(float) {
    const float w = _visibleSize.width, h = _visibleSize.height;
    if (_fallingFood.size() < kMaxFalling && !_waitingFood.empty() && _logoBasket) {
        const size_t pick = static_cast<size_t>(eng::random<int>(0, static_cast<int>(_waitingFood.size()) - 1));
        Food* piece = _waitingFood[pick];
        const float d = eng::random<float>(1.0f, 5.0f);
        piece->runAction(eng::MoveTo::create(d, _logoBasket->getPosition()));
        piece->runAction(eng::RotateBy::create(d, static_cast<float>(eng::random<int>(180, 720))));
        _waitingFood.erase(_waitingFood.begin() + static_cast<std::ptrdiff_t>(pick));
        _fallingFood.push_back(piece);
    }
    if (_logoBasket) {
        const float arrival = _logoBasket->getPosition().y + 2;
        for (auto it = _fallingFood.begin(); it != _fallingFood.end();) {
            Food* piece = *it;
            if (piece->getPosition().y >= arrival) {
                ++it;
                continue;
            }
            piece->stopAllActions();
            piece->setPosition(parkedX(), h + 100);
            _waitingFood.push_back(piece);
            it = _fallingFood.erase(it);
        }
    }
    if (_bobReady) {
        _bobReady = false;
        const float r = eng::random<float>(65.0f, 105.0f), t = eng::random<float>(2.0f, 3.0f);
        _logoLayer->runAction(eng::Sequence::create(eng::MoveTo::create(t, {w * 0.5f, h - r}),
                                                    eng::CallFunc::create([this] { _bobReady = true; })));
    }
    if (_swayReady) {
        _swayReady = false;
        const float angle = eng::random<float>(-15.0f, 15.0f), t = eng::random<float>(2.0f, 3.0f);
        _logoLayer->runAction(eng::Sequence::create(eng::RotateTo::create(t, angle),
                                                    eng::CallFunc::create([this] { _swayReady = true; })));
    }
}

bool SceneStart::onTouchBegan(eng::Point p) {
    const bool gateOpen = _parentGate && _parentGate->isOpened();
    const bool boxOpen = _cookieBox && _cookieBox->isOpened();
    if (!gateOpen && !boxOpen) {
        pressOnScreen(p);
    } else if (gateOpen && !boxOpen) {
        pressInGate(p);
    } else if (boxOpen) {
        // The box is drawn over the gate: a gate opened while the box was still coming into view
        // waits behind it, instead of the two ignoring every touch for good.
        pressInCookieBox(p);
    }
    return true;
}

void SceneStart::pressOnScreen(eng::Point p) {
    if (_playButton && _playButton->pictureContains(p)) {
        _playButton->stopAllActions();
        pressThen(_playButton, [] {
            VQSoundManager::getInstance()->setMusicVolume(0.1f);
            if (eng::Scene* game = SceneGame::createScene()) eng::Director::getInstance()->replaceScene(game);
        });
    }
    if (_newAppInfo && _newAppInfo->pictureContains(p)) {
        VQSoundManager::getInstance()->playSoundFX(SFX_BUTTON_CLICK);
        _newAppInfo->tap();
        if (_parentGate) _parentGate->show(PG_ALLOW_MORE_APPS);
    }
    if (_grownUpsButton && _grownUpsButton->pictureContains(p)) {
        VQSoundManager::getInstance()->playSoundFX(SFX_BUTTON_CLICK);
        _grownUpsButton->tap();
        if (_parentGate) _parentGate->show(PG_ALLOW_GROWN_UPS);
    }
}

void SceneStart::pressInGate(eng::Point p) {
    for (short i = 1; i <= VQParentGate::ANSWERS; ++i) {
        ButtonBase* answer = _parentGate->getAnswerButton(i);
        if (answer->faceContains(p) && _parentGate->takePress())
            pressThen(answer, [this, i] { _parentGate->checkAnswer(i); });
    }
    ButtonBase* close = _parentGate->getCloseButton();
    if (close->faceContains(p) && _parentGate->takePress()) pressThen(close, [this] { _parentGate->hide(); });
}

void SceneStart::pressInCookieBox(eng::Point p) {
    ButtonBase* ok = _cookieBox->getOkButton();
    ButtonBase* seeMore = _cookieBox->getSeeMoreButton();
    if (ok->faceContains(p)) {
        pressThen(ok, [this] {
            _cookieBox->hide();
            GameApplication::euCookieSeen();
        });
    } else if (seeMore->faceContains(p)) {
        pressThen(seeMore, [] { eng::UrlOpener::getInstance()->openUrl(links::kPrivacyPage); });
    }
}
