/*
 * Builds one fixed scene, row by row from the top, and beside each item pushes probes: a label, a
 * point in scene units and the colour that should be read there. Positions, sizes and probe points
 * depend on one another, so moving or resizing an item means working its probes out again. An
 * atlas, frame, font or pattern that fails its check ends the build early with out.scene not set,
 * though the probes pushed so far stay in the list.
 */
#include "render/TestScene.h"

#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace rendertest {
namespace {

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// Passes a null sprite on without placing it, so a row can make several frames and test them
// together.
Sprite* frame(const char* name, Point at) {
    Sprite* s = Sprite::createWithSpriteFrameName(name);
    if (s) s->setPosition(at);
    return s;
}

} // namespace

TestScene buildTestScene() {
    // Replaces the shared search settings, which stay in force after this returns. It comes before
    // the plist is loaded so that the bare file names below are looked up in the test data folder.
    FileUtils::getInstance()->setSearchPaths({PICNIC_TEST_DATA "/render"});
    FileUtils::getInstance()->setSearchResolutionsOrder({});
    TestScene out;
    if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile("render_atlas.plist")) return out;
    Scene* scene = Scene::create();
    auto& probes = out.probes;
    scene->addChild(LayerColor::create(kBackground), -10);

    // Row 1: plain (blue left, red right), tinted, turned a quarter clockwise, flipped.
    Sprite* plain = frame("half.png", {40, 440});
    Sprite* tinted = frame("white.png", {100, 440});
    Sprite* turned = frame("half.png", {160, 440});
    Sprite* flipped = frame("half.png", {240, 440});
    if (!plain || !tinted || !turned || !flipped) return out;
    tinted->setColor({255, 128, 0});
    turned->setRotation(90); // the right (red) half swings down
    flipped->setFlippedX(true);
    for (Node* n : {plain, tinted, turned, flipped}) scene->addChild(n);
    probes.push_back({"plain sprite, left half", {32, 440}, kBlue});
    probes.push_back({"plain sprite, right half", {48, 440}, kRed});
    probes.push_back({"tinted sprite", {100, 440}, {255, 128, 0, 255}});
    probes.push_back({"turned sprite, below the centre", {160, 430}, kRed});
    probes.push_back({"turned sprite, above the centre", {160, 450}, kBlue});
    probes.push_back({"turned sprite, beside the centre (its width is now 16)", {172, 440}, kBackground});
    probes.push_back({"flipped sprite, left half", {232, 440}, kRed});
    probes.push_back({"flipped sprite, right half", {248, 440}, kBlue});

    // Row 2: colour layer, nine-slice stretched to 90 x 60, a frame stored turned in the atlas.
    LayerColor* layer = LayerColor::create({0, 128, 255, 255}, 60, 40);
    // Placed by its bottom-left corner, the layer covers 10..70 x 350..390, so the probe at x 75
    // falls 5 past its right edge.
    layer->setPosition(10, 350);
    scene->addChild(layer);
    probes.push_back({"colour layer", {40, 370}, {0, 128, 255, 255}});
    probes.push_back({"outside the colour layer", {75, 370}, kBackground});
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName("nine.png");
    Sprite* stored = frame("turned.png", {270, 370});
    if (!nine || !stored) return out;
    // Corners keep their size while edges and centre stretch, so probes 5 in from a side, such as
    // (110, 345), must land in the border slices.
    nine->setContentSize({90, 60});
    nine->setPosition(150, 370); // spans 105..195 x 340..400
    scene->addChild(nine);
    probes.push_back({"nine-slice bottom-left corner", {110, 345}, kRed});
    probes.push_back({"nine-slice top-right corner", {190, 395}, kRed});
    probes.push_back({"nine-slice bottom edge", {150, 345}, kGreen});
    probes.push_back({"nine-slice left edge", {110, 370}, kGreen});
    probes.push_back({"nine-slice centre", {150, 370}, kBlue});
    stored->setScale(2); // upright 32 x 16
    scene->addChild(stored);
    probes.push_back({"stored-turned frame, left", {260, 370}, kBlue});
    probes.push_back({"stored-turned frame, right", {280, 370}, kRed});
    // Trimmed: the 32 x 32 box at 284..316 x 424..456 keeps only its bottom-right quarter.
    Sprite* trimmed = frame("trimmed.png", {300, 440});
    if (!trimmed) return out;
    scene->addChild(trimmed);
    // The position is the centre of the untrimmed box: the kept quarter is 300..316 x 424..440,
    // and the probes are the middles of it and of the opposite quarter.
    probes.push_back({"trimmed frame, the part kept", {308, 432}, kRed});
    probes.push_back({"trimmed frame, the part trimmed away", {292, 448}, kBackground});

    // Row 3: a label and a repeating pattern four tiles wide.
    Label* label = Label::createWithBMFont("render_font.fnt", "AB");
    Texture2D* pattern = TextureCache::getInstance()->addImage("render_pattern.png");
    if (!label || !pattern) return out;
    label->setAnchorPoint({0, 0});
    label->setPosition(40, 270);
    label->setColor({255, 255, 0});
    scene->addChild(label);
    // Glyph tops sit 1 below the 12-high line: "A" covers 40..48 x 271..281, "B" 52..60.
    probes.push_back({"label glyph A", {44, 276}, {255, 255, 0, 255}});
    probes.push_back({"label glyph B's rim", {53, 276}, {255, 255, 0, 255}});
    probes.push_back({"label glyph B's hollow", {56, 276}, kBackground});
    probes.push_back({"between the glyphs", {50, 276}, kBackground});
    // The 32 x 16 rect runs past the 8 x 8 texture, so it takes wrapping to fill four tiles across
    // and two down.
    pattern->setRepeat(true);
    Sprite* tiles = Sprite::createWithTexture(pattern, Rect{0, 0, 32, 16});
    tiles->setAnchorPoint({0, 0});
    tiles->setPosition(160, 260);
    tiles->setScale(2); // 64 x 32 on screen, tiles of 16 x 16
    scene->addChild(tiles);
    for (int tile = 0; tile < 4; ++tile) {
        const float x = 160 + tile * 16.0f;
        // Offsets 4 and 12 are the middles of a 16-wide tile's halves, both in the lower row of
        // tiles; tile 3 starts at 208 and is read at 212 and 220.
        probes.push_back({"pattern tile " + std::to_string(tile) + " top-left", {x + 4, 260 + 12}, kRed});
        probes.push_back({"pattern tile " + std::to_string(tile) + " bottom-right", {x + 12, 260 + 4}, kWhite});
    }

    // Row 4: clipping by the mask's bands (alpha 255, 100, 0), each band 30 wide on screen.
    auto clipped = [&](float threshold, bool inverted, Point at, Rgba fill) {
        Sprite* stencil = frame("mask.png", {0, 0});
        stencil->setAnchorPoint({0, 0});
        stencil->setScale(3); // 90 x 30
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(threshold);
        clip->setInverted(inverted);
        clip->setPosition(at);
        LayerColor* contents = LayerColor::create(fill, 110, 40); // reaches 10 past the mask
        // Overhanging the stencil on all sides gives an inverted clip something to show outside
        // it.
        contents->setPosition(-10, -5);
        clip->addChild(contents);
        scene->addChild(clip);
        return clip;
    };
    // Alpha must exceed the threshold: at 0, the bands of 255 and 100 pass and the band of 0 does
    // not. They cover 20..50, 50..80 and 80..110, each probed in its middle.
    clipped(0.0f, false, {20, 180}, kGreen);
    probes.push_back({"clip threshold 0: opaque band", {35, 195}, kGreen});
    probes.push_back({"clip threshold 0: faint band", {65, 195}, kGreen});
    probes.push_back({"clip threshold 0: clear band", {95, 195}, kBackground});
    probes.push_back({"clip threshold 0: left of the stencil", {15, 195}, kBackground});
    // Alpha 100 is about 0.39 of full, below 0.5, so only the opaque band passes and inversion
    // hides just that one, 170..200. The probe at x 165 is inside the contents, which begin at
    // 160, but left of the stencil.
    clipped(0.5f, true, {170, 180}, {255, 0, 255, 255});
    probes.push_back({"inverted clip threshold 0.5: opaque band", {185, 195}, kBackground});
    probes.push_back({"inverted clip threshold 0.5: faint band", {215, 195}, {255, 0, 255, 255}});
    probes.push_back({"inverted clip threshold 0.5: clear band", {245, 195}, {255, 0, 255, 255}});
    probes.push_back({"inverted clip: outside the stencil quad", {165, 195}, {255, 0, 255, 255}});

    // Nested: an outer clip keeps the left 60 of a 120-wide box, an inner inverted one cuts
    // its bottom half out.
    ClippingNode* outer = ClippingNode::create(LayerColor::create(kWhite, 60, 60));
    outer->setPosition(20, 80);
    ClippingNode* inner = ClippingNode::create(LayerColor::create(kWhite, 120, 30));
    inner->setInverted(true);
    // White is left only in 20..80 x 110..140: the inner stencil removes y 80..110, the outer one
    // everything right of 80.
    inner->addChild(LayerColor::create(kWhite, 120, 60));
    outer->addChild(inner);
    scene->addChild(outer);
    probes.push_back({"nested clips: inside both", {40, 125}, kWhite});
    probes.push_back({"nested clips: cut out by the inverted inner clip", {40, 95}, kBackground});
    probes.push_back({"nested clips: outside the outer clip", {110, 125}, kBackground});

    // z-order: red added first at z 1 covers green added later at z 0; of two at equal z the
    // later one is on top. A faded parent does not fade its child.
    LayerColor* over = LayerColor::create(kRed, 40, 40);
    LayerColor* under = LayerColor::create(kGreen, 40, 40);
    LayerColor* later = LayerColor::create(kBlue, 20, 20);
    over->setPosition(170, 80);
    under->setPosition(190, 90);
    later->setPosition(200, 110);
    // Red covers 170..210 x 80..120, green 190..230 x 90..130 and blue 200..220 x 110..130, so
    // (200, 100) has red over green and (205, 115) has all three.
    scene->addChild(over, 1);
    scene->addChild(under, 0);
    scene->addChild(later, 1);
    probes.push_back({"z-order: higher z on top", {200, 100}, kRed});
    probes.push_back({"z-order: same z, later on top", {205, 115}, kBlue});
    probes.push_back({"z-order: lower z where uncovered", {225, 95}, kGreen});
    LayerColor* faded = LayerColor::create(kWhite, 40, 20);
    faded->setOpacity(0);
    faded->setPosition(250, 80);
    LayerColor* child = LayerColor::create(kWhite, 20, 20);
    // Relative to the parent, this puts the child at 260..280 x 110..130, clear of the parent's
    // own 80..100 in y, so each probe reads one of them alone.
    child->setPosition(10, 30);
    faded->addChild(child);
    scene->addChild(faded);
    probes.push_back({"faded parent", {270, 90}, kBackground});
    probes.push_back({"its child keeps full opacity", {270, 120}, kWhite});

    out.scene = scene;
    return out;
}

} // namespace rendertest
