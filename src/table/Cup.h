// A seat's cup: an empty place with a pulsing marker until (once) a cup of one design is put
// on; then it holds a drink that the thermos fills and the guest and the ladybugs drink. Also
// the cup a finger carries from the basket and the cups of the basket's stacks. Owns its
// pictures and its drink; the drops it hands out belong to the caller.
#pragma once
#include <cstdint>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "table/Drink.h"
#include "table/TableTypes.h"

class CupsIcon;

class Cup : public eng::Layer {
public:
    // An empty seat cup: only the hidden place marker.
    static Cup* create();
    bool init() override;
    // rotation 0 turns the cup by a random whole angle, any other value by that angle.
    static Cup* createWithType(PLATE_TYPE type, int rotation);
    bool initWithType(PLATE_TYPE type, int rotation);

    // Nothing for -1 or when a cup is on already.
    void putCupOn(PLATE_TYPE type, int rotation);
    PLATE_TYPE getCupType() const { return _type; }
    bool isCupOn() const { return _isCupOn; }
    static CupsIcon* getIconForType(PLATE_TYPE type);

    void showCupPlace();
    void hideCupPlace();
    // The picture's angle in whole degrees, 0 without a cup.
    int getCupRotation() const;
    // One more degree.
    void doCupRotate();

    bool isFilled() const;
    // Fills an unfilled drink to the top, growing; nothing without a cup.
    void fillWithDrinkType(DRINK_TYPE type);
    // A sip of 2 and a new drop, or nullptr when there is nothing to drink.
    DrinkDrop* drink();

private:
    Cup() = default;

    PLATE_TYPE _type = PLATE_TYPE_NONE;
    bool _isCupOn = false;
    float _placeScale = 0.4f;
    uint8_t _placeOpacity = 55;

public:
    // Open to the game scene: tap target, drop target and (through the drink's base) pour target.
    eng::Sprite* _cup = nullptr;
    eng::Sprite* _place = nullptr;
    Drink* _drink = nullptr;
};
