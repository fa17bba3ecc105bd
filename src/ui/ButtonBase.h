// The rectangular button: a nine-slice face over a nine-slice shadow that stays put, carrying a
// cross icon (close) or a text label, in the look of one BUTTONBASE_TYPE. Tapping sinks the
// face onto its shadow and back and clicks. Owns its four pictures; its owner asks
// faceContains whether a touch is on it.
#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "ui/VQButton.h"

enum BUTTONBASE_TYPE : int32_t {
    BUTTONBASE_NONE = -1,
    BUTTONBASE_CLOSE = 0,
    BUTTONBASE_NUMBER = 1,
    BUTTONBASE_OK = 90,
    BUTTONBASE_SEE_MORE = 91,
};

class ButtonBase : public VQButton {
public:
    // Owners set a kind right after.
    static ButtonBase* create();
    bool init() override;

    // Any value outside the enumeration leaves a plain face over its shadow.
    void setButtonType(BUTTONBASE_TYPE type);
    BUTTONBASE_TYPE getButtonType() const { return _buttonType; }
    void setButtonColors(const eng::Rgb& face, const eng::Rgb& shadow);
    // The shadow's size; the face is half a unit wider and the button takes the face's size.
    void setButtonSize(const eng::Size& size);
    // Keeps the label's visibility: only kinds with text show it.
    void setButtonText(const std::string& text);

    // Dims the face, shadow and icon while disabled; the label stays readable.
    void update(float dt) override;
    void tap() override;
    // Whether a scene point falls on the face, and the face itself for a finger that looks for it.
    bool faceContains(eng::Point scenePoint) const;
    const eng::Node* getFace() const { return _face; }

protected:
    ButtonBase() = default;

    friend struct TestPeer;
    eng::Scale9Sprite* _shadow = nullptr;
    eng::Sprite* _icon = nullptr;
    eng::Label* _label = nullptr;

    BUTTONBASE_TYPE _buttonType = BUTTONBASE_NONE;
    eng::Scale9Sprite* _face = nullptr;
};
