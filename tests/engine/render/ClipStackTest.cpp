/*
 * Checks the stencil state that ClipStack gives for nested clips. A level is opened with push,
 * which selects writing its bit, then beginContents switches to testing, and pop returns to the
 * level outside. Tests walk through such sequences and read state and depth after the steps.
 */
#include <gtest/gtest.h>

#include "engine/render/gles2/ClipStack.h"

using eng::gles2::ClipStack;
using Mode = eng::gles2::StencilState::Mode;

namespace {

TEST(ClipStackTest, EachLevelWritesItsOwnBitAndContentsTestEveryOpenLevel) {
    struct Step {
        const char* op; // "push", "invert" (push inverted), "contents", "pop"
        Mode mode;
        uint8_t writeBit, ref, mask;
    };
    // Three levels, the middle one inverted, then back out.
    const Step steps[] = {
        {"push", Mode::Write, 0x01, 0, 0},   {"contents", Mode::Test, 0, 0x01, 0x01},
        {"invert", Mode::Write, 0x02, 0, 0}, {"contents", Mode::Test, 0, 0x01, 0x03},
        {"push", Mode::Write, 0x04, 0, 0},   {"contents", Mode::Test, 0, 0x05, 0x07},
        {"pop", Mode::Test, 0, 0x01, 0x03},  {"pop", Mode::Test, 0, 0x01, 0x01},
        {"pop", Mode::Off, 0, 0, 0},
    };
    ClipStack stack;
    for (const Step& s : steps) {
        const std::string op = s.op;
        uint8_t cleared = 0;
        if (op == "push" || op == "invert")
            cleared = stack.push(0.25f, op == "invert");
        else if (op == "contents")
            stack.beginContents();
        else
            stack.pop();
        SCOPED_TRACE(op + " at depth " + std::to_string(stack.depth()));
        EXPECT_EQ(stack.state().mode, s.mode);
        // Only the fields that mean something in the current mode are compared. The zeros
        // elsewhere in the table are fillers.
        if (s.mode == Mode::Write) {
            EXPECT_EQ(cleared, s.writeBit); // the bit to clear before the stencil is drawn
            EXPECT_EQ(stack.state().writeBit, s.writeBit);
            EXPECT_FLOAT_EQ(stack.state().alphaThreshold, 0.25f);
        } else if (s.mode == Mode::Test) {
            EXPECT_EQ(stack.state().ref, s.ref);
            EXPECT_EQ(stack.state().mask, s.mask);
        }
    }
}

TEST(ClipStackTest, LevelsBeyondEightSkipTheirStencilAndKeepTheOuterClip) {
    ClipStack stack;
    for (int i = 0; i < ClipStack::kMaxLevels; ++i) {
        stack.push(0, false);
        stack.beginContents();
    }
    EXPECT_EQ(stack.state().mask, 0xFF);
    // Pushed inverted on purpose: had this ninth level counted, its bit would be missing from ref,
    // which must stay 0xFF below.
    EXPECT_EQ(stack.push(0, true), 0); // no bit left
    EXPECT_EQ(stack.state().mode, Mode::Skip);
    stack.beginContents();
    EXPECT_EQ(stack.state().mode, Mode::Test);
    EXPECT_EQ(stack.state().mask, 0xFF);
    EXPECT_EQ(stack.state().ref, 0xFF);
    // The skipped level still counted in depth, so it needs its own pop, and that must not close
    // the eighth.
    stack.pop();
    EXPECT_EQ(stack.depth(), ClipStack::kMaxLevels);
    EXPECT_EQ(stack.state().mask, 0xFF);
}

TEST(ClipStackTest, UnbalancedEndsAndResetLeaveNoClip) {
    ClipStack stack;
    stack.pop(); // nothing open: no effect
    stack.beginContents();
    EXPECT_EQ(stack.state().mode, Mode::Off);
    // Left open on purpose, so that reset has a level to drop.
    stack.push(0, false);
    stack.reset();
    EXPECT_EQ(stack.depth(), 0);
    EXPECT_EQ(stack.state().mode, Mode::Off);
}

} // namespace
