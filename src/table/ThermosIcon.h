// The closed thermos with its labelled lid tag, as the basket shows it and a finger carries
// it in the thermos stage. Owns its pictures. The basket hides and shows the whole icon, so
// grabbing and putting back change nothing here.
#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "table/TableTypes.h"

class ThermosIcon : public eng::Layer {
public:
    // nullptr when the type is -1 or a picture cannot be built.
    static ThermosIcon* createWithType(DRINK_TYPE type);
    bool initWithType(DRINK_TYPE type);

    DRINK_TYPE getDrinkType() const { return _type; }
    void grabThermos() {}
    void putbackThermos() {}

private:
    ThermosIcon() = default;

    DRINK_TYPE _type = DRINK_TYPE_NONE;
    eng::Sprite* _side = nullptr;
    eng::Sprite* _lid = nullptr;
    eng::Sprite* _lidTag = nullptr;
    eng::Sprite* _lidTagShadow = nullptr;
    eng::Sprite* _ropeBack = nullptr;
    eng::Sprite* _ropeFront = nullptr;
    eng::Sprite* _label = nullptr;
};
