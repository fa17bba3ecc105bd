/*
 * Tests the tree shade: which picture each weather uses, how four copies are laid out from the top
 * edge, and how the layer sways. build() gives a new sky, and shadow() relies on the children
 * keeping the order they were laid out in. The sway test draws the expected angles and times
 * itself, then rewinds the generator before the sky is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "scenery/Background.h"
#include "scenery/SceneryFixture.h"
#include "scenery/Sky.h"

using namespace scenerytest;

namespace {

class SkyTest : public SceneryTest {
protected:
    Sky* build() {
        // A living sky would be returned again, so it is released first to make the current
        // weather and frames count.
        eng::AutoreleasePool::current().drain();
        return Sky::getInstance();
    }
    static eng::Sprite* shadow(Sky* sky, size_t i) { return static_cast<eng::Sprite*>(sky->getChildren().at(i)); }
};

TEST_F(SkyTest, EachWeatherHangsItsOwnTreeShade) {
    // Weather 5 is unknown and falls back to picture 0.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "tree_shadow_0.png"}, {1, "tree_shadow_1.png"}, {2, "tree_shadow_2.png"}, {5, "tree_shadow_0.png"}};
    for (const auto& [weather, frame] : cases) {
        SCOPED_TRACE(weather);
        Background::setWeather(weather);
        Sky* sky = build();
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(Sky::getInstance(), sky);
        EXPECT_EQ(childSprites(sky, frame).size(), 4u);
        EXPECT_EQ(sky->getChildrenCount(), 4u);
    }
}

TEST_F(SkyTest, FourPicturesHangFromTheTopEdgeAndTheLayerTurnsAQuarterAcross) {
    Sky* sky = build();
    ASSERT_NE(sky, nullptr);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const float W = visible.width, H = visible.height;
    const float w = TREE_SHADOW.width, h = TREE_SHADOW.height;
    struct Case {
        eng::Point anchor;
        bool flipped;
        float rotation;
        eng::Rect box;
    };
    // Picture 1, turned a quarter to the left, hangs down beside picture 0 and 3 under it.
    const Case cases[] = {
        {{0, 1}, true, 0, {0, H - h, w, h}},
        {{1, 1}, true, -90, {w, H - w, h, w}},
        {{0, 1}, true, 0, {0, H - 2 * h, w, h}},
        {{0, 1}, false, 0, {w, H - w - h, w, h}},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        eng::Sprite* s = shadow(sky, i);
        EXPECT_EQ(s->getAnchorPoint(), cases[i].anchor);
        EXPECT_EQ(s->isFlippedX(), cases[i].flipped);
        EXPECT_FALSE(s->isFlippedY());
        EXPECT_FLOAT_EQ(s->getRotation(), cases[i].rotation);
        // The bounding box includes the rotation: picture 1 is 160 x 128, so turned by -90 it
        // covers 128 x 160, with its lower left corner at x = 160 and y = H - 160.
        const eng::Rect box = s->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), cases[i].box.getMinX(), 1e-3);
        EXPECT_NEAR(box.getMinY(), cases[i].box.getMinY(), 1e-3);
        EXPECT_NEAR(box.size.width, cases[i].box.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, cases[i].box.size.height, 1e-3);
    }
    // Where the game scene puts it, a quarter across its top edge lands there.
    EXPECT_EQ(sky->getContentSize(), visible);
    EXPECT_EQ(sky->getAnchorPoint(), (eng::Point{0.25f, 1}));
    EXPECT_FALSE(sky->isIgnoreAnchorPointForPosition());
    sky->setPosition(W * 0.5f, H + 20);
    // The anchor of 0.25 across and 1 up is the layer's point (W / 4, H), so it must land exactly
    // on the position just set.
    const eng::Point pivot = sky->convertToWorldSpace({W * 0.25f, H});
    EXPECT_NEAR(pivot.x, W * 0.5f, 1e-3);
    EXPECT_NEAR(pivot.y, H + 20, 1e-3);
}

TEST_F(SkyTest, SwaysToRandomAnglesForAsLongAsItLives) {
    eng::seedRandom(11);
    // Angle before time, twice: the sky has to draw in this order or the replay would not match.
    const int angle1 = eng::random<int>(-10, 10);
    const float time1 = eng::random<float>(3, 10);
    const int angle2 = eng::random<int>(-10, 10);
    const float time2 = eng::random<float>(3, 10);
    eng::seedRandom(11);
    Sky* sky = onStage(build());
    ASSERT_NE(sky, nullptr);

    // One frame of the next sway may already have run: at most 20 degrees over 3 s.
    constexpr float oneFrame = 20.0f / 3 / 60 + 1e-3f;
    runFrames(static_cast<int>(std::ceil(time1 * 60)));
    EXPECT_NEAR(sky->getRotation(), angle1, oneFrame);
    // Rounding up can overrun each sway by nearly one frame, so after two sways the error may
    // reach two frames.
    runFrames(static_cast<int>(std::ceil(time2 * 60)));
    EXPECT_NEAR(sky->getRotation(), angle2, 2 * oneFrame);

    // One minute covers several further sways, and none may leave the 10 degree range.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        runFrames(1);
        ASSERT_LE(std::fabs(sky->getRotation()), 10.0f + 1e-3f);
    }
    EXPECT_EQ(sky->getNumberOfRunningActions(), 1u);
}

TEST_F(SkyTest, AMissingPictureBuildsNothingAndLeavesNoInstanceBehind) {
    registerFrames("tree_shadow_0.png");
    EXPECT_EQ(build(), nullptr);
    registerFrames();
    EXPECT_NE(build(), nullptr);
}

} // namespace
