// A seat's plate: an empty place with a pulsing marker until (once) a plate of one design is
// put on; then it holds at most one food at a time, which the guest and the ants bite. Also the
// plate a finger carries from the basket and the plates of the basket's stacks. Owns its
// pictures and its food; the bitten-off chunks belong to the caller. The place and the picture
// are those of every Tableware; a plate's picture is "plate_<design>.png".
#pragma once
#include "table/Food.h"
#include "table/TableTypes.h"
#include "table/Tableware.h"

class PlatesIcon;

class Plate : public Tableware {
public:
    // An empty seat plate: only the hidden place marker.
    static Plate* create();
    // rotation 0 turns the plate by a random whole angle, any other value by that angle.
    static Plate* createWithType(PLATE_TYPE type, int rotation);
    bool initWithType(PLATE_TYPE type, int rotation);

    // Nothing for -1 or when a plate is on already.
    void putPlateOn(PLATE_TYPE type, int rotation) { putOn(type, rotation); }
    PLATE_TYPE getPlateType() const { return _type; }
    bool isPlateOn() const { return _isOn; }
    bool isEmpty() const { return _isEmpty; }
    static PlatesIcon* getIconForType(PLATE_TYPE type);

    void showPlatePlace() { showPlace(); }
    void hidePlatePlace() { hidePlace(); }
    // The picture's angle in whole degrees, 0 without a plate.
    int getPlateRotation() const { return getPictureRotation(); }
    // One more degree.
    void doPlateRotate() { rotatePicture(); }

    // Lays a new whole food on an empty plate.
    void placeFood(FOOD_TYPE type, FOOD_VARIANT variant, float rotation);
    // One bite of the food: the chunk, or nullptr. The last bite empties the plate.
    Food* bite();

private:
    Plate() : Tableware("plate_", 0.6f) {}

    bool _isEmpty = true;
    Food* _food = nullptr;
};
