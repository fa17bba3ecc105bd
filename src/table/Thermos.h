// The thermos flask on the table: first an empty place with a pulsing marker, then (once) a
// full thermos of one drink that the child carries over the cups to pour six fillings. Owns its
// pictures and its drink. Filling the cup itself is the caller's step (Cup::fillWithDrinkType).
#pragma once
#include <cstdint>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "table/Drink.h"
#include "table/TableTypes.h"
#include "table/ThermosIcon.h"

class Thermos : public eng::Layer {
public:
    // An empty thermos place.
    static Thermos* create();
    bool init() override;

    // Puts a full thermos of `type` on its place; nothing for -1 or when one is on already.
    void putOnPlaceWithDringType(DRINK_TYPE type);
    DRINK_TYPE getDrinkType() const { return _type; }
    bool isThermosOnPlace() const { return _isThermosOnPlace; }
    bool isMoving() const { return _isMoving; }
    bool isFilled() const;

    void showThermosPlace();
    void hideThermosPlace();
    static ThermosIcon* getIconForType(DRINK_TYPE type);

    // Carried view (tilted side) and rest view (top with the drink seen inside).
    void startMoving();
    void stopMoving();
    // One pour: tips the flask, uses up one filling, sounds. Nothing when empty.
    void fillCup();

    // Whether a scene point falls on the top picture, where a finger picks the thermos up.
    bool topContains(eng::Point scenePoint) const;
    // Whether an icon of `icon` size carried by a finger at this scene point overlaps the
    // place marker: the icon counts as centred on the finger across, reaching from 0.8 of its
    // height below the finger to 0.2 above.
    bool placeOverlapsIconAt(eng::Point scenePoint, eng::Size icon) const;

private:
    Thermos() = default;

    DRINK_TYPE _type = DRINK_TYPE_NONE;
    bool _isThermosOnPlace = false;
    uint8_t _placeOpacity = 55;
    float _placeScale = 0.5f;
    bool _isMoving = false;

    friend struct TestPeer;
    Drink* _drink = nullptr;
    eng::Sprite* _side = nullptr;
    eng::Sprite* _top = nullptr;
    eng::Sprite* _place = nullptr;
};
