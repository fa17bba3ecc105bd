/*
 * Keeps a table of probe functions by id and polls it. A wait asks the probes every 2 ms, on the
 * calling thread, until none reports work or the deadline passes.
 */
#include "engine/platform/PendingWork.h"

#include <chrono>
#include <map>
#include <thread>

namespace eng {

namespace {
std::map<int, std::function<bool()>>& probes() {
    static std::map<int, std::function<bool()>> all;
    return all;
}
int g_nextId = 1;
} // namespace

int addPendingWorkProbe(std::function<bool()> busy) {
    // Ids start at 1, so 0 can stand for "not registered".
    if (!busy) return 0;
    probes()[g_nextId] = std::move(busy);
    return g_nextId++;
}

void removePendingWorkProbe(int id) { probes().erase(id); }

bool hasPendingWork() {
    for (const auto& [id, busy] : probes())
        if (busy()) return true;
    return false;
}

bool waitForPendingWork(double limitSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(limitSeconds);
    // The probes are asked before the clock, so a limit of 0 still gives true when nothing is
    // pending.
    while (hasPendingWork()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace eng
