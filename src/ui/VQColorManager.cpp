/*
 * Finds a colour by scanning a constant table from the top. The enumeration has gaps (3 is
 * followed by 5, 105 by 200), so rows carry their own key and their position means nothing.
 */
#include "ui/VQColorManager.h"

namespace {

struct PaletteEntry {
    VQColor color;
    eng::Rgba rgba;
};

// An enumerator without a row here would come out as the fallback. COLOR_SHADOW is the only
// translucent row: alpha 55 of 255, about 22 %.
constexpr PaletteEntry PALETTE[] = {
    {COLOR_WHITE, {255, 255, 255, 255}},    {COLOR_GRASS, {0, 139, 41, 255}},
    {COLOR_SNOW, {166, 245, 255, 255}},     {COLOR_SAND, {255, 242, 112, 255}},
    {COLOR_GREEN, {90, 195, 0, 255}},       {COLOR_PANEL, {244, 243, 240, 255}},
    {COLOR_SHADOW, {0, 0, 0, 55}},          {COLOR_DRINK_0, {144, 4, 79, 255}},
    {COLOR_DRINK_1, {75, 39, 0, 255}},      {COLOR_DRINK_2, {192, 238, 240, 255}},
    {COLOR_DRINK_3, {140, 103, 104, 255}},  {COLOR_DRINK_4, {221, 155, 0, 255}},
    {COLOR_DRINK_5, {253, 242, 114, 255}},  {COLOR_FOOD_0_0, {231, 0, 0, 255}},
    {COLOR_FOOD_0_1, {248, 234, 150, 255}}, {COLOR_FOOD_0_2, {255, 145, 0, 255}},
    {COLOR_FOOD_1_0, {209, 108, 0, 255}},   {COLOR_FOOD_1_1, {255, 173, 0, 255}},
    {COLOR_FOOD_1_2, {138, 66, 0, 255}},    {COLOR_FOOD_2_0, {255, 195, 0, 255}},
    {COLOR_FOOD_2_1, {236, 130, 0, 255}},   {COLOR_FOOD_2_2, {255, 213, 0, 255}},
    {COLOR_FOOD_3_0, {254, 208, 137, 255}}, {COLOR_FOOD_3_1, {225, 149, 31, 255}},
    {COLOR_FOOD_3_2, {176, 116, 0, 255}},   {COLOR_FOOD_4_0, {255, 174, 0, 255}},
    {COLOR_FOOD_4_1, {255, 158, 0, 255}},   {COLOR_FOOD_4_2, {240, 172, 30, 255}},
    {COLOR_FOOD_5_0, {94, 39, 0, 255}},     {COLOR_FOOD_5_1, {255, 146, 0, 255}},
    {COLOR_FOOD_5_2, {217, 111, 0, 255}},   {COLOR_RED, {255, 0, 0, 255}},
    {COLOR_DARK_RED, {200, 0, 0, 255}},     {COLOR_PAPER, {242, 241, 240, 255}},
    {COLOR_INK, {34, 49, 63, 255}},
};

} // namespace

eng::Rgba VQColorManager::getColor4B(VQColor color) {
    for (const PaletteEntry& entry : PALETTE)
        if (entry.color == color) return entry.rgba;
    // Value 4, for example, matches no row and ends here.
    return {0, 0, 0, 255};
}

// Dropping the alpha turns COLOR_SHADOW into solid black, the same result as an unknown value.
eng::Rgb VQColorManager::getColor3B(VQColor color) { return getColor4B(color).rgb(); }
