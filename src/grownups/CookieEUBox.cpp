#include "grownups/CookieEUBox.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Translations.h"
#include "engine/scene/LabelFit.h"
#include "ui/BoxClosing.h"
#include "ui/VQColorManager.h"

namespace {
// The box lets a trace of the start screen show through once it is up.
constexpr uint8_t kShownOpacity = 235;
constexpr float kTitleScale = 1.2f;
constexpr float kSideMargin = 10; // between the text and the screen's edges
constexpr float kTitleRoom = 70;  // the title's box, centred on its place
constexpr float kGap = 8;         // between the title, the body and the buttons
constexpr float kButtonHalfHeight = 15;
} // namespace

std::string CookieEUBox::getTitle() {
    // TRANSLATORS: the title of the notice a parent reads at first launch. The English breaks
    // its lines with \n; a translation needs none: the lines wrap to the screen by themselves.
    return eng::tr("consent notice", "Information for users residing\n in the European Union");
}

std::string CookieEUBox::getBody() {
    return eng::tr("consent notice",
                   // TRANSLATORS: a legal text: keep its meaning exactly. "Device identifiers" are
                   // the numbers that tell one phone or tablet from another. A translation needs
                   // no \n.
                   "We use device identifiers to personalise content\n and ads, to provide social media features "
                   "and to\n analyse our traffic. We also share such identifiers\n and other information from your "
                   "device with our\n social media, advertising and analytics partners.");
}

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
    _titleLabel = eng::Label::createWithBMFont("default_comic.fnt", getTitle(), eng::TextHAlignment::CENTER);
    _textLabel = eng::Label::createWithBMFont("default_comic.fnt", getBody(), eng::TextHAlignment::CENTER);
    if (!_titleLabel || !_textLabel) return false;
    const float textWidth = w - 2 * kSideMargin;
    _titleLabel->setColor(paper);
    const float titleScale = eng::fitLabel(*_titleLabel, {textWidth, kTitleRoom}, kTitleScale);
    _titleLabel->setPosition(w * 0.5f, h - 40);
    _contentLayer->addChild(_titleLabel, 14);

    // The body keeps its place below the title where it fits there, and moves down towards
    // the buttons (then shrinks) where a language needs more lines. The title's scale caps
    // the body's, so the title always reads as the larger.
    const float bodyTop = h - 40 - _titleLabel->getContentSize().height * titleScale * 0.5f - kGap;
    const float bodyBottom = _seeMoreButton->getPositionY() + kButtonHalfHeight + kGap;
    _textLabel->setColor(paper);
    const float bodyScale =
        eng::fitLabel(*_textLabel, {textWidth, bodyTop - bodyBottom}, std::min(1.0f, titleScale / kTitleScale));
    const float halfHeight = _textLabel->getContentSize().height * bodyScale * 0.5f;
    _textLabel->setPosition(w * 0.5f, std::clamp(h - 140, bodyBottom + halfHeight,
                                                 std::max(bodyBottom + halfHeight, bodyTop - halfHeight)));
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
