/*
 * Builds a button around one sprite picked by its kind. Construction fails unless that sprite
 * exists, so tap can use the picture without a check, and pictureContains measures it in the
 * button's own space, where it dips.
 */
#include "ui/ButtonRound.h"

#include "engine/actions/Action.h"
#include "sound/VQSoundManager.h"
#include "ui/HitTest.h"

namespace {

// The enumeration is an int32_t underneath, so a value such as 7 can arrive; it falls through to
// null.
const char* frameForType(BUTTON_ROUND_TYPE type) {
    switch (type) {
        case BUTTON_ROUND_PLAY:
            return "logo_play.png";
        case BUTTON_ROUND_HOME:
            return "win_home.png";
        case BUTTON_ROUND_RESTART:
            return "win_restart.png";
    }
    return nullptr;
}

} // namespace

ButtonRound* ButtonRound::createWithType(BUTTON_ROUND_TYPE type) {
    auto* button = new ButtonRound();
    return eng::autoreleaseIfBuilt(button, button->initWithType(type));
}

bool ButtonRound::initWithType(BUTTON_ROUND_TYPE type) {
    if (!VQButton::init()) return false;
    _roundType = type;
    // Owners hit-test the picture, so a button without one would be a trap.
    const char* frame = frameForType(type);
    if (!frame) return false;
    _picture = eng::Sprite::createWithSpriteFrameName(frame);
    if (!_picture) return false;
    _picture->setPosition(0, 0);
    addChild(_picture, 10);

    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0, 0});
    setContentSize(_picture->getContentSize());
    return true;
}

// Clears _ready for the dip, 0.1 s down to y = -5 and 0.1 s back, so canTap refuses a second tap
// until the picture rests at its origin again.
void ButtonRound::tap() {
    _picture->runAction(eng::Sequence::create(eng::CallFunc::create([this] { _ready = false; }),
                                              eng::MoveTo::create(0.1f, {0, -5}), eng::MoveTo::create(0.1f, {0, 0}),
                                              eng::CallFunc::create([this] { _ready = true; })));
    VQSoundManager::getInstance()->playSoundFX(SFX_BUTTON_CLICK);
}

bool ButtonRound::pictureContains(eng::Point scenePoint) const { return hitTest(this, _picture, scenePoint); }
