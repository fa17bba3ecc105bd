/*
 * Checks the confetti shower of the result box by its numbers rather than its pixels: where the
 * pieces wait, how they drop in, how far they fall and how they are used again. One test steps a
 * single piece by hand through drop-in, fall and restart, while the others put a whole shower on
 * the stage and let frames drive it. The random generator is seeded wherever pieces move or their
 * looks are counted, so a run repeats exactly. Heights are relative to the middle of a 300-unit
 * window, so its edges lie at 150 and -150 and a waiting piece sits at 180 or more.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/base/Random.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "gameover/WinConfetti.h"
#include "gameover/WinConfettiPiece.h"
#include "ui/ArtFixture.h"

namespace {

class WinConfettiTest : public uitest::ArtTest {
protected:
    // A failed creation is reported here but doesn't stop the test, so callers must still assert
    // that the result isn't null before using it.
    WinConfetti* makeConfetti() {
        WinConfetti* confetti = WinConfetti::create();
        EXPECT_NE(confetti, nullptr);
        return confetti ? onStage(confetti) : nullptr;
    }
};

bool isWhole(float v) { return v == std::floor(v); }

// The limits a piece must meet whenever it waits, both when new and after a restart. The caller
// gives the sideways limit because the two cases differ: 50 for a new piece, 52 for a restarted
// one.
void expectWaiting(const WinConfettiPiece* piece, float xLimit) {
    EXPECT_FALSE(piece->isFalling());
    EXPECT_TRUE(isWhole(piece->getPositionX()) && isWhole(piece->getPositionY()));
    EXPECT_LE(std::abs(piece->getPositionX()), xLimit);
    EXPECT_GE(piece->getPositionY(), 180.0f);
    EXPECT_LE(piece->getPositionY(), 220.0f);
    EXPECT_GE(piece->getSpeed(), 0.5f);
    EXPECT_LE(piece->getSpeed(), 1.5f);
    EXPECT_GE(piece->getSpin(), -5.0f);
    EXPECT_LE(piece->getSpin(), 5.0f);
}

TEST_F(WinConfettiTest, FiftyPiecesWaitAboveAWindowClippedToThePanelShape) {
    // Collected over all three seeds, 150 pieces in total, so that one shower lacking a look
    // doesn't fail the test.
    std::set<std::string> looks;
    for (uint32_t seed : {1u, 2u, 3u}) {
        eng::seedRandom(seed);
        WinConfetti* confetti = makeConfetti();
        ASSERT_NE(confetti, nullptr);
        EXPECT_EQ(confetti->getContentSize(), eng::Size(140, 300));

        auto clips = tabletest::findNodes(confetti, [](eng::Node* n) { return dynamic_cast<eng::ClippingNode*>(n); });
        ASSERT_EQ(clips.size(), 1u);
        auto* clip = static_cast<eng::ClippingNode*>(clips[0]);
        EXPECT_FALSE(clip->isInverted());
        EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.0f);
        auto windows = tabletest::findNodes(clip->getStencil(), [](eng::Node* n) {
            return dynamic_cast<eng::Scale9Sprite*>(n) && n->getDescriptionFrame() == "9slicebg.png";
        });
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows[0]->getContentSize(), eng::Size(140, 300));
        EXPECT_EQ(windows[0]->getPosition(), eng::Point(0, 0));

        ASSERT_EQ(confetti->getPieces().size(), 50u);
        EXPECT_EQ(clip->getChildrenCount(), 50u);
        for (WinConfettiPiece* piece : confetti->getPieces()) {
            EXPECT_EQ(piece->getParent(), clip);
            expectWaiting(piece, 50.0f);
            EXPECT_FLOAT_EQ(piece->getRotation(), 0.0f);
            EXPECT_GE(piece->getMaxFall(), 220.0f);
            EXPECT_LE(piece->getMaxFall(), 270.0f);
            looks.insert(piece->getDescriptionFrame());
        }
    }
    EXPECT_EQ(looks, (std::set<std::string>{"win_confetti_0.png", "win_confetti_1.png", "win_confetti_2.png",
                                            "win_confetti_3.png", "win_confetti_4.png", "win_confetti_5.png"}));
}

TEST_F(WinConfettiTest, NothingMovesBeforeStart) {
    WinConfetti* confetti = makeConfetti();
    ASSERT_NE(confetti, nullptr);
    std::vector<eng::Point> before;
    for (WinConfettiPiece* piece : confetti->getPieces()) before.push_back(piece->getPosition());
    // At one chance in ten per frame, 120 frames would drop nearly every piece if the shower ran
    // without being started.
    runFrames(120);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_FALSE(confetti->getPieces()[i]->isFalling());
        EXPECT_EQ(confetti->getPieces()[i]->getPosition(), before[i]);
    }
}

TEST_F(WinConfettiTest, EachWaitingPieceDropsInWithOneChanceInTenPerFrame) {
    int dropped = 0;
    constexpr int kTrials = 40;
    for (int trial = 0; trial < kTrials; ++trial) {
        eng::seedRandom(100u + static_cast<uint32_t>(trial));
        WinConfetti* confetti = makeConfetti();
        ASSERT_NE(confetti, nullptr);
        std::vector<eng::Point> before;
        for (WinConfettiPiece* piece : confetti->getPieces()) before.push_back(piece->getPosition());
        confetti->start();
        runFrames(1);
        for (size_t i = 0; i < before.size(); ++i) {
            WinConfettiPiece* piece = confetti->getPieces()[i];
            if (!piece->isFalling()) {
                EXPECT_EQ(piece->getPosition(), before[i]);
                continue;
            }
            ++dropped;
            // Jumped just inside the top edge, then fell one step.
            EXPECT_EQ(piece->getPositionX(), before[i].x);
            // Adding the speed back undoes the single step and gives the drop-in height. A piece
            // now at 138.8 with speed 1.2 came in at 140, a whole number between 130 and 145.
            const float top = piece->getPositionY() + piece->getSpeed();
            EXPECT_NEAR(top, std::round(top), 1e-3f);
            EXPECT_GE(std::round(top), 130.0f);
            EXPECT_LE(std::round(top), 145.0f);
            EXPECT_NEAR(piece->getRotation(), piece->getSpin(), 1e-4f);
        }
        // Taken off the stage so that started showers don't pile up there from trial to trial.
        confetti->removeFromParent();
    }
    // 2000 draws of one in ten: about 200.
    EXPECT_GT(dropped, 150);
    EXPECT_LT(dropped, 250);
}

TEST_F(WinConfettiTest, APieceFallsItsLengthThenWaitsAboveWithItsTurnKept) {
    eng::seedRandom(7);
    WinConfettiPiece* piece = WinConfettiPiece::create();
    ASSERT_NE(piece, nullptr);
    onStage(piece);
    piece->setPosition(10, 200);
    piece->updateParams();
    EXPECT_EQ(piece->getPosition(), eng::Point(10, 200)) << "a waiting piece does not move";

    piece->startFalling();
    ASSERT_TRUE(piece->isFalling());
    const float startY = piece->getPositionY();
    piece->startFalling();
    EXPECT_EQ(piece->getPositionY(), startY) << "a second drop-in does not jump";

    const float speed = piece->getSpeed(), spin = piece->getSpin(), maxFall = piece->getMaxFall();
    int frames = 0;
    // The slowest, longest fall is 270 units at 0.5 a frame, 541 frames, so the cap of 1000 is
    // reached only if the piece never asks to restart.
    while (!piece->shouldRestart() && frames < 1000) {
        piece->updateParams();
        ++frames;
    }
    // Strictly more than its length: the first frame past it.
    EXPECT_EQ(frames, static_cast<int>(std::floor(maxFall / speed)) + 1);
    EXPECT_NEAR(piece->getPositionY(), startY - frames * speed, 0.01f);
    // The lowest drop-in is 130 and the longest fall 270, overshot by at most one step of 1.5,
    // which ends at -141.5.
    EXPECT_GT(piece->getPositionY(), -150.0f) << "still inside the window";
    const float turned = piece->getRotation();
    EXPECT_NEAR(turned, frames * spin, 0.05f);

    piece->restart();
    expectWaiting(piece, 52.0f);
    // Restarting must also clear the distance fallen, or the piece would ask for another restart
    // straight away.
    EXPECT_FALSE(piece->shouldRestart());
    EXPECT_FLOAT_EQ(piece->getRotation(), turned);
    EXPECT_FLOAT_EQ(piece->getMaxFall(), maxFall);
}

TEST_F(WinConfettiTest, TheShowerRecyclesEveryPieceAndNeverLeavesTheWindow) {
    eng::seedRandom(11);
    WinConfetti* confetti = makeConfetti();
    ASSERT_NE(confetti, nullptr);
    // A copy of the list, so the last check can compare the same pointers in the same order.
    const std::vector<WinConfettiPiece*> pieces = confetti->getPieces();
    confetti->start();
    // If the second call added another update, pieces would move twice their speed each frame and
    // the step check below would fail.
    confetti->start();
    std::set<const WinConfettiPiece*> fell, recycled;
    std::vector<float> lastY(pieces.size());
    // A full fall takes at most 541 frames, which leaves over 600 for a piece to get its
    // one-in-ten chance and be recycled at least once.
    for (int frame = 0; frame < 1200; ++frame) {
        for (size_t i = 0; i < pieces.size(); ++i) lastY[i] = pieces[i]->getPositionY();
        runFrames(1);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const WinConfettiPiece* piece = pieces[i];
            if (piece->isFalling()) {
                fell.insert(piece);
                EXPECT_GT(piece->getPositionY(), -150.0f);
                EXPECT_LT(piece->getPositionY(), 150.0f);
                // One step per frame, even though start() was called twice.
                if (lastY[i] < 150.0f) {
                    // Applies only to pieces already inside the window a frame ago, since one that
                    // has just dropped in also jumped down from 180 or more. It also means a
                    // finished piece can't restart and drop in again within one frame.
                    EXPECT_NEAR(lastY[i] - piece->getPositionY(), piece->getSpeed(), 1e-3f);
                }
            } else if (lastY[i] < 150.0f) {
                // Inside the window last frame and no longer falling: its fall ended and it went
                // back above.
                recycled.insert(piece);
                EXPECT_GE(piece->getPositionY(), 180.0f);
            }
        }
    }
    EXPECT_EQ(fell.size(), pieces.size());
    EXPECT_EQ(recycled.size(), pieces.size());
    EXPECT_EQ(confetti->getPieces(), pieces) << "recycled, never re-made";
}

} // namespace
