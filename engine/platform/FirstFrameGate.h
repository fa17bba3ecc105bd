// Holds back work that the window's first frame does not need and that would slow it down: a
// worker about to open a large library or to decode a picture for later waits here until the
// first frame is up. The window runtime closes the gate before the application launches and
// opens it once its first frame is presented (and on every way out); it is open everywhere else
// (headless runs, tests), so waiting costs nothing there. Where there are no workers (the
// browser), work of the main thread waits its turn instead. Thread-safe; owns the work that
// waits for the gate, nothing else.
#pragma once

#include <functional>

namespace eng {

class FirstFrameGate {
public:
    static void close();
    static void open();
    // Returns once the gate is open, or after `maxSeconds` at most (a first frame that slow is
    // not worth waiting for any longer).
    static void wait(double maxSeconds = 1.0);
    // Runs `work` now when the gate is open, else once it opens, on the thread that opens it.
    static void whenOpen(std::function<void()> work);
};

} // namespace eng
