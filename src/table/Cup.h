// A seat's cup: an empty place with a pulsing marker until (once) a cup of one design is put
// on; then it holds a drink that the thermos fills and the guest and the ladybugs drink. Also
// the cup a finger carries from the basket and the cups of the basket's stacks. Owns its
// pictures and its drink; the drops it hands out belong to the caller. The place and the
// picture are those of every Tableware; a cup's picture is "cup_<design>.png".
#pragma once
#include "table/Drink.h"
#include "table/TableTypes.h"
#include "table/Tableware.h"

class CupsIcon;

class Cup : public Tableware {
public:
    // An empty seat cup: only the hidden place marker.
    static Cup* create();
    // rotation 0 turns the cup by a random whole angle, any other value by that angle.
    static Cup* createWithType(PLATE_TYPE type, int rotation);
    bool initWithType(PLATE_TYPE type, int rotation);

    // Nothing for -1 or when a cup is on already.
    void putCupOn(PLATE_TYPE type, int rotation);
    PLATE_TYPE getCupType() const { return _type; }
    bool isCupOn() const { return _isOn; }
    static CupsIcon* getIconForType(PLATE_TYPE type);

    void showCupPlace() { showPlace(); }
    void hideCupPlace() { hidePlace(); }
    // The picture's angle in whole degrees, 0 without a cup.
    int getCupRotation() const { return getPictureRotation(); }
    // One more degree.
    void doCupRotate() { rotatePicture(); }

    bool isFilled() const;
    // Fills an unfilled drink to the top, growing; nothing without a cup.
    void fillWithDrinkType(DRINK_TYPE type);
    // A sip of 2 and a new drop, or nullptr when there is nothing to drink.
    DrinkDrop* drink();

    // Whether a scene point falls on the drink's base, where the thermos pours (false without a cup).
    bool pourTargetContains(eng::Point scenePoint) const;

private:
    Cup() : Tableware("cup_", 0.4f) {}

    friend struct TestPeer;
    Drink* _drink = nullptr;
};
