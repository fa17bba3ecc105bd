/*
 * Drives the ad calls and checks that each one reaches both the installed recorder and the trace
 * log, in call order, while the availability query answers false.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Ads.h"

namespace {

TEST(AdsTest, EveryRequestIsTracedAndRecordedAndNoInterstitialIsEverAvailable) {
    std::vector<std::string> seen;
    eng::ads::setRecorder([&](const std::string& service, const std::string& call, const std::string& placement) {
        seen.push_back(service + " " + call + " " + placement);
    });
    eng::setTraceEnabled(true);
    eng::LogCapture capture;
    eng::ads::adMobStart();
    eng::ads::adMobCache("inter");
    EXPECT_FALSE(eng::ads::adMobIsAvailable("inter"));
    eng::ads::chartboostStart();
    eng::ads::chartboostShow("Default");
    // Calls without a placement pass an empty one, which leaves the trailing space here; the trace
    // lines below have none.
    EXPECT_EQ(seen, (std::vector<std::string>{"AdMob start ", "AdMob cache inter", "AdMob available inter",
                                              "Chartboost start ", "Chartboost show Default"}));
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"trace: ad AdMob start", "trace: ad AdMob cache inter",
                                        "trace: ad AdMob available inter", "trace: ad Chartboost start",
                                        "trace: ad Chartboost show Default"}));
    // The recorder holds a reference to the local `seen`, so it must be removed before this test
    // returns.
    eng::ads::setRecorder(nullptr);
    eng::setTraceEnabled(false);
}

} // namespace
