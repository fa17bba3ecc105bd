/*
 * Checks how a View fits a portrait game into surfaces of other shapes, keeping apart the area for
 * the next scene and the area of the picture already laid out. The results are whole pixels, so
 * rounding is tested too.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/platform/View.h"
#include "support/EngineReset.h"

using namespace eng;

namespace {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetEngine(); }
    void TearDown() override { testsupport::resetEngine(); }
};

TEST_F(ViewTest, ALandscapeSurfaceGivesNewScenesAPortraitGameArea) {
    RefPtr<View> view(View::create("t", {1920, 1080}));
    view->setDesignResolutionSize(320, 426, ResolutionPolicy::FIXED_WIDTH);
    // A wide surface gives a 3:4 area of full height: 1080 * 3 / 4 = 810 wide, from x = (1920 -
    // 810) / 2 = 555.
    EXPECT_EQ(view->getDrawableSize(), Size(1920, 1080));
    EXPECT_EQ(view->getFrameSize(), Size(810, 1080));
    EXPECT_EQ(view->getGameArea(), (PixelRect{555, 0, 810, 1080}));
    EXPECT_NEAR(view->getVisibleSize().height, 1080 * 320.0f / 810, 1e-3);
}

TEST_F(ViewTest, AResizeRefitsTheRunningPictureInItsOwnShape) {
    RefPtr<View> view(View::create("t", {480, 854}));
    view->setDesignResolutionSize(320, 426, ResolutionPolicy::FIXED_WIDTH);
    const Size laidOut = view->getVisibleSize(); // 320 x 569.33: 9:16
    view->setPicture(laidOut, {1, 2, 3, 255});
    EXPECT_EQ(view->getPictureArea(), (PixelRect{0, 0, 480, 854}));

    // Landscape: the running scene stays 9:16 between borders; the next one gets 3:4.
    view->setDrawableSize({1000, 600});
    EXPECT_EQ(view->getPictureSize(), laidOut);
    // At full height the width is 600 * 320 / 569.33 = 337, and (1000 - 337) / 2 = 331.5 drops to
    // 331.
    EXPECT_EQ(view->getPictureArea(), (PixelRect{331, 0, 337, 600})); // 480:854 is a shade under 9:16
    EXPECT_EQ(view->getFrameSize(), Size(450, 600));
    EXPECT_EQ(view->getBorderColor(), (Rgba{1, 2, 3, 255}));

    // Back to its own shape: no border at all.
    view->setDrawableSize({960, 1708});
    EXPECT_EQ(view->getPictureArea(), (PixelRect{0, 0, 960, 1708}));
}

TEST_F(ViewTest, WithoutAPictureTheGameAreaIsShown) {
    RefPtr<View> view(View::create("t", {400, 1000}));
    view->setDesignResolutionSize(320, 426, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(view->getPictureArea(), view->getGameArea());
    // The height stops at 7/3 of the width: 400 * 7 / 3 = 933, and (1000 - 933) / 2 = 33.5 drops
    // to 33.
    EXPECT_EQ(view->getPictureArea(), (PixelRect{0, 33, 400, 933}));
}

} // namespace
