/*
 * Keeps one process-wide flag with a mutex, a condition variable and a list of callbacks. While
 * close() has the flag raised, whenOpen() queues its work and wait() blocks; open() lowers the
 * flag, wakes the waiters and runs the queue on its own thread.
 */
#include "engine/platform/FirstFrameGate.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool closed = false;
    std::vector<std::function<void()>> waiting;
};

Gate& gate() {
    static Gate instance;
    return instance;
}

} // namespace

void FirstFrameGate::close() {
    std::lock_guard<std::mutex> lock(gate().mutex);
    gate().closed = true;
}

void FirstFrameGate::open() {
    std::vector<std::function<void()>> waiting;
    {
        // Flag and list change under one lock, so work racing with open() either lands in this
        // swap or finds the gate open.
        std::lock_guard<std::mutex> lock(gate().mutex);
        gate().closed = false;
        waiting.swap(gate().waiting);
    }
    gate().opened.notify_all();
    // Outside the lock: the work may ask the gate again.
    for (auto& work : waiting) work();
}

void FirstFrameGate::wait(double maxSeconds) {
    std::unique_lock<std::mutex> lock(gate().mutex);
    gate().opened.wait_for(lock, std::chrono::duration<double>(maxSeconds), [] { return !gate().closed; });
}

void FirstFrameGate::whenOpen(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(gate().mutex);
        if (gate().closed) {
            gate().waiting.push_back(std::move(work));
            return;
        }
    }
    work();
}

} // namespace eng
