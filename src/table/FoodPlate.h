// The covered serving plate in the middle of the table: an empty place with a pulsing marker
// until (once) a plate of one food is put on, holding six pieces in a ring under a lid that can
// be lifted and lowered. Owns its pictures and pieces; the pieces it hands to a finger belong
// to the caller. Also the basket's serving-plate icon and the one a finger carries.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "table/Food.h"
#include "table/TableTypes.h"

class FoodPlate : public eng::Layer {
public:
    static constexpr int PIECES = 6;

    // An empty serving place.
    static FoodPlate* create();
    bool init() override;
    // A serving place with the covered plate put on at once.
    static FoodPlate* createWithType(FOOD_TYPE type, FOOD_VARIANT variant);
    bool initWithType(FOOD_TYPE type, FOOD_VARIANT variant);

    // Puts the covered plate of six pieces on; nothing for -1 or when one is on already.
    void putFoodPlateLid(FOOD_TYPE type, FOOD_VARIANT variant);
    FOOD_TYPE getFoodType() const { return _type; }
    FOOD_VARIANT getFoodVariant() const { return _variant; }
    bool isFoodPlateOn() const { return _isFoodPlateOn; }
    // Changes only when the lid's pulse has ended.
    bool isLidOn() const { return _isLidOn; }

    void showFoodPlatePlace();
    void hideFoodPlatePlace();
    void removeLid();
    void putonLid();

    bool isThereSomethingToEat() const { return _foodCount > 0; }
    // Hides one piece and hands a new whole piece to the finger; nullptr when none is left.
    Food* grabFood();
    // Shows the first hidden piece again.
    void giveFoodBack();

    // Whether a scene point falls on the plate's picture (food is taken there), on the lid or
    // on the place marker (where a carried serving plate is laid). False for a missing picture.
    bool pictureContains(eng::Point scenePoint) const;
    bool lidContains(eng::Point scenePoint) const;
    bool placeContains(eng::Point scenePoint) const;
    const eng::Node* getLid() const { return _lid; }

private:
    FoodPlate() = default;
    void moveLid(eng::Point to, bool lidOnAtEnd);

    FOOD_TYPE _type = FOOD_TYPE_NONE;
    FOOD_VARIANT _variant = FOOD_VARIANT_NONE;
    std::vector<Food*> _foods;
    bool _isFoodPlateOn = false;
    uint8_t _placeOpacity = 55;
    float _placeScale = 1.0f;
    bool _isLidOn = true;
    int _foodCount = 0;

    friend struct TestPeer;
    eng::Sprite* _place = nullptr;
    eng::Sprite* _plate = nullptr;
    eng::Sprite* _lid = nullptr;
};
