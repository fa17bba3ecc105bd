// The game's named colour palette: turns a VQColor into the colour it stands for, with alpha
// (colour layers) or without (tints). A fixed table; holds no state and owns nothing. The drinks'
// and the crumbs' colours are tables of their own below; any value outside the palette is
// opaque black.
#pragma once
#include <cstdint>

#include "engine/base/Geometry.h"

enum VQColor : int32_t {
    COLOR_WHITE = 0,
    COLOR_GRASS = 1,
    COLOR_SNOW = 2,
    COLOR_SAND = 3,
    COLOR_GREEN = 5,
    COLOR_PANEL = 6,
    COLOR_SHADOW = 10,
    COLOR_DRINK_0 = 100,
    COLOR_DRINK_1 = 101,
    COLOR_DRINK_2 = 102,
    COLOR_DRINK_3 = 103,
    COLOR_DRINK_4 = 104,
    COLOR_DRINK_5 = 105,
    COLOR_FOOD_0_0 = 200,
    COLOR_FOOD_0_1 = 201,
    COLOR_FOOD_0_2 = 202,
    COLOR_FOOD_1_0 = 210,
    COLOR_FOOD_1_1 = 211,
    COLOR_FOOD_1_2 = 212,
    COLOR_FOOD_2_0 = 220,
    COLOR_FOOD_2_1 = 221,
    COLOR_FOOD_2_2 = 222,
    COLOR_FOOD_3_0 = 230,
    COLOR_FOOD_3_1 = 231,
    COLOR_FOOD_3_2 = 232,
    COLOR_FOOD_4_0 = 240,
    COLOR_FOOD_4_1 = 241,
    COLOR_FOOD_4_2 = 242,
    COLOR_FOOD_5_0 = 250,
    COLOR_FOOD_5_1 = 251,
    COLOR_FOOD_5_2 = 252,
    COLOR_RED = 300,
    COLOR_DARK_RED = 301,
    COLOR_PAPER = 900,
    COLOR_INK = 901,
};

// The colour of drink d (0..5).
inline constexpr VQColor DRINK_COLORS[] = {COLOR_DRINK_0, COLOR_DRINK_1, COLOR_DRINK_2,
                                           COLOR_DRINK_3, COLOR_DRINK_4, COLOR_DRINK_5};
// The crumbs' tint of food t (0..5) in variant v (0..2).
inline constexpr VQColor FOOD_COLORS[][3] = {
    {COLOR_FOOD_0_0, COLOR_FOOD_0_1, COLOR_FOOD_0_2}, {COLOR_FOOD_1_0, COLOR_FOOD_1_1, COLOR_FOOD_1_2},
    {COLOR_FOOD_2_0, COLOR_FOOD_2_1, COLOR_FOOD_2_2}, {COLOR_FOOD_3_0, COLOR_FOOD_3_1, COLOR_FOOD_3_2},
    {COLOR_FOOD_4_0, COLOR_FOOD_4_1, COLOR_FOOD_4_2}, {COLOR_FOOD_5_0, COLOR_FOOD_5_1, COLOR_FOOD_5_2},
};

class VQColorManager {
public:
    VQColorManager() = delete;

    static eng::Rgba getColor4B(VQColor color);
    // getColor4B without its alpha.
    static eng::Rgb getColor3B(VQColor color);
};
