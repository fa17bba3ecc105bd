/*
 * Checks a gate that holds work back until a group of files has arrived. A group counts as arrived
 * until expect() is called for it; from then on whenArrived() queues work, and arrive() opens the
 * group and runs its queue in order. This state is static and outlives a test, so the fixture
 * resets it after each one.
 */
#include "engine/platform/LateFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::LateFiles;

class LateFilesTest : public ::testing::Test {
protected:
    void TearDown() override { LateFiles::reset(); }
};

TEST_F(LateFilesTest, NothingIsLateUnlessTheRuntimeSaysSo) {
    int ran = 0;
    LateFiles::whenArrived(LateFiles::ART, [&] { ++ran; });
    EXPECT_EQ(ran, 1) << "runs at once";
    EXPECT_TRUE(LateFiles::hasArrived(LateFiles::ART));
    EXPECT_TRUE(LateFiles::hasArrived(LateFiles::SOUNDS));
}

TEST_F(LateFilesTest, WorkWaitsForItsGroupAndRunsOnceInTheOrderLeft) {
    LateFiles::expect(LateFiles::ART);
    LateFiles::expect(LateFiles::SOUNDS);
    std::vector<std::string> ran;
    LateFiles::whenArrived(LateFiles::ART, [&] { ran.push_back("sheet"); });
    LateFiles::whenArrived(LateFiles::SOUNDS, [&] { ran.push_back("audio"); });
    // The inner call comes while arrive() is still going through the queue, so the group must
    // already count as arrived before the first piece of work runs.
    LateFiles::whenArrived(LateFiles::ART, [&] {
        ran.push_back("check");
        // Work left by work: the group is there now, so it runs at once.
        LateFiles::whenArrived(LateFiles::ART, [&] { ran.push_back("nested"); });
    });
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(LateFiles::hasArrived(LateFiles::ART));

    LateFiles::arrive(LateFiles::ART);
    EXPECT_EQ(ran, (std::vector<std::string>{"sheet", "check", "nested"}));
    EXPECT_TRUE(LateFiles::hasArrived(LateFiles::ART));
    EXPECT_FALSE(LateFiles::hasArrived(LateFiles::SOUNDS)) << "the groups are apart";

    LateFiles::arrive(LateFiles::ART); // said twice: nothing runs again
    LateFiles::arrive(LateFiles::SOUNDS);
    EXPECT_EQ(ran, (std::vector<std::string>{"sheet", "check", "nested", "audio"}));
}

TEST_F(LateFilesTest, ResetDropsTheWaitingWork) {
    LateFiles::expect(LateFiles::SOUNDS);
    int ran = 0;
    LateFiles::whenArrived(LateFiles::SOUNDS, [&] { ++ran; });
    LateFiles::reset();
    EXPECT_TRUE(LateFiles::hasArrived(LateFiles::SOUNDS));
    // Expecting the group again gives a kept queue its chance to run: had reset() only marked the
    // group as arrived, this arrive() would raise ran to 1.
    LateFiles::expect(LateFiles::SOUNDS);
    LateFiles::arrive(LateFiles::SOUNDS);
    EXPECT_EQ(ran, 0) << "work of an earlier run";
}

} // namespace
