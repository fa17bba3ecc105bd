// The basket at the bottom of the game scene. In each table-setting stage it offers three
// different kinds of the stage's item in three slots, draws their icons, and answers and
// records what is taken from and given back to each slot; it slides up when a stage begins and
// down when it is done. Owns its pictures and the current icons; it does not create the items
// laid on the table. One per scene, reached through getInstance(); destruction forgets it.
#pragma once
#include <array>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/PerSceneInstance.h"
#include "engine/scene/Sprite.h"
#include "table/TableTypes.h"

class CupsIcon;
class FoodPlate;
class PlatesIcon;
class ThermosIcon;

class Basket : public eng::Layer, public eng::PerSceneInstance<Basket> {
    friend class eng::PerSceneInstance<Basket>;

public:
    static constexpr int SLOTS = 3;

    bool init() override;

    // The C library's 48-bit generator's next value modulo n; 0 without drawing when n < 1.
    static int myrandom(int n);

    // Fills the slots for `what` and slides up; nothing at all for BASKET_SHOW_NONE.
    void show(BASKET_SHOW what);
    // Slides down, then removes the icons.
    void hide();

    // Per-slot answers: -1 (false) and no effect outside the slot's stage, for a slot outside
    // 0..2, for an empty list or once the icons are gone.
    TABLECLOTH_TYPE getTableClothTypeForPlace(BASKET_PLACES place) const;
    void grabTableClothForPlace(BASKET_PLACES place);
    void putbackTableClothForPlace(BASKET_PLACES place);
    PLATE_TYPE getPlateTypeForPlace(BASKET_PLACES place) const;
    void grabPlateForPlace(BASKET_PLACES place);
    void putbackPlateForPlace(BASKET_PLACES place);
    bool canGrabPlateForPlace(BASKET_PLACES place) const;
    PLATE_TYPE getCupTypeForPlace(BASKET_PLACES place) const;
    void grabCupForPlace(BASKET_PLACES place);
    void putbackCupForPlace(BASKET_PLACES place);
    bool canGrabCupForPlace(BASKET_PLACES place) const;
    FOOD_TYPE getFoodPlateTypeForPlace(BASKET_PLACES place) const;
    FOOD_VARIANT getFoodPlateVariantForPlace(BASKET_PLACES place) const;
    void grabFoodPlateForPlace(BASKET_PLACES place);
    void putbackFoodPlateForPlace(BASKET_PLACES place);
    DRINK_TYPE getThermosTypeForPlace(BASKET_PLACES place) const;
    void grabThermosForPlace(BASKET_PLACES place);
    void putbackThermosForPlace(BASKET_PLACES place);

    // Whether a scene point falls on the place's area (false for a slot outside 0..2), and the
    // area itself, in the container's space, for a finger that looks for it.
    bool isPlaceAreaAt(BASKET_PLACES place, eng::Point scenePoint) const;
    const eng::Node* getPlaceArea(BASKET_PLACES place) const;

private:
    Basket() = default;
    // The slot's index when `stage` is shown, its list is filled and the slot's icon exists.
    template <class Icon, class Kind>
    Icon* slotIcon(BASKET_SHOW stage, const std::vector<Kind>& kinds, const std::array<Icon*, SLOTS>& icons,
                   BASKET_PLACES place) const;
    void fillSlots(BASKET_SHOW what);
    void drawKinds(BASKET_SHOW what);
    eng::Node* makeIcon(BASKET_SHOW what, size_t slot);
    void removeIcons();

    eng::Layer* _iconLayer = nullptr;
    eng::Sprite* _base = nullptr;
    eng::Sprite* _leftSide = nullptr;
    eng::Sprite* _leftUp = nullptr;
    eng::Sprite* _rightSide = nullptr;
    eng::Sprite* _rightUp = nullptr;
    std::array<eng::Sprite*, SLOTS> _belts{};
    BASKET_SHOW _currentShow = BASKET_SHOW_NONE;
    // Which of plates and cups drew the tableware designs the other copies; NONE before either.
    BASKET_SHOW _tablewareDrawnFor = BASKET_SHOW_NONE;
    std::vector<TABLECLOTH_TYPE> _tableClothTypes;
    std::array<eng::Layer*, SLOTS> _tableClothIcons{};
    std::vector<PLATE_TYPE> _plateTypes;
    std::array<PlatesIcon*, SLOTS> _plateIcons{};
    std::vector<PLATE_TYPE> _cupTypes;
    std::array<CupsIcon*, SLOTS> _cupIcons{};
    std::vector<FOOD_TYPE> _foodTypes;
    std::array<FoodPlate*, SLOTS> _foodPlates{};
    std::vector<DRINK_TYPE> _drinkTypes;
    std::array<ThermosIcon*, SLOTS> _thermosIcons{};

    friend struct TestPeer;
    std::array<eng::Sprite*, SLOTS> _placeAreas{};
    eng::Layer* _container = nullptr;
};
