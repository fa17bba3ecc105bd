// One piece of food, drawn through a stencil of six mask pieces. Every bite hides one piece
// (0, 1, 3, 4, 5 in random order, then 2) and hands out a new Food that shows just the bitten
// chunk; the first bite scatters crumbs. Owns its pictures, stencil and crumbs; the chunks it
// hands out belong to the caller.
#pragma once
#include <array>
#include <vector>

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "table/TableTypes.h"

class Food : public eng::Layer {
public:
    static constexpr int BITES = 6;
    // Tag of mask piece k is MASK_TAG + k.
    static constexpr int MASK_TAG = 100;

    // maskRotation -1 draws a random right angle; cutTag 100..105 makes the chunk of piece
    // cutTag - 100, any other value a whole food.
    static Food* createWithType(FOOD_TYPE type, FOOD_VARIANT variant, float rotation, float maskRotation, int cutTag);
    bool initWithType(FOOD_TYPE type, FOOD_VARIANT variant, float rotation, float maskRotation, int cutTag);

    FOOD_TYPE getFoodType() const { return _type; }
    FOOD_VARIANT getFoodVariant() const { return _variant; }
    // The bitten-off chunk, or nullptr when nothing is left.
    Food* bite();
    bool canBite() const { return _bitesLeft > 0; }

private:
    Food() = default;
    bool buildStencil(bool chunk);
    bool buildPicture();
    bool cutChunk(int piece);
    void makeCrumbs();

    FOOD_TYPE _type = FOOD_TYPE_NONE;
    FOOD_VARIANT _variant = FOOD_VARIANT_NONE;
    int _maskRotation = 0;
    std::vector<eng::Sprite*> _pieces;
    eng::Sprite* _picture = nullptr;
    std::array<eng::Sprite*, BITES> _masks{};
    eng::Sprite* _cutPiece = nullptr;
    eng::Node* _stencil = nullptr;
    eng::ClippingNode* _clip = nullptr;
    int _bitesLeft = BITES;
    std::vector<eng::Sprite*> _crumbs;
};
