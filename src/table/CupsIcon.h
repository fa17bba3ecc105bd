// The basket's stack of three cups of one design, from which the child takes one per seat
// (the last one taken is the first given back). Owns its three cups; knows nothing of seats.
#pragma once
#include "engine/scene/Layer.h"
#include "table/Cup.h"
#include "table/TableTypes.h"

class CupsIcon : public eng::Layer {
public:
    static constexpr int STACK = 3;

    // The second argument is not used (callers pass 0).
    static CupsIcon* createWithType(PLATE_TYPE type, int);
    bool initWithType(PLATE_TYPE type);

    PLATE_TYPE getCupType() const { return _type; }
    void grabCup();
    void putbackCup();
    bool canGrabCup() const { return _count > 0; }

private:
    CupsIcon() = default;
    // The cup that goes (or comes back) when the stack holds `count` cups: back, middle, front.
    Cup* cupAtCount(int count) const;

    PLATE_TYPE _type = PLATE_TYPE_NONE;
    Cup* _middleCup = nullptr;
    Cup* _backCup = nullptr;
    Cup* _frontCup = nullptr;
    int _count = STACK;
};
