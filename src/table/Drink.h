// The liquid seen from above in a cup or in the open thermos: a tinted disc with slowly
// turning waves and bubbles and one or two floating add-ons. Six levels; each sip shrinks the
// disc, at zero it is hidden. Owns its pictures; the drops it hands out belong to the caller.
#pragma once
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "table/DrinkDrop.h"
#include "table/TableTypes.h"

class Drink : public eng::Layer {
public:
    // An empty drink: pictures built, liquid hidden, nothing filled.
    static Drink* create();
    bool init() override;

    // Fills an empty drink to its full level; does nothing for -1 or when already filled.
    void fillWithType(DRINK_TYPE type, bool animated);
    // Lowers the level by `amount` (not below 0); a new drop, or nullptr when already empty.
    DrinkDrop* sip(int amount);
    bool isFilled() const { return _isFilled; }
    // A new drop of the drink's (last) type, whatever the level.
    DrinkDrop* getDrinkDrop();
    // The liquid disc, in this drink's space: the cup tests pours against its box.
    const eng::Sprite* getBase() const { return _base; }

    // Turns the waves and the bubbles a little; fixed steps per frame.
    void update(float dt) override;

private:
    Drink() = default;
    void fill(bool animated);
    void showLevel();

    DRINK_TYPE _type = DRINK_TYPE_NONE;
    eng::Layer* _content = nullptr;
    eng::Sprite* _bubbles = nullptr;
    eng::Sprite* _waves = nullptr;
    float _bubbleSpin = 0;
    float _waveSpin = 0;
    std::vector<eng::Sprite*> _addons;
    int _level = 0;
    int _maxLevel = 6;
    bool _isFilled = false;

    friend struct TestPeer;
    eng::Sprite* _base = nullptr;
};
