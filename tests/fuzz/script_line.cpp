// Lines of an automation script, checked and queued without running: a bad line gets a reason,
// never a crash, and no line takes much memory however large its numbers (the runs cap it).
#include <sstream>

#include "FuzzSupport.h"
#include "engine/platform/Application.h"
#include "engine/platform/headless/ScriptRunner.h"

namespace {
class NoApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietEngine();
    static NoApplication app;
    static eng::ScriptRunner runner(app, nullptr);
    std::istringstream nothing;
    for (const std::string& line : fuzzsupport::lines(fuzzsupport::text(data, size))) {
        runner.start(nothing, "fuzz.script"); // drops what the line before queued
        (void)runner.queueLine(line);
    }
    return 0;
}
