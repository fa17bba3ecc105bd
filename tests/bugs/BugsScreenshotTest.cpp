// The ants and ladybugs drawn with the game's own built art, in every look and pose, for people
// to look at; the probes catch pictures that vanish, a tap area that shows, legs or wings that
// come loose, and loot that is not drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "bugs/Ant.h"
#include "bugs/BugsFixture.h"
#include "bugs/Ladybug.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "render/OffscreenGL.h"
#include "table/DrinkDrop.h"
#include "table/Food.h"
#include "table/TableFixture.h"

using rendertest::OffscreenGL;

namespace {

constexpr int kBugsWidth = 320, kBugsHeight = 480;
constexpr eng::Rgba kGround{150, 200, 120, 255};
// Columns of the three looks, rows of the poses.
constexpr float kAntX[3] = {30, 80, 130};
constexpr float kLadybugX[3] = {185, 240, 295};
constexpr float kIdleY = 420, kWalkY = 340, kLootY = 260, kTurnedY = 170;

class BugsScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { eng::FileUtils::getInstance()->setSearchPaths({PICNIC_RESOURCES_DIR "/Scale1"}); }
    void TearDown() override {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::FileUtils::getInstance()->setSearchPaths({});
    }
};

// An insect of the wanted look: built again until the draw gives it.
template <class T>
T* withLook(int look, const std::string& kind) {
    for (;;) {
        eng::RefPtr<T> insect(T::create());
        if (bugstest::lookOf(insect.get(), kind) == look) {
            insect->retain();
            insect->autorelease();
            return insect.get();
        }
    }
}

bool isGround(const eng::Rgba& px) {
    return std::abs(px.r - kGround.r) + std::abs(px.g - kGround.g) + std::abs(px.b - kGround.b) < 12;
}

// Pixels in the rectangle (scene units, centre-relative) that are not plain ground.
int drawnIn(const OffscreenGL& gl, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (float y = y0; y <= y1; y += 1) {
        for (float x = x0; x <= x1; x += 1) n += isGround(gl.at(x, y)) ? 0 : 1;
    }
    return n;
}

// Pixels in the rectangle that differ between two places (dx, dy apart).
int differIn(const OffscreenGL& gl, float x0, float y0, float x1, float y1, float dx, float dy) {
    int n = 0;
    for (float y = y0; y <= y1; y += 1) {
        for (float x = x0; x <= x1; x += 1) {
            const eng::Rgba a = gl.at(x, y), b = gl.at(x + dx, y + dy);
            n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30 ? 1 : 0;
        }
    }
    return n;
}

TEST_F(BugsScreenshotTest, EveryLookIdleWalkingCarryingAndTurnedWithTheBuiltArt) {
    OffscreenGL gl(kBugsWidth, kBugsHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    auto* frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("texture1.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("texture2.plist"));
    eng::seedRandom(17);

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(kGround), -10);
    for (int look = 0; look < 3; ++look) {
        const float ax = kAntX[look], lx = kLadybugX[look];
        Ant* idleAnt = withLook<Ant>(look, "ant");
        idleAnt->pauseUpdate();
        idleAnt->setPosition(ax, kIdleY);
        Ladybug* idleLadybug = withLook<Ladybug>(look, "ladybug");
        for (eng::Sprite* wing :
             tabletest::spritesWithFrame(idleLadybug, "ladybug_" + std::to_string(look) + "_wing.png"))
            wing->stopAllActions();
        idleLadybug->setPosition(lx, kIdleY);

        Ant* walkingAnt = withLook<Ant>(look, "ant");
        walkingAnt->setPosition(ax, kWalkY);
        Ladybug* walkingLadybug = withLook<Ladybug>(look, "ladybug");
        walkingLadybug->setPosition(lx, kWalkY);

        Ant* carryingAnt = withLook<Ant>(look, "ant");
        carryingAnt->setPosition(ax, kLootY);
        carryingAnt->setLootedFood(
            Food::createWithType(FOOD_TYPE(look * 2), FOOD_VARIANT(look), 0, 0, Food::MASK_TAG + 1));
        Ladybug* carryingLadybug = withLook<Ladybug>(look, "ladybug");
        carryingLadybug->setPosition(lx, kLootY);
        carryingLadybug->setLootedDrinkDrop(DrinkDrop::createWithType(DRINK_TYPE(look * 2)));

        // Heading right, and down and to the left.
        Ant* turnedAnt = withLook<Ant>(look, "ant");
        turnedAnt->setPosition(ax, kTurnedY);
        turnedAnt->stearOn(turnedAnt->getPosition(), {ax + 100, kTurnedY});
        Ladybug* turnedLadybug = withLook<Ladybug>(look, "ladybug");
        turnedLadybug->setPosition(lx, kTurnedY);
        turnedLadybug->stearOn(turnedLadybug->getPosition(), {lx - 100, kTurnedY - 100});

        for (eng::Node* insect :
             std::initializer_list<eng::Node*>{idleAnt, idleLadybug, walkingAnt, walkingLadybug, carryingAnt,
                                               carryingLadybug, turnedAnt, turnedLadybug})
            scene->addChild(insect, 500);
    }
    eng::Director::getInstance()->runWithScene(scene);
    // Two frames: the legs have swung and the wings are half open.
    for (int i = 0; i < 2; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    gl.draw(scene);
    EXPECT_TRUE(gl.save("bugs_looks_and_poses.png"));

    for (int look = 0; look < 3; ++look) {
        SCOPED_TRACE(::testing::Message() << "look " << look);
        const float ax = kAntX[look], lx = kLadybugX[look];
        for (float y : {kIdleY, kWalkY, kLootY, kTurnedY}) {
            EXPECT_FALSE(isGround(gl.at(ax, y))) << "ant body at row " << y;
            EXPECT_FALSE(isGround(gl.at(lx, y))) << "ladybug body at row " << y;
        }
        // The tap areas (42 units across) stay unseen beyond the bodies' tips.
        EXPECT_TRUE(isGround(gl.at(ax, kIdleY + 32)));
        EXPECT_TRUE(isGround(gl.at(lx + 16, kIdleY + 19)));
        // Legs reach out on both sides of the ant, joined to the body.
        EXPECT_GT(drawnIn(gl, ax - 20, kIdleY - 18, ax - 10, kIdleY + 14), 25);
        EXPECT_GT(drawnIn(gl, ax + 10, kIdleY - 18, ax + 20, kIdleY + 14), 25);
        // The folded wings show beside the shell.
        EXPECT_GT(drawnIn(gl, lx - 26, kIdleY - 25, lx - 16, kIdleY), 30);
        EXPECT_GT(drawnIn(gl, lx + 16, kIdleY - 25, lx + 26, kIdleY), 30);
        // The carried chunk covers part of the body; the drop shows at the head.
        EXPECT_GT(differIn(gl, ax - 7, kLootY - 15, ax + 7, kLootY + 15, 0, kWalkY - kLootY), 40);
        EXPECT_GT(differIn(gl, lx - 11, kLootY + 10, lx + 11, kLootY + 25, 0, kWalkY - kLootY), 15);
        // A turned ant lies across its row: body far to the right of the centre, not above it.
        EXPECT_FALSE(isGround(gl.at(ax + 18, kTurnedY)));
        EXPECT_TRUE(isGround(gl.at(ax, kTurnedY + 20)));
    }
    eng::Director::getInstance()->end();
    eng::AutoreleasePool::current().drain();
}

} // namespace
