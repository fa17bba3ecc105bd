// One paper piece of the win confetti: a small sprite in one of six looks that, once told to,
// falls by its own speed per frame while spinning, and after a drop of its own length goes back
// to wait above the window. Moved by hand, not by actions, and recycled rather than re-made.
// Owns nothing beyond the sprite; the confetti places and drives it.
#pragma once

#include "engine/scene/Sprite.h"

class WinConfettiPiece : public eng::Sprite {
public:
    // Null when the look's frame is missing.
    static WinConfettiPiece* create();
    bool init() override;

    bool isFalling() const { return _falling; }
    // Drops in just inside the window's top edge; nothing when already falling.
    void startFalling();
    // One frame of falling and spinning; nothing while waiting.
    void updateParams();
    bool shouldRestart() const { return _fallen > _maxFall; }
    // Waits above the window again with a new speed and spin; keeps its turn and drop length.
    void restart();

    float getSpeed() const { return _speed; }
    float getSpin() const { return _spin; }
    float getMaxFall() const { return _maxFall; }

private:
    WinConfettiPiece() = default;

    float _speed = 1.0f;
    float _spin = 0.0f;
    float _fallen = 0.0f;
    float _maxFall = 220.0f;
    bool _falling = false;
};
