// The basket's stack of three plates of one design: a TablewareStack of Plates.
#pragma once
#include "table/Plate.h"
#include "table/TableTypes.h"
#include "table/TablewareStack.h"

class PlatesIcon : public TablewareStack {
public:
    // The second argument is not used (callers pass 0).
    static PlatesIcon* createWithType(PLATE_TYPE type, int);
    bool initWithType(PLATE_TYPE type) { return initWithPieces<Plate>(type); }

    PLATE_TYPE getPlateType() const { return _type; }
    void grabPlate() { grab(); }
    void putbackPlate() { putback(); }
    bool canGrabPlate() const { return canGrab(); }

private:
    PlatesIcon() = default;
};
