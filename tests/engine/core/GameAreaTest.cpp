/*
 * Checks the geometry that places a game area inside a drawable of any shape. Table-driven cases
 * pin the rectangle fitGameArea picks for a size and an aspect range, and how gameAreaToDesign
 * turns a drawable pixel into design units. Further tests join the steps: a fitted area is fed to
 * the mapping, and points clamped into an area must map as well. Pixel rows count down from the
 * top while design units count up from the bottom, so the expected y values are flipped.
 */
#include <gtest/gtest.h>

#include "engine/core/GameArea.h"

using namespace eng;

namespace {

struct FitCase {
    // Becomes the last part of the generated test's name, so it must be unique in its table and
    // hold only letters, digits and underscores.
    const char* name;
    int width, height;
    // Width divided by height, so the smaller bound is the tallest shape allowed: 900 / 2100 is
    // about 0.43, 600 / 800 is 0.75.
    float minAspect, maxAspect;
    // Left, top, width and height; {} stands for no area at all.
    PixelRect expected;
};

class FitGameAreaTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitGameAreaTest, LargestAllowedRectangleCentred) {
    const FitCase& c = GetParam();
    EXPECT_EQ(fitGameArea(c.width, c.height, c.minAspect, c.maxAspect), c.expected);
}

constexpr float kMin = kGameAreaMinAspect, kMax = kGameAreaMaxAspect;

// Sizes round to the nearest pixel and the leading border rounds down. A 500 square gets a width
// of 500 * 0.75 = 375 and a left border of 125 / 2 = 62; the fixed shape rounds 600 * 0.5625 =
// 337.5 up to 338. A single pixel survives because 0.75 rounds to 1.
INSTANTIATE_TEST_SUITE_P(Drawables, FitGameAreaTest,
                         ::testing::Values(
                             // Portrait shapes inside the range fill the drawable.
                             FitCase{"phone_9x16", 480, 854, kMin, kMax, {0, 0, 480, 854}},
                             FitCase{"exactly_3x4", 600, 800, kMin, kMax, {0, 0, 600, 800}},
                             FitCase{"exactly_9x21", 900, 2100, kMin, kMax, {0, 0, 900, 2100}},
                             // Wider than 3:4: full height, side borders.
                             FitCase{"full_hd", 1920, 1080, kMin, kMax, {555, 0, 810, 1080}},
                             FitCase{"laptop", 1366, 768, kMin, kMax, {395, 0, 576, 768}},
                             FitCase{"monitor_5x4", 1280, 1024, kMin, kMax, {256, 0, 768, 1024}},
                             FitCase{"square", 500, 500, kMin, kMax, {62, 0, 375, 500}},
                             // Taller than 9:21: full width, borders above and below.
                             FitCase{"very_tall", 400, 1000, kMin, kMax, {0, 33, 400, 933}},
                             // One fixed shape (a running scene's) letterboxes both ways.
                             FitCase{"fixed_shape_in_landscape", 1000, 600, 0.5625f, 0.5625f, {331, 0, 338, 600}},
                             FitCase{"fixed_shape_in_tall", 450, 1000, 0.5625f, 0.5625f, {0, 100, 450, 800}},
                             // Degenerate drawables and ranges.
                             FitCase{"one_pixel", 1, 1, kMin, kMax, {0, 0, 1, 1}},
                             FitCase{"zero_width", 0, 100, kMin, kMax, {}},
                             FitCase{"negative_height", 100, -5, kMin, kMax, {}},
                             FitCase{"inverted_range", 100, 100, kMax, kMin, {}},
                             FitCase{"zero_aspect", 100, 100, 0.0f, kMax, {}}),
                         [](const ::testing::TestParamInfo<FitCase>& test) { return std::string(test.param.name); });

struct MapCase {
    const char* name;
    Point pixel;
    std::optional<Point> expected;
};

class GameAreaToDesignTest : public ::testing::TestWithParam<MapCase> {};

// The full-HD area: 810 pixels for 320 units, so 1080 pixels are 426.67 units high.
constexpr PixelRect kFullHd{555, 0, 810, 1080};
constexpr float kUnitsPerPixel = 320.0f / 810.0f;

TEST_P(GameAreaToDesignTest, MapsInsideAndRefusesTheBorder) {
    const MapCase& c = GetParam();
    const auto mapped = gameAreaToDesign(kFullHd, 320, c.pixel);
    // Stops the test on a mismatch, so past the early return below both optionals hold a point.
    ASSERT_EQ(mapped.has_value(), c.expected.has_value());
    if (!mapped) return;
    EXPECT_NEAR(mapped->x, c.expected->x, 1e-3);
    EXPECT_NEAR(mapped->y, c.expected->y, 1e-3);
}

// The left and top edges belong to the area, the right and bottom ones do not: 555 + 810 = 1365 is
// already outside. Row 1079 lies one pixel above the bottom edge at 1080, so its y is one pixel's
// worth of units.
INSTANTIATE_TEST_SUITE_P(Pixels, GameAreaToDesignTest,
                         ::testing::Values(MapCase{"top_left", {555, 0}, Point{0, 1080 * kUnitsPerPixel}},
                                           MapCase{"centre", {960, 540}, Point{160, 540 * kUnitsPerPixel}},
                                           MapCase{"last_row_first_column", {555, 1079}, Point{0, kUnitsPerPixel}},
                                           MapCase{"left_border", {554.5f, 500}, std::nullopt},
                                           MapCase{"right_edge_is_outside", {1365, 10}, std::nullopt},
                                           MapCase{"right_border", {1900, 10}, std::nullopt},
                                           MapCase{"below_the_drawable", {960, 1080}, std::nullopt},
                                           MapCase{"above_the_drawable", {960, -1}, std::nullopt}),
                         [](const ::testing::TestParamInfo<MapCase>& test) { return std::string(test.param.name); });

TEST(GameAreaToDesign, NothingMapsIntoAnEmptyArea) {
    EXPECT_FALSE(gameAreaToDesign(PixelRect{}, 320, {0, 0}));
    // The point is inside this rectangle; the design width of 0 alone makes the mapping refuse it.
    EXPECT_FALSE(gameAreaToDesign(PixelRect{0, 0, 10, 10}, 0, {1, 1}));
}

TEST(GameAreaToDesign, AgreesWithTheFittedAreaOfATallDrawable) {
    // 400 x 1000 keeps 933 rows from row 33: the first row above it is border.
    const PixelRect area = fitGameArea(400, 1000);
    EXPECT_FALSE(gameAreaToDesign(area, 320, {200, 32.5f}));
    // The area ends at row 33 + 933 = 966, so 965.5 is half a pixel above its bottom: 0.5 * 320 /
    // 400 = 0.4 units.
    const auto bottom = gameAreaToDesign(area, 320, {200, 965.5f});
    ASSERT_TRUE(bottom);
    EXPECT_NEAR(bottom->x, 160, 1e-3);
    EXPECT_NEAR(bottom->y, 0.5f * 320 / 400, 1e-3);
}

TEST(ClampIntoArea, BorderPositionsLandOnTheNearestEdgeAndStillMap) {
    for (const Point outside : {Point{0, 0}, Point{1919, 1079}, Point{-50, 540}, Point{2000, -3}}) {
        // Since the right and bottom edges are exclusive, an x of 1919 has to land just short of
        // 1365, or the mapping would refuse the clamped point.
        const Point inside = clampIntoArea(kFullHd, outside);
        EXPECT_TRUE(gameAreaToDesign(kFullHd, 320, inside)) << outside.x << "," << outside.y;
    }
    const Point left = clampIntoArea(kFullHd, {10, 300});
    EXPECT_FLOAT_EQ(left.x, 555);
    EXPECT_FLOAT_EQ(left.y, 300);
    const Point within{700.5f, 20.25f};
    // Compared exactly: a point already inside keeps its fractions and is not snapped to whole
    // pixels.
    EXPECT_EQ(clampIntoArea(kFullHd, within), within);
}

TEST(WindowToDrawable, ScalesPointsToPixels) {
    // Each axis scales by drawable size over window size, here 1600 / 800 = 2 and 1200 / 600 = 2.
    const Point p = windowToDrawable({100, 50}, {800, 600}, {1600, 1200});
    EXPECT_FLOAT_EQ(p.x, 200);
    EXPECT_FLOAT_EQ(p.y, 100);
    // A window of no size (being destroyed) leaves the point as it is.
    const Point same = windowToDrawable({7, 9}, {0, 0}, {1600, 1200});
    EXPECT_FLOAT_EQ(same.x, 7);
    EXPECT_FLOAT_EQ(same.y, 9);
}

} // namespace
