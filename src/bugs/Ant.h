// An ant: a body, six legs that swing every frame and an invisible tap area, in one of three
// looks. Carries one bitten chunk of food at a time, which it owns while it carries it. Its
// status and its walking belong to whoever moves it (the attack manager, or a decoration).
#pragma once
#include <array>

#include "bugs/TowerDefenseAttacker.h"
#include "engine/scene/Sprite.h"
#include "table/Food.h"

class Ant : public TowerDefenseAttacker {
public:
    static constexpr int LEGS = 6;

    static Ant* create();
    bool init() override;
    // Legs swing between -_legMaxAngle and +_legMaxAngle; the frame time is not used.
    void update(float dt) override;

    // The chunk rides on the ant; nullptr only forgets the pointer.
    void setLootedFood(Food* food);
    // Removes and destroys the carried chunk, if any.
    void cleanLootedFood();

private:
    Ant() = default;

    std::array<eng::Sprite*, LEGS> _legs{};
    Food* _lootedFood = nullptr;
    std::array<float, LEGS> _legSpeeds{2, 2, 2, 2, 2, 2};
    float _legMaxAngle = 10.0f;
    eng::Sprite* _body = nullptr;
};
