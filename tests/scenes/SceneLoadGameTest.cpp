/*
 * Checks the loading screen that leads into a new game: its ground colour, the dots, the insect
 * that walks across and the frame in which SceneGame takes over. The tests start the scene, step
 * it frame by frame and read its private members through TestPeer. They share one wait of 1.5 s,
 * or 90 frames of 1/60 s, so the pace table, the dots' changes and the insect's halfway point have
 * to change together with it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "engine/base/Random.h"
#include "engine/core/FontCache.h"
#include "engine/core/SpriteFrameCache.h"
#include "game/SceneGame.h"
#include "scenery/Background.h"
#include "scenes/SceneLoadGame.h"
#include "scenes/ScenesFixture.h"
#include "support/TestPeer.h"
#include "ui/VQColorManager.h"

namespace {

class SceneLoadGameTest : public scenestest::ScenesTest {
protected:
    void SetUp() override {
        ScenesTest::SetUp();
        // The start screen has loaded the sheets before any loading screen.
        auto* frames = eng::SpriteFrameCache::getInstance();
        ASSERT_TRUE(frames->addSpriteFramesWithFile("texture1.plist"));
        ASSERT_TRUE(frames->addSpriteFramesWithFile("texture2.plist"));
    }
};

struct Ground {
    int weather;
    VQColor color;
};

class SceneLoadGameGroundTest : public SceneLoadGameTest, public ::testing::WithParamInterface<Ground> {};

TEST_P(SceneLoadGameGroundTest, IsFilledWithTheColourOfTheLastGamesGround) {
    Background::setWeather(GetParam().weather);
    SceneLoadGame* loading = start<SceneLoadGame>(SceneLoadGame::createScene());
    ASSERT_NE(loading, nullptr);
    const eng::Rgba expected = VQColorManager::getColor4B(GetParam().color);
    EXPECT_EQ(loading->getColor(), (eng::Rgb{expected.r, expected.g, expected.b}));
    EXPECT_EQ(loading->getOpacity(), expected.a);
}

// Weathers 1 and 2 have a ground of their own; 3 and -1 lie outside the range 0 to 2 and must fall
// back to grass, like 0.
INSTANTIATE_TEST_SUITE_P(Weathers, SceneLoadGameGroundTest,
                         ::testing::Values(Ground{0, COLOR_GRASS}, Ground{1, COLOR_SNOW}, Ground{2, COLOR_SAND},
                                           Ground{3, COLOR_GRASS}, Ground{-1, COLOR_GRASS}));

// A frame time and the frame, counted from 1, in which the summed time reaches 1.5 s: 0.5 s gives
// 3, and a single frame of 2 s passes the wait at once, giving 1.
struct LoadPace {
    float dt;
    int switchFrame;
    friend std::ostream& operator<<(std::ostream& out, const LoadPace& p) {
        return out << "dt " << p.dt << ", frame " << p.switchFrame;
    }
};

class SceneLoadGamePaceTest : public SceneLoadGameTest, public ::testing::WithParamInterface<LoadPace> {};

TEST_P(SceneLoadGamePaceTest, OpensANewGameInTheFrameTheWaitIsUp) {
    const LoadPace pace = GetParam();
    ASSERT_NE(start<SceneLoadGame>(SceneLoadGame::createScene()), nullptr);
    // Stopping one frame short pins the switch to exactly one frame. With dt 2.0 this runs zero
    // frames.
    runFrames(pace.switchFrame - 1, pace.dt);
    ASSERT_NE(running<SceneLoadGame>(), nullptr) << "switched early";
    runFrames(1, pace.dt);
    EXPECT_NE(running<SceneGame>(), nullptr) << "not switched in frame " << pace.switchFrame;
}

INSTANTIATE_TEST_SUITE_P(Paces, SceneLoadGamePaceTest,
                         ::testing::Values(LoadPace{1.0f / 60.0f, 90}, LoadPace{1.0f / 30.0f, 45}, LoadPace{0.1f, 15},
                                           LoadPace{0.5f, 3}, LoadPace{2.0f, 1}));

TEST_F(SceneLoadGameTest, TheDotsCycleEveryQuarterSecond) {
    SceneLoadGame* loading = start<SceneLoadGame>(SceneLoadGame::createScene());
    ASSERT_NE(loading, nullptr);
    eng::Label* dots = TestPeer::_dots(loading);
    ASSERT_NE(dots, nullptr);
    const float W = TestPeer::_visibleSize(loading).width, H = TestPeer::_visibleSize(loading).height;
    EXPECT_EQ(dots->getString(), ".");
    EXPECT_NE(dots->getFont()->file.find("pj.fnt"), std::string::npos) << dots->getFont()->file;
    EXPECT_EQ(dots->getAnchorPoint(), (eng::Point{0, 0.5f}));
    EXPECT_EQ(dots->getColor(), (eng::Rgb{0, 0, 0}));
    EXPECT_EQ(dots->getOpacity(), 55);
    EXPECT_FLOAT_EQ(dots->getScale(), 1.5f);
    EXPECT_EQ(dots->getPosition(), (eng::Point{W * 0.5f - 15, H * 0.5f}));
    EXPECT_EQ(dots->getLocalZOrder(), 15);

    // The text after each frame of 1/60 s; it changes every 15 frames until the game opens.
    std::vector<std::pair<int, std::string>> changes;
    std::string shown = dots->getString();
    // Ends at frame 89, because SceneGame replaces this screen in frame 90 and the label must not
    // be read after that.
    for (int frame = 1; frame < 90; ++frame) {
        runFrames(1);
        // The assignment inside the call records the new text and also makes it the one the next
        // frame is compared with.
        if (dots->getString() != shown) changes.emplace_back(frame, shown = dots->getString());
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {15, ".."}, {30, "..."}, {45, ""}, {60, "."}, {75, ".."}};
    EXPECT_EQ(changes, expected);
}

TEST_F(SceneLoadGameTest, TheFirstDrawChoosesALadybugOrAnAntAndBothAreSeen) {
    int ladybugs = 0, ants = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        eng::seedRandom(seed);
        // Predicts the draw create() is about to make. Seeding again with the same number rewinds
        // the generator, so this holds only while the insect is the first thing the screen draws.
        const bool ladybug = eng::random<int>(0, 1) == 0;
        eng::seedRandom(seed);
        SceneLoadGame* loading = SceneLoadGame::create();
        ASSERT_NE(loading, nullptr);
        TowerDefenseAttacker* insect = nullptr;
        if (ladybug) {
            EXPECT_EQ(TestPeer::_ant(loading), nullptr) << seed;
            ASSERT_NE(TestPeer::_ladybug(loading), nullptr) << seed;
            insect = TestPeer::_ladybug(loading);
            ++ladybugs;
        } else {
            EXPECT_EQ(TestPeer::_ladybug(loading), nullptr) << seed;
            ASSERT_NE(TestPeer::_ant(loading), nullptr) << seed;
            insect = TestPeer::_ant(loading);
            ++ants;
        }
        EXPECT_EQ(insect->getParent(), loading);
        EXPECT_EQ(insect->getLocalZOrder(), 10);
        EXPECT_EQ(insect->getPosition(), (eng::Point{-20, TestPeer::_visibleSize(loading).height * 0.5f - 45}));
    }
    EXPECT_GE(ladybugs, 10);
    EXPECT_GE(ants, 10);
}

TEST_F(SceneLoadGameTest, TheInsectCrossesTheScreenInTheWaitingTime) {
    SceneLoadGame* loading = start<SceneLoadGame>(SceneLoadGame::createScene());
    ASSERT_NE(loading, nullptr);
    const float W = TestPeer::_visibleSize(loading).width, H = TestPeer::_visibleSize(loading).height;
    EXPECT_EQ(TestPeer::_target(loading), (eng::Point{W + 20, H * 0.5f - 50}));
    eng::Node* insect =
        TestPeer::_ant(loading) ? static_cast<eng::Node*>(TestPeer::_ant(loading)) : TestPeer::_ladybug(loading);
    ASSERT_NE(insect, nullptr);
    // Turned towards the target: facing right and a little down, not left.
    const float facing = insect->getRotation();
    // The insect drops 5 on its way from x = -20 to W + 20. For a width of 320 that is atan(5 /
    // 360), about 0.8 degrees below level, so roughly 90.8.
    EXPECT_GT(facing, 90.0f);
    EXPECT_LT(facing, 92.0f);
    runSeconds(0.75f);
    // Half of the wait has passed: x is midway between -20 and W + 20, and y midway between 45 and
    // 50 below the middle.
    EXPECT_NEAR(insect->getPositionX(), W * 0.5f, 1.0f);
    EXPECT_NEAR(insect->getPositionY(), H * 0.5f - 47.5f, 0.1f);
    EXPECT_EQ(insect->getRotation(), facing) << "it walks straight";
    runFrames(44); // the last frame of the loading screen
    ASSERT_EQ(running<SceneLoadGame>(), loading);
    // After 45 + 44 = 89 frames one step of (W + 40) / 90 is left, which is 4 for a width of 320
    // and within the tolerance.
    EXPECT_NEAR(insect->getPositionX(), W + 20, 5.0f);
    EXPECT_GT(insect->getPositionX(), W) << "off the right edge as the game opens";
}

} // namespace
