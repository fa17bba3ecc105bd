#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/platform/FirstFrameGate.h"

using eng::FirstFrameGate;
using Clock = std::chrono::steady_clock;

namespace {

// Open unless a window runtime holds it: waiting then costs nothing. A held gate keeps a worker
// until it opens, and never longer than the limit.
TEST(FirstFrameGate, HoldsWorkersOnlyWhileClosedAndNeverPastTheLimit) {
    Clock::time_point start = Clock::now();
    FirstFrameGate::wait(5.0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500)) << "open by default";

    FirstFrameGate::close();
    std::atomic<bool> through{false};
    std::thread worker([&] {
        FirstFrameGate::wait(30.0);
        through = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(through) << "went through a closed gate";
    FirstFrameGate::open();
    worker.join();
    EXPECT_TRUE(through);

    FirstFrameGate::close();
    start = Clock::now();
    FirstFrameGate::wait(0.05);
    const auto waited = Clock::now() - start;
    FirstFrameGate::open();
    EXPECT_GE(waited, std::chrono::milliseconds(45));
    EXPECT_LT(waited, std::chrono::seconds(5));
}

} // namespace
