/*
 * Builds a clipped window with its pieces parked above it, then drives them frame by frame. Once
 * start() schedules update(), each frame may release a waiting piece, moves the falling ones and
 * sends those that have dropped far enough back up to wait.
 */
#include "gameover/WinConfetti.h"

#include "engine/base/Random.h"
#include "gameover/WinConfettiPiece.h"

WinConfetti* WinConfetti::create() {
    auto* confetti = new WinConfetti();
    return eng::autoreleaseIfBuilt(confetti, confetti->init());
}

bool WinConfetti::init() {
    if (!Layer::init()) return false;
    _stencilPicture = eng::Scale9Sprite::createWithSpriteFrameName("9slicebg.png");
    _stencil = eng::Node::create();
    _clip = eng::ClippingNode::create();
    if (!_stencilPicture || !_stencil || !_clip) return false;

    _stencilPicture->setContentSize({140, 300});
    _stencilPicture->setPosition(0, 0);
    _stencilPicture->setColor(eng::colors::BLACK);
    _stencil->addChild(_stencilPicture, 1);

    _clip->setPosition(0, 0);
    _clip->setInverted(false);
    _clip->setAlphaThreshold(0.0f);
    _clip->setStencil(_stencil);
    addChild(_clip, 1);

    _pieces.reserve(static_cast<size_t>(_pieceCount));
    for (int i = 0; i < _pieceCount; ++i) {
        WinConfettiPiece* piece = WinConfettiPiece::create();
        if (!piece) return false;
        const int x = eng::random<int>(-50, 50);
        // Heights of 180 to 220 lie above the window's top edge at 150 (half of 300), so the
        // clipping hides waiting pieces.
        const int y = eng::random<int>(180, 220);
        piece->setPosition(static_cast<float>(x), static_cast<float>(y));
        _clip->addChild(piece);
        _pieces.push_back(piece);
    }
    setContentSize(_stencilPicture->getContentSize());
    return true;
}

void WinConfetti::start() { scheduleUpdate(); }

void WinConfetti::update(float) {
    for (WinConfettiPiece* piece : _pieces) {
        // A waiting piece has a one in ten chance per frame, so it waits about ten frames on
        // average and the pieces drop in scattered.
        if (!piece->isFalling() && eng::random<int>(0, 9) == 2) piece->startFalling();
        piece->updateParams();
        if (piece->shouldRestart()) piece->restart();
    }
}
