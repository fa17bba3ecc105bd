/*
 * Checks the engine's basic services: seeded random draws, the switchable clock, log capture and
 * affine transforms. The generator, the clock and the trace switch are shared by the whole
 * process, so the random tests seed before drawing, and the clock and log tests end with the real
 * clock and with tracing off.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/base/AffineTransform.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

using namespace eng;

TEST(RandomTest, DrawsFromClosedRangesAndRepeatsUnderASeed) {
    seedRandom(42);
    std::set<int> seen;
    // Both start well inside the range, so only the draws can push them out to its ends.
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        int v = random<int>(0, 2);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 2);
        seen.insert(v);
        float f = random<float>(-5.0f, 5.0f);
        ASSERT_GE(f, -5.0f);
        ASSERT_LE(f, 5.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    // Seeing all three values shows that the upper bound can be drawn too.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_LT(lo, -4.9f);
    EXPECT_GT(hi, 4.9f);
    EXPECT_EQ(random<int>(7, 7), 7);

    seedRandom(9);
    int a = random<int>(0, 1000000);
    seedRandom(9);
    EXPECT_EQ(random<int>(0, 1000000), a);
}

// The draws are the engine's own arithmetic on the generator's output, not a C++ library's
// distribution, so a seed gives the same numbers on every platform; the generator's 10000th
// output is fixed by the standard.
TEST(RandomTest, DrawsAreTheGeneratorsOutputReducedTheSameWayEverywhere) {
    seedRandom(5489);
    // Discards 9999 outputs so that the next draw uses the 10000th. Its range lacks only one of
    // the 2^32 possible outputs, so the raw output is expected back unchanged.
    for (int i = 0; i < 9999; ++i) randomEngine()();
    EXPECT_EQ(random<uint32_t>(0, 0xFFFFFFFEu), 4123659995u);

    // The full int64_t range has 2^64 values, a count that wraps to 0 in 64 bits and cannot be
    // used as a divisor.
    struct Range {
        int64_t lo, hi;
    };
    // Whole-width ranges, reversed bounds and one-value ranges stay inside.
    for (const Range r : {Range{INT64_MIN, INT64_MAX}, Range{3, -3}, Range{INT32_MIN, INT32_MAX}, Range{0, 0}}) {
        for (int i = 0; i < 200; ++i) {
            const int64_t v = random<int64_t>(r.lo, r.hi);
            ASSERT_GE(v, std::min(r.lo, r.hi));
            ASSERT_LE(v, std::max(r.lo, r.hi));
        }
    }
    EXPECT_EQ(random<double>(2.5, 2.5), 2.5);
}

TEST(ClockTest, SimulatedClockCountsWholeSimulatedSeconds) {
    useSimulatedClock(1000);
    EXPECT_EQ(clockSeconds(), 1000);
    advanceSimulatedClock(0.6);
    EXPECT_EQ(clockSeconds(), 1000);
    // Fractions add up between calls: 1000.6 still reads 1000, and 1001.2 reads 1001. Dropping
    // them at each call would leave the clock at 1000.
    advanceSimulatedClock(0.6);
    EXPECT_EQ(clockSeconds(), 1001);
    useRealClock();
    // The two clocks are read one after the other, so a second may turn in between.
    EXPECT_NEAR(static_cast<double>(clockSeconds()), static_cast<double>(time(nullptr)), 2.0);
}

TEST(LogTest, CapturesFormattedLinesAndTraceOnlyWhenOn) {
    LogCapture capture;
    log("SCORES!!! Friends: %d, Peeps: %d", 3, 4);
    setTraceEnabled(false);
    trace("sfx %s", "win.mp3");
    setTraceEnabled(true);
    trace("sfx %s", "win.mp3");
    setTraceEnabled(false);
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], "SCORES!!! Friends: 3, Peeps: 4");
    EXPECT_EQ(capture.lines()[1], "trace: sfx win.mp3");
}

TEST(AffineTransformTest, InverseAndComposition) {
    AffineTransform t{0.5f, 0.8f, -1.2f, 2.0f, 10, -3};
    AffineTransform u{1, 0, 0, 1, 4, 5};
    Point p{3, -7};
    // The right-hand transform applies first: u shifts (3, -7) to (7, -2), and t then maps that
    // point.
    Point q = (t * u).apply(p);
    Point expected = t.apply(u.apply(p));
    EXPECT_NEAR(q.x, expected.x, 1e-4);
    EXPECT_NEAR(q.y, expected.y, 1e-4);
    Point back = t.inverted().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}
