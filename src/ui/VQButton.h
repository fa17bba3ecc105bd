// The common base of every menu and box button: whether it may be tapped now (enabled and not
// in the middle of its press animation). A button never listens to touches: its owner
// hit-tests, calls tap() and acts once the press animation is over (0.2 s later).
// Owns nothing beyond the layer's children.
#pragma once

#include "engine/scene/Layer.h"

class VQButton : public eng::Layer {
public:
    bool canTap() const { return _enabled && _ready; }
    void enable() { _enabled = true; }
    void disable() { _enabled = false; }
    // The press animation and click sound; the base has none.
    virtual void tap() {}

protected:
    VQButton() = default;

    // False while the press animation runs.
    bool _ready = true;
    bool _enabled = true;
};
