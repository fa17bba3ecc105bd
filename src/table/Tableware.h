// What a seat's plate and a seat's cup share: an empty place with a pulsing marker until (once)
// a piece of one design is put on, its picture turned by the given or a random angle; the piece
// a finger carries turns one degree at a time. Plate and Cup give it their picture's frame name
// and their marker's size, and add what each holds. Owns the marker and the picture.
#pragma once
#include <cstdint>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "table/TableTypes.h"

class Tableware : public eng::Layer {
public:
    // The hidden place marker.
    bool init() override;

    // Whether a scene point falls on the picture (false without one) or on the place marker.
    bool pictureContains(eng::Point scenePoint) const;
    bool placeContains(eng::Point scenePoint) const;

protected:
    // framePrefix: the picture of design n is the frame "<framePrefix><n>.png".
    Tableware(const char* framePrefix, float placeScale) : _framePrefix(framePrefix), _placeScale(placeScale) {}

    // rotation 0 turns the picture by a random whole angle, any other value by that angle.
    // False for -1, when a piece is on already, or when the picture cannot be built.
    bool putOn(PLATE_TYPE type, int rotation);
    void showPlace();
    void hidePlace();
    // The picture's angle in whole degrees, 0 without a piece.
    int getPictureRotation() const;
    // One more degree.
    void rotatePicture();

    PLATE_TYPE _type = PLATE_TYPE_NONE;
    bool _isOn = false;

private:
    const char* _framePrefix;
    float _placeScale;
    uint8_t _placeOpacity = 55;

    friend struct TestPeer;
    eng::Sprite* _picture = nullptr;
    eng::Sprite* _place = nullptr;
};
