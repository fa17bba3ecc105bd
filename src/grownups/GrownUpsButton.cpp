/*
 * Shows one picture and squeezes it when tapped; the layer takes the picture's size, and hit tests
 * go against the picture itself.
 */
#include "grownups/GrownUpsButton.h"

#include "engine/actions/Action.h"
#include "ui/HitTest.h"

GrownUpsButton* GrownUpsButton::create() {
    auto* button = new GrownUpsButton();
    return eng::autoreleaseIfBuilt(button, button->init());
}

bool GrownUpsButton::init() {
    if (!Layer::init()) return false;
    _picture = eng::Sprite::createWithSpriteFrameName("btn_grownups.png");
    if (!_picture) return false;
    _picture->setPosition(0, 0);
    addChild(_picture, 1);
    setAnchorPoint({0, 0});
    setContentSize(_picture->getContentSize());
    return true;
}

void GrownUpsButton::tap() {
    // A quick second tap cuts the running squeeze short; setting the scale back to 1 lets the new
    // one start from full size, shrink to 0.9 and return within 0.3 s.
    _picture->stopAllActions();
    _picture->setScale(1.0f);
    _picture->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 0.9f), eng::DelayTime::create(0.1f),
                                              eng::ScaleTo::create(0.1f, 1.0f)));
}

bool GrownUpsButton::pictureContains(eng::Point scenePoint) const { return hitTest(this, _picture, scenePoint); }
