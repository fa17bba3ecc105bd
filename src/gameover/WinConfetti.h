// The endless confetti shower over the winner's score: a 140 x 300 window, clipped to the
// opaque pixels of the panel picture, in which paper pieces waiting above the top edge drop in
// at random moments, fall and spin, and wait above again. Still until start(), then showers for
// as long as it lives. Owns the window and the pieces; does not know the result box.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"

class WinConfettiPiece;

class WinConfetti : public eng::Layer {
public:
    static WinConfetti* create();
    bool init() override;

    // Starts the shower; again changes nothing.
    void start();
    void update(float dt) override;

    const std::vector<WinConfettiPiece*>& getPieces() const { return _pieces; }

private:
    WinConfetti() = default;

    eng::Scale9Sprite* _stencilPicture = nullptr;
    eng::Node* _stencil = nullptr;
    eng::ClippingNode* _clip = nullptr;
    std::vector<WinConfettiPiece*> _pieces; // children of _clip, which this layer owns
    int32_t _pieceCount = 50;
};
