// The start screen drawn with the game's own built art on a 9:16 phone, once as a returning
// player sees it and once with the consent box of a first launch, for people to look at; the
// probes catch a backdrop that disagrees with the weather and pictures that vanish.
#include <gtest/gtest.h>

#include <string>

#include "app/GameApplication.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "grownups/CookieEUBox.h"
#include "grownups/VQNewAppInfo.h"
#include "render/OffscreenGL.h"
#include "scenery/Background.h"
#include "scenes/SceneStart.h"
#include "scenes/ScenesFixture.h"
#include "support/TestPeer.h"
#include "ui/ButtonRound.h"
#include "ui/VQColorManager.h"

using rendertest::OffscreenGL;

namespace {

constexpr int kStartWidth = 320, kStartHeight = 568;

class SceneStartScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenestest::resetGameStatics();
        eng::FileUtils::getInstance()->setSearchPaths({PICNIC_RESOURCES_DIR "/Scale1"});
        eng::seedRandom(3);
    }
    void TearDown() override {
        eng::Director::getInstance()->end();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::FileUtils::getInstance()->setSearchPaths({});
        eng::AutoreleasePool::current().drain();
        scenestest::resetGameStatics();
    }
    // The running start screen after `seconds`, drawn and saved as `name`.
    SceneStart* shoot(OffscreenGL& gl, bool consentGiven, float seconds, const std::string& name) {
        auto* frames = eng::SpriteFrameCache::getInstance();
        EXPECT_TRUE(frames->addSpriteFramesWithFile("texture1.plist"));
        EXPECT_TRUE(frames->addSpriteFramesWithFile("texture2.plist"));
        TestPeer::euCookie() = consentGiven;
        eng::Scene* scene = SceneStart::createScene();
        eng::Director::getInstance()->runWithScene(scene);
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
        gl.draw(scene);
        EXPECT_TRUE(gl.save(name));
        return dynamic_cast<SceneStart*>(scene->getChildren().front());
    }
};

bool differs(const eng::Rgba& a, const eng::Rgba& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
}

TEST_F(SceneStartScreenshotTest, TheTitleScreenWithTheBuiltArt) {
    OffscreenGL gl(kStartWidth, kStartHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    SceneStart* screen = shoot(gl, true, 1.0f, "start_screen.png");
    ASSERT_NE(screen, nullptr);
    ASSERT_FLOAT_EQ(TestPeer::_visibleSize(screen).height, kStartHeight);

    const int weather = Background::getWeather();
    const eng::Rgba ground = VQColorManager::getColor4B(weather == 1   ? COLOR_SNOW
                                                        : weather == 2 ? COLOR_SAND
                                                                       : COLOR_GRASS);
    // The backdrop left of the basket and in the bottom-left corner is the weather's colour.
    EXPECT_TRUE(rendertest::colorNear(gl.at(8, kStartHeight * 0.5f), ground)) << "weather " << weather;
    EXPECT_TRUE(rendertest::colorNear(gl.at(8, 8), ground));
    // The sign, the basket, the play button and the more-apps button are drawn.
    const eng::Point sign = scenestest::worldAnchor(TestPeer::_logoSign(screen));
    const eng::Point basket = TestPeer::_logoBasket(screen)->getPosition();
    const eng::Point play = scenestest::worldAnchor(TestPeer::_picture(TestPeer::_playButton(screen)));
    const eng::Point more = scenestest::worldAnchor(TestPeer::_picture(TestPeer::_newAppInfo(screen)));
    for (const eng::Point& at : {sign, eng::Point{basket.x, basket.y - 30}, play, more}) {
        EXPECT_TRUE(differs(gl.at(at.x, at.y), ground)) << "nothing drawn at " << at.x << ", " << at.y;
    }
    EXPECT_GT(more.x, kStartWidth - 60) << "the more-apps button rests in the lower right corner";
    EXPECT_LT(more.y, 60);
}

TEST_F(SceneStartScreenshotTest, TheConsentBoxCoversTheFirstStartScreen) {
    OffscreenGL gl(kStartWidth, kStartHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    SceneStart* screen = shoot(gl, false, 1.0f, "start_screen_consent.png");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(TestPeer::_cookieBox(screen)->isOpened());
    // The box's ink at 235 of 255 hides the backdrop, the sign and the play button.
    const eng::Rgba ink = VQColorManager::getColor4B(COLOR_INK);
    const eng::Point play = scenestest::worldAnchor(TestPeer::_picture(TestPeer::_playButton(screen)));
    EXPECT_TRUE(rendertest::colorNear(gl.at(8, 300), ink, 25));
    EXPECT_TRUE(rendertest::colorNear(gl.at(kStartWidth - 8, kStartHeight - 8), ink, 25));
    EXPECT_TRUE(rendertest::colorNear(gl.at(play.x + 60, play.y), ink, 25));
    // The OK and SEE MORE buttons stand out.
    for (ButtonBase* button :
         {TestPeer::_okButton(TestPeer::_cookieBox(screen)), TestPeer::_seeMoreButton(TestPeer::_cookieBox(screen))}) {
        const eng::Point at = scenestest::worldAnchor(TestPeer::_face(button));
        EXPECT_TRUE(differs(gl.at(at.x, at.y), ink)) << at.x << ", " << at.y;
    }
}

} // namespace
