/*
 * Draws small scenes with the real renderer into an offscreen context, then reads pixels back and
 * looks at the frame's counters. A typical test builds a scene from sprites, colour layers and
 * clipping nodes, calls gl.draw and probes points given in scene units with y running up. Counters
 * such as draw calls and quads show how the drawing was batched, which the pixels alone cannot.
 * Objects from the create functions belong to the autorelease pool, so tests that drain it hold on
 * to what they still need. Later tests cover texture uploads, a lost context and writing PNG
 * files.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FontCache.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/render/gles2/PngWriter.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "render/OffscreenGL.h"
#include "render/TestScene.h"

using namespace eng;
using rendertest::colorNear;
using rendertest::OffscreenGL;

namespace {

// What a probe reads where nothing was drawn.
constexpr Rgba kBlack{0, 0, 0, 255};

// Pixels are four bytes each, row after row. The buffer is moved into the texture, so it is not
// copied here.
Texture2D* solidTexture(Rgba c, int w = 4, int h = 4) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return Texture2D::createWithRGBA(std::move(px), w, h);
}

// A 2 x 1 texture: blue on the left, red on the right.
Texture2D* blueRedTexture() { return Texture2D::createWithRGBA({0, 0, 255, 255, 255, 0, 0, 255}, 2, 1); }

// Empties the caches in the order the engine does at its end: fonts and frames point into the
// textures, so they go first.
void forgetCachedPictures() {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    FontCache::getInstance()->clear();
    TextureCache::getInstance()->removeAllTextures();
    // Also undone, since tests set search paths of their own and the next one must not find files
    // through them.
    FileUtils::getInstance()->setSearchPaths({});
}

// Gives the sprite its size on screen by scaling: a 4 x 4 texture shown 40 x 40 is scaled by 10.
// The position is the sprite's centre, so at 160 it spans 140 to 180.
Sprite* spriteAt(Texture2D* texture, Point at, Size size) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setScale(size.width / texture->getContentSize().width, size.height / texture->getContentSize().height);
    s->setPosition(at);
    return s;
}

TEST(GLES2RendererTest, TestSceneShowsEveryKindOfNode) {
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    rendertest::TestScene test = rendertest::buildTestScene();
    // buildTestScene returns a null scene when its files cannot be loaded, and the draw and probes
    // below need a real one.
    ASSERT_NE(test.scene, nullptr) << "render fixtures missing";
    gl.draw(test.scene);
    // The scene brings its own list of points and colours, so a node added there is checked here
    // without a change.
    for (const auto& probe : test.probes)
        EXPECT_TRUE(colorNear(gl.at(probe.at.x, probe.at.y), probe.expected))
            << probe.what << " at (" << probe.at.x << ", " << probe.at.y << ")";
    // For people to look at.
    EXPECT_TRUE(gl.save("render_test_scene.png"));
}

TEST(GLES2RendererTest, TintAndOpacityColourTheTexture) {
    struct Case {
        Rgba texel;
        Rgb tint;
        uint8_t opacity;
        Rgba expected; // over black
    };
    // Channels multiply as fractions of 255: 200 * 128 / 255 = 100 for the second case. In the
    // last one the texel's alpha and the opacity both scale the red, 255 * 0.502 * 0.502 = 64.
    const Case cases[] = {
        {{255, 255, 255, 255}, {255, 0, 0}, 255, {255, 0, 0, 255}},
        {{200, 100, 50, 255}, {128, 255, 255}, 255, {100, 100, 50, 255}},
        {{255, 255, 255, 255}, {255, 255, 255}, 128, {128, 128, 128, 255}},
        {{0, 255, 0, 128}, {255, 255, 255}, 255, {0, 128, 0, 255}}, // straight alpha pre-multiplied on upload
        {{255, 0, 0, 128}, {255, 255, 255}, 128, {64, 0, 0, 255}},  // both alphas multiply
    };
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        Sprite* s = spriteAt(solidTexture(c.texel), {160, 240}, {40, 40});
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        scene->addChild(s);
        gl.draw(scene);
        EXPECT_TRUE(colorNear(gl.at(160, 240), c.expected))
            << "texel alpha " << int(c.texel.a) << ", opacity " << int(c.opacity);
        EXPECT_TRUE(colorNear(gl.at(100, 240), kBlack)) << "nothing outside the sprite";
        // Frees this round's scene and texture before the next round. It has to follow the pixel
        // checks and the messages, which belong to the frame just drawn.
        AutoreleasePool::current().drain();
    }
}

TEST(GLES2RendererTest, PositiveRotationTurnsClockwise) {
    struct Case {
        float degrees;
        Point redSide; // offset from the centre where the red (right) half ends up
    };
    // With y up, a clockwise quarter turn takes the right-hand side from (15, 0) to (0, -15). -90
    // and 270 are the same turn and must land alike.
    const Case cases[] = {{0, {15, 0}}, {90, {0, -15}}, {180, {-15, 0}}, {-90, {0, 15}}, {270, {0, 15}}};
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        Sprite* s = spriteAt(blueRedTexture(), {160, 240}, {40, 10});
        // The sprite is 40 x 10, so each colour fills 20 units from the centre. Probing 15 out
        // keeps clear of the seam between them and of the ends.
        s->setRotation(c.degrees);
        scene->addChild(s);
        gl.draw(scene);
        SCOPED_TRACE("rotation " + std::to_string(c.degrees));
        EXPECT_TRUE(colorNear(gl.at(160 + c.redSide.x, 240 + c.redSide.y), {255, 0, 0, 255}));
        // The blue half must lie exactly opposite, which shows that the sprite turned about its
        // centre.
        EXPECT_TRUE(colorNear(gl.at(160 - c.redSide.x, 240 - c.redSide.y), {0, 0, 255, 255}));
        AutoreleasePool::current().drain();
    }
}

// The stencil: three bands 30 wide of alpha 255, 100 and 0, at 100..190 x 200..230. The
// contents fill 80..210 x 190..240.
TEST(GLES2RendererTest, ClippingHonoursTheAlphaThresholdAndDrawsNothingOutside) {
    struct Case {
        float threshold;
        bool inverted;
        bool opaque, faint, clear, outside; // where the contents show
    };
    // The faint band's alpha is 100 / 255 = 0.39, above a threshold of 0 and below 0.5. Inverting
    // swaps the bands and also opens the area beside the stencil, which is no part of it.
    const Case cases[] = {
        {0.0f, false, true, true, false, false}, {0.5f, false, true, false, false, false},
        {1.0f, false, true, true, true, false}, // at 1 the test is off: the whole quad counts
        {0.0f, true, false, false, true, true},  {0.5f, true, false, true, true, true},
    };
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    // Three white pixels with alpha 255, 100 and 0.
    const std::vector<uint8_t> bands{255, 255, 255, 255, 255, 255, 255, 100, 255, 255, 255, 0};
    // The bands are const and used again in each round, so the texture gets a copy.
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        Sprite* stencil = Sprite::createWithTexture(Texture2D::createWithRGBA(bands, 3, 1));
        stencil->setAnchorPoint({0, 0});
        // One texel becomes 30 x 30 units. With the anchor at the corner, the three bands start at
        // the clip's own origin.
        stencil->setScale(30, 30);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setPosition(100, 200);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        LayerColor* contents = LayerColor::create({0, 255, 0, 255}, 130, 50);
        // Relative to the clip at (100, 200), so the contents begin at (80, 190) and stick out on
        // all four sides of the stencil.
        contents->setPosition(-20, -10);
        clip->addChild(contents);
        scene->addChild(clip);
        gl.draw(scene);
        SCOPED_TRACE("threshold " + std::to_string(c.threshold) + (c.inverted ? " inverted" : ""));
        const Rgba green{0, 255, 0, 255};
        // The probes at 115, 145 and 175 sit in the middle of the three bands, 15 units from their
        // edges.
        EXPECT_TRUE(colorNear(gl.at(115, 215), c.opaque ? green : kBlack)) << "opaque band";
        EXPECT_TRUE(colorNear(gl.at(145, 215), c.faint ? green : kBlack)) << "faint band";
        EXPECT_TRUE(colorNear(gl.at(175, 215), c.clear ? green : kBlack)) << "clear band";
        // Left of, below and to the upper right of the stencil, all inside the contents. Black
        // here can only come from the clip.
        for (Point p : {Point{90, 215}, Point{145, 195}, Point{200, 235}})
            EXPECT_TRUE(colorNear(gl.at(p.x, p.y), c.outside ? green : kBlack)) << "beside the stencil";
        EXPECT_TRUE(colorNear(gl.at(50, 50), kBlack)) << "far outside the contents";
        // The white stencil was drawn (as a quad) but never into the colours above.
        EXPECT_EQ(gl.renderer().lastFrameStats().quads, 2u);
        AutoreleasePool::current().drain();
    }
}

TEST(GLES2RendererTest, NestedClipsIntersectAndEndCleanly) {
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    struct Case {
        bool innerInverted;
        bool topLeft, bottomLeft, topRight;
    };
    // With the inner clip inverted the red moves from the top left to the bottom left. The right
    // half stays black in both cases, because the outer clip still applies.
    for (const Case& c : {Case{false, true, false, false}, Case{true, false, true, false}}) {
        Scene* scene = Scene::create();
        // Outer: the left half of 0..200 x 0..200; inner: the top half.
        ClippingNode* outer = ClippingNode::create(LayerColor::create({255, 255, 255, 255}, 100, 200));
        ClippingNode* inner = ClippingNode::create(LayerColor::create({255, 255, 255, 255}, 200, 100));
        // The stencil's position is relative to its clipping node, so it covers y from 100 to 200,
        // the upper half.
        inner->getStencil()->setPosition(0, 100);
        inner->setInverted(c.innerInverted);
        inner->addChild(LayerColor::create({255, 0, 0, 255}, 200, 200));
        outer->addChild(inner);
        // After the inner clip ends, the outer clip alone applies again.
        LayerColor* strip = LayerColor::create({0, 0, 255, 255}, 200, 10);
        strip->setPosition(0, 95);
        // The higher order puts the strip after the inner clip, so it is drawn once that clip has
        // ended.
        outer->addChild(strip, 5);
        scene->addChild(outer);
        // After both, nothing is clipped.
        LayerColor* free = LayerColor::create({0, 255, 0, 255}, 40, 40);
        free->setPosition(250, 250);
        scene->addChild(free);
        gl.draw(scene);
        SCOPED_TRACE(c.innerInverted ? "inner inverted" : "inner normal");
        const Rgba red{255, 0, 0, 255};
        EXPECT_TRUE(colorNear(gl.at(50, 150), c.topLeft ? red : kBlack));
        EXPECT_TRUE(colorNear(gl.at(50, 50), c.bottomLeft ? red : kBlack));
        EXPECT_TRUE(colorNear(gl.at(150, 150), c.topRight ? red : kBlack));
        EXPECT_TRUE(colorNear(gl.at(150, 50), kBlack));
        // The strip covers y from 95 to 105. At y = 99 it lies below the inner stencil, so with
        // the normal inner clip it would be missing had that clip not ended.
        EXPECT_TRUE(colorNear(gl.at(50, 99), {0, 0, 255, 255})) << "outer clip only, left";
        EXPECT_TRUE(colorNear(gl.at(150, 99), kBlack)) << "outer clip only, right";
        EXPECT_TRUE(colorNear(gl.at(270, 270), {0, 255, 0, 255})) << "after the clips";
        AutoreleasePool::current().drain();
    }
}

TEST(GLES2RendererTest, ClipsNestedBeyondTheStencilBitsStillClipByTheOuterLevels) {
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    // Created before the draw, because the message checked at the end is logged while drawing.
    LogCapture logs;
    Scene* scene = Scene::create();
    Node* parent = scene;
    // Ten levels; the first keeps x < 100, the others cover everything.
    for (int level = 0; level < 10; ++level) {
        // Each clip becomes the parent of the next, giving ten nested levels, two more than there
        // are stencil bits.
        ClippingNode* clip =
            ClippingNode::create(LayerColor::create({255, 255, 255, 255}, level == 0 ? 100 : 320, 480));
        parent->addChild(clip);
        parent = clip;
    }
    // Placed in the innermost clip and filling the screen, so what is missing from it was cut by a
    // clip.
    parent->addChild(LayerColor::create({255, 0, 0, 255}, 320, 480));
    gl.draw(scene);
    EXPECT_TRUE(colorNear(gl.at(50, 240), {255, 0, 0, 255}));
    // Black beyond x = 100 shows that the first level still clips, although the two deepest got no
    // bit.
    EXPECT_TRUE(colorNear(gl.at(200, 240), kBlack));
    EXPECT_TRUE(logs.contains("deeper than 8 levels"));
}

TEST(GLES2RendererTest, RepeatingTextureTiles) {
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    // 2 x 2: red, green / blue, white; shown 3 x 2 times, 20 units per texel.
    Texture2D* pattern =
        Texture2D::createWithRGBA({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, 2, 2);
    // Without repeat, the texture rectangle below would reach past the edge of the picture.
    pattern->setRepeat(true);
    Scene* scene = Scene::create();
    // The rectangle is in texels and larger than the texture: 6 x 4 over 2 x 2 makes the three by
    // two tiles. Scaled by 20 that is 120 x 80 units.
    Sprite* s = Sprite::createWithTexture(pattern, Rect{0, 0, 6, 4});
    s->setAnchorPoint({0, 0});
    s->setScale(20);
    s->setPosition(40, 40); // 40..160 x 40..120
    scene->addChild(s);
    gl.draw(scene);
    for (int tx = 0; tx < 3; ++tx) {
        for (int ty = 0; ty < 2; ++ty) {
            // A tile is 40 units on a side. The texture's first row is shown at the top while y
            // grows upwards, so rows are counted down from 120.
            const float x = 40 + tx * 40.0f, top = 120 - ty * 40.0f;
            SCOPED_TRACE("tile " + std::to_string(tx) + ", " + std::to_string(ty));
            // The offsets 10 and 30 hit the middle of the 20 unit texels, away from the blend
            // between neighbours. The last argument widens the tolerance.
            EXPECT_TRUE(colorNear(gl.at(x + 10, top - 10), {255, 0, 0, 255}, 16));
            EXPECT_TRUE(colorNear(gl.at(x + 30, top - 10), {0, 255, 0, 255}, 16));
            EXPECT_TRUE(colorNear(gl.at(x + 10, top - 30), {0, 0, 255, 255}, 16));
            EXPECT_TRUE(colorNear(gl.at(x + 30, top - 30), {255, 255, 255, 255}, 16));
        }
    }
    // Ten units past the right edge at 160: the tiling ends with the sprite.
    EXPECT_TRUE(colorNear(gl.at(170, 80), kBlack));
}

TEST(GLES2RendererTest, RepeatOnATextureThatIsNotAPowerOfTwoIsReportedAndClamped) {
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    LogCapture logs;
    // OpenGL ES 2.0 itself repeats only textures whose sides are powers of two. A 3 x 3 one set to
    // repeat would be incomplete there and sample as black.
    Texture2D* odd = solidTexture({255, 0, 0, 255}, 3, 3);
    odd->setRepeat(true);
    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithTexture(odd, Rect{0, 0, 9, 9});
    s->setPosition(160, 240);
    // Makes the sprite 45 units wide, from 137.5 to 182.5. The probe at x = 175 is 2.5 texture
    // widths in, past the first copy.
    s->setScale(5);
    scene->addChild(s);
    gl.draw(scene);
    // Clamped, the edge texels stretch: red everywhere rather than black.
    EXPECT_TRUE(colorNear(gl.at(175, 255), {255, 0, 0, 255}));
    EXPECT_TRUE(logs.contains("not a power of two"));
}

TEST(GLES2RendererTest, ConsecutiveQuadsOfOneTextureAndStateShareADrawCall) {
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    // Held by the test, since the layouts share both textures and the pool is drained after each.
    RefPtr<Texture2D> textureA(solidTexture({255, 0, 0, 255})), textureB(solidTexture({0, 255, 0, 255}));
    Texture2D* a = textureA.get();
    Texture2D* b = textureB.get();
    struct Case {
        const char* layout; // a, b: sprites of two textures; s: a solid layer; c(...): a clip
        unsigned drawCalls, quads, switches;
    };
    // The first texture in a frame is not counted as a switch, so "aabba" has two: to b and back.
    // "aa(aa)aa" is two sprites, one stencil, two inside and two after, 7 quads in 4 draws. All
    // use texture a, hence no switch.
    const Case cases[] = {
        {"aaaaaaaaaa", 1, 10, 0}, {"aabba", 3, 5, 2},    {"ssss", 1, 4, 0},
        {"asa", 3, 3, 2},         {"aa(aa)aa", 4, 7, 0}, // the clip's stencil, contents and the rest
    };
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        // A stack of open parents: '(' adds a clip and makes it the parent, ')' goes back to the
        // one outside.
        std::vector<Node*> parents{scene};
        for (const char* p = c.layout; *p; ++p) {
            if (*p == '(') {
                // This stencil covers 75 to 125 and the sprites inside sit at (20, 20), so none of
                // them shows. They still count, because the stencil test rejects their pixels only
                // after they were submitted.
                ClippingNode* clip = ClippingNode::create(spriteAt(a, {100, 100}, {50, 50}));
                parents.back()->addChild(clip);
                parents.push_back(clip);
            } else if (*p == ')') {
                parents.pop_back();
            } else {
                // The layer lies under the sprites, so that a sprite after it cannot move up past it.
                Node* n = *p == 's' ? static_cast<Node*>(LayerColor::create({0, 0, 255, 255}, 30, 30))
                                    : spriteAt(*p == 'a' ? a : b, {20, 20}, {10, 10});
                // Sprites all share one spot and therefore overlap, which keeps a later one from
                // joining an earlier draw across another texture or a clip.
                parents.back()->addChild(n);
            }
        }
        gl.draw(scene);
        const RenderStats& stats = gl.renderer().lastFrameStats();
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(stats.drawCalls, c.drawCalls);
        EXPECT_EQ(stats.quads, c.quads);
        EXPECT_EQ(stats.textureSwitches, c.switches);
        AutoreleasePool::current().drain();
    }
}

TEST(GLES2RendererTest, QuadsWhollyOffTheScreenAreLeftOutAndTheRestStillDraw) {
    OffscreenGL gl; // 320 x 480
    REQUIRE_OFFSCREEN_GL(gl);
    RefPtr<Texture2D> red(solidTexture({255, 0, 0, 255}));
    Scene* scene = Scene::create();
    // The squares reach 10 units from their centres. The one at x = -10 spans -20 to 0 and touches
    // the edge without covering anything, so it is left out too.
    const Point wholly[] = {{-20, 100}, {340, 100}, {100, -20}, {100, 500}, {-10, 100}}; // the last touches x = 0
    for (Point at : wholly) scene->addChild(spriteAt(red.get(), at, {20, 20}));
    // Spans -15 to 5, which leaves a strip 5 wide on the screen. The probe at x = 2 falls in it.
    scene->addChild(spriteAt(red.get(), {-5, 200}, {20, 20}));  // mostly off on the left
    scene->addChild(spriteAt(red.get(), {315, 300}, {20, 20})); // half off on the right
    gl.draw(scene);
    // Two of the seven sprites remain, those that reach into the screen.
    EXPECT_EQ(gl.renderer().lastFrameStats().quads, 2u);
    EXPECT_TRUE(colorNear(gl.at(2, 200), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(gl.at(318, 300), {255, 0, 0, 255}));
}

TEST(GLES2RendererTest, ASpriteJoinsAnEarlierDrawOnlyPastPicturesItMisses) {
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    RefPtr<Texture2D> red(solidTexture({255, 0, 0, 255})), green(solidTexture({0, 255, 0, 255}));
    struct Case {
        float greenX;       // the green square between red ones at x = 20 and x = 100, all 20 wide
        unsigned drawCalls; // 2 when the last red one joins the first
    };
    // Green at 60 ends at 70 and misses the last red square, which starts at 90. At 85 it spans 75
    // to 95 and overlaps it, so the order must be kept, at the price of a third draw.
    const Case cases[] = {{60, 2}, {85, 3}}; // apart; under the last red one, which stays on top
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        scene->addChild(spriteAt(red.get(), {20, 20}, {20, 20}));
        scene->addChild(spriteAt(green.get(), {c.greenX, 20}, {20, 20}));
        scene->addChild(spriteAt(red.get(), {100, 20}, {20, 20}));
        gl.draw(scene);
        SCOPED_TRACE(c.greenX);
        EXPECT_EQ(gl.renderer().lastFrameStats().drawCalls, c.drawCalls);
        EXPECT_TRUE(colorNear(gl.at(20, 20), {255, 0, 0, 255}));
        // Five left of green's centre is 80 in the overlapping case, a spot the last red square
        // does not cover.
        EXPECT_TRUE(colorNear(gl.at(c.greenX - 5, 20), {0, 255, 0, 255}));
        // Had the last red square joined the first draw in the overlapping case, green would lie
        // on top and show here.
        EXPECT_TRUE(colorNear(gl.at(92, 20), {255, 0, 0, 255})); // where the last two may meet
        AutoreleasePool::current().drain();
    }
}

TEST(GLES2RendererTest, BatchesLongerThanTheIndexRangeSplitAndStillDraw) {
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    Texture2D* t = solidTexture({255, 255, 255, 255});
    Scene* scene = Scene::create();
    // Ten more than one batch may hold, so the frame needs exactly one full batch and a short one.
    const unsigned n = gles2::GLES2Renderer::kMaxBatchQuads + 10;
    for (unsigned i = 0; i < n; ++i) {
        // The last ones land at the right edge, beyond the first batch.
        const bool last = i >= n - 10;
        scene->addChild(spriteAt(t, {last ? 300.0f : 20.0f, 240}, {10, 10}));
    }
    gl.draw(scene);
    EXPECT_EQ(gl.renderer().lastFrameStats().drawCalls, 2u);
    // No quad was lost or drawn twice at the split.
    EXPECT_EQ(gl.renderer().lastFrameStats().quads, n);
    EXPECT_TRUE(colorNear(gl.at(300, 240), {255, 255, 255, 255}));
    EXPECT_TRUE(colorNear(gl.at(20, 240), {255, 255, 255, 255}));
}

TEST(GLES2RendererTest, GpuTexturesFollowTheirTexturesAndTheRenderer) {
    // Declared outside the block so that it outlives the renderer, whose end is the point of the
    // last checks.
    Texture2D* kept = nullptr;
    {
        OffscreenGL gl;
        REQUIRE_OFFSCREEN_GL(gl);
        kept = solidTexture({255, 255, 255, 255});
        // The test's own reference, given back at the end. The other texture gets none and lives
        // only as long as the scene and the pool hold it.
        kept->retain();
        Texture2D* dropped = solidTexture({255, 255, 255, 255});
        Scene* scene = Scene::create();
        scene->addChild(spriteAt(kept, {20, 20}, {10, 10}));
        scene->addChild(spriteAt(dropped, {40, 20}, {10, 10}));
        // Keeps the scene until the explicit release, so the moment its textures go is known.
        scene->retain();
        gl.draw(scene);
        EXPECT_EQ(gl.renderer().uploadedTextureCount(), 2u);
        EXPECT_NE(kept->gpuHandle, 0u);
        gl.draw(scene); // drawn again: no second upload
        EXPECT_EQ(gl.renderer().uploadedTextureCount(), 2u);
        scene->release();
        AutoreleasePool::current().drain(); // the scene and the dropped texture go
        // The renderer noticed the dropped texture's end without another draw.
        EXPECT_EQ(gl.renderer().uploadedTextureCount(), 1u);
    }
    // The renderer went first: the texture keeps no handle into it.
    EXPECT_EQ(kept->gpuHandle, 0u);
    // A texture that dies after its renderer must have nothing left to call, so the callback is
    // empty along with the handle.
    EXPECT_FALSE(kept->releaseGpuHandle);
    kept->release();
}

TEST(GLES2RendererTest, AFileTextureLetsItsPixelsGoOnceUploadedAndIsDecodedAgainForANewRenderer) {
    // atlas.png: 16 x 16, red on the left half, half-transparent blue on the right.
    FileUtils::getInstance()->setSearchPaths({PICNIC_TEST_DATA "/engine/core"});
    // Comes through the cache with a file behind it, so its pixels can be read again. The texture
    // made from bytes has no such source and must keep its own.
    Texture2D* fromFile = TextureCache::getInstance()->addImage("atlas.png");
    ASSERT_NE(fromFile, nullptr);
    Texture2D* fromBytes = solidTexture({0, 255, 0, 255});
    // Made outside the cache, so the test holds it until both renderers are done.
    fromBytes->retain();
    // The second round starts with the file texture's pixels already gone, so the right colours
    // there mean it was decoded anew.
    for (int renderer = 0; renderer < 2; ++renderer) {
        OffscreenGL gl;
        REQUIRE_OFFSCREEN_GL(gl);
        Scene* scene = Scene::create();
        scene->addChild(spriteAt(fromFile, {40, 40}, {32, 32}));
        scene->addChild(spriteAt(fromBytes, {100, 40}, {10, 10}));
        gl.draw(scene);
        EXPECT_TRUE(fromFile->getPixels().empty()) << "renderer " << renderer;
        EXPECT_FALSE(fromBytes->getPixels().empty()) << "renderer " << renderer;
        // The left half is red, the right half blue at half strength over black.
        EXPECT_TRUE(colorNear(gl.at(32, 40), {255, 0, 0, 255})) << "renderer " << renderer;
        EXPECT_TRUE(colorNear(gl.at(48, 40), {0, 0, 128, 255})) << "renderer " << renderer;
        EXPECT_TRUE(colorNear(gl.at(100, 40), {0, 255, 0, 255})) << "renderer " << renderer;
    }
    fromBytes->release();
    forgetCachedPictures();
}

// A lost context is played by a second context on the same surface, which has none of the
// first one's objects, as a restored WebGL context has none; then back to the first.
TEST(GLES2RendererTest, AfterALostContextTheRendererBuildsEverythingAgainAndDrawsTheSameFrame) {
    forgetCachedPictures(); // every picture is uploaded by this test's renderer
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    rendertest::TestScene test = rendertest::buildTestScene(); // atlas, font page, pattern: files
    ASSERT_NE(test.scene, nullptr) << "render fixtures missing";
    // The pool is drained while the context is lost, and the scene has to survive that to be drawn
    // again.
    RefPtr<Scene> scene(test.scene);
    scene->addChild(spriteAt(solidTexture({0, 200, 90, 255}), {300, 460}, {16, 16})); // bytes
    // A second scene with a texture of its own, which is to die while there is no context.
    RefPtr<Scene> gone(Scene::create());
    gone->addChild(spriteAt(solidTexture({255, 0, 255, 255}), {10, 10}, {4, 4}));
    // Drawn first, so that its texture is uploaded and counted in held, while the frame saved
    // below is the main scene's alone.
    gl.draw(gone.get());
    gl.draw(scene.get());
    const std::vector<uint8_t> before = gl.pixels();
    const size_t held = gl.renderer().uploadedTextureCount();

    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext first = SDL_GL_GetCurrentContext();
    // SDL makes a new context current, so from here on GL calls go to the second one, where the
    // first one's object names mean nothing.
    SDL_GLContext second = SDL_GL_CreateContext(window);
    ASSERT_NE(second, nullptr) << SDL_GetError();
    // Said before any further draw, since the renderer's old handles do not belong to the context
    // that is now current.
    gl.renderer().contextLost();
    EXPECT_TRUE(gl.renderer().isContextLost());
    gl.draw(scene.get());
    EXPECT_EQ(gl.renderer().lastFrameStats().drawCalls, 0u) << "drawn while the context was lost";
    gone.reset(); // a texture that goes meanwhile has nothing left to delete
    AutoreleasePool::current().drain();
    // The bookkeeping follows the texture's end even though there is no context to delete it in.
    EXPECT_EQ(gl.renderer().uploadedTextureCount(), held - 1);

    std::string error;
    ASSERT_TRUE(gl.renderer().contextRestored(error)) << error;
    EXPECT_FALSE(gl.renderer().isContextLost());
    gl.draw(scene.get());
    EXPECT_GT(gl.renderer().lastFrameStats().drawCalls, 0u);
    // Compared byte for byte, with no tolerance: the rebuilt renderer must give the very same
    // frame.
    EXPECT_TRUE(gl.pixels() == before) << "the frame after the restore differs";
    for (const auto& probe : test.probes)
        EXPECT_TRUE(colorNear(gl.at(probe.at.x, probe.at.y), probe.expected)) << probe.what;

    // Lost again, and back in the first context.
    SDL_GL_MakeCurrent(window, first);
    gl.renderer().contextLost();
    ASSERT_TRUE(gl.renderer().contextRestored(error)) << error;
    gl.draw(scene.get());
    EXPECT_TRUE(gl.pixels() == before) << "the frame after the second restore differs";
    SDL_GL_DeleteContext(second);
    // The renderer's objects now live in the first context, so that one must be current when gl is
    // destroyed.
    SDL_GL_MakeCurrent(window, first);
    // Let go while the renderer still exists, and before the caches that hold the scene's pictures
    // are emptied.
    scene.reset();
    forgetCachedPictures();
}

TEST(GLES2RendererTest, SolidColoursJoinTheDrawsOfATextureWithAWhiteTexel) {
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    // A 4 x 4 atlas: blue, with a white texel at (2, 2) amid white.
    std::vector<uint8_t> px;
    // Row 0 and column 0 are blue and the other 3 x 3 texels white. Texel (2, 2) thus has white on
    // all sides, so blending with a neighbour cannot tint it.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool white = x >= 1 && y >= 1;
            px.insert(px.end(),
                      {static_cast<uint8_t>(white ? 255 : 0), static_cast<uint8_t>(white ? 255 : 0), 255, 255});
        }
    Texture2D* atlas = Texture2D::createWithRGBA(std::move(px), 4, 4);
    // In texels, at the centre of texel (2, 2), hence the halves.
    atlas->setWhiteTexel({2.5f, 2.5f});
    Scene* scene = Scene::create();
    // Comes ahead of any sprite, so the white texel has to serve a colour drawn before the atlas
    // is first used by a picture.
    LayerColor* before = LayerColor::create({255, 0, 0, 255}, 20, 20); // before the first picture
    before->setPosition(10, 10);
    scene->addChild(before);
    Sprite* picture = Sprite::createWithTexture(atlas, Rect{0, 0, 1, 1}); // the blue texel
    picture->setScale(20);
    picture->setPosition(60, 20);
    scene->addChild(picture);
    LayerColor* after = LayerColor::create({0, 255, 0, 128}, 20, 20); // after it, half transparent
    after->setPosition(90, 10);
    scene->addChild(after);
    gl.draw(scene);
    // Layer, picture and layer, all drawn from the atlas in a single call.
    EXPECT_EQ(gl.renderer().lastFrameStats().drawCalls, 1u);
    EXPECT_TRUE(colorNear(gl.at(20, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(gl.at(60, 20), {0, 0, 255, 255}));
    // Green at alpha 128 over black gives 128. The tolerance of 1 shows that the white texel is
    // pure and the colour not tinted.
    EXPECT_TRUE(colorNear(gl.at(100, 20), {0, 128, 0, 255}, 1));

    // Without a white texel the colours keep their own draws (the layers lie over the picture).
    Scene* plain = Scene::create();
    plain->addChild(LayerColor::create({255, 0, 0, 255}, 80, 40));
    plain->addChild(spriteAt(solidTexture({0, 0, 255, 255}), {60, 20}, {20, 20}));
    // Both layers span 0 to 80 and cover the picture at 50 to 70, so the second cannot move ahead
    // of it to join the first.
    plain->addChild(LayerColor::create({0, 255, 0, 255}, 80, 40));
    gl.draw(plain);
    EXPECT_EQ(gl.renderer().lastFrameStats().drawCalls, 3u);
}

TEST(GLES2RendererTest, ScreenshotPngHasTheFrameTopRowFirst) {
    OffscreenGL gl(64, 32);
    REQUIRE_OFFSCREEN_GL(gl);
    Scene* scene = Scene::create();
    LayerColor* topLeft = LayerColor::create({255, 0, 0, 255}, 8, 8);
    // Height 8 from y = 24 reaches 32, the top of the frame, as y runs up in the scene.
    topLeft->setPosition(0, 24);
    scene->addChild(topLeft);
    gl.draw(scene);
    const std::string path = PICNIC_BUILD_DIR "/screenshots/render_roundtrip.png";
    std::filesystem::create_directories(PICNIC_BUILD_DIR "/screenshots");
    std::string error;
    ASSERT_TRUE(gles2::writePng(path, gl.pixels(), gl.width(), gl.height(), error)) << error;
    // Read back through the engine's own file and PNG code, so the check covers the round trip and
    // not just the write.
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    DecodedImage image;
    ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), image, error)) << error;
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 32);
    // Rows are counted from the top here: (2, 29) starts at byte (29 * 64 + 2) * 4 = 7432.
    // Mixed-up rows would put the red square at the bottom left.
    auto px = [&](int x, int y) {
        const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * 64 + x) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(colorNear(px(2, 2), {255, 0, 0, 255})); // top-left of the image
    EXPECT_TRUE(colorNear(px(2, 29), kBlack));          // bottom-left
    EXPECT_TRUE(colorNear(px(60, 2), kBlack));

    // A folder that does not exist makes writePng return false and explain itself in error.
    EXPECT_FALSE(gles2::writePng("/nonexistent-folder/x.png", gl.pixels(), 64, 32, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    // The size must match the data: 65 x 32 needs 8320 bytes, and a 64 x 32 frame has 8192.
    EXPECT_FALSE(gles2::writePng(path, gl.pixels(), 65, 32, error));
}

} // namespace
