// The basket's stack of three plates of one design, from which the child takes one per seat
// (the last one taken is the first given back). Owns its three plates; knows nothing of seats.
#pragma once
#include "engine/scene/Layer.h"
#include "table/Plate.h"
#include "table/TableTypes.h"

class PlatesIcon : public eng::Layer {
public:
    static constexpr int STACK = 3;

    // The second argument is not used (callers pass 0).
    static PlatesIcon* createWithType(PLATE_TYPE type, int);
    bool initWithType(PLATE_TYPE type);

    PLATE_TYPE getPlateType() const { return _type; }
    void grabPlate();
    void putbackPlate();
    bool canGrabPlate() const { return _count > 0; }

private:
    PlatesIcon() = default;
    // The plate that goes (or comes back) when the stack holds `count` plates: back, middle, front.
    Plate* plateAtCount(int count) const;

    PLATE_TYPE _type = PLATE_TYPE_NONE;
    Plate* _middlePlate = nullptr;
    Plate* _backPlate = nullptr;
    Plate* _frontPlate = nullptr;
    int _count = STACK;
};
