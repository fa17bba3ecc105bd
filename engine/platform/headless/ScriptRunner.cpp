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
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// A plain decimal ("12", "-0.5", "3e2"). strtof rather than std::from_chars: not every C++
// library has the latter for floating point. The program keeps the "C" locale, so '.' it is.
std::optional<float> realNumber(const std::string& s) {
    if (s.empty() || s.find_first_of("xXpP") != std::string::npos) return std::nullopt;
    const char first = s[0];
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
    while (step(-1, true)) {}
    return _status;
}

void ScriptRunner::start(std::istream& in, const std::string& name) {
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
    _steps.clear();
}

bool ScriptRunner::step(long frameBudget, bool blocking) {
    using Clock = std::chrono::steady_clock;
    long framesRun = 0;
    while (!_finished && (frameBudget < 0 || framesRun < frameBudget)) {
        if (_steps.empty()) {
            // The line before has run: a quit it asked for ends the script here.
            if (_line > 0 && isQuitRequested()) {
                _finished = true;
                break;
            }
            std::string line;
            if (!nextLine(line)) {
                _finished = true;
                break;
            }
            if (std::string error = queueLine(line); !error.empty()) fail(error);
            continue;
        }
        Step& s = _steps.front();
        switch (s.kind) {
            case Kind::Touches:
                EventDispatcher::getInstance()->dispatchTouches(s.phase, s.touches);
                break;
            case Kind::Frames:
                // A quit asked for in a frame skips the rest of the line's frames.
                if (s.frames > 0 && !isQuitRequested()) {
                    Director::getInstance()->mainLoop(kFrameSeconds);
                    ++framesRun;
                    if (--s.frames > 0) continue;
                }
                break;
            case Kind::Drag:
                if (!dragOn(s.drag, framesRun)) continue;
                break;
            case Kind::Background:
                // Traced as the desktop traces its window going away and coming back.
                trace("background");
                _app.applicationDidEnterBackground();
                break;
            case Kind::Foreground:
                trace("foreground");
                _app.applicationWillEnterForeground();
                break;
            case Kind::Settle: {
                bool done = true;
                if (blocking) {
                    done = waitForPendingWork(kSettleLimitSeconds);
                } else if (hasPendingWork()) {
                    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
                    if (_settleSince < 0) _settleSince = now;
                    if (now - _settleSince < kSettleLimitSeconds) return true; // asked again next time
                    done = false;
                }
                _settleSince = -1;
                if (!done) warn("settle: outside work still going after %.0f s", kSettleLimitSeconds);
                break;
            }
            case Kind::Screenshot:
                if (!_screenshot) {
                    fail("screenshots need a renderer that draws pixels (this run has none)");
                    continue;
                }
                if (!_screenshot(s.file)) {
                    fail("cannot write the screenshot '" + s.file + "'");
                    continue;
                }
                break;
            case Kind::Dump: {
                std::string error;
                if (!writeSceneDump(s.file, error)) {
                    fail(error);
                    continue;
                }
                break;
            }
            case Kind::Quit:
                _finished = true;
                _steps.clear();
                continue;
        }
        _steps.pop_front();
    }
    return !_finished;
}

std::string ScriptRunner::queueLine(const std::string& line) {
    const std::vector<std::string> words = splitWords(line);
    return words.empty() ? std::string{} : parse(words);
}

bool ScriptRunner::nextLine(std::string& line) {
    line.clear();
    std::streambuf* in = _in->rdbuf();
    for (int c = in->sbumpc();; c = in->sbumpc()) {
        if (c == std::char_traits<char>::eof()) {
            if (line.empty()) return false;
            break;
        }
        if (c == '\n') break;
        if (line.size() == kMaxLineBytes) {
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

std::string ScriptRunner::parse(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    const size_t args = words.size() - 1;
    auto arity = [&](size_t n, const char* usage) -> std::string {
        return args == n ? std::string{} : std::string("usage: ") + usage;
    };
    auto touch = [this](TouchPhase phase, Touches touches) {
        Step s;
        s.kind = Kind::Touches;
        s.phase = phase;
        s.touches = std::move(touches);
        _steps.push_back(std::move(s));
    };
    auto withFile = [this](Kind kind, const std::string& file) {
        Step s;
        s.kind = kind;
        s.file = file;
        _steps.push_back(std::move(s));
    };

    if (command == "frames") {
        if (auto e = arity(1, "frames N"); !e.empty()) return e;
        auto n = wholeNumber(words[1]);
        if (!n || *n < 0 || *n > kMaxFrames) return "bad frame count '" + words[1] + "'";
        frames(*n);
    } else if (command == "seconds") {
        if (auto e = arity(1, "seconds S"); !e.empty()) return e;
        auto s = realNumber(words[1]);
        if (!s || *s < 0 || *s / kFrameSeconds > kMaxFrames) return "bad number of seconds '" + words[1] + "'";
        frames(std::lround(*s / kFrameSeconds));
    } else if (command == "down" || command == "move" || command == "up" || command == "cancel") {
        std::string error;
        auto touches = touchList(words, error);
        if (!touches) return error;
        TouchPhase phase = command == "down"   ? TouchPhase::Began
                           : command == "move" ? TouchPhase::Moved
                           : command == "up"   ? TouchPhase::Ended
                                               : TouchPhase::Cancelled;
        touch(phase, std::move(*touches));
    } else if (command == "tap") {
        if (auto e = arity(2, "tap X Y"); !e.empty()) return e;
        auto x = realNumber(words[1]), y = realNumber(words[2]);
        if (!x || !y) return "bad coordinates '" + words[1] + " " + words[2] + "'";
        touch(TouchPhase::Began, {{0, {*x, *y}}});
        frames(1);
        touch(TouchPhase::Ended, {{0, {*x, *y}}});
        frames(1);
    } else if (command == "drag") {
        if (auto e = arity(6, "drag ID X1 Y1 X2 Y2 N"); !e.empty()) return e;
        auto id = wholeNumber(words[1]);
        if (!id || *id < 0 || *id > 1000) return "bad touch id '" + words[1] + "'";
        std::optional<float> c[4];
        for (int i = 0; i < 4; ++i) {
            c[i] = realNumber(words[static_cast<size_t>(i) + 2]);
            if (!c[i]) return "bad coordinate '" + words[static_cast<size_t>(i) + 2] + "'";
        }
        auto steps = wholeNumber(words[6]);
        if (!steps || *steps < 0 || *steps > kMaxFrames) return "bad number of moves '" + words[6] + "'";
        Step& s = _steps.emplace_back();
        s.kind = Kind::Drag;
        s.drag = Drag{static_cast<int>(*id), {*c[0], *c[1]}, {*c[2], *c[3]}, *steps, 0};
    } else if (command == "background" || command == "foreground") {
        if (auto e = arity(0, command == "background" ? "background" : "foreground"); !e.empty()) return e;
        _steps.emplace_back().kind = command == "background" ? Kind::Background : Kind::Foreground;
    } else if (command == "settle") {
        if (auto e = arity(0, "settle"); !e.empty()) return e;
        _steps.emplace_back().kind = Kind::Settle;
    } else if (command == "screenshot") {
        if (auto e = arity(1, "screenshot FILE.png"); !e.empty()) return e;
        withFile(Kind::Screenshot, words[1]);
    } else if (command == "dump") {
        if (auto e = arity(1, "dump FILE.json"); !e.empty()) return e;
        withFile(Kind::Dump, words[1]);
    } else if (command == "quit") {
        if (auto e = arity(0, "quit"); !e.empty()) return e;
        _steps.emplace_back().kind = Kind::Quit;
    } else {
        return "unknown command '" + command + "'";
    }
    return {};
}

} // namespace eng
