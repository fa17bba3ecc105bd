// The ground and the sky drawn with the game's own built art, one screenshot per weather, placed
// as the game scene places them, for people to look at; the probes catch a missing ground, lost
// decorations, a sky that does not shade the top of the screen, and tree shade whose four
// pictures show a seam or a cut edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "render/OffscreenGL.h"
#include "scenery/Background.h"
#include "scenery/Sky.h"
#include "support/TestPeer.h"
#include "ui/VQColorManager.h"

using rendertest::OffscreenGL;

namespace {

// A phone-shaped screen: 320 x 568 design units, one unit to the pixel.
constexpr int kSceneryWidth = 320, kSceneryHeight = 568;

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
        Background::setWeather(0);
        eng::useRealClock();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::FileUtils::getInstance()->setSearchPaths({});
    }
};

TEST_P(SceneryScreenshotTest, GroundAndSkyOfEachWeatherWithTheBuiltArt) {
    OffscreenGL gl(kSceneryWidth, kSceneryHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    auto* frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("texture1.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("texture2.plist"));

    const int weather = GetParam();
    Background::setWeather(weather);
    eng::seedRandom(3);
    eng::Scene* scene = eng::Scene::create();
    Background* ground = Background::getInstance();
    Sky* sky = Sky::getInstance();
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(sky, nullptr);
    const float W = kSceneryWidth, H = kSceneryHeight;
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
    for (int y = 0; y < kSceneryHeight / 2; y += 4) {
        for (int x = 0; x < kSceneryWidth; x += 4, ++total)
            nearGround += distance(gl.at(float(x), float(y)), groundColor) < 90;
    }
    EXPECT_GT(nearGround, total * 3 / 4);
    // Every decoration shows something other than the ground at its centre.
    for (eng::Sprite* addon : TestPeer::_addons(ground)) {
        const eng::Point at = addon->getPosition();
        EXPECT_GT(distance(gl.at(at.x, at.y), groundColor), 60) << "decoration at " << at.x << ", " << at.y;
    }
    // The tree shade darkens the top edge below where the sky hangs.
    const eng::Rgba shaded = gl.at(W * 0.5f, H - 5);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, groundColor.r + groundColor.g + groundColor.b - 20);

    eng::Director::getInstance()->end();
    eng::AutoreleasePool::current().drain();
}

// The four shade pictures meet and end where each of them is clear: along every join and every
// outer edge the sky changes nothing, while the shade between them is plainly there.
TEST_P(SceneryScreenshotTest, TreeShadeHasNoSeamsAndNoCutEdges) {
    OffscreenGL gl(kSceneryWidth, kSceneryHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    auto* frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("texture1.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("texture2.plist"));

    Background::setWeather(GetParam());
    eng::seedRandom(3);
    eng::Scene* scene = eng::Scene::create();
    // A plain ground, so that only the shade can differ between the two frames.
    scene->addChild(eng::LayerColor::create(VQColorManager::getColor4B(Background::groundColor(GetParam()))), 5);
    Sky* sky = Sky::getInstance();
    ASSERT_NE(sky, nullptr);
    const float W = kSceneryWidth, H = kSceneryHeight, top = H + 20;
    sky->setPosition(W * 0.5f, top);
    scene->addChild(sky, 2000);
    eng::Director::getInstance()->runWithScene(scene);
    eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    // Unturned, so that the joins lie on whole pixels: the layer's quarter point is at W / 2.
    sky->stopAllActions();
    sky->setRotation(0);
    gl.draw(scene);
    const std::vector<uint8_t> shaded = gl.pixels();
    sky->setVisible(false);
    gl.draw(scene);
    const std::vector<uint8_t>& plain = gl.pixels();
    auto change = [&](float x, float y) {
        // Rows are read back from the top, as OffscreenGL::at does.
        const int px = static_cast<int>(x), py = kSceneryHeight - 1 - static_cast<int>(y);
        if (px < 0 || px >= kSceneryWidth || py < 0 || py >= kSceneryHeight) return 0;
        const size_t i = (size_t(py) * kSceneryWidth + size_t(px)) * 4;
        return std::abs(shaded[i] - plain[i]) + std::abs(shaded[i + 1] - plain[i + 1]) +
               std::abs(shaded[i + 2] - plain[i + 2]);
    };
    // The pictures' corners on screen, from how the sky lays them out (160 x 128 each, picture 1
    // turned upright beside picture 0 and picture 3 under it, picture 2 under picture 0).
    const float left = W * 0.5f - 80, mid = left + 160, right = mid + 160;
    struct Line {
        const char* what;
        float x0, y0, x1, y1;
    };
    const Line lines[] = {
        {"join of pictures 0 and 2", left, top - 128, mid, top - 128},
        {"join of pictures 1 and 3", mid, top - 160, right, top - 160},
        {"join down the middle", mid, top - 256, mid, top},
        {"left edge", left, top - 256, left, top},
        {"bottom edge of picture 2", left, top - 256, mid, top - 256},
        {"bottom edge of picture 3", mid, top - 288, right, top - 288},
    };
    for (const Line& line : lines) {
        int worst = 0;
        const float steps = std::max(std::abs(line.x1 - line.x0), std::abs(line.y1 - line.y0));
        for (float t = 0; t <= steps; ++t) {
            const float x = line.x0 + (line.x1 - line.x0) * t / steps, y = line.y0 + (line.y1 - line.y0) * t / steps;
            // The pixels on both sides of the line.
            for (float d : {-1.5f, -0.5f, 0.5f, 1.5f}) {
                const bool vertical = line.x0 == line.x1;
                worst = std::max(worst, change(vertical ? x + d : x, vertical ? y : y + d));
            }
        }
        EXPECT_LE(worst, 6) << line.what;
    }
    long sum = 0, n = 0;
    for (float y = top - 250; y < H; y += 2) {
        for (float x = left + 5; x < W; x += 2, ++n) sum += change(x, y);
    }
    EXPECT_GT(sum / n, 8) << "the shade shows between its edges";

    eng::Director::getInstance()->end();
    eng::AutoreleasePool::current().drain();
}

INSTANTIATE_TEST_SUITE_P(Weathers, SceneryScreenshotTest, ::testing::Values(0, 1, 2),
                         [](const auto& test) { return Background::lookName(test.param); });

} // namespace
