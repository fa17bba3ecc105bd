/*
 * Lays out four copies of one shadow picture, each placed from the window's height and the
 * pictures' sizes, and then turns the layer as a whole, so the pictures keep their places relative
 * to each other. init() starts animate(), which calls itself again through a callback when each
 * turn ends.
 */
#include "scenery/Sky.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "scenery/Background.h"

bool Sky::init() {
    if (!Layer::init()) return false;
    _visibleSize = eng::Director::getInstance()->getVisibleSize();
    const float H = _visibleSize.height;
    // The shade matches the ground, grass included for weathers outside the three looks.
    const std::string frame = "tree_shadow_" + std::to_string(Background::lookIndex(Background::getWeather())) + ".png";
    for (eng::Sprite*& shadow : _treeShadows) {
        shadow = eng::Sprite::createWithSpriteFrameName(frame);
        if (!shadow) return false;
    }
    auto& s = _treeShadows;

    s[0]->setAnchorPoint({0, 1});
    s[0]->setFlippedX(true);
    s[0]->setPosition(0, H);
    const eng::Point p0 = s[0]->getPosition();
    const eng::Size size0 = s[0]->getContentSize();

    // Turned a quarter to the left about its top-right corner, it hangs down beside picture 0.
    s[1]->setAnchorPoint({1, 1});
    s[1]->setFlippedX(true);
    s[1]->setRotation(-90);
    s[1]->setPosition(p0.x + size0.width, H);
    const eng::Point p1 = s[1]->getPosition();

    s[2]->setAnchorPoint({0, 1});
    s[2]->setFlippedX(true);
    s[2]->setPosition(p0.x, p0.y - s[2]->getContentSize().height);

    s[3]->setAnchorPoint({0, 1});
    // After its quarter turn, picture 1 reaches down by its width, so picture 3 starts there: with
    // H = 320 and a width of 100, at y = 220.
    s[3]->setPosition(p1.x, p1.y - s[1]->getContentSize().width);

    for (eng::Sprite* shadow : _treeShadows) addChild(shadow);

    setAnchorPoint({0.25f, 1});
    setIgnoreAnchorPointForPosition(false);
    animate();
    return true;
}

void Sky::animate() {
    // An absolute angle for RotateTo, so successive sways stay within 10 degrees either way
    // instead of adding up.
    const int angle = eng::random<int>(-10, 10);
    const float duration = eng::random<float>(3, 10);
    runAction(eng::Sequence::create(eng::RotateTo::create(duration, static_cast<float>(angle)),
                                    eng::CallFunc::create([this] { animate(); })));
}
