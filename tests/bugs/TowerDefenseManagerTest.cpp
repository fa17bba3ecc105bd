/*
 * Runs the attack manager with real plates, cups and insects on a stage and follows whole raids.
 * SetUp registers one of each for every zone; a test then puts out food or drink, calls start and
 * steps frames while an insect's status goes from idle to attacking, then to carrying loot or
 * running away, and back to idle. Travel times are drawn at random within a range, so tests check
 * bounds in frames at 60 a second and not exact moments. Scores and captured log lines back up
 * what the statuses show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "bugs/BugsFixture.h"
#include "bugs/TowerDefenseManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"

using namespace bugstest;

namespace {

constexpr ZONE kZones[] = {ZONE_0, ZONE_1, ZONE_2};
constexpr int kFps = 60;

// A table of three seats where the game scene puts them, with their insects in hiding and the
// attack manager registered as the game scene does it; nothing on the plates or in the cups.
class TowerDefenseManagerTest : public BugsTest {
protected:
    void SetUp() override {
        BugsTest::SetUp();
        // Two separate generators are seeded, the C library's drand48 family and the engine's own,
        // so that a run repeats whichever of them a draw comes from.
        srand48(1);
        eng::seedRandom(42);
        eng::setTraceEnabled(true);
        const eng::Size size = eng::Director::getInstance()->getVisibleSize();
        W = size.width;
        H = size.height;
        const eng::Point seats[3] = {{W / 2 - 70, H / 2 - 90}, {W / 2 - 110, H / 2 + 120}, {W / 2 + 75, H / 2 + 85}};
        const eng::Point cupOffsets[3] = {{75, -5}, {-15, -74}, {-74, 15}};
        manager = TowerDefenseManager::getInstance();
        ASSERT_NE(manager, nullptr);
        // The manager has to be in the running scene, since runFrames drives only what is on the
        // stage.
        onStage(manager);
        for (int z = 0; z < 3; ++z) {
            plates[z] = onStage(Plate::createWithType(PLATE_TYPE(z), 1));
            plates[z]->setPosition(seats[z]);
            cups[z] = onStage(Cup::createWithType(PLATE_TYPE(z), 1));
            cups[z]->setPosition(seats[z] + cupOffsets[z]);
            ants[z] = onStage(Ant::create());
            ladybugs[z] = onStage(Ladybug::create());
        }
        // Plates are placed and registered before any hiding place is asked for, because hiding
        // places lie level with their seat.
        for (ZONE z : kZones) manager->registerPlateForZone(plates[z], z);
        for (ZONE z : kZones) manager->registerCupForZone(cups[z], z);
        for (ZONE z : kZones) {
            manager->registerAntForZone(ants[z], z);
            ants[z]->setPosition(manager->getHideLocation(z));
        }
        for (ZONE z : kZones) {
            manager->registerLadybugForZone(ladybugs[z], z);
            ladybugs[z]->setPosition(manager->getHideLocation(z));
        }
    }
    void TearDown() override {
        // Tracing is a global switch, so it is turned off again for the tests that follow.
        eng::setTraceEnabled(false);
        BugsTest::TearDown();
    }

    void putFood(int z) { plates[z]->placeFood(FOOD_TYPE(z), FOOD_VARIANT(0), 0); }
    void fillCup(int z) { cups[z]->fillWithDrinkType(DRINK_TYPE(z)); }
    // Frames until `done` holds (checked after each frame), or -1 after `limit` frames.
    int framesUntil(const std::function<bool()>& done, int limit) {
        // A frame runs before the first check, so even a condition that already holds costs one
        // frame. A result above 0 therefore means success, and -1 also fails the lower bounds on
        // travel time.
        for (int frame = 1; frame <= limit; ++frame) {
            runFrames(1);
            if (done()) return frame;
        }
        return -1;
    }
    // Judges the node's position alone and not its size; a point exactly on an edge counts as off
    // the screen.
    static bool onScreen(eng::Node* node, float w, float h) {
        const eng::Point p = node->getPosition();
        return p.x > 0 && p.x < w && p.y > 0 && p.y < h;
    }
    // Counts the bites still visible on the plate's food. A fresh piece has six, tagged from
    // MASK_TAG to MASK_TAG + 5, so one bite leaves 5 and an empty plate gives 0.
    static int bitesLeft(Plate* plate) {
        int n = 0;
        for (eng::Node* child : plate->getChildren()) {
            if (auto* food = dynamic_cast<Food*>(child)) {
                for (eng::Node* node : tabletest::findNodes(food, [](eng::Node* m) {
                         return m->getTag() >= Food::MASK_TAG && m->getTag() < Food::MASK_TAG + 6;
                     }))
                    n += node->isVisible() ? 1 : 0;
            }
        }
        return n;
    }

    float W = 0, H = 0;
    TowerDefenseManager* manager = nullptr;
    Plate* plates[3] = {};
    Cup* cups[3] = {};
    Ant* ants[3] = {};
    Ladybug* ladybugs[3] = {};
    // As a member it exists before SetUp runs, so checks that a line is absent cover the whole
    // test.
    eng::LogCapture log;
};

TEST_F(TowerDefenseManagerTest, OneManagerPerSceneAndAFreshOneWithNoScoresAfterIt) {
    EXPECT_EQ(TowerDefenseManager::getInstance(), manager);
    manager->addScoreToFriends();
    manager->addScoreToPeeps();
    manager->addScoreToPeeps();
    EXPECT_EQ(manager->getScoreFriends(), 1);
    EXPECT_EQ(manager->getScorePeeps(), 2);
    manager->removeFromParent(); // the scene goes away
    runFrames(1);
    // Nothing on the stage owns this second manager, so the RefPtr holds it. Its zero scores prove
    // that it is not the old one.
    eng::RefPtr<TowerDefenseManager> next(TowerDefenseManager::getInstance());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getScoreFriends(), 0);
    EXPECT_EQ(next->getScorePeeps(), 0);
}

TEST_F(TowerDefenseManagerTest, AMissingRegistrationKeepsEveryInsectAtHome) {
    // Registering null takes away what the zone held; each entry removes a different one of the
    // four things a zone needs.
    const std::function<void(TowerDefenseManager*, int)> removals[] = {
        [&](TowerDefenseManager* m, int z) { m->registerAntForZone(nullptr, ZONE(z)); },
        [&](TowerDefenseManager* m, int z) { m->registerLadybugForZone(nullptr, ZONE(z)); },
        [&](TowerDefenseManager* m, int z) { m->registerPlateForZone(nullptr, ZONE(z)); },
        [&](TowerDefenseManager* m, int z) { m->registerCupForZone(nullptr, ZONE(z)); },
    };
    for (int z = 0; z < 3; ++z) {
        putFood(z);
        fillCup(z);
    }
    for (const auto& remove : removals) {
        remove(manager, 2);
        // Out-of-range zones store nothing, so they cannot stand in for the missing one.
        manager->registerAntForZone(ants[2], ZONE(3));
        manager->registerLadybugForZone(ladybugs[2], ZONE(-1));
        manager->registerPlateForZone(plates[2], ZONE(3));
        manager->registerCupForZone(cups[2], ZONE(-1));
        manager->start();
        runFrames(30);
        // Food and drink stand at all three seats, so idle insects here mean that start refused to
        // schedule the update, not that there was nothing to take.
        EXPECT_FALSE(manager->isUpdateScheduled());
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(ants[s]->getTDAStatus(), TDA_IDLE);
            EXPECT_EQ(ladybugs[s]->getTDAStatus(), TDA_IDLE);
        }
        // Zone 2 is made whole again, so the next round tests one missing registration and not
        // two.
        manager->registerAntForZone(ants[2], ZONE_2);
        manager->registerLadybugForZone(ladybugs[2], ZONE_2);
        manager->registerPlateForZone(plates[2], ZONE_2);
        manager->registerCupForZone(cups[2], ZONE_2);
    }
    EXPECT_EQ(manager->getScoreFriends(), 0);
    manager->stop(); // with no attack under way it only sends everyone off again
    EXPECT_TRUE(log.contains("SCORES!!! Friends: 0, Peeps: 0"));
}

TEST_F(TowerDefenseManagerTest, AnAntWalksInBitesCarriesTheChunkHomeAndComesBackForMore) {
    manager->start();
    runFrames(60);
    EXPECT_EQ(ants[0]->getTDAStatus(), TDA_IDLE) << "an empty plate draws no ant";
    const eng::Point hidden = ants[0]->getPosition();
    // Zone 0 hides its insects beyond the left edge only, so the x coordinate is known although
    // the height is drawn.
    EXPECT_FLOAT_EQ(hidden.x, -150);

    putFood(0);
    runFrames(1);
    ASSERT_EQ(ants[0]->getTDAStatus(), TDA_ATTACKING) << "the next frame sends the ant";
    EXPECT_EQ(ladybugs[0]->getTDAStatus(), TDA_IDLE);
    runFrames(1);
    EXPECT_NEAR(ants[0]->getRotation(), 90, 20) << "it heads right, towards the plate";

    const int walkIn = framesUntil([&] { return ants[0]->getTDAStatus() != TDA_ATTACKING; }, 9 * kFps);
    // The walk in takes 6 to 8 seconds. One of its frames has already gone on the heading check,
    // so the lower bound gives two frames of slack: 358 instead of 360.
    EXPECT_GE(walkIn, 6 * kFps - 2);
    EXPECT_LE(walkIn, 8 * kFps);
    // The ant aims at a point up to 5 units from the plate's centre on each axis; the extra 0.01
    // absorbs rounding.
    EXPECT_LE(std::abs(ants[0]->getPositionX() - plates[0]->getPositionX()), 5.01f);
    EXPECT_LE(std::abs(ants[0]->getPositionY() - plates[0]->getPositionY()), 5.01f);
    ASSERT_EQ(ants[0]->getTDAStatus(), TDA_CARRYING_LOOT);
    EXPECT_TRUE(ants[0]->isCarringLoot());
    EXPECT_EQ(bitesLeft(plates[0]), 5);
    EXPECT_EQ(manager->getScoreFriends(), 1);
    EXPECT_TRUE(log.contains("lootFood(0)"));
    EXPECT_TRUE(log.contains("trace: sfx antMunch"));

    const int walkHome = framesUntil([&] { return ants[0]->getTDAStatus() == TDA_IDLE; }, 5 * kFps);
    EXPECT_GE(walkHome, 2 * kFps - 2);
    EXPECT_LE(walkHome, 4 * kFps + 1);
    EXPECT_FALSE(ants[0]->isCarringLoot()) << "the chunk is gone at the hiding place";
    EXPECT_NEAR(ants[0]->getPositionX(), -150, 1);
    // The hiding place may lie 20 units above or below the seat, and arrival is judged by whole
    // units, which adds up to one more.
    EXPECT_NEAR(ants[0]->getPositionY(), plates[0]->getPositionY(), 21);

    runFrames(1);
    EXPECT_EQ(ants[0]->getTDAStatus(), TDA_ATTACKING) << "food is left, so it comes straight back";
    // The score rises when loot is taken, so setting out again adds nothing.
    EXPECT_EQ(manager->getScoreFriends(), 1);
}

TEST_F(TowerDefenseManagerTest, ALadybugSipsAndFliesTheDropHomeFaster) {
    manager->start();
    fillCup(1);
    runFrames(1);
    ASSERT_EQ(ladybugs[1]->getTDAStatus(), TDA_ATTACKING);
    const int flyIn = framesUntil([&] { return ladybugs[1]->getTDAStatus() != TDA_ATTACKING; }, 7 * kFps);
    EXPECT_GE(flyIn, 4 * kFps - 2);
    EXPECT_LE(flyIn, 6 * kFps);
    // A ladybug lands closer to its target than an ant does: 3 units at most on this axis instead
    // of 5.
    EXPECT_LE(std::abs(ladybugs[1]->getPositionX() - cups[1]->getPositionX()), 3.01f);
    ASSERT_EQ(ladybugs[1]->getTDAStatus(), TDA_CARRYING_LOOT);
    EXPECT_TRUE(ladybugs[1]->isCarringLoot());
    EXPECT_EQ(manager->getScoreFriends(), 1);
    EXPECT_TRUE(log.contains("trace: sfx lbSip"));
    EXPECT_FALSE(log.contains("lootFood")) << "a sip writes no log line";

    const int flyHome = framesUntil([&] { return ladybugs[1]->getTDAStatus() == TDA_IDLE; }, 3 * kFps);
    // The way home takes 1 to 2 seconds, half the ant's 2 to 4, so the bounds here are 58 and 121
    // frames.
    EXPECT_GE(flyHome, 1 * kFps - 2);
    EXPECT_LE(flyHome, 2 * kFps + 1);
    EXPECT_FALSE(ladybugs[1]->isCarringLoot());
    EXPECT_EQ(ants[1]->getTDAStatus(), TDA_IDLE);
}

TEST_F(TowerDefenseManagerTest, ASeatWithFoodAndDrinkSendsEitherInsect) {
    putFood(2);
    fillCup(2);
    manager->start();
    std::set<std::string> kinds;
    // The choice is drawn anew for each attack, so up to six rounds are given for both kinds to
    // turn up. The loop ends early once they have.
    for (int attack = 0; attack < 6 && kinds.size() < 2; ++attack) {
        runFrames(1);
        if (ants[2]->getTDAStatus() == TDA_ATTACKING) kinds.insert("ant");
        if (ladybugs[2]->getTDAStatus() == TDA_ATTACKING) kinds.insert("ladybug");
        EXPECT_FALSE(ants[2]->getTDAStatus() == TDA_ATTACKING && ladybugs[2]->getTDAStatus() == TDA_ATTACKING);
        ASSERT_GT(
            framesUntil([&] { return ants[2]->getTDAStatus() == TDA_IDLE && ladybugs[2]->getTDAStatus() == TDA_IDLE; },
                        13 * kFps),
            0);
    }
    EXPECT_EQ(kinds.size(), 2u);
}

TEST_F(TowerDefenseManagerTest, AnInsectWhoseLootIsEatenOnTheWayTurnsHomeEmptyHanded) {
    putFood(0);
    fillCup(1);
    manager->start();
    // Two seconds is less than the shortest way in, 4 seconds for the ladybug and 6 for the ant,
    // so both are still under way.
    runFrames(2 * kFps);
    ASSERT_EQ(ants[0]->getTDAStatus(), TDA_ATTACKING);
    ASSERT_EQ(ladybugs[1]->getTDAStatus(), TDA_ATTACKING);
    while (!plates[0]->isEmpty()) {
        // The bitten piece is handed back to the caller; the RefPtr lets go of it at the end of
        // each pass.
        eng::RefPtr<Food> eaten(plates[0]->bite());
    }
    while (cups[1]->isFilled()) {
        eng::RefPtr<DrinkDrop> drunk(cups[1]->drink());
    }
    runFrames(1);
    EXPECT_EQ(ants[0]->getTDAStatus(), TDA_RUNNING_AWAY);
    EXPECT_EQ(ladybugs[1]->getTDAStatus(), TDA_RUNNING_AWAY);
    EXPECT_GT(framesUntil([&] { return ants[0]->getTDAStatus() == TDA_IDLE; }, 5 * kFps), 0);
    EXPECT_FALSE(ants[0]->isCarringLoot());
    // No separate wait is needed, as the ladybug's way home is shorter than the ant's.
    EXPECT_EQ(ladybugs[1]->getTDAStatus(), TDA_IDLE);
    EXPECT_EQ(manager->getScoreFriends(), 0);
    runFrames(30);
    EXPECT_EQ(ants[0]->getTDAStatus(), TDA_IDLE) << "nothing left: no new attack";
}

TEST_F(TowerDefenseManagerTest, NothingToTakeOnArrivalSendsItHomeWithNoScore) {
    // Calling the arrival step directly skips the walk, so the empty plate is met for certain.
    manager->lootFood(ants[1], plates[1], ZONE_1);
    EXPECT_EQ(ants[1]->getTDAStatus(), TDA_RUNNING_AWAY);
    EXPECT_TRUE(log.contains("lootFood(1)"));
    EXPECT_TRUE(log.contains("food nullptr ;("));
    manager->lootDrink(ladybugs[2], cups[2], ZONE_2);
    EXPECT_EQ(ladybugs[2]->getTDAStatus(), TDA_RUNNING_AWAY);
    EXPECT_EQ(manager->getScoreFriends(), 0);
    EXPECT_FALSE(log.contains("trace: sfx"));

    putFood(1);
    // The ant is still running away from the first call, yet this bite scores: lootFood goes by
    // what the plate holds and not by the ant's status.
    manager->lootFood(ants[1], plates[1], ZONE_1);
    EXPECT_TRUE(log.contains("food not nullptr"));
    EXPECT_EQ(manager->getScoreFriends(), 1);
}

TEST_F(TowerDefenseManagerTest, HidingPlacesLieBeyondTheSeatsEdges) {
    struct Edges {
        ZONE zone;
        bool left, top, right;
    };
    const Edges cases[] = {{ZONE_0, true, false, false}, {ZONE_1, true, true, false}, {ZONE_2, false, true, true}};
    for (const Edges& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zone " << int(c.zone));
        const eng::Point seat = plates[c.zone]->getPosition();
        bool left = false, top = false, right = false;
        // Zones 1 and 2 each have two edges to choose from; 200 draws make it practically certain
        // that both come up.
        for (int i = 0; i < 200; ++i) {
            const eng::Point p = manager->getHideLocation(c.zone);
            // Exact comparison works because only the coordinate along the edge is drawn, while
            // the distance beyond it is fixed at 150.
            if (p.x == -150) {
                left = true;
                EXPECT_LE(std::abs(p.y - seat.y), 20.0f);
            } else if (p.x == W + 150) {
                right = true;
                EXPECT_LE(std::abs(p.y - seat.y), 20.0f);
            } else {
                ASSERT_FLOAT_EQ(p.y, H + 150) << p.x;
                top = true;
                EXPECT_LE(std::abs(p.x - seat.x), 20.0f);
            }
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(right, c.right);
    }
    // A zone outside the three has no seat to measure from and gets one fixed point off the
    // screen.
    const eng::Point nowhere = manager->getHideLocation(ZONE(3));
    EXPECT_EQ(nowhere, eng::Point(-100, -100));
}

TEST_F(TowerDefenseManagerTest, ArrivalMeansTheSameWholeUnit) {
    struct Case {
        eng::Point a, b;
        bool same;
    };
    // Coordinates are compared after rounding down: 1.2 and 1.9 both give 1, while 0.99 and 1.0
    // differ although they are close. The pair -0.5 and 0.2 shows that it is not cutting towards
    // zero, which would make both 0; rounding down gives -1 and 0.
    const Case cases[] = {
        {{1.2f, 3.9f}, {1.9f, 3.0f}, true},     {{0.99f, 0}, {1.0f, 0}, false}, {{5, 5.5f}, {5, 6}, false},
        {{-0.5f, -2.5f}, {-0.1f, -2.1f}, true}, {{-0.5f, 0}, {0.2f, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TowerDefenseManager::areTheSamePoints(c.a, c.b), c.same) << c.a.x << "," << c.a.y;
    }
}

TEST_F(TowerDefenseManagerTest, StopSendsEveryInsectAwayLootAndAll) {
    putFood(0);
    fillCup(2);
    manager->start();
    ASSERT_GT(framesUntil([&] { return ants[0]->getTDAStatus() == TDA_CARRYING_LOOT; }, 9 * kFps), 0);
    manager->addScoreToPeeps();
    // The game stops the attacks only when nothing is left to eat or drink.
    while (!plates[0]->isEmpty()) {
        eng::RefPtr<Food> eaten(plates[0]->bite());
    }
    while (cups[2]->isFilled()) {
        eng::RefPtr<DrinkDrop> drunk(cups[2]->drink());
    }
    manager->stop();
    for (int z = 0; z < 3; ++z) {
        SCOPED_TRACE(z);
        EXPECT_EQ(ants[z]->getTDAStatus(), TDA_RUNNING_AWAY);
        EXPECT_EQ(ladybugs[z]->getTDAStatus(), TDA_RUNNING_AWAY);
        // Exactly one action may be left, the way home; an attack movement still running beside it
        // would pull the insect back to the table.
        EXPECT_EQ(ants[z]->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(ladybugs[z]->getNumberOfRunningActions(), 1u);
    }
    EXPECT_TRUE(ants[0]->isCarringLoot()) << "the chunk stays on its carrier";
    // The score is read and not assumed, because the ladybug at seat 2 may have sipped before the
    // ant's bite.
    const int friends = manager->getScoreFriends();
    EXPECT_TRUE(log.contains("SCORES!!! Friends: " + std::to_string(friends) + ", Peeps: 1"));
    // Five seconds is longer than the slowest way home, which takes an ant 4.
    runFrames(5 * kFps);
    for (int z = 0; z < 3; ++z) {
        EXPECT_FALSE(onScreen(ants[z], W, H)) << "ant " << z;
        EXPECT_FALSE(onScreen(ladybugs[z], W, H)) << "ladybug " << z;
    }
}

TEST_F(TowerDefenseManagerTest, AFullTableIsRaidedSeatBySeatAndATapSavesTheMeal) {
    for (int z = 0; z < 3; ++z) {
        putFood(z);
        fillCup(z);
    }
    manager->start();
    // Every insect that comes in is seen on the table; every seat loses something.
    bool seenOnTable[3] = {}, carried[3] = {};
    int friends = 0;
    for (int frame = 0; frame < 30 * kFps; ++frame) {
        runFrames(1);
        for (int z = 0; z < 3; ++z) {
            for (TowerDefenseAttacker* insect :
                 {static_cast<TowerDefenseAttacker*>(ants[z]), static_cast<TowerDefenseAttacker*>(ladybugs[z])}) {
                if (insect->getTDAStatus() == TDA_ATTACKING && onScreen(insect, W, H)) seenOnTable[z] = true;
                if (insect->isCarringLoot()) carried[z] = true;
            }
        }
        ASSERT_GE(manager->getScoreFriends(), friends) << "the score only rises";
        friends = manager->getScoreFriends();
    }
    for (int z = 0; z < 3; ++z) {
        EXPECT_TRUE(seenOnTable[z]) << "seat " << z;
        EXPECT_TRUE(carried[z]) << "seat " << z;
    }
    // Even the slowest ant, 8 seconds in and 4 home, takes loot at about 8 and 20 seconds. That
    // makes two raids a seat in 30 seconds, or six for the table.
    EXPECT_GE(friends, 6) << "one raid every 7 to 12 s at each of three seats";

    // Seats 1 and 2 are eaten up and their insects go home; the child then taps seat 0's next
    // insect on its way in: it turns home with nothing.
    for (int z = 1; z < 3; ++z) {
        while (!plates[z]->isEmpty()) {
            eng::RefPtr<Food> eaten(plates[z]->bite());
        }
        while (cups[z]->isFilled()) {
            eng::RefPtr<DrinkDrop> drunk(cups[z]->drink());
        }
    }
    // With seats 1 and 2 empty and their insects home, no further score can come from them, so
    // later changes belong to seat 0.
    ASSERT_GT(framesUntil(
                  [&] {
                      for (int z = 1; z < 3; ++z) {
                          if (ants[z]->getTDAStatus() != TDA_IDLE || ladybugs[z]->getTDAStatus() != TDA_IDLE)
                              return false;
                      }
                      return true;
                  },
                  5 * kFps),
              0);
    // Seat 0 may have been eaten bare during the raids, and an insect sets out only if there is
    // something to take.
    if (plates[0]->isEmpty() && !cups[0]->isFilled()) putFood(0);
    ASSERT_GT(
        framesUntil(
            [&] { return ants[0]->getTDAStatus() == TDA_ATTACKING || ladybugs[0]->getTDAStatus() == TDA_ATTACKING; },
            13 * kFps),
        0);
    runFrames(2 * kFps);
    // Score, bites and cup are noted right before the tap, so the checks at the end cover the way
    // home alone.
    const int before = manager->getScoreFriends();
    const int bites = bitesLeft(plates[0]);
    const bool cupFilled = cups[0]->isFilled();
    TowerDefenseAttacker* tapped = nullptr;
    if (ants[0]->getTDAStatus() == TDA_ATTACKING) {
        tapped = ants[0];
        manager->runAwayAnt(ants[0], ZONE_0);
    } else {
        tapped = ladybugs[0];
        manager->runAwayLadybug(ladybugs[0], ZONE_0);
    }
    EXPECT_EQ(tapped->getTDAStatus(), TDA_RUNNING_AWAY);
    ASSERT_GT(framesUntil([&] { return tapped->getTDAStatus() == TDA_IDLE; }, 5 * kFps), 0);
    EXPECT_FALSE(tapped->isCarringLoot());
    // Arrival needs only the same whole unit, so the insect may stop anywhere from -150 up to just
    // short of -149.
    EXPECT_FLOAT_EQ(std::floor(tapped->getPositionX()), -150);
    EXPECT_EQ(bitesLeft(plates[0]), bites);
    EXPECT_EQ(cups[0]->isFilled(), cupFilled);
    EXPECT_EQ(manager->getScoreFriends(), before) << "a tap scores nothing for the insects";
}

} // namespace
