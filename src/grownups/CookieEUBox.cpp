#include "grownups/CookieEUBox.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "ui/BoxClosing.h"
#include "ui/VQColorManager.h"

namespace {
// The box lets a trace of the start screen show through once it is up.
constexpr uint8_t kShownOpacity = 235;
constexpr float kTitleScale = 1.2f;
} // namespace

bool CookieEUBox::init() {
    if (!initWithColor(VQColorManager::getColor4B(COLOR_INK))) return false;
    _visibleSize = eng::Director::getInstance()->getVisibleSize();
    const float w = _visibleSize.width, h = _visibleSize.height;

    _contentLayer = eng::Layer::create();
    if (!_contentLayer) return false;
    _contentLayer->setPosition(0, 0);
    addChild(_contentLayer, 10);

    _okButton = ButtonBase::create();
    _seeMoreButton = ButtonBase::create();
    if (!_okButton || !_seeMoreButton) return false;
    _okButton->setButtonType(BUTTONBASE_OK);
    _okButton->setPosition(w * 0.5f, 140);
    _contentLayer->addChild(_okButton, 110);
    _seeMoreButton->setButtonType(BUTTONBASE_SEE_MORE);
    _seeMoreButton->setPosition(w * 0.5f, 180);
    _contentLayer->addChild(_seeMoreButton, 110);

    const eng::Rgb paper = VQColorManager::getColor3B(COLOR_PAPER);
    _titleLabel = eng::Label::createWithBMFont("default_comic.fnt", TITLE, eng::TextHAlignment::CENTER);
    _textLabel = eng::Label::createWithBMFont("default_comic.fnt", BODY, eng::TextHAlignment::CENTER);
    if (!_titleLabel || !_textLabel) return false;
    _titleLabel->setColor(paper);
    _titleLabel->setScale(kTitleScale);
    _titleLabel->setPosition(w * 0.5f, h - 40);
    _contentLayer->addChild(_titleLabel, 14);
    _textLabel->setColor(paper);
    _textLabel->setScale(1.0f);
    _textLabel->setPosition(w * 0.5f, h - 140);
    _contentLayer->addChild(_textLabel, 14);

    setOpacity(0);
    _contentLayer->setVisible(false);
    return true;
}

void CookieEUBox::show() {
    stopAllActions();
    _contentLayer->stopAllActions();
    runAction(eng::FadeTo::create(0.2f, kShownOpacity));
    _contentLayer->runAction(eng::Sequence::create(eng::CallFunc::create([this] { _contentLayer->setVisible(true); }),
                                                   eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, 1.0f)),
                                                   eng::CallFunc::create([this] { _opened = true; })));
}

void CookieEUBox::hide() {
    closeBox(this, _contentLayer, [this] { _opened = false; });
}
