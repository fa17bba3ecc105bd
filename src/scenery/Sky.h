// The shade of trees over the table of the game scene: four tree-shadow pictures of the current
// weather hanging from the top edge, the whole layer swaying slowly about a point a quarter
// across that edge for as long as it lives. Owns the pictures. One per scene, reached through
// getInstance(); destruction forgets it.
#pragma once
#include <array>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/PerSceneInstance.h"
#include "engine/scene/Sprite.h"

class Sky : public eng::Layer, public eng::PerSceneInstance<Sky> {
    friend class eng::PerSceneInstance<Sky>;

public:
    static constexpr int SHADOWS = 4;

    bool init() override;

    // One sway to a random angle; at its end the next one starts.
    void animate();

private:
    Sky() = default;

    eng::Size _visibleSize;
    std::array<eng::Sprite*, SHADOWS> _treeShadows{};
};
