/*
 * Gives the insect tests blank pictures of known size, registered under the frame names the
 * insects look up, so no art files are needed.
 */
#include "bugs/BugsFixture.h"

#include <vector>

#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"

namespace bugstest {
namespace {

// The texture is filled with opaque white, four bytes a pixel; only the name and size matter to
// the tests.
void addFrame(const std::string& name, eng::Size size) {
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    eng::Texture2D* texture = eng::Texture2D::createWithRGBA(std::vector<uint8_t>(size_t(w * h * 4), 255), w, h);
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(eng::SpriteFrame::createWithTexture(texture), name);
}

} // namespace

void BugsTest::SetUp() {
    TableTest::SetUp();
    for (int n = 0; n < 3; ++n) {
        const std::string k = std::to_string(n);
        addFrame("ant_" + k + "_body.png", ANT_BODY);
        addFrame("ant_" + k + "_leg.png", ANT_LEG);
        addFrame("ladybug_" + k + "_body.png", LADYBUG_BODY);
        addFrame("ladybug_" + k + "_up.png", LADYBUG_BODY);
        addFrame("ladybug_" + k + "_wing.png", LADYBUG_WING);
    }
}

// The look is found by trying the three body frame names in turn, so it works only for insects
// that keep their body sprite.
int lookOf(eng::Node* insect, const std::string& kind) {
    for (int n = 0; n < 3; ++n) {
        if (!tabletest::spritesWithFrame(insect, kind + "_" + std::to_string(n) + "_body.png").empty()) return n;
    }
    return -1;
}

} // namespace bugstest
