#include "table/PlaceMarker.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

void pulsePlaceMarker(eng::Node* marker, uint8_t opacity, float restScale) {
    if (!marker) return;
    marker->stopAllActions();
    marker->setOpacity(opacity);
    marker->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5f, restScale + 0.05f), eng::ScaleTo::create(0.5f, restScale))));
}

void restPlaceMarker(eng::Node* marker, float restScale) {
    if (!marker) return;
    marker->stopAllActions();
    marker->setScale(restScale);
    marker->setOpacity(0);
}
