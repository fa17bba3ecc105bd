/*
 * Checks that stearOn turns an insect to face from one point towards another, in degrees clockwise
 * from straight up, with leftward headings negative. An ant stands in for the shared attacker
 * behaviour.
 */
#include <gtest/gtest.h>

#include "bugs/Ant.h"
#include "bugs/BugsFixture.h"
#include "engine/base/Ref.h"

using namespace bugstest;

namespace {

class TowerDefenseAttackerTest : public BugsTest {};

struct Heading {
    eng::Point from, to;
    float rotation;
};

TEST_F(TowerDefenseAttackerTest, FacesTheDirectionOfTravelClockwiseFromUp) {
    const Heading cases[] = {
        {{10, 10}, {10, 90}, 0},  {{10, 10}, {10, -90}, 180}, {{0, 0}, {50, 0}, 90},
        {{0, 0}, {-50, 0}, -90},  {{5, 5}, {25, 25}, 45},     {{5, 5}, {25, -15}, 135},
        {{5, 5}, {-15, 25}, -45}, {{5, 5}, {-15, -15}, -135}, {{0, 0}, {10, 17.320508f}, 30},
    };
    eng::RefPtr<Ant> ant(Ant::create());
    for (const Heading& c : cases) {
        SCOPED_TRACE(::testing::Message() << "to " << c.to.x << ", " << c.to.y);
        // A stale heading before each case shows that stearOn sets the rotation and does not add
        // to it.
        ant->setRotation(77);
        ant->stearOn(c.from, c.to);
        EXPECT_NEAR(ant->getRotation(), c.rotation, 1e-3);
    }
    ant->setRotation(33);
    ant->stearOn({4, 4}, {4, 4});
    EXPECT_FLOAT_EQ(ant->getRotation(), 33) << "no direction: the heading stays";
}

} // namespace
