// Test fixture for the table set: a running scene drawn by the null renderer, a sprite frame
// for every picture the table items use (plain textures of realistic sizes, so geometry means
// something), the stand-alone images from tests/data/table, and node-tree helpers.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace tabletest {

// Sizes (design units) of the fixture's frames.
inline constexpr eng::Size SHADOW{120, 120};
inline constexpr eng::Size PLATE{70, 70};
inline constexpr eng::Size CUP{44, 44};
inline constexpr eng::Size FOOD{40, 40};
inline constexpr eng::Size MASK_CUT{22, 22};
inline constexpr eng::Size BEVERAGE{34, 34};
inline constexpr eng::Size DROP{10, 14};
inline constexpr eng::Size THERMOS_TOP{50, 50};
inline constexpr eng::Size THERMOS_SIDE{40, 90};
inline constexpr eng::Size BASKET_BASE{240, 100};
// tests/data/table images.
inline constexpr eng::Size SQUARE{24, 24};
inline constexpr eng::Size PATTERN{64, 64};

// Registers the frames and the image folder for every test, and gives each a fresh scene.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of 1/60 s through the Director (actions, updates, autorelease drain).
    void runFrames(int frames);
    void runSeconds(float seconds);
    // Adds `node` to the running scene, so its actions and updates run.
    template <class T>
    T* onStage(T* node) {
        _scene->addChild(node);
        return node;
    }

    eng::Scene* _scene = nullptr;
};

// Every node under `root` (not root itself) that `pred` accepts, stencils included.
std::vector<eng::Node*> findNodes(eng::Node* root, const std::function<bool(eng::Node*)>& pred);
// The sprites under `root` showing `frame`.
std::vector<eng::Sprite*> spritesWithFrame(eng::Node* root, const std::string& frame);
// The one sprite under `root` showing `frame`, or nullptr (and a failure) when not exactly one.
eng::Sprite* spriteWithFrame(eng::Node* root, const std::string& frame);
// Visible in the scene: the node and all its parents are visible.
bool isShown(const eng::Node* node);
// Where the node's anchor point is in the scene.
eng::Point worldAnchor(const eng::Node* node);

} // namespace tabletest
