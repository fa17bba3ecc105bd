/*
 * Gives an item an invisible marker, pulses it while the place is offered and puts it back to
 * rest; the caller keeps the resting scale and passes it each time.
 */
#include "table/PlaceMarker.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

eng::Sprite* addPlaceMarker(eng::Node* item, float restScale) {
    eng::Sprite* marker = eng::Sprite::createWithSpriteFrameName("shadow.png");
    if (!marker) return nullptr;
    marker->setScale(restScale);
    marker->setOpacity(0);
    marker->setPosition(0, 0);
    item->addChild(marker, 1);
    item->setAnchorPoint({0, 0});
    item->setContentSize(marker->getContentSize());
    return marker;
}

void pulsePlaceMarker(eng::Node* marker, uint8_t opacity, float restScale) {
    if (!marker) return;
    // Ends an earlier endless pulse, so that repeated calls do not run several at once.
    marker->stopAllActions();
    marker->setOpacity(opacity);
    marker->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5f, restScale + 0.05f), eng::ScaleTo::create(0.5f, restScale))));
}

void restPlaceMarker(eng::Node* marker, float restScale) {
    if (!marker) return;
    marker->stopAllActions();
    // The pulse may stop anywhere up to 0.05 above the resting scale.
    marker->setScale(restScale);
    marker->setOpacity(0);
}
