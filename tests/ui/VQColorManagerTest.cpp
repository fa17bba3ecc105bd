/*
 * Holds the palette to a table of numbers and colours. Each row is asked for twice, once with
 * alpha and once without, and numbers outside the palette have to give opaque black instead of
 * failing. The second test covers callers that compute a colour's number from a base value, which
 * makes the numbering itself something to keep.
 */
#include "ui/VQColorManager.h"

#include <gtest/gtest.h>

namespace {

// The value is a plain int, so that rows can hold numbers that have no name in VQColor, such as 4
// or -1.
struct PaletteCase {
    int value;
    eng::Rgba rgba;
};

// A value of every group, the two that are easy to confuse, and values between the rows.
const PaletteCase PALETTE_CASES[] = {
    {0, {255, 255, 255, 255}},
    {1, {0, 139, 41, 255}},
    {2, {166, 245, 255, 255}},
    {3, {255, 242, 112, 255}},
    {5, {90, 195, 0, 255}},
    {6, {244, 243, 240, 255}},
    {10, {0, 0, 0, 55}},
    {100, {144, 4, 79, 255}},
    {101, {75, 39, 0, 255}},
    {102, {192, 238, 240, 255}},
    {103, {140, 103, 104, 255}},
    {104, {221, 155, 0, 255}},
    {105, {253, 242, 114, 255}},
    {200, {231, 0, 0, 255}},
    {201, {248, 234, 150, 255}},
    {202, {255, 145, 0, 255}},
    {210, {209, 108, 0, 255}},
    {211, {255, 173, 0, 255}},
    {212, {138, 66, 0, 255}},
    {220, {255, 195, 0, 255}},
    {221, {236, 130, 0, 255}},
    {222, {255, 213, 0, 255}},
    {230, {254, 208, 137, 255}},
    {231, {225, 149, 31, 255}},
    {232, {176, 116, 0, 255}},
    {240, {255, 174, 0, 255}},
    {241, {255, 158, 0, 255}},
    {242, {240, 172, 30, 255}},
    {250, {94, 39, 0, 255}},
    {251, {255, 146, 0, 255}},
    {252, {217, 111, 0, 255}},
    {300, {255, 0, 0, 255}},
    {301, {200, 0, 0, 255}},
    {900, {242, 241, 240, 255}},
    {901, {34, 49, 63, 255}},
    // Not in the palette: opaque black.
    {4, {0, 0, 0, 255}},
    {7, {0, 0, 0, 255}},
    {11, {0, 0, 0, 255}},
    {106, {0, 0, 0, 255}},
    {203, {0, 0, 0, 255}},
    {213, {0, 0, 0, 255}},
    {253, {0, 0, 0, 255}},
    {302, {0, 0, 0, 255}},
    {899, {0, 0, 0, 255}},
    {902, {0, 0, 0, 255}},
    {-1, {0, 0, 0, 255}},
};

TEST(VQColorManager, EveryValueGivesItsColourWithAndWithoutAlpha) {
    for (const PaletteCase& c : PALETTE_CASES) {
        const auto color = static_cast<VQColor>(c.value);
        const eng::Rgba rgba = VQColorManager::getColor4B(color);
        const eng::Rgb rgb = VQColorManager::getColor3B(color);
        EXPECT_EQ(rgba, c.rgba) << "value " << c.value;
        // Dropping the alpha must leave the other channels as they are, not blend them: value 10
        // is {0, 0, 0, 55} and gives {0, 0, 0}.
        EXPECT_EQ(rgb, (eng::Rgb{c.rgba.r, c.rgba.g, c.rgba.b})) << "value " << c.value;
    }
}

TEST(VQColorManager, CallersDeriveDrinkAndCrumbColoursFromTheNumbering) {
    // Groups lie ten numbers apart, so 10 * 5 + 2 is colour 2 of group 5, the same colour as value
    // 252 in the table. Drinks lie one apart, and base + 3 matches value 103. Renumbering either
    // group would change these colours without a compile error.
    EXPECT_EQ(VQColorManager::getColor3B(static_cast<VQColor>(COLOR_FOOD_0_0 + 10 * 5 + 2)), (eng::Rgb{217, 111, 0}));
    EXPECT_EQ(VQColorManager::getColor3B(static_cast<VQColor>(COLOR_DRINK_0 + 3)), (eng::Rgb{140, 103, 104}));
    // The shadow is translucent black; without alpha it is plain black.
    EXPECT_EQ(VQColorManager::getColor3B(COLOR_SHADOW), eng::colors::BLACK);
}

} // namespace
