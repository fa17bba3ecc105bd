// The round picture button (play, home, restart): one picture centred on the button's origin
// that dips when tapped, with a click. Owns its picture; its owner asks pictureContains
// whether a touch is on it.
#pragma once
#include <cstdint>

#include "engine/scene/Sprite.h"
#include "ui/VQButton.h"

enum BUTTON_ROUND_TYPE : int32_t {
    BUTTON_ROUND_PLAY = 0,
    BUTTON_ROUND_HOME = 1,
    BUTTON_ROUND_RESTART = 2,
};

class ButtonRound : public VQButton {
public:
    // Null for a kind outside the enumeration or a missing picture.
    static ButtonRound* createWithType(BUTTON_ROUND_TYPE type);
    virtual bool initWithType(BUTTON_ROUND_TYPE type);

    BUTTON_ROUND_TYPE getRoundType() const { return _roundType; }
    void tap() override;
    // Whether a scene point falls on the picture.
    bool pictureContains(eng::Point scenePoint) const;

protected:
    ButtonRound() = default;

    BUTTON_ROUND_TYPE _roundType = BUTTON_ROUND_PLAY;
    friend struct TestPeer;
    eng::Sprite* _picture = nullptr;
};
