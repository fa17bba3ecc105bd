/*
 * Paints the ground in the colour of the shared _WEATHER, stacks strips upwards from the bottom
 * edge and scatters the decorations over shuffled points. The layer reads the weather while init()
 * runs and not afterwards, so it must be set before the scene is built. Names and colours are both
 * looked up through lookIndex(), which keeps their array access in range. Taps come in through
 * animateAddonsAt(), which passes each decoration that was hit to randomAnimation().
 */
#include "scenery/Background.h"

#include <cstdlib>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "ui/HitTest.h"

int32_t Background::_WEATHER = 0;

namespace {
constexpr int STRIP_Z = 5;
constexpr int ADDON_Z = 10;
} // namespace

int32_t Background::lookIndex(int32_t weather) { return weather >= 0 && weather <= 2 ? weather : 0; }

// The name is also the prefix of the sprite frames: weather 1 leads to "snow.png" and
// "snow_addon_0.png" to "snow_addon_3.png".
std::string Background::lookName(int32_t weather) {
    static const char* const NAMES[] = {"grass", "snow", "sand"};
    return NAMES[lookIndex(weather)];
}

VQColor Background::groundColor(int32_t weather) {
    static const VQColor COLORS[] = {COLOR_GRASS, COLOR_SNOW, COLOR_SAND};
    return COLORS[lookIndex(weather)];
}

bool Background::init() {
    eng::Rgba color = VQColorManager::getColor4B(groundColor(_WEATHER));
    color.a = 255;
    if (!LayerColor::initWithColor(color)) return false;
    _visibleSize = eng::Director::getInstance()->getVisibleSize();
    const std::string look = lookName(_WEATHER);
    if (!addStrips(look)) return false;

    const float W = _visibleSize.width, H = _visibleSize.height;
    std::array<eng::Point, ADDONS> points;
    // Reversed ranges are fine: the generator swaps their ends.
    points[0].x = eng::random<float>(30, 130);
    // The lower limit rises with x, which cuts the top-left corner off diagonally: x = 50 allows H
    // - 80 to H - 30, while x = 130 allows H - 30 to H.
    points[0].y = eng::random<float>(H - 30, H - 30 - (100 - points[0].x));
    for (size_t k : {size_t{1}, size_t{2}}) {
        points[k].x = eng::random<float>(W - 30, W - 130);
        // The mirror image for the top-right corner, used by two points: x = W - 50 again allows H
        // - 80 to H - 30.
        points[k].y = eng::random<float>(H - 30, H - 30 - (100 + (points[k].x - W)));
    }
    points[3].x = eng::random<float>(10, 60);
    // At the left edge, x = 10 gives y from 100 to 140 and x = 60 gives 90 to 100.
    points[3].y = eng::random<float>(100, 150 - points[3].x);
    eng::log("3333 x:%f y: %f", static_cast<double>(points[3].x), static_cast<double>(points[3].y));

    srand48(static_cast<long>(eng::clockSeconds()));
    for (size_t i = 1; i < points.size(); ++i) {
        // Shuffles the points so that a decoration is not tied to one corner. j runs from 0 to i,
        // itself included, so a point may also stay where it is.
        const auto j = static_cast<size_t>(myrandom(static_cast<int>(i + 1)));
        if (i != j) std::swap(points[i], points[j]);
    }

    for (size_t k = 0; k < ADDONS; ++k) {
        eng::Sprite* addon = eng::Sprite::createWithSpriteFrameName(look + "_addon_" + std::to_string(k) + ".png");
        if (!addon) return false;
        addon->setPosition(points[k]);
        addon->setRotation(eng::random<float>(0, 360));
        addChild(addon, ADDON_Z);
        _addons[k] = addon;
    }
    return true;
}

bool Background::addStrips(const std::string& look) {
    const std::string frame = look + ".png";
    float y = 0;
    // The bound is drawn afresh before every strip: 8 to 15 strips, the first below the screen.
    for (int i = 0; i < eng::random<int>(8, 15); ++i) {
        eng::Sprite* strip = eng::Sprite::createWithSpriteFrameName(frame);
        if (!strip) return false;
        const eng::Size size = strip->getContentSize();
        // Anchored at its top-left corner, a strip hangs down from y: the first, at 0, lies below
        // the edge and the second fills the height above it.
        strip->setAnchorPoint({0, 1});
        strip->setPosition(static_cast<float>(eng::random<int>(0, 4)) * size.width, y);
        if (eng::random<int>(0, 1) == 1) strip->setFlippedX(true);
        if (eng::random<int>(0, 1) == 1) strip->setFlippedY(true);
        addChild(strip, STRIP_Z);
        y += size.height;
    }
    return true;
}

int Background::myrandom(int n) {
    // No range to draw from: answer 0 rather than divide by zero.
    if (n < 1) return 0;
    // lrand48() is never negative, so the remainder lies in 0 to n - 1.
    return static_cast<int>(lrand48() % n);
}

void Background::randomAnimation(eng::Sprite* sprite) {
    if (!sprite || sprite->getNumberOfRunningActions() > 0) return;
    const float s = eng::random<float>(0.1f, 0.3f);
    const float moveTime = eng::random<float>(0.2f, 0.5f);
    const int dx = eng::random<int>(-5, 5);
    const int dy = eng::random<int>(-5, 5);
    // The move and the spin are relative and not undone, so a decoration keeps its new place and
    // angle; the pulse ends at scale 1.
    auto* move = eng::MoveBy::create(moveTime, {static_cast<float>(dx), static_cast<float>(dy)});
    const float growTime = eng::random<float>(0.2f, 0.8f);
    const float shrinkTime = eng::random<float>(0.2f, 0.5f);
    auto* pulse = eng::Sequence::create(eng::ScaleTo::create(growTime, 1 + s), eng::ScaleTo::create(shrinkTime, 1));
    const int degrees = eng::random<int>(30, 300);
    auto* spin = eng::RotateBy::create(eng::random<float>(0.2f, 0.5f), static_cast<float>(degrees));
    const int choice = eng::random<int>(0, 2);

    sprite->stopAllActions();
    switch (choice) {
        case 0:
            sprite->runAction(move);
            break;
        case 1:
            sprite->runAction(eng::Spawn::create(pulse, spin));
            break;
        default:
            sprite->runAction(spin);
            break;
    }
}

void Background::animateAddonsAt(eng::Point scenePoint) {
    for (eng::Sprite* addon : _addons)
        if (hitTest(this, addon, scenePoint)) randomAnimation(addon);
}

eng::Rgba Background::currentGroundColor() { return VQColorManager::getColor4B(groundColor(_WEATHER)); }
