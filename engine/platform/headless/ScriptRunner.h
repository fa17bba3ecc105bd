// Runs an automation script against the running application, line by line: frames, touches,
// leaving and returning to the foreground, waiting for outside work, dumps and screenshots.
// A bad line stops the run with its number and the reason (exit status 2). Owns nothing.
//
// A line is read and checked when the one before it has run, and becomes small steps (a touch,
// one frame, ...). run() takes them all at once; a runtime that draws one frame per callback
// calls advance() instead, which stops after its frame budget and goes on where it stopped.
#pragma once
#include <deque>
#include <functional>
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Touch.h"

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

    // The stepped form: start(), then advance() until it returns false; status() is then what
    // run() would have returned. The stream must outlive the run.
    void start(std::istream& in, const std::string& name);
    // Runs steps until frameBudget frames have run or the script ended; false once it ended.
    // A settle waiting for outside work returns early instead of blocking.
    bool advance(long frameBudget);
    bool finished() const { return _finished; }
    int status() const { return _status; }

private:
    enum class Kind { Touches, Frames, Background, Foreground, Settle, Screenshot, Dump, Quit };
    struct Step {
        Kind kind = Kind::Frames;
        TouchPhase phase = TouchPhase::Began;
        std::vector<std::pair<int, Point>> touches;
        long frames = 0;
        std::string file;
    };
    // Runs steps; blocking settles wait in place. False once the script ended.
    bool step(long frameBudget, bool blocking);
    // Queues the steps of one line; empty when it can, otherwise why not.
    std::string parse(const std::vector<std::string>& words);
    void fail(const std::string& why);
    void frames(long count);

    Application& _app;
    Screenshot _screenshot;
    std::istream* _in = nullptr;
    std::string _name;
    int _line = 0;
    std::deque<Step> _steps;
    double _settleSince = -1; // when the settle in front of the queue began waiting
    bool _finished = true;
    int _status = 0;
};

} // namespace eng
