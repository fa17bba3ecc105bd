// The logo splash, first scene of every launch: loads the two sprite sheets every later scene
// draws from (the second while the logo shows), shows the maker's logo on white for 2.5 s and
// then opens the start screen; longer only while the art it needs is still on its way
// (eng::LateFiles).
// Owns its three logo sprites (as children). Ignores touches.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SceneIntro : public eng::LayerColor {
public:
    static eng::Scene* createScene();
    static SceneIntro* create();
    bool init() override;
    void update(float dt) override;

private:
    friend struct TestPeer;
    eng::Size _visibleSize;
    eng::Sprite* _logoImage = nullptr;
    eng::Sprite* _logoText = nullptr;
    eng::Sprite* _copyLine = nullptr;
    // Double, so 150 frames of 1/60 s reach 0 in the 150th frame, not one frame late.
    double _timeLeft = 2.5;
    SceneIntro() = default;
};
