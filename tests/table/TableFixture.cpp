/*
 * Gives each table test a running scene on a renderer that draws nothing, with plain textures
 * registered under the frame names the table items ask for. SetUp builds this, runFrames and
 * runSeconds move time on in fixed steps, and TearDown takes it down again so that no frame or
 * node reaches the next test. The free functions search a node tree, including the stencils of
 * clipping nodes, which is how tests find sprites by frame name.
 */
#include "table/TableFixture.h"

#include <algorithm>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/ClippingNode.h"

namespace tabletest {
namespace {

// The size matters because tests compare content sizes; the picture itself does not.
struct FakeFrame {
    std::string name;
    eng::Size size;
};

// Sizes that tests compare come from named constants shared with them, the rest are written out
// here.
std::vector<FakeFrame> tableFrames() {
    std::vector<FakeFrame> frames = {
        {"shadow.png", SHADOW},
        {"plate_big.png", {120, 120}},
        {"plate_big_lid.png", {110, 110}},
        {"food_crumb.png", {6, 6}},
        {"beverage_base.png", BEVERAGE},
        {"beverage_waves.png", BEVERAGE},
        {"beverage_bubbles.png", {30, 30}},
        {"beverage_drop.png", DROP},
        {"beverage_drop_blik.png", {4, 6}},
        {"thermos_top.png", THERMOS_TOP},
        {"thermos_side.png", THERMOS_SIDE},
        {"thermos_lid.png", {30, 20}},
        {"thermos_lid_tag.png", {24, 18}},
        {"thermos_lid_tag_shadow.png", {24, 18}},
        {"thermos_lid_rope_back.png", {30, 20}},
        {"thermos_lid_rope_front.png", {30, 20}},
        {"basket_base.png", BASKET_BASE},
        {"basket_left_side.png", {40, 90}},
        {"basket_right_side.png", {40, 90}},
        {"basket_left_up.png", {120, 30}},
        {"basket_right_up.png", {120, 30}},
        {"belt.png", {14, 60}},
    };
    // Designs run from 0 to 5, and tests count on 9 being absent. Foods get three variants each,
    // which makes 18 food frames.
    for (int n = 0; n < 6; ++n) {
        const std::string k = std::to_string(n);
        frames.push_back({"plate_" + k + ".png", PLATE});
        frames.push_back({"cup_" + k + ".png", CUP});
        frames.push_back({"mask_food_" + k + ".png", FOOD});
        frames.push_back({"mask_food_" + k + "_cut.png", MASK_CUT});
        frames.push_back({"beverage_addon_" + k + ".png", {10, 10}});
        frames.push_back({"thermos_lid_tag_beverage_" + k + ".png", {16, 12}});
        for (int v = 0; v < 3; ++v) frames.push_back({"food_" + k + "_" + std::to_string(v) + ".png", FOOD});
    }
    return frames;
}

void registerFrames() {
    for (const FakeFrame& frame : tableFrames()) {
        const int w = static_cast<int>(frame.size.width), h = static_cast<int>(frame.size.height);
        // Four bytes per pixel, all 255, make an opaque white picture; 120 x 120 takes 57600
        // bytes.
        eng::Texture2D* texture = eng::Texture2D::createWithRGBA(std::vector<uint8_t>(size_t(w * h * 4), 255), w, h);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(eng::SpriteFrame::createWithTexture(texture), frame.name);
    }
}

// Walks depth first and adds a match before its descendants, in the order of the children. The
// starting node itself is not tested.
void collect(eng::Node* node, const std::function<bool(eng::Node*)>& pred, std::vector<eng::Node*>& out) {
    for (eng::Node* child : node->getChildren()) {
        if (pred(child)) out.push_back(child);
        collect(child, pred, out);
    }
    // The stencil is reached through getStencil() and not by the loop above. Without this step the
    // food masks under it would never be found. It comes after the ordinary children and is
    // skipped when null.
    if (auto* clip = dynamic_cast<eng::ClippingNode*>(node); clip && clip->getStencil()) {
        if (pred(clip->getStencil())) out.push_back(clip->getStencil());
        collect(clip->getStencil(), pred, out);
    }
}

} // namespace

void TableTest::SetUp() {
    eng::Director* director = eng::Director::getInstance();
    // With a factor of 1 the pixel sizes of the textures equal the content sizes that tests
    // compare.
    director->setContentScaleFactor(1.0f);
    // A renderer already in place is kept, so one installed earlier is not replaced.
    if (!director->getRenderer()) director->setRenderer(std::make_unique<eng::NullRenderer>());
    // Every time: another suite in the same process may have reset the search paths.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const auto& paths = files->getSearchPaths();
    // The search path is added only if absent, since repeated runs would otherwise make the list
    // grow with each test.
    if (std::find(paths.begin(), paths.end(), PICNIC_TEST_DATA "/table") == paths.end())
        files->addSearchPath(PICNIC_TEST_DATA "/table", true);
    // Done before the test body, because the items look up their frames while being built, and
    // again for each test, because TearDown empties the cache.
    registerFrames();
    _scene = eng::Scene::create();
    director->runWithScene(_scene);
    // One frame runs so that the scene has been through the main loop before the test body adds
    // nodes to it.
    runFrames(1);
}

// Ends the director first, then empties the frame cache, and last drains the pool, which releases
// the objects still waiting there from the test.
void TableTest::TearDown() {
    eng::Director::getInstance()->end();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    eng::AutoreleasePool::current().drain();
}

void TableTest::runFrames(int frames) {
    // Each frame is told that 1/60 s has passed, whatever the clock says, so timed actions give
    // the same result on a slow machine.
    for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// Adding a half before the cast rounds to the nearest frame: 0.25 s gives 15.5, cut to 15 frames.
// Truncating alone could lose a frame to float error.
void TableTest::runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

std::vector<eng::Node*> findNodes(eng::Node* root, const std::function<bool(eng::Node*)>& pred) {
    std::vector<eng::Node*> out;
    collect(root, pred, out);
    return out;
}

// Matches by frame name first and then keeps the sprites, so another kind of node with the same
// name is dropped. The order is that of findNodes.
std::vector<eng::Sprite*> spritesWithFrame(eng::Node* root, const std::string& frame) {
    std::vector<eng::Sprite*> out;
    for (eng::Node* node : findNodes(root, [&](eng::Node* n) { return n->getDescriptionFrame() == frame; })) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) out.push_back(sprite);
    }
    return out;
}

// Both no match and several matches count as a failure and give null. EXPECT is used because
// ASSERT needs a function that returns void, so the test goes on and a caller must be ready for
// null.
eng::Sprite* spriteWithFrame(eng::Node* root, const std::string& frame) {
    std::vector<eng::Sprite*> found = spritesWithFrame(root, frame);
    EXPECT_EQ(found.size(), 1u) << frame;
    return found.size() == 1 ? found[0] : nullptr;
}

// A node is shown only if it and all its ancestors are visible, so a hidden parent hides it
// whatever its own flag says. Opacity is not considered, and a null node counts as shown.
bool isShown(const eng::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// The anchor is taken in the node's own points and then converted, so nodes under different
// parents can be compared.
eng::Point worldAnchor(const eng::Node* node) { return node->convertToWorldSpace(node->getAnchorPointInPoints()); }

} // namespace tabletest
