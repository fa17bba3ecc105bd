#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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

// Work of a thread without workers: at once through an open gate; through a closed one in
// order, once, when it opens, and work it adds then runs at once.
TEST(FirstFrameGate, RunsWaitingWorkOnceWhenItOpens) {
    std::vector<int> done;
    FirstFrameGate::whenOpen([&] { done.push_back(1); });
    EXPECT_EQ(done, std::vector<int>{1});

    FirstFrameGate::close();
    FirstFrameGate::whenOpen([&] { done.push_back(2); });
    FirstFrameGate::whenOpen([&] {
        done.push_back(3);
        FirstFrameGate::whenOpen([&] { done.push_back(4); });
    });
    EXPECT_EQ(done, std::vector<int>{1});
    FirstFrameGate::open();
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 4}));
    FirstFrameGate::open();
    EXPECT_EQ(done.size(), 4u) << "ran again";
}

} // namespace
