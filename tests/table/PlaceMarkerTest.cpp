/*
 * Runs the same checks on the place markers of five table items by describing each item as a row
 * of callbacks. A test builds the item, puts it on the stage, fetches its marker and then drives
 * show, hide and lay while frames pass. The first test covers the pulse from rest to rest, the
 * second what laying an item does to it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/TestPeer.h"
#include "table/Cup.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/TableFixture.h"
#include "table/Thermos.h"

using namespace tabletest;

namespace {

class PlaceMarkerTest : public TableTest {};

// One table item's place marker: how to build the item, the marker, its look, and how to lay
// the item (after which the marker no longer pulses).
struct MarkerCase {
    // Names the row in the trace of a failing check.
    const char* item;
    std::function<eng::Node*()> build;
    std::function<eng::Node*(eng::Node*)> marker;
    // An empty lay means the row has no laying step, and the laying test skips it.
    std::function<void(eng::Node*)> show, hide, lay;
    uint8_t opacity;
    // The marker's scale between pulses; a pulse swells it by 0.05 and comes back to this value.
    float restScale;
    // Plates and cups stop their own marker when laid; the others leave that to the scene.
    bool layHidesMarker = false;
};

// The callbacks cast the plain node down without a check, so a row's functions may be used only on
// the node from that row's own build.
std::vector<MarkerCase> markerCases() {
    return {
        {"plate", [] { return Plate::create(); }, [](eng::Node* n) { return TestPeer::_place(static_cast<Plate*>(n)); },
         [](eng::Node* n) { static_cast<Plate*>(n)->showPlatePlace(); },
         [](eng::Node* n) { static_cast<Plate*>(n)->hidePlatePlace(); },
         [](eng::Node* n) { static_cast<Plate*>(n)->putPlateOn(PLATE_TYPE(1), 5); }, 55, 0.6f, true},
        {"cup", [] { return Cup::create(); }, [](eng::Node* n) { return TestPeer::_place(static_cast<Cup*>(n)); },
         [](eng::Node* n) { static_cast<Cup*>(n)->showCupPlace(); },
         [](eng::Node* n) { static_cast<Cup*>(n)->hideCupPlace(); },
         [](eng::Node* n) { static_cast<Cup*>(n)->putCupOn(PLATE_TYPE(1), 5); }, 55, 0.4f, true},
        {"serving plate", [] { return FoodPlate::create(); },
         [](eng::Node* n) { return TestPeer::_place(static_cast<FoodPlate*>(n)); },
         [](eng::Node* n) { static_cast<FoodPlate*>(n)->showFoodPlatePlace(); },
         [](eng::Node* n) { static_cast<FoodPlate*>(n)->hideFoodPlatePlace(); },
         [](eng::Node* n) { static_cast<FoodPlate*>(n)->putFoodPlateLid(FOOD_TYPE(1), FOOD_VARIANT(1)); }, 55, 1.0f},
        {"thermos", [] { return Thermos::create(); },
         [](eng::Node* n) { return TestPeer::_place(static_cast<Thermos*>(n)); },
         [](eng::Node* n) { static_cast<Thermos*>(n)->showThermosPlace(); },
         [](eng::Node* n) { static_cast<Thermos*>(n)->hideThermosPlace(); },
         [](eng::Node* n) { static_cast<Thermos*>(n)->putOnPlaceWithDringType(DRINK_TYPE(1)); }, 55, 0.5f},
        {"tablecloth", [] { return TableCloth::getInstance(); },
         [](eng::Node* n) { return TestPeer::_clothPlace(static_cast<TableCloth*>(n)); },
         [](eng::Node* n) { static_cast<TableCloth*>(n)->showClothPlace(); },
         [](eng::Node* n) { static_cast<TableCloth*>(n)->hideClothPlace(); }, nullptr, 25, 1.0f},
    };
}

TEST_F(PlaceMarkerTest, MarkerRestsInvisiblePulsesWhenShownAndStopsWhenHidden) {
    for (const MarkerCase& c : markerCases()) {
        SCOPED_TRACE(c.item);
        eng::Node* item = onStage(c.build());
        ASSERT_NE(item, nullptr);
        eng::Node* marker = c.marker(item);
        EXPECT_EQ(marker->getOpacity(), 0);
        EXPECT_FLOAT_EQ(marker->getScale(), c.restScale);

        c.show(item);
        // A second action would run alongside the first and both would change the scale, so
        // showing again must not add one.
        c.show(item); // twice: still one pulse
        EXPECT_EQ(marker->getOpacity(), c.opacity);
        EXPECT_EQ(marker->getNumberOfRunningActions(), 1u);
        // One pulse takes a second: half a second up and half a second down. For the plate that is
        // 0.6 to 0.65 and back to 0.6.
        runSeconds(0.5f);
        EXPECT_NEAR(marker->getScale(), c.restScale + 0.05f, 1e-4);
        runSeconds(0.5f);
        EXPECT_NEAR(marker->getScale(), c.restScale, 1e-4);
        // A quarter of a second into the next pulse the marker is growing again, so it repeats
        // rather than stopping after one round.
        runSeconds(0.25f);
        EXPECT_GT(marker->getScale(), c.restScale) << "the pulse goes on";

        c.hide(item);
        EXPECT_EQ(marker->getNumberOfRunningActions(), 0u);
        // Hidden in the middle of a pulse, the marker must snap back to its resting scale, or the
        // next pulse would start from a swollen size.
        EXPECT_FLOAT_EQ(marker->getScale(), c.restScale);
        EXPECT_EQ(marker->getOpacity(), 0);
        // More frames pass to show that no leftover action still changes the scale.
        runSeconds(0.5f);
        EXPECT_FLOAT_EQ(marker->getScale(), c.restScale);
        // Takes the item off the stage before the next row builds its own.
        item->removeFromParent();
    }
}

TEST_F(PlaceMarkerTest, ALaidItemHidesItsMarkerAndShowingItDoesNothing) {
    for (const MarkerCase& c : markerCases()) {
        if (!c.lay) continue;
        SCOPED_TRACE(c.item);
        eng::Node* item = onStage(c.build());
        eng::Node* marker = c.marker(item);
        c.show(item);
        c.lay(item);
        // Plate and cup drop to opacity 0 with no action running; the serving plate and the
        // thermos still show 55 and keep pulsing until hidden.
        EXPECT_EQ(marker->getOpacity(), c.layHidesMarker ? 0 : c.opacity);
        EXPECT_EQ(marker->getNumberOfRunningActions(), c.layHidesMarker ? 0u : 1u);
        // Hidden first because two of the rows are still pulsing here. The show that follows must
        // then leave every laid item's marker dark and still.
        c.hide(item);
        c.show(item);
        EXPECT_EQ(marker->getOpacity(), 0);
        EXPECT_EQ(marker->getNumberOfRunningActions(), 0u);
        item->removeFromParent();
    }
}

} // namespace
