/*
 * Checks the geometry, texture coordinates, colours and call order that sprites, nine-slice panels
 * and clipping nodes hand to a renderer, by visiting them with a recorder and reading back what it
 * stored. The fixture sets a content scale of 2, so two texture pixels make one unit, and gives
 * each test a white 256x128 px texture. In a quad, v[0] is bottom-left, v[1] bottom-right, v[2]
 * top-left and v[3] top-right.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "support/RecordingRenderer.h"

using namespace eng;
using testsupport::RecordingRenderer;

namespace {

class DrawablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scale lives on the shared Director and outlasts the test, so TearDown sets it back
        // to 1.
        Director::getInstance()->setContentScaleFactor(2.0f);
        texture = Texture2D::createWithRGBA(std::vector<uint8_t>(256 * 128 * 4, 255), 256, 128);
        // This reference keeps the texture alive for the whole test and is paired with the release
        // in TearDown.
        texture->retain();
    }
    void TearDown() override {
        texture->release();
        Director::getInstance()->setContentScaleFactor(1.0f);
        AutoreleasePool::current().drain();
    }
    Quad draw(Node* node) {
        RecordingRenderer r;
        node->visit(r, AffineTransform::identity());
        // An ASSERT cannot be used in a function that returns a value, so the count is only
        // expected here and the next line guards the index with an empty quad.
        EXPECT_EQ(r.quads().size(), 1u);
        return r.quads().empty() ? Quad{} : r.quads()[0];
    }
    Texture2D* texture = nullptr;
};

TEST_F(DrawablesTest, TrimmedFrameKeepsItsUntrimmedSizeAndOffset) {
    // 40x20 px picture trimmed to 20x10 px, moved 4 px right and 2 px up; content scale 2.
    SpriteFrame* frame = SpriteFrame::create(texture, Rect{10, 20, 20, 10}, false, Point{4, 2}, Size{40, 20});
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(s, nullptr);
    // The size comes from the untrimmed 40x20 px, halved by the content scale, not from the 20x10
    // px that are stored.
    EXPECT_EQ(s->getContentSize(), (Size{20, 10}));
    s->setAnchorPoint({0, 0});
    // Centring leaves (20 - 10) / 2 = 5 units at the left and (10 - 5) / 2 = 2.5 below; the offset
    // is then added to both.
    Quad q = draw(s);
    // Trimmed rect 10x5 units, centred then offset by (2, 1) units.
    EXPECT_FLOAT_EQ(q.v[0].x, 5 + 2);
    EXPECT_FLOAT_EQ(q.v[0].y, 2.5f + 1);
    EXPECT_FLOAT_EQ(q.v[3].x, 15 + 2);
    EXPECT_FLOAT_EQ(q.v[3].y, 7.5f + 1);
    // Bottom-left samples the rect's bottom-left texel corner (v grows downwards).
    EXPECT_FLOAT_EQ(q.v[0].u, 10.0f / 256);
    // The rect starts at y = 20 and is 10 high, so its bottom edge is at 30.
    EXPECT_FLOAT_EQ(q.v[0].v, 30.0f / 128);
    EXPECT_FLOAT_EQ(q.v[3].u, 30.0f / 256);
    EXPECT_FLOAT_EQ(q.v[3].v, 20.0f / 128);

    s->setFlippedX(true); // the offset mirrors and the texture runs right to left
    q = draw(s);
    // Only the offset changes sign: the left edge moves from 7 to 3, and it now samples the rect's
    // right edge, 10 + 20 = 30.
    EXPECT_FLOAT_EQ(q.v[0].x, 5 - 2);
    EXPECT_FLOAT_EQ(q.v[0].u, 30.0f / 256);
}

TEST_F(DrawablesTest, RotatedFrameMapsCornersBackUpright) {
    // Upright 20x10 px picture stored turned clockwise: it covers 10x20 texels at (100, 40).
    SpriteFrame* frame = SpriteFrame::create(texture, Rect{100, 40, 20, 10}, true, Point{}, Size{20, 10});
    // The frame's rect gives the upright size, 20x10, even for a rotated picture; in the texture,
    // width and height swap, so u runs from 100 to 110 and v from 40 to 60.
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(s, nullptr);
    Quad q = draw(s);
    // Upright top-left is the stored region's top-right; bottom-left its top-left.
    EXPECT_FLOAT_EQ(q.v[2].u, 110.0f / 256);
    EXPECT_FLOAT_EQ(q.v[2].v, 40.0f / 128);
    EXPECT_FLOAT_EQ(q.v[0].u, 100.0f / 256);
    EXPECT_FLOAT_EQ(q.v[0].v, 40.0f / 128);
    // Upright bottom-right is the stored region's bottom-left. With the other two corners this
    // fixes the direction of the turn, which a check of the extents alone would miss.
    EXPECT_FLOAT_EQ(q.v[1].u, 100.0f / 256);
    EXPECT_FLOAT_EQ(q.v[1].v, 60.0f / 128);
}

TEST_F(DrawablesTest, TintAndOpacityArePremultipliedVertexColours) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setColor({255, 128, 0});
    s->setOpacity(128);
    Quad q = draw(s);
    // Each channel is multiplied by opacity / 255: 255 gives 128, 128 gives 64.25, stored as 64,
    // and 0 stays 0.
    EXPECT_EQ(q.v[0].r, 128);
    EXPECT_EQ(q.v[0].g, 64);
    EXPECT_EQ(q.v[0].b, 0);
    EXPECT_EQ(q.v[0].a, 128);
}

TEST_F(DrawablesTest, TextureRectLargerThanTheImageRepeats) {
    texture->setRepeat(true);
    Sprite* s = Sprite::createWithTexture(texture, Rect{0, 0, 256, 128}); // units: 2x the image
    EXPECT_EQ(s->getContentSize(), (Size{256, 128}));
    Quad q = draw(s);
    // At scale 2 the image is 128x64 units, so a rect of 256x128 units spans it twice each way and
    // the coordinates run to 2 instead of stopping at 1.
    EXPECT_FLOAT_EQ(q.v[3].u, 2.0f);
    EXPECT_FLOAT_EQ(q.v[0].v, 2.0f);
    texture->setRepeat(false);
}

TEST_F(DrawablesTest, NineSliceCornersKeepTheirSize) {
    // With a scale of 1, units and texels are equal, so the corner size can be compared with both
    // positions and texture coordinates.
    Director::getInstance()->setContentScaleFactor(1.0f);
    SpriteFrame* frame = SpriteFrame::create(texture, Rect{0, 0, 30, 30}, false, Point{}, Size{30, 30});
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(panel, nullptr);
    panel->setContentSize({200, 100});
    panel->setAnchorPoint({0, 0});
    RecordingRenderer r;
    panel->visit(r, AffineTransform::identity());
    auto quads = r.quads();
    // This must stop the test on failure, because quads 0 and 4 are indexed below.
    ASSERT_EQ(quads.size(), 9u);
    // First quad is the top-left corner: 10x10 units at the top-left, sampling 10x10 texels.
    const Quad& corner = quads[0];
    EXPECT_FLOAT_EQ(corner.v[0].x, 0);
    // y grows upwards, so the top corner of a panel 100 high starts at 100 - 10 = 90.
    EXPECT_FLOAT_EQ(corner.v[0].y, 90);
    EXPECT_FLOAT_EQ(corner.v[3].x, 10);
    EXPECT_FLOAT_EQ(corner.v[3].y, 100);
    EXPECT_FLOAT_EQ(corner.v[3].u, 10.0f / 256);
    // The centre stretches over everything between the corners.
    const Quad& centre = quads[4];
    EXPECT_FLOAT_EQ(centre.v[0].x, 10);
    EXPECT_FLOAT_EQ(centre.v[3].x, 190);
    EXPECT_FLOAT_EQ(centre.v[0].y, 10);
    EXPECT_FLOAT_EQ(centre.v[3].y, 90);
}

TEST_F(DrawablesTest, ClippingNodeDrawsStencilThenContents) {
    Sprite* stencil = Sprite::createWithTexture(texture);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0);
    clip->setInverted(true);
    clip->addChild(LayerColor::create({255, 0, 0, 255}, 10, 10));
    RecordingRenderer r;
    clip->visit(r, AffineTransform::identity());
    // The stencil's quad comes between "clip" and "contents", the child's between "contents" and
    // "end". The entries below follow this order: 0 is the clip with its settings, 3 the child's
    // quad.
    EXPECT_EQ(r.calls(), (std::vector<std::string>{"clip", "quad", "contents", "quad", "end"}));
    EXPECT_EQ(r.entries[0].threshold, 0.0f);
    EXPECT_TRUE(r.entries[0].inverted);
    EXPECT_EQ(r.entries[3].texture, nullptr); // the colour layer
}

TEST_F(DrawablesTest, ClippingNodeOutOfSightOrCoveringItsChildrenSkipsTheStencil) {
    struct Case {
        Point at;
        bool inverted, covers;
        std::vector<std::string> calls;
    };
    // The first "quad" is the stencil and the second the child; a lone "quad" in the table is the
    // child drawn without a clip.
    const std::vector<std::string> clipped{"clip", "quad", "contents", "quad", "end"};
    const Case cases[] = {
        {{100, 100}, false, false, clipped}, {{100, 700}, false, false, {}}, // above the screen: nothing shows through
        {{-300, 100}, false, false, {}},                                     // left of it
        {{100, 700}, true, false, clipped},                                  // inverted: everything outside shows
        {{100, 100}, false, true, {"quad"}},                                 // the stencil covers the picture: no clip
        {{100, 100}, true, true, clipped},                                   // inverted clips stay clips
    };
    for (const Case& c : cases) {
        ClippingNode* clip = ClippingNode::create(Sprite::createWithTexture(texture));
        clip->setInverted(c.inverted);
        clip->setStencilCoversChildren(c.covers);
        clip->setPosition(c.at);
        // The child uses the same texture at the same place as the stencil, so the cases that say
        // the stencil covers it are true.
        clip->addChild(Sprite::createWithTexture(texture));
        RecordingRenderer r;
        // The picture is 128x64 units, so at x = -300 it ends left of 0 and at y = 700 it lies
        // wholly above 480.
        r.setShownArea({0, 0, 320, 480});
        clip->visit(r, AffineTransform::identity());
        EXPECT_EQ(r.calls(), c.calls) << c.at.x << ", " << c.at.y << (c.inverted ? " inverted" : "")
                                      << (c.covers ? " covering" : "");
    }
}

// A failed lookup or a null frame gives null instead of an empty node, so callers have to check
// the result.
TEST_F(DrawablesTest, FactoriesReturnNullForMissingPictures) {
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(Sprite::create("no_such_file.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

} // namespace
