/*
 * Draws a button as a face over a shadow, with an icon or a text on top, and animates its press.
 * init builds all four parts and has to succeed before any other method is called, since they use
 * the parts without null tests. setButtonType then picks the look, and setButtonText may replace
 * the text afterwards. The enabled state reaches the screen through update, while tap plays the
 * press and holds _ready at false until the face is back up.
 */
#include "ui/ButtonBase.h"

#include "engine/actions/Action.h"
#include "engine/core/Translations.h"
#include "engine/scene/LabelFit.h"
#include "sound/VQSoundManager.h"
#include "ui/HitTest.h"
#include "ui/VQColorManager.h"

namespace {

const char* const kPanelFrame = "9slicebg.png";
const char* const kCrossFrame = "btn_no.png";
const char* const kFont = "default_comic.fnt";
constexpr eng::Rgb kGray{166, 166, 166};
const eng::Point kRest{0, 0};
// The shadow sits this far below the face; a press sinks the face onto it.
const eng::Point kSunk{0, -5};
constexpr float kPressHalf = 0.1f;
constexpr uint8_t kDisabledOpacity = 50;
// Between a wide button's text and the edges of its face.
constexpr float kTextPadding = 8;

// Gives a new action per call, because the icon and the label each need their own to run. Its two
// halves add up to 0.2 s, in step with the face.
eng::Sequence* dip() {
    return eng::Sequence::create(eng::MoveTo::create(kPressHalf, kSunk), eng::MoveTo::create(kPressHalf, kRest));
}

} // namespace

ButtonBase* ButtonBase::create() {
    auto* button = new ButtonBase();
    return eng::autoreleaseIfBuilt(button, button->init());
}

bool ButtonBase::init() {
    if (!VQButton::init()) return false;
    _buttonType = BUTTONBASE_NONE;

    _shadow = eng::Scale9Sprite::createWithSpriteFrameName(kPanelFrame);
    _face = eng::Scale9Sprite::createWithSpriteFrameName(kPanelFrame);
    _icon = eng::Sprite::createWithSpriteFrameName(kCrossFrame);
    _label = eng::Label::createWithBMFont(kFont, "", eng::TextHAlignment::LEFT, 0);
    // Nothing has been added as a child yet, so a missing part leaves no half-built button.
    if (!_shadow || !_face || !_icon || !_label) return false;

    _shadow->setContentSize({50, 30});
    _shadow->setPosition(kSunk);
    _shadow->setColor(kGray);
    addChild(_shadow, 10);

    const eng::Size shadowSize = _shadow->getContentSize();
    // The face is half a unit wider than the shadow: 50.5 against 50 here. setButtonSize keeps the
    // same rule.
    _face->setContentSize({shadowSize.width + 0.5f, shadowSize.height});
    _face->setPosition(kRest);
    _face->setColor(VQColorManager::getColor3B(COLOR_GREEN));
    addChild(_face, 11);

    _icon->setPosition(_face->getPosition());
    _icon->setColor({0, 255, 0});
    addChild(_icon, 12);

    _label->setPosition(_face->getPosition());
    _label->setColor(kGray);
    _label->setVisible(false);
    addChild(_label, 13);

    setAnchorPoint({0, 0});
    setContentSize(_face->getContentSize());
    // Without this, update would not run and a disabled button would not dim.
    scheduleUpdate();
    return true;
}

void ButtonBase::setButtonType(BUTTONBASE_TYPE type) {
    _buttonType = type;
    // Everything a type may have changed is put back first, so that a button can go from one type
    // to another without keeping, say, the hidden shadow or shrunken text of an OK button.
    _icon->setFlippedX(false);
    _icon->setFlippedY(false);
    _icon->setVisible(false);
    _label->setVisible(false);
    _shadow->setVisible(true);
    _label->setScale(1.0f);
    _label->setMaxLineWidth(0);
    _label->setAlignment(eng::TextHAlignment::LEFT);

    switch (type) {
        case BUTTONBASE_CLOSE:
            _icon->setSpriteFrame(kCrossFrame);
            _icon->setColor(eng::colors::WHITE);
            _icon->setVisible(true);
            setButtonColors(VQColorManager::getColor3B(COLOR_RED), VQColorManager::getColor3B(COLOR_DARK_RED));
            setButtonSize({50, 30});
            break;
        case BUTTONBASE_NUMBER:
            _label->setVisible(true);
            _label->setColor(kGray);
            setButtonColors({245, 245, 245}, {225, 225, 225});
            setButtonSize({50, 25});
            break;
        case BUTTONBASE_OK:
        case BUTTONBASE_SEE_MORE:
            // With no shadow shown, this type sets only the face's colour and does not call
            // setButtonColors.
            _shadow->setVisible(false);
            _label->setVisible(true);
            // TRANSLATORS: the two buttons of the notice to parents; capitals where the
            // language writes buttons so.
            _label->setString(type == BUTTONBASE_OK ? eng::tr("consent notice button", "OK")
                                                    : eng::tr("consent notice button", "SEE MORE"));
            setButtonSize({220, 30});
            // Longer words than "SEE MORE" shrink to stay on the face.
            _label->setAlignment(eng::TextHAlignment::CENTER);
            // The fit comes after the text is set, as it depends on it. The room is 220 - 16 = 204
            // wide and 30 - 8 = 22 high.
            eng::fitLabel(*_label, {220 - 2 * kTextPadding, 30 - kTextPadding}, 1.0f);
            _label->setColor(VQColorManager::getColor3B(COLOR_INK));
            _face->setColor(VQColorManager::getColor3B(COLOR_PAPER));
            break;
        default:
            break;
    }
}

void ButtonBase::setButtonColors(const eng::Rgb& face, const eng::Rgb& shadow) {
    _face->setColor(face);
    _shadow->setColor(shadow);
}

void ButtonBase::setButtonSize(const eng::Size& size) {
    _shadow->setContentSize(size);
    const eng::Size shadowSize = _shadow->getContentSize();
    _face->setContentSize({shadowSize.width + 0.5f, shadowSize.height});
    // The button's own size follows the face, so it includes the extra half unit: 220 gives 220.5.
    setContentSize(_face->getContentSize());
}

// For OK and SEE MORE, setButtonType writes its own text, so a different one has to be set after
// it. The text is not fitted to the face here.
void ButtonBase::setButtonText(const std::string& text) { _label->setString(text); }

void ButtonBase::update(float) {
    // Applied at every update, so changing _enabled is enough to restyle the button. The label
    // keeps its own opacity.
    const uint8_t opacity = _enabled ? 255 : kDisabledOpacity;
    _shadow->setOpacity(opacity);
    _face->setOpacity(opacity);
    _icon->setOpacity(opacity);
}

void ButtonBase::tap() {
    // The face's sequence also carries the _ready switch: off at the start, on again after 0.1 s
    // down and 0.1 s up.
    _face->runAction(eng::Sequence::create(
        eng::CallFunc::create([this] { _ready = false; }), eng::MoveTo::create(kPressHalf, kSunk),
        eng::MoveTo::create(kPressHalf, kRest), eng::CallFunc::create([this] { _ready = true; })));
    _icon->runAction(dip());
    _label->runAction(dip());
    VQSoundManager::getInstance()->playSoundFX(SFX_BUTTON_CLICK);
}

// Tests the face itself, so the area moves with it during a press and leaves out the strip of
// shadow below.
bool ButtonBase::faceContains(eng::Point scenePoint) const { return hitTest(this, _face, scenePoint); }
