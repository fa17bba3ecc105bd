#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/SpriteFrameCache.h"
#include "scenes/SceneIntro.h"
#include "scenes/SceneStart.h"
#include "scenes/ScenesFixture.h"

namespace {

using scenestest::worldAnchor;

class SceneIntroTest : public scenestest::ScenesTest {};

TEST_F(SceneIntroTest, LoadsBothSheetsAndShowsTheLogoOnWhite) {
    auto* frames = eng::SpriteFrameCache::getInstance();
    ASSERT_EQ(frames->getSpriteFrameByName("ant_0_body.png"), nullptr) << "texture1 is not loaded before the splash";
    SceneIntro* intro = start<SceneIntro>(SceneIntro::createScene());
    ASSERT_NE(intro, nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("ant_0_body.png"), nullptr) << "texture1";
    EXPECT_NE(frames->getSpriteFrameByName("logo_basket.png"), nullptr) << "texture2";

    const float W = intro->_visibleSize.width, H = intro->_visibleSize.height;
    EXPECT_EQ(intro->getColor(), (eng::Rgb{255, 255, 255}));
    EXPECT_EQ(intro->getOpacity(), 255);
    ASSERT_NE(intro->_logoImage, nullptr);
    ASSERT_NE(intro->_logoText, nullptr);
    ASSERT_NE(intro->_copyLine, nullptr);
    EXPECT_EQ(worldAnchor(intro->_logoImage), (eng::Point{W * 0.5f, H * 0.5f - 10}));
    EXPECT_EQ(worldAnchor(intro->_logoText), (eng::Point{W * 0.5f, H * 0.5f - 10}));
    // The bottom line stands on the bottom edge.
    EXPECT_FLOAT_EQ(intro->_copyLine->getBoundingBox().getMinY(), 0);
    EXPECT_FLOAT_EQ(intro->_copyLine->getPositionX(), W * 0.5f);
    EXPECT_EQ(intro->_logoImage->getLocalZOrder(), 5);
    EXPECT_EQ(intro->_logoText->getLocalZOrder(), 10);
    EXPECT_EQ(intro->_copyLine->getLocalZOrder(), 15);
    EXPECT_EQ(intro->_logoImage->getOpacity(), 0);
    EXPECT_EQ(intro->_logoText->getOpacity(), 0);
    EXPECT_EQ(intro->_copyLine->getOpacity(), 255);

    // The picture fades in over 1.5 s; the lettering waits 1.5 s, then takes 3 s.
    runSeconds(0.75f);
    EXPECT_NEAR(intro->_logoImage->getOpacity(), 128, 3);
    EXPECT_EQ(intro->_logoText->getOpacity(), 0);
    runSeconds(0.75f);
    EXPECT_EQ(intro->_logoImage->getOpacity(), 255);
    EXPECT_LE(intro->_logoText->getOpacity(), 3);
    runFrames(59); // 2.483 s: the last frame of the splash
    ASSERT_EQ(running<SceneIntro>(), intro);
    EXPECT_NEAR(intro->_logoText->getOpacity(), 255 / 3, 4) << "a third of the lettering's fade";
}

// Frame time and the frame in which the summed times first reach 2.5 s.
struct Pace {
    float dt;
    int switchFrame;
    friend std::ostream& operator<<(std::ostream& out, const Pace& p) {
        return out << "dt " << p.dt << ", frame " << p.switchFrame;
    }
};

class SceneIntroPaceTest : public scenestest::ScenesTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(SceneIntroPaceTest, OpensTheStartScreenInTheFrameTheSplashTimeIsUp) {
    const Pace pace = GetParam();
    ASSERT_NE(start<SceneIntro>(SceneIntro::createScene()), nullptr);
    runFrames(pace.switchFrame - 1, pace.dt);
    ASSERT_NE(running<SceneIntro>(), nullptr) << "switched early";
    runFrames(1, pace.dt);
    SceneStart* screen = running<SceneStart>();
    ASSERT_NE(screen, nullptr) << "not switched in frame " << pace.switchFrame;
    // The splash is gone for good: the start screen stays.
    runFrames(pace.switchFrame, pace.dt);
    EXPECT_EQ(running<SceneStart>(), screen);
}

INSTANTIATE_TEST_SUITE_P(Paces, SceneIntroPaceTest,
                         ::testing::Values(Pace{1.0f / 60.0f, 150}, Pace{1.0f / 30.0f, 75}, Pace{0.1f, 25},
                                           Pace{0.5f, 5}, Pace{2.4f, 2}, Pace{3.0f, 1}));

TEST_F(SceneIntroTest, TouchesCannotSkipTheSplash) {
    SceneIntro* intro = start<SceneIntro>(SceneIntro::createScene());
    ASSERT_NE(intro, nullptr);
    const eng::Point logo = worldAnchor(intro->_logoImage);
    for (int i = 0; i < 149; ++i) {
        tap(i % 2 ? logo : eng::Point{10, 10});
        runFrames(1);
    }
    EXPECT_EQ(running<SceneIntro>(), intro);
    EXPECT_EQ(played("buttonclick.mp3"), 0);
    runFrames(1);
    EXPECT_NE(running<SceneStart>(), nullptr);
}

} // namespace
