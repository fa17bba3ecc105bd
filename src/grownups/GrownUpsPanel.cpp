#include "grownups/GrownUpsPanel.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Translations.h"
#include "engine/scene/LabelFit.h"
#include "sound/VQSoundManager.h"
#include "ui/BoxClosing.h"
#include "ui/BoxPanel.h"
#include "ui/HitTest.h"
#include "ui/VQColorManager.h"

namespace {
constexpr uint8_t kDimming = 125;
constexpr eng::Size kPanelSize{220, 170};
constexpr float kSwitchOffsetX = 52; // each switch's distance from the panel's centre
constexpr float kSwitchRaise = 22;   // above the panel's centre
constexpr float kLabelDrop = 38;     // the label below its switch
// Each label's box: its half of the panel, and two lines' height above the close button.
constexpr eng::Size kLabelBox{2 * kSwitchOffsetX - 8, 32};
constexpr eng::Rgb kOffTint{175, 175, 175};
} // namespace

bool GrownUpsPanel::init() {
    if (!initWithColor({0, 0, 0, kDimming})) return false;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();

    if (!addBoxPanel(this, visible, kPanelSize, _contentLayer, _panel)) return false;
    const eng::Point p = _panel->getPosition();

    if (!buildSwitch(_music, "grownups_music.png", {p.x - kSwitchOffsetX, p.y + kSwitchRaise}) ||
        !buildSwitch(_sound, "grownups_sound.png", {p.x + kSwitchOffsetX, p.y + kSwitchRaise}))
        return false;

    _closeButton = ButtonBase::create();
    if (!_closeButton) return false;
    _closeButton->setButtonType(BUTTONBASE_CLOSE);
    _closeButton->setPosition(p.x, p.y - kPanelSize.height * 0.5f + _closeButton->getContentSize().height);
    _contentLayer->addChild(_closeButton, 110);

    // Open, every touch is the panel's; closed, none is.
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        if (!_opened) return false;
        press(touch->getLocation());
        return true;
    };
    eng::EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, this);

    setOpacity(0);
    _contentLayer->setVisible(false);
    return true;
}

bool GrownUpsPanel::buildSwitch(Switch& s, const char* frame, eng::Point at) {
    s.picture = eng::Sprite::createWithSpriteFrameName(frame);
    s.offMark = eng::Sprite::createWithSpriteFrameName("grownups_off.png");
    s.label = eng::Label::createWithBMFont("default_comic.fnt", "", eng::TextHAlignment::CENTER);
    if (!s.picture || !s.offMark || !s.label) return false;
    s.picture->setPosition(at);
    _contentLayer->addChild(s.picture, 20);
    s.offMark->setPosition(at);
    _contentLayer->addChild(s.offMark, 21);
    s.label->setPosition(at.x, at.y - kLabelDrop);
    s.label->setColor(VQColorManager::getColor3B(COLOR_GREEN));
    _contentLayer->addChild(s.label, 50);
    return true;
}

void GrownUpsPanel::showState(Switch& s, const std::string& text, bool on) {
    s.picture->setColor(on ? VQColorManager::getColor3B(COLOR_GREEN) : kOffTint);
    s.offMark->setVisible(!on);
    s.label->setString(text);
    eng::fitLabel(*s.label, kLabelBox, 1.0f);
}

void GrownUpsPanel::refresh() {
    VQSoundManager* sound = VQSoundManager::getInstance();
    const bool musicOn = !sound->isMusicOff(), soundOn = !sound->isSoundOff();
    // TRANSLATORS: the grown-ups panel's two switches say how they stand now: the background
    // music, and the game's sound effects (clicks, splashes, cheers). Short: each has half of
    // a small panel.
    showState(_music, musicOn ? eng::tr("grown-ups switch", "Music on") : eng::tr("grown-ups switch", "Music off"),
              musicOn);
    showState(_sound, soundOn ? eng::tr("grown-ups switch", "Sounds on") : eng::tr("grown-ups switch", "Sounds off"),
              soundOn);
}

void GrownUpsPanel::show() {
    refresh();
    stopAllActions();
    _contentLayer->stopAllActions();
    _contentLayer->setVisible(true);
    _contentLayer->setScale(0.5f);
    _contentLayer->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, 1.0f)));
    runAction(eng::FadeTo::create(0.2f, kDimming));
    _opened = true;
    _closing = false;
}

void GrownUpsPanel::hide() {
    _closing = true;
    closeBox(this, _contentLayer, [this] {
        _opened = false;
        _closing = false;
    });
}

void GrownUpsPanel::press(eng::Point scenePoint) {
    if (!_opened || _closing) return;
    VQSoundManager* sound = VQSoundManager::getInstance();
    if (hitTest(_contentLayer, _music.picture, scenePoint)) {
        sound->setMusicOff(!sound->isMusicOff());
        sound->playSoundFX(SFX_BUTTON_CLICK);
        refresh();
    } else if (hitTest(_contentLayer, _sound.picture, scenePoint)) {
        sound->setSoundOff(!sound->isSoundOff());
        // Turned on, the click says so; turned off, it is already silent.
        sound->playSoundFX(SFX_BUTTON_CLICK);
        refresh();
    } else if (_closeButton->faceContains(scenePoint)) {
        // Closes once the press has shown, as the gate's close button does.
        _closing = true;
        _closeButton->tap();
        _closeButton->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.2f), eng::CallFunc::create([this] { hide(); })));
    }
}
