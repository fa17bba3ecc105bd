// A ladybug: a body, two wings that flap for as long as it lives, a shell on top and an
// invisible tap area, in one of three looks. Carries one drop of drink at a time, which it owns
// while it carries it. Its status and its walking belong to whoever moves it.
#pragma once
#include "bugs/TowerDefenseAttacker.h"
#include "engine/scene/Sprite.h"
#include "table/DrinkDrop.h"

class Ladybug : public TowerDefenseAttacker {
public:
    static Ladybug* create();
    bool init() override;

    // The drop rides under the ladybug; nullptr only forgets the pointer.
    void setLootedDrinkDrop(DrinkDrop* drop);
    // Removes and destroys the carried drop, if any.
    void cleanLootedDrinkDrop();

private:
    Ladybug() = default;

    eng::Sprite* _up = nullptr;
    eng::Sprite* _wingLeft = nullptr;
    eng::Sprite* _wingRight = nullptr;
    DrinkDrop* _lootedDrinkDrop = nullptr;
    eng::Sprite* _body = nullptr;
};
