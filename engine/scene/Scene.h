// The root of what is on screen. Sized to the visible area when made, and keeps that layout
// for its life (a resized window re-fits it); placed by its origin. Its border colour fills
// the surface around it where the window's shape differs from the game's.
#pragma once
#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    void setBorderColor(Rgba color) { _borderColor = color; }
    Rgba getBorderColor() const { return _borderColor; }

protected:
    Scene() = default;

private:
    Rgba _borderColor{32, 44, 36, 255}; // a calm dark green
};

} // namespace eng
