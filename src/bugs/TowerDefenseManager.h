// The insects' side of play: for each seat it decides when the ant goes after the plate's food
// or the ladybug after the cup's drink, steers it in, lets it take one bite or sip and sends it
// back into hiding; it also keeps the Friends' (insects') and the Peeps' (guests') scores.
// One per game scene. Owns nothing: the plates, cups and insects are the scene's children.
#pragma once
#include <array>
#include <cstdint>

#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/PerSceneInstance.h"
#include "table/Cup.h"
#include "table/Plate.h"
#include "table/TableTypes.h"

// Seat i of the table.
enum ZONE : int32_t { ZONE_0 = 0, ZONE_1 = 1, ZONE_2 = 2 };

class TowerDefenseManager : public eng::Layer, public eng::PerSceneInstance<TowerDefenseManager> {
    friend class eng::PerSceneInstance<TowerDefenseManager>;

public:
    // One zone per seat.
    static constexpr int ZONES = MAX_SEATS;

    bool init() override;

    void registerAntForZone(Ant* ant, ZONE zone);
    void registerLadybugForZone(Ladybug* ladybug, ZONE zone);
    void registerPlateForZone(Plate* plate, ZONE zone);
    void registerCupForZone(Cup* cup, ZONE zone);

    // Attacks begin only once every seat has its plate, cup, ant and ladybug.
    void start();
    // Every insect walks to a new hiding place; the scores go to the log.
    void stop();

    void update(float dt) override;
    void updateForZone(ZONE zone);
    void startAttackFood(Ant* ant, Plate* plate, ZONE zone);
    void startAttackDrink(Ladybug* ladybug, Cup* cup, ZONE zone);
    void lootFood(Ant* ant, Plate* plate, ZONE zone);
    void lootDrink(Ladybug* ladybug, Cup* cup, ZONE zone);
    void runAwayAnt(Ant* ant, ZONE zone);
    void runAwayLadybug(Ladybug* ladybug, ZONE zone);

    // A new point out of sight for the zone's insects, remembered as where they walk home to.
    eng::Point getHideLocation(ZONE zone);
    // Within the same whole unit on both axes.
    static bool areTheSamePoints(eng::Point a, eng::Point b);

    void addScoreToFriends() { ++_scoreFriends; }
    void addScoreToPeeps() { ++_scorePeeps; }
    int32_t getScoreFriends() const { return _scoreFriends; }
    int32_t getScorePeeps() const { return _scorePeeps; }

private:
    TowerDefenseManager() = default;
    static bool isZone(ZONE zone) { return zone >= 0 && zone < ZONES; }
    bool isComplete(int zone) const;
    void goHome(TowerDefenseAttacker* attacker, ZONE zone, float minSeconds, float maxSeconds);
    // The steps of updateForZone: an attack begins, or the seat's ant and ladybug move on.
    void startAttackIfLaid(ZONE zone);
    void moveAnt(ZONE zone);
    void moveLadybug(ZONE zone);

    eng::Size _visibleSize;
    std::array<Ant*, ZONES> _ants{};
    std::array<Ladybug*, ZONES> _ladybugs{};
    std::array<Plate*, ZONES> _plates{};
    std::array<Cup*, ZONES> _cups{};
    float _foodSpread = 5.0f;
    float _drinkSpread = 3.0f;
    std::array<eng::Point, ZONES> _targets{{{-100, -100}, {-100, -100}, {-100, -100}}};
    std::array<eng::Point, ZONES> _hideLocations{{{-100, -100}, {-100, -100}, {-100, -100}}};
    std::array<bool, ZONES> _attackRunning{};
    int32_t _scoreFriends = 0;
    int32_t _scorePeeps = 0;
};
