// The kinds of the items that can be put on the table, shared by the items, the basket and the
// game scene. Plain enumerations stored as 32-bit signed integers; -1 means no item.
#pragma once
#include <cstdint>

// Tablecloth pattern n is the image file "skat_<n>.png".
enum TABLECLOTH_TYPE : int32_t { TABLECLOTH_TYPE_NONE = -1 };
// Tableware design n: frame "plate_<n>.png" for plates, "cup_<n>.png" for cups.
enum PLATE_TYPE : int32_t { PLATE_TYPE_NONE = -1 };
// Food t in variant v is the frame "food_<t>_<v>.png".
enum FOOD_TYPE : int32_t { FOOD_TYPE_NONE = -1 };
enum FOOD_VARIANT : int32_t { FOOD_VARIANT_NONE = -1 };
enum DRINK_TYPE : int32_t { DRINK_TYPE_NONE = -1 };

// The kinds of each family: tablecloth patterns, tableware designs (plates and cups alike),
// foods and drinks; each numbered from 0.
inline constexpr int TABLECLOTH_KINDS = 6;
inline constexpr int TABLEWARE_KINDS = 6;
inline constexpr int FOOD_KINDS = 6;
inline constexpr int DRINK_KINDS = 6;
// Each food comes in the variants 0 to 2.
inline constexpr int FOOD_VARIANTS = 3;
// The table seats three guests, each with a plate, a cup, an ant and a ladybug.
inline constexpr int MAX_SEATS = 3;

// What the basket offers in a stage of laying the table.
enum BASKET_SHOW : int32_t {
    BASKET_SHOW_NONE = -1,
    BASKET_SHOW_TABLECLOTHS = 0,
    BASKET_SHOW_PLATES = 1,
    BASKET_SHOW_CUPS = 2,
    BASKET_SHOW_FOOD_PLATES = 3,
    BASKET_SHOW_THERMOSES = 4,
};

// A slot of the basket; every per-slot operation ignores BASKET_PLACE_NONE.
enum BASKET_PLACES : int32_t {
    BASKET_PLACE_NONE = -1,
    BASKET_PLACE_LEFT = 0,
    BASKET_PLACE_MIDDLE = 1,
    BASKET_PLACE_RIGHT = 2,
};
