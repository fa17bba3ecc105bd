// The start screen's more-apps button: shows the placeholder "btn_more_apps.png" until the
// cross-promotion picture has arrived, then that picture scaled to fit the placeholder's size.
// Owns its picture sprite. Does not handle touches: the start screen asks pictureContains and calls tap().
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class VQNewAppInfo : public eng::Layer {
public:
    static VQNewAppInfo* create();
    bool init() override;
    void update(float dt) override;
    // The press feedback: a small squeeze of the picture and back.
    void tap();
    // Whether a scene point falls on the picture.
    bool pictureContains(eng::Point scenePoint) const;

private:
    friend struct TestPeer;
    VQNewAppInfo() = default;
    eng::Sprite* _picture = nullptr;
};
