// What the attack manager needs of any insect that raids the table: its status, whether it
// carries loot, and turning to face where it walks. Owns nothing; the derived insects own their
// pictures and their loot. Never moves itself: its owner moves it with actions.
#pragma once
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

enum TDA_STATUS : int32_t {
    TDA_IDLE = 0,
    TDA_ATTACKING = 1,
    TDA_RUNNING_AWAY = 2,
    TDA_CARRYING_LOOT = 3,
};

class TowerDefenseAttacker : public eng::Layer {
public:
    bool init() override;

    // Faces from `from` towards `to` at once; the same two points leave the rotation alone.
    void stearOn(eng::Point from, eng::Point to);

    TDA_STATUS getTDAStatus() const { return _tdaStatus; }
    void setTDAStatus(TDA_STATUS status) { _tdaStatus = status; }
    bool isCarringLoot() const { return _carringLoot; }
    // A tap at this scene point sends the insect away: it is on its way to the table, carries
    // nothing, and the point falls on its tap area.
    bool canBeChasedAt(eng::Point scenePoint) const;

    void pauseUpdate() { unscheduleUpdate(); }
    void runUpdate() { scheduleUpdate(); }

protected:
    TowerDefenseAttacker() = default;

    TDA_STATUS _tdaStatus = TDA_IDLE;
    bool _carringLoot = false;
    // The tap area, in the insect's own coordinates (built by Ant and Ladybug).
    eng::Sprite* _shadow = nullptr;
    friend struct TestPeer;
};
