/*
 * Keeps one piece's state as it alternates between waiting and falling. startFalling() moves it to
 * the window's top, updateParams() adds each step to the distance fallen, and restart() returns it
 * to waiting once the caller sees that distance exceed the limit.
 */
#include "gameover/WinConfettiPiece.h"

#include <string>

#include "engine/base/Random.h"

namespace {

float drawSpeed() { return eng::random<float>(0.5f, 1.5f); }
float drawSpin() { return eng::random<float>(-5.0f, 5.0f); }

} // namespace

WinConfettiPiece* WinConfettiPiece::create() {
    auto* piece = new WinConfettiPiece();
    return eng::autoreleaseIfBuilt(piece, piece->init());
}

namespace {
// The pictures win_confetti_0..5.png.
constexpr int CONFETTI_LOOKS = 6;
} // namespace

bool WinConfettiPiece::init() {
    const int look = eng::random<int>(0, CONFETTI_LOOKS - 1);
    if (!initWithSpriteFrameName("win_confetti_" + std::to_string(look) + ".png")) return false;
    _speed = drawSpeed();
    _spin = drawSpin();
    _fallen = 0.0f;
    _maxFall = eng::random<float>(220.0f, 270.0f);
    _falling = false;
    return true;
}

void WinConfettiPiece::startFalling() {
    // A second call in mid-fall would lift the piece back to the top while _fallen kept its count.
    if (_falling) return;
    _falling = true;
    const int y = eng::random<int>(130, 145);
    setPosition(getPositionX(), static_cast<float>(y));
}

void WinConfettiPiece::updateParams() {
    if (!_falling) return;
    setRotation(getRotation() + _spin);
    _fallen += _speed;
    setPosition(getPositionX(), getPositionY() - _speed);
}

void WinConfettiPiece::restart() {
    _falling = false;
    // Without this reset shouldRestart() would stay true and the piece would be sent back up every
    // frame.
    _fallen = 0.0f;
    _speed = drawSpeed();
    _spin = drawSpin();
    const int x = eng::random<int>(-52, 52);
    const int y = eng::random<int>(180, 220);
    setPosition(static_cast<float>(x), static_cast<float>(y));
}
