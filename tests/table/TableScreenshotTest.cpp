// The table scene drawn with the game's own built art, one screenshot per basket stage, for
// people to look at; the probes catch items that vanish or land off their seats.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "render/OffscreenGL.h"
#include "table/TableScene.h"

using rendertest::OffscreenGL;

namespace {

// A phone-shaped screen: 320 x 568 design units, one unit to the pixel.
constexpr int kTableWidth = 320, kTableHeight = 568;

int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30) ++n;
    }
    return n;
}

class TableScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { eng::FileUtils::getInstance()->setSearchPaths({PICNIC_RESOURCES_DIR "/Scale1"}); }
    void TearDown() override {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::FileUtils::getInstance()->setSearchPaths({});
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
};

TEST_F(TableScreenshotTest, EveryItemAndEachBasketStageWithTheBuiltArt) {
    OffscreenGL gl(kTableWidth, kTableHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    auto* frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("texture1.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("texture2.plist"));

    tabletest::TableScene* table = nullptr;
    eng::Scene* scene = tabletest::TableScene::createScene(&table);
    ASSERT_NE(scene, nullptr);
    eng::Director::getInstance()->runWithScene(scene);
    run(0.5f);
    gl.draw(scene);
    EXPECT_TRUE(gl.save("table_in_play.png"));

    // Something is drawn at the cloth's centre and at every seat, serving plate and thermos
    // (the screen is cleared to black; no picture of ours is black there).
    const float cx = kTableWidth * 0.5f, cy = kTableHeight * 0.5f;
    const eng::Point items[] = {{cx, cy},           {cx - 70, cy - 90}, {cx - 110, cy + 120},
                                {cx + 75, cy + 85}, {cx + 5, cy - 95},  {cx - 125, cy + 46},
                                {cx + 1, cy + 100}, {cx + 70, cy - 30}, {cx - 30, cy + 20}};
    for (const eng::Point& at : items) {
        const eng::Rgba px = gl.at(at.x, at.y);
        EXPECT_GT(px.r + px.g + px.b, 60) << "nothing drawn at " << at.x << ", " << at.y;
    }

    std::vector<uint8_t> previous = gl.pixels();
    const BASKET_SHOW stages[] = {BASKET_SHOW_TABLECLOTHS, BASKET_SHOW_PLATES, BASKET_SHOW_CUPS,
                                  BASKET_SHOW_FOOD_PLATES, BASKET_SHOW_THERMOSES};
    for (BASKET_SHOW stage : stages) {
        table->showBasketStage(stage);
        run(0.4f);
        gl.draw(scene);
        EXPECT_TRUE(gl.save("table_basket_stage_" + std::to_string(int(stage)) + ".png"));
        // Each stage's choices look different from the last (a few hundred pixels at least).
        EXPECT_GT(differingPixels(previous, gl.pixels()), 300) << "stage " << int(stage);
        previous = gl.pixels();
    }
    eng::Director::getInstance()->end();
    eng::AutoreleasePool::current().drain();
}

} // namespace
