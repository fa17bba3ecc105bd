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

// Each family of tablecloths, plate designs, foods and drinks has the kinds 0 to 5.
inline constexpr int ITEM_KINDS = 6;
// Each food comes in the variants 0 to 2.
inline constexpr int FOOD_VARIANTS = 3;
