#include "engine/platform/FirstFrameGate.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace eng {
namespace {

struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool closed = false;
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
    {
        std::lock_guard<std::mutex> lock(gate().mutex);
        gate().closed = false;
    }
    gate().opened.notify_all();
}

void FirstFrameGate::wait(double maxSeconds) {
    std::unique_lock<std::mutex> lock(gate().mutex);
    gate().opened.wait_for(lock, std::chrono::duration<double>(maxSeconds), [] { return !gate().closed; });
}

} // namespace eng
