// Test fixture for the grown-up boxes: a running scene drawn by the null renderer, the built
// art and fonts of Resources/Scale1 (real glyph widths, so text layout means something), a
// recording URL opener and no fetched cross-promotion.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace grownupstest {

class GrownupsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of 1/60 s through the Director (actions, updates, autorelease drain).
    void runFrames(int frames);
    void runSeconds(float seconds);
    template <class T>
    T* onStage(T* node) {
        _scene->addChild(node);
        return node;
    }
    const std::vector<std::string>& opened() const { return _opener->opened(); }

    eng::Scene* _scene = nullptr;
    eng::RecordingUrlOpener* _opener = nullptr;
};

// The node's bounding box in scene coordinates.
eng::Rect worldBox(const eng::Node* node);
// Visible in the scene: the node and all its parents are visible.
bool isShown(const eng::Node* node);

} // namespace grownupstest
