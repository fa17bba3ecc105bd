// Runs an automation script against the running application, line by line: frames, touches,
// leaving and returning to the foreground, waiting for outside work, dumps and screenshots.
// A bad line stops the run with its number and the reason (exit status 2). Owns nothing.
#pragma once
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace eng {

class Application;

class ScriptRunner {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    static constexpr double kSettleLimitSeconds = 10.0;
    // Writes the current frame as a PNG; false when it could not.
    using Screenshot = std::function<bool(const std::string& file)>;

    ScriptRunner(Application& app, Screenshot screenshot);
    // 0 when the script ends or quits, 2 after a bad line (logged as "<name> line <n>: <why>").
    int run(std::istream& in, const std::string& name);

private:
    // Empty when the line ran, otherwise why it could not.
    std::string runCommand(const std::vector<std::string>& words, bool& quit);
    void runFrames(long count);

    Application& _app;
    Screenshot _screenshot;
};

} // namespace eng
