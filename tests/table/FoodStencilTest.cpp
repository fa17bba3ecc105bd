// An unbitten food is drawn as its plain picture, without its stencil: that holds only while
// the six mask pieces cover every pixel of every food picture, at every turn of the masks and
// of the food. Checked against the built art at every scale, pixel for pixel.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scene.h"
#include "render/OffscreenGL.h"
#include "table/Food.h"

namespace {

class FoodStencilTest : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::FileUtils::getInstance()->setSearchPaths({});
        eng::Director::getInstance()->setContentScaleFactor(1);
    }
};

TEST_P(FoodStencilTest, TheMaskPiecesCoverEveryFoodPicture) {
    const int scale = GetParam();
    // Four foods a row, 80 units apart, one unit to a pixel at this scale's width.
    rendertest::OffscreenGL gl(320 * scale, 400 * scale);
    REQUIRE_OFFSCREEN_GL(gl);
    eng::FileUtils::getInstance()->setSearchPaths({PICNIC_RESOURCES_DIR "/Scale" + std::to_string(scale)});
    eng::Director::getInstance()->setContentScaleFactor(static_cast<float>(scale));
    gl.renderer().setViewport(320 * scale, 400 * scale, {320, 400});
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("texture1.plist"));
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("texture2.plist"));

    for (const float rotation : {0.0f, 35.0f}) {
        eng::RefPtr<eng::Scene> scene(eng::Scene::create());
        std::vector<eng::ClippingNode*> clips;
        int n = 0;
        for (int type = 0; type < FOOD_KINDS; ++type) {
            for (int variant = 0; variant < FOOD_VARIANTS; ++variant) {
                for (const int masks : {0, 90, 180, 270}) {
                    Food* food = Food::createWithType(FOOD_TYPE(type), FOOD_VARIANT(variant), rotation,
                                                      static_cast<float>(masks), 0);
                    ASSERT_NE(food, nullptr);
                    // 72 foods: 4 a row, 18 rows, in two passes over the screen.
                    const int slot = n++ % 20;
                    food->setPosition(40.0f + 80.0f * static_cast<float>(slot % 4),
                                      40.0f + 80.0f * static_cast<float>(slot / 4));
                    food->setVisible(false);
                    scene->addChild(food);
                    for (eng::Node* child : food->getChildren())
                        if (auto* clip = dynamic_cast<eng::ClippingNode*>(child)) clips.push_back(clip);
                }
            }
        }
        ASSERT_EQ(clips.size(), static_cast<size_t>(n));
        // Twenty at a time, so that none overlaps another.
        const auto& foods = scene->getChildren();
        for (size_t first = 0; first < foods.size(); first += 20) {
            for (size_t i = 0; i < foods.size(); ++i) foods[i]->setVisible(i >= first && i < first + 20);
            for (eng::ClippingNode* clip : clips) clip->setStencilCoversChildren(true);
            gl.draw(scene.get());
            const std::vector<uint8_t> plain = gl.pixels();
            for (eng::ClippingNode* clip : clips) clip->setStencilCoversChildren(false);
            gl.draw(scene.get());
            size_t differing = 0;
            for (size_t i = 0; i < plain.size(); ++i) differing += plain[i] != gl.pixels()[i];
            EXPECT_EQ(differing, 0u) << "scale " << scale << ", foods " << first << " on, turned by " << rotation;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScale, FoodStencilTest, ::testing::Values(1, 2, 4));

} // namespace
