// The basket's stack of three pieces of tableware of one design, plates or cups, from which the
// child takes one per seat: the back one first, then the middle, then the front, and the last
// taken is the first given back. PlatesIcon and CupsIcon are this stack of their piece. Owns its
// three pieces; knows nothing of seats.
#pragma once
#include "engine/scene/Layer.h"
#include "table/TableTypes.h"

class TablewareStack : public eng::Layer {
public:
    static constexpr int STACK = 3;

protected:
    TablewareStack() = default;

    // Builds the layer and three pieces of `type` (Piece::createWithType(type, 1)): the middle
    // one at the origin, the back one 10 above, the front one 10 below.
    template <class Piece>
    bool initWithPieces(PLATE_TYPE type) {
        if (!Layer::init()) return false;
        eng::Node* middle = Piece::createWithType(type, 1);
        eng::Node* back = Piece::createWithType(type, 1);
        eng::Node* front = Piece::createWithType(type, 1);
        return stack(type, middle, back, front);
    }

    void grab();
    void putback();
    bool canGrab() const { return _count > 0; }

    PLATE_TYPE _type = PLATE_TYPE_NONE;

private:
    bool stack(PLATE_TYPE type, eng::Node* middle, eng::Node* back, eng::Node* front);
    // The piece that goes (or comes back) when the stack holds `count`: back, middle, front.
    eng::Node* pieceAtCount(int count) const;

    eng::Node* _middle = nullptr;
    eng::Node* _back = nullptr;
    eng::Node* _front = nullptr;
    int _count = STACK;
};
