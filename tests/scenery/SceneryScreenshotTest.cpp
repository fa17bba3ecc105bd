// The ground and the sky drawn with the game's own built art, one screenshot per weather, placed
// as the game scene places them, for people to look at; the probes catch a missing ground, lost
// decorations and a sky that does not shade the top of the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "render/OffscreenGL.h"
#include "scenery/Background.h"
#include "scenery/Sky.h"
#include "ui/VQColorManager.h"

using rendertest::OffscreenGL;

namespace {

// A phone-shaped screen: 320 x 568 design units, one unit to the pixel.
constexpr int kWidth = 320, kHeight = 568;

int distance(const eng::Rgba& a, const eng::Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class SceneryScreenshotTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        eng::FileUtils::getInstance()->setSearchPaths({PICNIC_RESOURCES_DIR "/Scale1"});
        eng::useSimulatedClock(1'700'000'000);
    }
    void TearDown() override {
        Background::_WEATHER = 0;
        eng::useRealClock();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::FileUtils::getInstance()->setSearchPaths({});
    }
};

TEST_P(SceneryScreenshotTest, GroundAndSkyOfEachWeatherWithTheBuiltArt) {
    OffscreenGL gl(kWidth, kHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    auto* frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("texture1.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("texture2.plist"));

    const int weather = GetParam();
    Background::_WEATHER = weather;
    eng::seedRandom(3);
    eng::Scene* scene = eng::Scene::create();
    Background* ground = Background::getInstance();
    Sky* sky = Sky::getInstance();
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(sky, nullptr);
    const float W = kWidth, H = kHeight;
    ground->setPosition(0, 0);
    scene->addChild(ground, 5);
    sky->setPosition(W * 0.5f, H + 20);
    scene->addChild(sky, 2000);
    eng::Director::getInstance()->runWithScene(scene);
    eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    gl.draw(scene);

    const std::string name = Background::lookName(weather);
    EXPECT_TRUE(gl.save("scenery_" + name + ".png"));

    // Most of the lower half is the ground colour, lightly patterned by the strips.
    const eng::Rgb groundColor = VQColorManager::getColor3B(Background::groundColor(weather));
    int nearGround = 0, total = 0;
    for (int y = 0; y < kHeight / 2; y += 4) {
        for (int x = 0; x < kWidth; x += 4, ++total) nearGround += distance(gl.at(float(x), float(y)), groundColor) < 90;
    }
    EXPECT_GT(nearGround, total * 3 / 4);
    // Every decoration shows something other than the ground at its centre.
    for (eng::Sprite* addon : ground->_addons) {
        const eng::Point at = addon->getPosition();
        EXPECT_GT(distance(gl.at(at.x, at.y), groundColor), 60) << "decoration at " << at.x << ", " << at.y;
    }
    // The tree shade darkens the top edge below where the sky hangs.
    const eng::Rgba shaded = gl.at(W * 0.5f, H - 5);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, groundColor.r + groundColor.g + groundColor.b - 20);

    eng::Director::getInstance()->end();
    eng::AutoreleasePool::current().drain();
}

INSTANTIATE_TEST_SUITE_P(Weathers, SceneryScreenshotTest, ::testing::Values(0, 1, 2),
                         [](const auto& test) { return Background::lookName(test.param); });

} // namespace
