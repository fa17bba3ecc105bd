// The basket's stack of three cups of one design: a TablewareStack of Cups.
#pragma once
#include "table/Cup.h"
#include "table/TableTypes.h"
#include "table/TablewareStack.h"

class CupsIcon : public TablewareStack {
public:
    // The second argument is not used (callers pass 0).
    static CupsIcon* createWithType(PLATE_TYPE type, int);
    bool initWithType(PLATE_TYPE type) { return initWithPieces<Cup>(type); }

    PLATE_TYPE getCupType() const { return _type; }
    void grabCup() { grab(); }
    void putbackCup() { putback(); }
    bool canGrabCup() const { return canGrab(); }

private:
    CupsIcon() = default;
};
