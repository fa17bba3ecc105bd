/*
 * Polls VQAdsHome every frame from update() until a texture is ready, swaps the placeholder sprite
 * for it once and then stops polling. The layer takes its content size from the placeholder and
 * the swap leaves it alone, so that size is the box the new picture is fitted into.
 */
#include "grownups/VQNewAppInfo.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "grownups/VQAdsHome.h"
#include "ui/HitTest.h"

VQNewAppInfo* VQNewAppInfo::create() {
    auto* info = new VQNewAppInfo();
    return eng::autoreleaseIfBuilt(info, info->init());
}

bool VQNewAppInfo::init() {
    if (!Layer::init()) return false;
    _picture = eng::Sprite::createWithSpriteFrameName("btn_more_apps.png");
    if (!_picture) return false;
    _picture->setPosition(0, 0);
    addChild(_picture, 1);
    setAnchorPoint({0, 0});
    setContentSize(_picture->getContentSize());
    scheduleUpdate();
    return true;
}

void VQNewAppInfo::update(float) {
    eng::Texture2D* fetched = VQAdsHome::getReadyAdTexture();
    if (!fetched) return;
    eng::Sprite* picture = eng::Sprite::createWithTexture(fetched);
    // On failure the placeholder stays and the next frame tries again.
    if (!picture) return;
    removeChild(_picture, true);
    _picture = picture;
    _picture->setPosition(0, 0);
    // Whatever its size, the picture fills the placeholder's place and covers nothing else.
    const eng::Size place = getContentSize(), own = _picture->getContentSize();
    // The smaller ratio keeps the proportions: a 200x100 picture in a 100x100 place gets min(0.5,
    // 1) = 0.5. Zero sides are skipped to avoid dividing by zero.
    if (own.width > 0 && own.height > 0)
        _picture->setScale(std::min(place.width / own.width, place.height / own.height));
    addChild(_picture, 15);
    unscheduleUpdate();
}

void VQNewAppInfo::tap() {
    const float scale = _picture->getScale();
    _picture->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, scale - 0.05f), eng::DelayTime::create(0.1f),
                                              eng::ScaleTo::create(0.1f, scale)));
}

bool VQNewAppInfo::pictureContains(eng::Point scenePoint) const { return hitTest(this, _picture, scenePoint); }
