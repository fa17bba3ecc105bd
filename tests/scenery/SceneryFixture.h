// Test fixture for the ground and the sky: the table fixture's running scene with frames of the
// real pictures' sizes for every weather, and the weather put back to grass after each test.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "table/TableFixture.h"

namespace scenerytest {

// Sizes (design units) of the fixture's frames, as drawn in art/.
inline constexpr eng::Size STRIP{64, 72};
inline constexpr eng::Size ADDON{40, 40};
inline constexpr eng::Size TREE_SHADOW{160, 128};

class SceneryTest : public tabletest::TableTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Forgets every frame, then registers the scenery frames except `missing`.
    static void registerFrames(const std::string& missing = "");
};

// The children of `root` that are sprites showing `frame`, in the order they were added.
std::vector<eng::Sprite*> childSprites(eng::Node* root, const std::string& frame);

} // namespace scenerytest
