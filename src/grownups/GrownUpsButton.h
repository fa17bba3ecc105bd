// The start screen's grown-ups button: a small grey gear in the top-left corner, quiet next to
// the play button, that leads through the parental gate to the grown-ups panel. Owns its
// picture. Does not handle touches: the start screen asks pictureContains and calls tap().
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class GrownUpsButton : public eng::Layer {
public:
    static GrownUpsButton* create();
    bool init() override;
    // The press feedback: a small squeeze of the picture and back.
    void tap();
    // Whether a scene point falls on the picture.
    bool pictureContains(eng::Point scenePoint) const;

private:
    friend struct TestPeer;
    GrownUpsButton() = default;
    eng::Sprite* _picture = nullptr;
};
