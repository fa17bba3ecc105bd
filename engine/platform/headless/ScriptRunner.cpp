/*
 * Plays a script by turning each line into queued steps and running them against the engine.
 * step() is the loop: with an empty queue it reads and parses one line, otherwise it runs the
 * front step, whose Outcome says whether to drop it, repeat it or return to the caller. A line is
 * read only once the steps of the line before are done, so errors and quit requests take effect in
 * script order. run() plays everything in one call; start() followed by repeated advance() calls
 * spreads the script over the caller's own loop.
 */
#include "engine/platform/headless/ScriptRunner.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/PendingWork.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/headless/SceneDump.h"

namespace eng {

namespace {
// Beyond this a script is surely wrong (it would run for days).
constexpr long kMaxFrames = 100'000'000;

// A '#' counts only at the start of a word: "frames 3 # wait" gives two words, while "dump
// a#b.json" keeps its file name. Blank and comment lines give an empty list.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        if (word[0] == '#') break; // the rest of the line is a comment
        words.push_back(word);
    }
    return words;
}

std::optional<long> wholeNumber(const std::string& s) {
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Both checks are needed: the error code covers overflow and text without digits, the end
    // pointer covers leftovers such as the "x" of "12x".
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// A plain decimal ("12", "-0.5", "3e2"). strtof rather than std::from_chars: not every C++
// library has the latter for floating point. The program keeps the "C" locale, so '.' it is.
std::optional<float> realNumber(const std::string& s) {
    // strtof would also read hexadecimal numbers, which the 'x' and 'p' tests rule out.
    if (s.empty() || s.find_first_of("xXpP") != std::string::npos) return std::nullopt;
    const char first = s[0];
    // Shuts out what strtof accepts in front of or instead of digits: spaces, a plus sign, "inf"
    // and "nan". A "-inf" passes here and is stopped by isfinite below.
    if (first != '-' && first != '.' && !(first >= '0' && first <= '9')) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

using Touches = std::vector<std::pair<int, Point>>;

// "ID X Y [ID X Y ...]" from words[1] on.
std::optional<Touches> touchList(const std::vector<std::string>& words, std::string& error) {
    // "down 0 10 20" has four words, and the three after the command make one touch; a fifth word
    // alone would leave a remainder and be refused.
    if (words.size() < 4 || (words.size() - 1) % 3 != 0) {
        error = words[0] + " needs ID X Y, repeated for every touch";
        return std::nullopt;
    }
    if ((words.size() - 1) / 3 > ScriptRunner::kMaxTouchesPerEvent) {
        error = words[0] + " has " + std::to_string((words.size() - 1) / 3) + " touches; one event holds at most " +
                std::to_string(ScriptRunner::kMaxTouchesPerEvent);
        return std::nullopt;
    }
    Touches touches;
    for (size_t i = 1; i < words.size(); i += 3) {
        auto id = wholeNumber(words[i]);
        auto x = realNumber(words[i + 1]), y = realNumber(words[i + 2]);
        if (!id || *id < 0 || *id > 1000) {
            error = "bad touch id '" + words[i] + "'";
            return std::nullopt;
        }
        if (!x || !y) {
            error = "bad coordinates '" + words[i + 1] + " " + words[i + 2] + "'";
            return std::nullopt;
        }
        touches.emplace_back(static_cast<int>(*id), Point{*x, *y});
    }
    return touches;
}
} // namespace

ScriptRunner::ScriptRunner(Application& app, Screenshot screenshot) : _app(app), _screenshot(std::move(screenshot)) {}

int ScriptRunner::run(std::istream& in, const std::string& name) {
    start(in, name);
    // No frame limit and a blocking settle mean that step() returns only when the script has
    // finished, so one call does the work.
    while (step(-1, true)) {}
    return _status;
}

void ScriptRunner::start(std::istream& in, const std::string& name) {
    // Only the address is kept, so the stream must outlive every later advance().
    _in = &in;
    _name = name;
    _line = 0;
    _steps.clear();
    _settleSince = -1;
    _finished = false;
    _status = 0;
}

bool ScriptRunner::advance(long frameBudget) { return step(frameBudget, false); }

void ScriptRunner::fail(const std::string& why) {
    warn("%s line %d: %s", _name.c_str(), _line, why.c_str());
    _status = 2;
    _finished = true;
    // Destroys the step being run as well, so a caller must not touch its Step after a failure.
    _steps.clear();
}

bool ScriptRunner::step(long frameBudget, bool blocking) {
    long framesRun = 0;
    // A negative budget means no limit. Only frames count against it, so touches and files queued
    // after the last allowed frame wait for the next call, and a budget of 0 runs nothing.
    while (!_finished && (frameBudget < 0 || framesRun < frameBudget)) {
        if (_steps.empty()) {
            queueNextLine();
            continue;
        }
        switch (runStep(_steps.front(), framesRun, blocking)) {
            case Outcome::Done:
                _steps.pop_front();
                break;
            case Outcome::Again:
                break;
            case Outcome::AskAgainLater:
                // The settle step stays at the front of the queue and is asked again by the next
                // advance().
                return true;
        }
    }
    return !_finished;
}

void ScriptRunner::queueNextLine() {
    // The line before has run: a quit it asked for ends the script here.
    if (_line > 0 && isQuitRequested()) {
        // The line count is 0 until a line has been read, so a quit requested earlier does not
        // stop the first line.
        _finished = true;
        return;
    }
    std::string line;
    if (!nextLine(line)) {
        // Reached at the end of the input and also after an overlong line; fail() has then set the
        // status, which stays as it is.
        _finished = true;
        return;
    }
    if (std::string error = queueLine(line); !error.empty()) fail(error);
}

ScriptRunner::Outcome ScriptRunner::runStep(Step& s, long& framesRun, bool blocking) {
    switch (s.kind) {
        case Kind::Touches:
            EventDispatcher::getInstance()->dispatchTouches(s.phase, s.touches);
            return Outcome::Done;
        case Kind::Frames:
            return runFrame(s, framesRun);
        case Kind::Drag:
            return dragOn(s.drag, framesRun) ? Outcome::Done : Outcome::Again;
        case Kind::Background:
            // Traced as the desktop traces its window going away and coming back.
            trace("background");
            _app.applicationDidEnterBackground();
            return Outcome::Done;
        case Kind::Foreground:
            trace("foreground");
            _app.applicationWillEnterForeground();
            return Outcome::Done;
        case Kind::Settle:
            return settle(blocking);
        case Kind::Screenshot:
        case Kind::Dump:
            // A failed write has emptied the queue, so it must answer Again: Done would make
            // step() pop from an empty deque.
            return writeFile(s) ? Outcome::Done : Outcome::Again;
        case Kind::Quit:
            _finished = true;
            _steps.clear();
            // The queue was just cleared, so Done would pop from nothing here too; the loop ends
            // through _finished.
            return Outcome::Again;
    }
    return Outcome::Done;
}

ScriptRunner::Outcome ScriptRunner::runFrame(Step& s, long& framesRun) {
    // A quit asked for in a frame skips the rest of the line's frames.
    if (s.frames > 0 && !isQuitRequested()) {
        Director::getInstance()->mainLoop(kFrameSeconds);
        ++framesRun;
        // The count lives in the step itself, so a long run can pause at the budget and resume.
        // "frames 3" answers Again twice and Done after the third frame; "frames 0" is Done
        // without running one.
        if (--s.frames > 0) return Outcome::Again;
    }
    return Outcome::Done;
}

ScriptRunner::Outcome ScriptRunner::settle(bool blocking) {
    using Clock = std::chrono::steady_clock;
    bool done = true;
    if (blocking) {
        done = waitForPendingWork(kSettleLimitSeconds);
    } else if (hasPendingWork()) {
        const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        // A negative value means that no wait has begun; the first poll stores its time and later
        // polls measure from there.
        if (_settleSince < 0) _settleSince = now;
        if (now - _settleSince < kSettleLimitSeconds) return Outcome::AskAgainLater;
        done = false;
    }
    // Cleared on every way out that completes the step, so the next settle gets the full limit.
    // Running out of time only warns: the script goes on and its status is unchanged.
    _settleSince = -1;
    if (!done) warn("settle: outside work still going after %.0f s", kSettleLimitSeconds);
    return Outcome::Done;
}

// A screenshot or a dump; false, with the script failed, when it cannot be written.
bool ScriptRunner::writeFile(const Step& s) {
    if (s.kind == Kind::Dump) {
        std::string error;
        if (!writeSceneDump(s.file, error)) fail(error);
        return error.empty();
    }
    if (!_screenshot) {
        fail("screenshots need a renderer that draws pixels (this run has none)");
        return false;
    }
    if (!_screenshot(s.file)) {
        fail("cannot write the screenshot '" + s.file + "'");
        return false;
    }
    return true;
}

// An empty string means success, for a line without words as well as for one that was queued.
std::string ScriptRunner::queueLine(const std::string& line) {
    const std::vector<std::string> words = splitWords(line);
    return words.empty() ? std::string{} : parse(words);
}

bool ScriptRunner::nextLine(std::string& line) {
    line.clear();
    // Reads the stream buffer byte by byte, so the length limit applies while the line grows
    // rather than after all of it is in memory.
    std::streambuf* in = _in->rdbuf();
    for (int c = in->sbumpc();; c = in->sbumpc()) {
        if (c == std::char_traits<char>::eof()) {
            // A last line without a newline still counts; only an empty rest is the end of the
            // script. The '\r' of a Windows line ending stays in the line and is dropped as white
            // space by splitWords().
            if (line.empty()) return false;
            break;
        }
        if (c == '\n') break;
        if (line.size() == kMaxLineBytes) {
            // Counted before failing, so that the message names the overlong line and not the one
            // before it.
            ++_line;
            fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
    ++_line;
    return true;
}

bool ScriptRunner::dragOn(Drag& drag, long& framesRun) {
    // Even counts dispatch a touch and odd ones run a frame. With 2 moves: 0 is the down, 2 and 4
    // are the moves, 6 is the up, each followed by a frame, and the drag is complete when done
    // reaches 8 = 2 * (2 + 2).
    const long made = drag.done++;
    if (made % 2 == 1) {
        // A quit asked for in a frame skips the drag's other frames, not its touches.
        if (!isQuitRequested()) {
            Director::getInstance()->mainLoop(kFrameSeconds);
            ++framesRun;
        }
    } else {
        const long move = made / 2; // 0 is the down, moves + 1 the up
        TouchPhase phase = TouchPhase::Began;
        Point at = drag.from;
        if (move > drag.moves) {
            phase = TouchPhase::Ended;
            at = drag.to;
        } else if (move > 0) {
            phase = TouchPhase::Moved;
            // With 2 moves the first lands halfway and the second on the end point, where the up
            // follows. With 0 moves this branch is not reached, so there is no division by zero.
            at = drag.from + (drag.to - drag.from) * (static_cast<float>(move) / static_cast<float>(drag.moves));
        }
        EventDispatcher::getInstance()->dispatchTouches(phase, {{drag.finger, at}});
    }
    return drag.done == 2 * (drag.moves + 2);
}

void ScriptRunner::frames(long count) {
    Step s;
    s.kind = Kind::Frames;
    s.frames = count;
    _steps.push_back(std::move(s));
}

std::string ScriptRunner::parse(const Words& words) {
    // Each command, how many arguments it takes (-1: the touch list's own count) and its usage.
    struct Command {
        const char* name;
        int args;
        const char* usage;
        std::string (ScriptRunner::*queue)(const Words& words, Kind kind);
        Kind kind;
    };
    static const Command COMMANDS[] = {
        {"frames", 1, "frames N", &ScriptRunner::queueFrames, Kind::Frames},
        {"seconds", 1, "seconds S", &ScriptRunner::queueSeconds, Kind::Frames},
        {"down", -1, "", &ScriptRunner::queueTouches, Kind::Touches},
        {"move", -1, "", &ScriptRunner::queueTouches, Kind::Touches},
        {"up", -1, "", &ScriptRunner::queueTouches, Kind::Touches},
        {"cancel", -1, "", &ScriptRunner::queueTouches, Kind::Touches},
        {"tap", 2, "tap X Y", &ScriptRunner::queueTap, Kind::Touches},
        {"drag", 6, "drag ID X1 Y1 X2 Y2 N", &ScriptRunner::queueDrag, Kind::Drag},
        {"background", 0, "background", &ScriptRunner::queueStep, Kind::Background},
        {"foreground", 0, "foreground", &ScriptRunner::queueStep, Kind::Foreground},
        {"settle", 0, "settle", &ScriptRunner::queueStep, Kind::Settle},
        {"screenshot", 1, "screenshot FILE.png", &ScriptRunner::queueStep, Kind::Screenshot},
        {"dump", 1, "dump FILE.json", &ScriptRunner::queueStep, Kind::Dump},
        {"quit", 0, "quit", &ScriptRunner::queueStep, Kind::Quit},
    };
    for (const Command& c : COMMANDS) {
        if (words[0] != c.name) continue;
        // The command word is not an argument: "tap 10 20" has three words and two arguments.
        if (c.args >= 0 && words.size() - 1 != static_cast<size_t>(c.args)) return std::string("usage: ") + c.usage;
        return (this->*c.queue)(words, c.kind);
    }
    return "unknown command '" + words[0] + "'";
}

std::string ScriptRunner::queueFrames(const Words& words, Kind) {
    auto n = wholeNumber(words[1]);
    if (!n || *n < 0 || *n > kMaxFrames) return "bad frame count '" + words[1] + "'";
    frames(*n);
    return {};
}

std::string ScriptRunner::queueSeconds(const Words& words, Kind) {
    auto s = realNumber(words[1]);
    // The limit is tested on the quotient before rounding, so lround() below gets a value that
    // fits a long.
    if (!s || *s < 0 || *s / kFrameSeconds > kMaxFrames) return "bad number of seconds '" + words[1] + "'";
    // At 60 frames a second, 0.5 s gives 30 frames and 0.02 s gives 1; less than half a frame
    // rounds to none.
    frames(std::lround(*s / kFrameSeconds));
    return {};
}

std::string ScriptRunner::queueTouches(const Words& words, Kind) {
    std::string error;
    auto touches = touchList(words, error);
    if (!touches) return error;
    const std::string& command = words[0];
    // The last case needs no test: of the commands that the table sends here, only "cancel" is
    // left.
    TouchPhase phase = command == "down"   ? TouchPhase::Began
                       : command == "move" ? TouchPhase::Moved
                       : command == "up"   ? TouchPhase::Ended
                                           : TouchPhase::Cancelled;
    touch(phase, std::move(*touches));
    return {};
}

std::string ScriptRunner::queueTap(const Words& words, Kind) {
    auto x = realNumber(words[1]), y = realNumber(words[2]);
    if (!x || !y) return "bad coordinates '" + words[1] + " " + words[2] + "'";
    // Press and release get a frame each, so the game runs between them. The touch id is 0, the
    // same as a finger 0 that the script may be holding down.
    touch(TouchPhase::Began, {{0, {*x, *y}}});
    frames(1);
    touch(TouchPhase::Ended, {{0, {*x, *y}}});
    frames(1);
    return {};
}

std::string ScriptRunner::queueDrag(const Words& words, Kind) {
    auto id = wholeNumber(words[1]);
    if (!id || *id < 0 || *id > 1000) return "bad touch id '" + words[1] + "'";
    std::optional<float> c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = realNumber(words[static_cast<size_t>(i) + 2]);
        if (!c[i]) return "bad coordinate '" + words[static_cast<size_t>(i) + 2] + "'";
    }
    auto steps = wholeNumber(words[6]);
    if (!steps || *steps < 0 || *steps > kMaxFrames) return "bad number of moves '" + words[6] + "'";
    // Appended only after all arguments have passed, so a refused line leaves no half-filled step.
    // The whole drag is one step with a counter, so its size in the queue does not grow with the
    // number of moves.
    Step& s = _steps.emplace_back();
    s.kind = Kind::Drag;
    s.drag = Drag{static_cast<int>(*id), {*c[0], *c[1]}, {*c[2], *c[3]}, *steps, 0};
    return {};
}

// A step of its kind alone, with the file it writes when it takes one.
std::string ScriptRunner::queueStep(const Words& words, Kind kind) {
    Step& s = _steps.emplace_back();
    s.kind = kind;
    // The table has checked the argument count, so a second word is there only for the commands
    // that take a file.
    if (words.size() > 1) s.file = words[1];
    return {};
}

void ScriptRunner::touch(TouchPhase phase, std::vector<std::pair<int, Point>> touches) {
    Step s;
    s.kind = Kind::Touches;
    s.phase = phase;
    s.touches = std::move(touches);
    _steps.push_back(std::move(s));
}

} // namespace eng
