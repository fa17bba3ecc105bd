// One drop of a drink, made by every sip; a ladybug carries it away. Owns its two pictures
// (the tinted drop and its shine); knows nothing of the drink it came from but the type.
#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "table/TableTypes.h"
#include "ui/VQColorManager.h"

// The palette colour of a drink: 100 + type for the types 0 to 4, the last drink colour else.
inline VQColor drinkColorForType(DRINK_TYPE type) {
    return (type >= 0 && type <= 4) ? static_cast<VQColor>(int{COLOR_DRINK_0} + type) : COLOR_DRINK_5;
}

class DrinkDrop : public eng::Layer {
public:
    static DrinkDrop* createWithType(DRINK_TYPE type);
    bool initWithType(DRINK_TYPE type);

    DRINK_TYPE getDrinkType() const { return _type; }

private:
    DrinkDrop() = default;

    DRINK_TYPE _type = DRINK_TYPE_NONE;
    eng::Sprite* _drop = nullptr;
    eng::Sprite* _shine = nullptr;
};
