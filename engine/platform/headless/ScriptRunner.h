// Runs an automation script against the running application, line by line: frames, touches,
// leaving and returning to the foreground, waiting for outside work, dumps and screenshots.
// A bad line stops the run with its number and the reason (exit status 2). Owns nothing.
//
// A line is read and checked when the one before it has run, and becomes a few steps (a touch,
// some frames, a drag, ...) that make their touches and frames as they run, so a line costs the
// same memory however many frames or moves it asks for. A line is at most kMaxLineBytes long and
// one touch event holds at most kMaxTouchesPerEvent touches. run() takes the steps all at once;
// a runtime that draws one frame per callback calls advance() instead, which stops after its
// frame budget and goes on where it stopped.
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
    // More fingers than any hand or test needs; a longer list is a bad line.
    static constexpr size_t kMaxTouchesPerEvent = 20;
    // Room for the longest useful line (a full touch list with long numbers and a comment).
    static constexpr size_t kMaxLineBytes = 4096;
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
    // Checks one line and queues its steps, running nothing; empty when it can, otherwise why
    // not. A blank or comment line queues nothing.
    std::string queueLine(const std::string& line);
    int status() const { return _status; }

private:
    enum class Kind { Touches, Frames, Drag, Background, Foreground, Settle, Screenshot, Dump, Quit };
    // One finger's straight drag: down, a frame, `moves` times a move and a frame, up, a frame.
    struct Drag {
        int finger = 0;
        Point from, to;
        long moves = 0;
        long done = 0; // touches and frames made so far, of 2 * (moves + 2)
    };
    struct Step {
        Kind kind = Kind::Frames;
        TouchPhase phase = TouchPhase::Began;
        std::vector<std::pair<int, Point>> touches;
        long frames = 0;
        Drag drag;
        std::string file;
    };
    using Words = std::vector<std::string>;
    // What running the step in front did: it is over, it goes on (or the script ended), or it
    // waits for outside work and is asked again at the next advance().
    enum class Outcome { Done, Again, AskAgainLater };
    // Runs steps; blocking settles wait in place. False once the script ended.
    bool step(long frameBudget, bool blocking);
    // Reads and queues the next line, or ends the script at its end or after a quit.
    void queueNextLine();
    Outcome runStep(Step& s, long& framesRun, bool blocking);
    Outcome runFrame(Step& s, long& framesRun);
    Outcome settle(bool blocking);
    bool writeFile(const Step& s);
    // Queues the steps of one line; empty when it can, otherwise why not.
    std::string parse(const Words& words);
    // One command's steps, its arguments counted already.
    std::string queueFrames(const Words& words, Kind kind);
    std::string queueSeconds(const Words& words, Kind kind);
    std::string queueTouches(const Words& words, Kind kind);
    std::string queueTap(const Words& words, Kind kind);
    std::string queueDrag(const Words& words, Kind kind);
    std::string queueStep(const Words& words, Kind kind);
    void touch(TouchPhase phase, std::vector<std::pair<int, Point>> touches);
    void fail(const std::string& why);
    void frames(long count);
    // Makes the drag's next touch or frame; true once it has made its last.
    bool dragOn(Drag& drag, long& framesRun);
    // Reads the next line into `line`; false at the end. A line that is too long is a bad line.
    bool nextLine(std::string& line);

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
