// One drop of a drink, made by every sip; a ladybug carries it away. Owns its two pictures
// (the tinted drop and its shine); knows nothing of the drink it came from but the type.
#pragma once
#include <iterator>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "table/TableTypes.h"
#include "ui/VQColorManager.h"

// The palette colour of a drink; a type outside 0..5 takes the last drink's colour.
inline VQColor drinkColorForType(DRINK_TYPE type) {
    static_assert(std::size(DRINK_COLORS) == DRINK_KINDS);
    return (type >= 0 && type < DRINK_KINDS) ? DRINK_COLORS[type] : DRINK_COLORS[DRINK_KINDS - 1];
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
