/*
 * Sets up the shared state the scenery tests stand on, one-colour frames in the global cache and a
 * fixed clock, and offers a child lookup by frame name. Each frame gets a texture of its own, made
 * in exactly the size asked for.
 */
#include "scenery/SceneryFixture.h"

#include "engine/base/Clock.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "scenery/Background.h"

namespace scenerytest {

void SceneryTest::SetUp() {
    tabletest::TableTest::SetUp();
    registerFrames();
    // Fixed time, because the ground's decoration shuffle is seeded from the clock.
    eng::useSimulatedClock(1'700'000'000);
}

void SceneryTest::TearDown() {
    // Weather is global, so a test that left snow behind would change the next one.
    Background::setWeather(0);
    eng::useRealClock();
    tabletest::TableTest::TearDown();
}

void SceneryTest::registerFrames(const std::string& missing) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    // Without the clearing, a frame from an earlier call would stay and the one meant to be
    // missing would still be found.
    cache->removeSpriteFrames();
    auto add = [&](const std::string& name, eng::Size size) {
        if (name == missing) return;
        const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
        eng::Texture2D* texture = eng::Texture2D::createWithRGBA(std::vector<uint8_t>(size_t(w * h * 4), 255), w, h);
        cache->addSpriteFrame(eng::SpriteFrame::createWithTexture(texture), name);
    };
    for (const char* look : {"grass", "snow", "sand"}) {
        add(std::string(look) + ".png", STRIP);
        for (int k = 0; k < 4; ++k) add(std::string(look) + "_addon_" + std::to_string(k) + ".png", ADDON);
    }
    for (int n = 0; n < 3; ++n) add("tree_shadow_" + std::to_string(n) + ".png", TREE_SHADOW);
}

std::vector<eng::Sprite*> childSprites(eng::Node* root, const std::string& frame) {
    std::vector<eng::Sprite*> out;
    for (eng::Node* child : root->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && sprite->getDescriptionFrame() == frame) out.push_back(sprite);
    }
    return out;
}

} // namespace scenerytest
