/*
 * Runs the place-to-piece change that plates and cups share. init builds the marker, showPlace and
 * hidePlace drive it, and putOn swaps it for the picture for good. Once _isOn is set, showPlace
 * does nothing.
 */
#include "table/Tableware.h"

#include <string>

#include "engine/base/Random.h"
#include "table/PlaceMarker.h"
#include "ui/HitTest.h"

bool Tableware::init() {
    if (!Layer::init()) return false;
    _place = addPlaceMarker(this, _placeScale);
    return _place != nullptr;
}

bool Tableware::pictureContains(eng::Point scenePoint) const { return hitTest(this, _picture, scenePoint); }

bool Tableware::placeContains(eng::Point scenePoint) const { return hitTest(this, _place, scenePoint); }

bool Tableware::putOn(PLATE_TYPE type, int rotation) {
    if (type == PLATE_TYPE_NONE || _isOn) return false;
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(_framePrefix + std::to_string(type) + ".png");
    // Leaving before any field changes keeps the place empty and usable after a missing frame.
    if (!picture) return false;
    _type = type;
    _isOn = true;
    _picture = picture;
    _picture->setPosition(0, 0);
    // Since 0 means random, a caller who wants the piece upright has to pass a full turn, 360.
    _picture->setRotation(static_cast<float>(rotation == 0 ? eng::random<int>(0, 360) : rotation));
    addChild(_picture, 2);
    _place->stopAllActions();
    _place->setOpacity(0);
    return true;
}

void Tableware::showPlace() {
    if (_isOn) return;
    pulsePlaceMarker(_place, _placeOpacity, _placeScale);
}

void Tableware::hidePlace() { restPlaceMarker(_place, _placeScale); }

int Tableware::getPictureRotation() const { return _picture ? static_cast<int>(_picture->getRotation()) : 0; }

void Tableware::rotatePicture() {
    if (_picture) _picture->setRotation(_picture->getRotation() + 1.0f);
}
