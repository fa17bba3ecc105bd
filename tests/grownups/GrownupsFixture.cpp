/*
 * Sets up and clears away the engine around each box test, steps its time by hand and measures
 * nodes. Time moves only in runFrames, so a test sees the same frames on a fast or a slow machine.
 */
#include "grownups/GrownupsFixture.h"

#include <algorithm>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/render/null/NullRenderer.h"
#include "grownups/VQAdsHome.h"
#include "support/AdReset.h"
#include "support/EngineReset.h"

namespace grownupstest {
namespace {

using testsupport::forgetAd;

} // namespace

void GrownupsTest::SetUp() {
    testsupport::resetEngine();
    forgetAd();
    eng::FileUtils::getInstance()->setSearchPaths({PICNIC_RESOURCES_DIR "/Scale1"});
    eng::Director* director = eng::Director::getInstance();
    director->setRenderer(std::make_unique<eng::NullRenderer>());
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("texture2.plist"));
    auto opener = std::make_unique<eng::RecordingUrlOpener>();
    // Taken before the move, since UrlOpener owns the opener afterwards; the pointer is good only
    // while that opener stays installed.
    _opener = opener.get();
    eng::UrlOpener::setInstance(std::move(opener));
    _scene = eng::Scene::create();
    director->runWithScene(_scene);
    runFrames(1);
}

void GrownupsTest::TearDown() {
    eng::Director::getInstance()->end();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    eng::AutoreleasePool::current().drain();
    forgetAd();
    testsupport::resetEngine();
}

void GrownupsTest::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// Rounds to the nearest frame: 0.25 gives 15.5, cut to 15. Without the half, a product just under
// a whole number would lose a frame.
void GrownupsTest::runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

// Maps all four corners, so a turned node is measured too: 100 by 20 turned a quarter gives 20 by
// 100.
eng::Rect worldBox(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    const eng::Point corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const eng::Point& c : corners) {
        const eng::Point p = node->convertToWorldSpace(c);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// A null node counts as shown.
bool isShown(const eng::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

} // namespace grownupstest
