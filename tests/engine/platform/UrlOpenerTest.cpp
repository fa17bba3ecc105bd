/*
 * Passes web and other addresses to a recording opener and checks the returned flag, the list of
 * addresses it kept and the log text. A space or newline inside an address is enough to refuse it,
 * even under https, and so is an empty string.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/UrlOpener.h"
#include "support/EngineReset.h"

namespace {

TEST(UrlOpenerTest, OnlyPlainWebAddressesAreHandedOnAndTraced) {
    testsupport::resetEngine();
    auto recording = std::make_unique<eng::RecordingUrlOpener>();
    // Ownership moves to setInstance below, so this plain pointer is how the test reads the
    // results; it must not be used once the instance is replaced at the end.
    eng::RecordingUrlOpener* opener = recording.get();
    eng::UrlOpener::setInstance(std::move(recording));
    eng::setTraceEnabled(true);
    eng::LogCapture capture;

    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://play.example/store?id=a.b", true},
        {"http://example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(opener->openUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(opener->opened(), (std::vector<std::string>{"https://play.example/store?id=a.b", "http://example.org/"}));
    EXPECT_TRUE(capture.contains("trace: url https://play.example/store?id=a.b"));
    EXPECT_TRUE(capture.contains("refusing to open \"file:///etc/passwd\""));
    eng::UrlOpener::setInstance(nullptr);
    testsupport::resetEngine();
}

} // namespace
