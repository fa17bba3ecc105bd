/*
 * Tests the ground against the fixture's plain frames: colour and pictures per weather, the strip
 * stack, where the decorations land, and what a tap does to one. Most tests go through build(),
 * which drops the old ground and seeds the shared generator before a new one is made, so a layout
 * can be repeated. Placement tests sweep many seeds and check ranges, while the tap test draws the
 * same random values itself and compares the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "scenery/Background.h"
#include "scenery/SceneryFixture.h"
#include "support/TestPeer.h"

using namespace scenerytest;

namespace {

class BackgroundTest : public SceneryTest {
protected:
    // A fresh ground: the last one (if nobody keeps it) goes with the autorelease pool.
    Background* build(uint32_t seed) {
        // While a ground is alive getInstance returns that same one, so without this drain the
        // test would go on looking at the previous layout and the seed would not affect it.
        eng::AutoreleasePool::current().drain();
        eng::seedRandom(seed);
        return Background::getInstance();
    }
    // Matches the exact frame name of the current weather, so the weather must still be the one
    // the ground was built with. Decorations carry names such as grass_addon_0.png and do not
    // match.
    std::vector<eng::Sprite*> strips(Background* ground) {
        return childSprites(ground, Background::lookName(Background::getWeather()) + ".png");
    }
};

// The bounds may come in either order, which lets callers pass a limit that crosses the other one.
// The slack absorbs float rounding at the ends.
bool between(float v, float a, float b) {
    constexpr float slack = 1e-3f;
    return v >= std::min(a, b) - slack && v <= std::max(a, b) + slack;
}

TEST_F(BackgroundTest, EachWeatherPaintsItsGroundColourAndLook) {
    struct Case {
        int32_t weather;
        eng::Rgb color;
        const char* look;
    };
    // Weathers 3 and -1 lie outside the three known ones and must fall back to grass in both
    // colour and pictures.
    const Case cases[] = {{0, {0, 139, 41}, "grass"},
                          {1, {166, 245, 255}, "snow"},
                          {2, {255, 242, 112}, "sand"},
                          {3, {0, 139, 41}, "grass"},
                          {-1, {0, 139, 41}, "grass"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weather);
        Background::setWeather(c.weather);
        Background* ground = build(1);
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(Background::getInstance(), ground);
        EXPECT_EQ(ground->getColor(), c.color);
        EXPECT_EQ(ground->getOpacity(), 255);
        EXPECT_EQ(ground->getContentSize(), eng::Director::getInstance()->getVisibleSize());
        EXPECT_GE(childSprites(ground, std::string(c.look) + ".png").size(), 8u);
        for (size_t k = 0; k < Background::ADDONS; ++k) {
            eng::Sprite* addon = TestPeer::_addons(ground)[k];
            ASSERT_NE(addon, nullptr);
            EXPECT_EQ(addon->getDescriptionFrame(), std::string(c.look) + "_addon_" + std::to_string(k) + ".png");
            EXPECT_EQ(addon->getParent(), ground);
            EXPECT_EQ(addon->getLocalZOrder(), 10);
        }
        // Strips and decorations are all it has.
        EXPECT_EQ(ground->getChildrenCount(), strips(ground).size() + Background::ADDONS);
    }
}

TEST_F(BackgroundTest, StripsStackUpFromJustBelowTheBottomEdge) {
    std::set<size_t> counts;
    std::set<float> columns;
    std::set<bool> flipsX, flipsY;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<eng::Sprite*> s = strips(build(seed));
        ASSERT_GE(s.size(), 8u);
        ASSERT_LE(s.size(), 15u);
        counts.insert(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i]->getAnchorPoint(), (eng::Point{0, 1}));
            EXPECT_EQ(s[i]->getLocalZOrder(), 5);
            const eng::Rect box = s[i]->getBoundingBox();
            // The first strip lies under the screen; each next one sits on the one before.
            EXPECT_FLOAT_EQ(box.getMaxY(), float(i) * STRIP.height);
            // With strips 72 high, strip 0 spans -72 to 0, strip 1 spans 0 to 72 and strip 2 spans
            // 72 to 144.
            EXPECT_FLOAT_EQ(box.getMinY(), (float(i) - 1) * STRIP.height);
            // Strips are 64 wide, so the allowed left edges are 0, 64, 128, 192 and 256; an edge
            // at 96 gives column 1.5 and fails the floor test.
            const float column = box.getMinX() / STRIP.width;
            EXPECT_TRUE(column >= 0 && column <= 4 && column == std::floor(column)) << box.getMinX();
            columns.insert(column);
            flipsX.insert(s[i]->isFlippedX());
            flipsY.insert(s[i]->isFlippedY());
        }
    }
    EXPECT_TRUE(counts.count(8)) << "the bound can stop at the fewest strips";
    EXPECT_GT(counts.size(), 2u);
    EXPECT_EQ(columns.size(), 5u);
    EXPECT_EQ(flipsX.size(), 2u);
    EXPECT_EQ(flipsY.size(), 2u);
}

TEST_F(BackgroundTest, DecorationsLieNearTheTopCornersAndTheLowerLeft) {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const float W = visible.width, H = visible.height;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        // Must exist before build(), because the position line looked for below is written while
        // the ground is made.
        eng::LogCapture log;
        Background* ground = build(seed);
        int topLeft = 0, topRight = 0, lowerLeft = 0;
        for (eng::Sprite* addon : TestPeer::_addons(ground)) {
            const eng::Point p = addon->getPosition();
            EXPECT_TRUE(between(addon->getRotation(), 0, 360));
            // The band's depth shrinks as x grows: at x = 30 y may run from H - 100 to H - 30, at
            // x = 100 only H - 30 is left, and at x = 130 the bound has crossed over, giving H -
            // 30 to H.
            if (between(p.x, 30, 130) && between(p.y, H - 30, H - 30 - (100 - p.x))) {
                ++topLeft;
            } else if (between(p.x, W - 30, W - 130) && between(p.y, H - 30, H - 30 - (100 + (p.x - W)))) {
                ++topRight;
            } else if (between(p.x, 10, 60) && between(p.y, 100, 150 - p.x)) {
                ++lowerLeft;
                char line[64];
                std::snprintf(line, sizeof line, "3333 x:%f y: %f", double(p.x), double(p.y));
                EXPECT_TRUE(log.contains(line)) << line;
            } else {
                ADD_FAILURE() << "decoration at " << p.x << ", " << p.y;
            }
        }
        EXPECT_EQ(topLeft, 1);
        EXPECT_EQ(topRight, 2);
        EXPECT_EQ(lowerLeft, 1);
    }
}

// The points and turns come from the shared generator; the clock seeds only their shuffle.
TEST_F(BackgroundTest, TheClockShufflesWhichDecorationGoesWhere) {
    struct Layout {
        std::vector<eng::Point> positions;
        std::vector<float> rotations;
    };
    // Only the clock differs between calls, since the seed stays 5. It is set before build()
    // because the shuffle happens during construction.
    auto layoutAt = [&](time_t clock) {
        eng::useSimulatedClock(clock);
        Layout layout;
        for (eng::Sprite* addon : TestPeer::_addons(build(5))) {
            layout.positions.push_back(addon->getPosition());
            layout.rotations.push_back(addon->getRotation());
        }
        return layout;
    };
    auto byX = [](std::vector<eng::Point> points) {
        std::sort(points.begin(), points.end(), [](eng::Point a, eng::Point b) { return a.x < b.x; });
        return points;
    };
    const Layout first = layoutAt(1000);
    EXPECT_EQ(layoutAt(1000).positions, first.positions) << "the same second gives the same order";
    std::set<std::vector<float>> orders;
    // Four points have 24 orders, so 30 neighbouring seconds cannot all differ; more than six
    // distinct ones are enough to show a real shuffle.
    for (time_t clock = 1000; clock < 1030; ++clock) {
        const Layout layout = layoutAt(clock);
        EXPECT_EQ(byX(layout.positions), byX(first.positions));
        EXPECT_EQ(layout.rotations, first.rotations);
        std::vector<float> xs;
        for (const eng::Point& p : layout.positions) xs.push_back(p.x);
        orders.insert(xs);
    }
    EXPECT_GT(orders.size(), 6u);
}

TEST_F(BackgroundTest, AMissingPictureBuildsNothingAndLeavesNoInstanceBehind) {
    for (const char* missing : {"grass.png", "grass_addon_3.png"}) {
        SCOPED_TRACE(missing);
        registerFrames(missing);
        EXPECT_EQ(build(1), nullptr);
        registerFrames();
        // Calls getInstance directly, without the drain in build(), so a failed ground still
        // remembered as the instance would show up here.
        EXPECT_NE(Background::getInstance(), nullptr);
    }
}

TEST_F(BackgroundTest, MyrandomStaysInRangeAndNeverDividesByZero) {
    for (int n : {0, -3, 1}) EXPECT_EQ(Background::myrandom(n), 0) << n;
    srand48(3);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(Background::myrandom(4));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

// What randomAnimation draws, in its order.
struct Wiggle {
    float s, moveTime;
    int dx, dy;
    float growTime, shrinkTime;
    int degrees;
    float spinTime;
    int choice;

    // The draws must keep this order and these ranges, and all nine are made whatever the choice
    // turns out to be; a missing or swapped draw would shift the values after it.
    static Wiggle draw() {
        Wiggle w{};
        w.s = eng::random<float>(0.1f, 0.3f);
        w.moveTime = eng::random<float>(0.2f, 0.5f);
        w.dx = eng::random<int>(-5, 5);
        w.dy = eng::random<int>(-5, 5);
        w.growTime = eng::random<float>(0.2f, 0.8f);
        w.shrinkTime = eng::random<float>(0.2f, 0.5f);
        w.degrees = eng::random<int>(30, 300);
        w.spinTime = eng::random<float>(0.2f, 0.5f);
        w.choice = eng::random<int>(0, 2);
        return w;
    }
    // Choice 1 grows and shrinks while it spins, so the longer part decides: 0.2 + 0.2 s of
    // scaling with a 0.5 s spin lasts 0.5 s, while 0.8 + 0.5 s with the same spin lasts 1.3 s.
    float duration() const {
        if (choice == 0) return moveTime;
        if (choice == 1) return std::max(growTime + shrinkTime, spinTime);
        return spinTime;
    }
};

TEST_F(BackgroundTest, ATapMovesPulsesOrSpinsTheDecorationByItsDraws) {
    Background* ground = onStage(build(1));
    eng::Sprite* addon = TestPeer::_addons(ground)[0];
    std::set<int> choices;
    for (uint32_t seed = 1; seed <= 40 && choices.size() < 3; ++seed) {
        SCOPED_TRACE(seed);
        eng::seedRandom(seed);
        const Wiggle w = Wiggle::draw();
        choices.insert(w.choice);
        // Moves and turns add up over the rounds on the same decoration, so each round measures
        // from where the last one ended.
        const eng::Point from = addon->getPosition();
        const float turned = addon->getRotation();

        // Rewinds the generator so that randomAnimation gets the values just drawn into w.
        eng::seedRandom(seed);
        Background::randomAnimation(addon);
        float biggest = 1;
        int frames = 0;
        // The cap of 120 frames, 2 s, is beyond the longest possible 1.3 s and keeps an endless
        // action from hanging the test.
        while (addon->getNumberOfRunningActions() > 0 && frames < 120) {
            runFrames(1);
            ++frames;
            biggest = std::max(biggest, addon->getScale());
        }
        EXPECT_NEAR(frames / 60.0f, w.duration(), 1.5f / 60);

        const eng::Point moved = w.choice == 0 ? eng::Point{float(w.dx), float(w.dy)} : eng::Point{0, 0};
        EXPECT_NEAR(addon->getPositionX(), from.x + moved.x, 1e-3);
        EXPECT_NEAR(addon->getPositionY(), from.y + moved.y, 1e-3);
        EXPECT_NEAR(addon->getRotation(), turned + (w.choice == 0 ? 0 : w.degrees), 1e-3);
        EXPECT_FLOAT_EQ(addon->getScale(), 1);
        EXPECT_NEAR(biggest, w.choice == 1 ? 1 + w.s : 1, 0.02);
    }
    EXPECT_EQ(choices.size(), 3u);
}

TEST_F(BackgroundTest, AStillMovingDecorationIgnoresTapsUntilItStops) {
    Background* ground = onStage(build(1));
    eng::Sprite* addon = TestPeer::_addons(ground)[2];
    Background::randomAnimation(addon);
    // Three frames are 0.05 s, well under the shortest animation of 0.2 s.
    runFrames(3);
    ASSERT_EQ(addon->getNumberOfRunningActions(), 1u);
    // A copy of the whole engine state: a single draw by the second call would make the comparison
    // fail.
    const std::mt19937 before = eng::randomEngine();
    Background::randomAnimation(addon);
    EXPECT_EQ(eng::randomEngine(), before) << "a busy decoration draws nothing";
    EXPECT_EQ(addon->getNumberOfRunningActions(), 1u);

    // Longer than the longest animation, 0.8 + 0.5 = 1.3 s.
    runSeconds(1.5f);
    ASSERT_EQ(addon->getNumberOfRunningActions(), 0u);
    Background::randomAnimation(addon);
    EXPECT_EQ(addon->getNumberOfRunningActions(), 1u);
    EXPECT_NE(eng::randomEngine(), before);

    // Passing null only has to return without a crash.
    Background::randomAnimation(nullptr);
}

} // namespace
