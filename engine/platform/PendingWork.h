// Work going on outside the frame loop (HTTP requests in flight) that a scripted run can wait
// for. Each source registers a probe that answers whether it still has work; probes are asked
// on the main thread, and a source with a worker thread keeps its answer thread-safe.
#pragma once
#include <functional>

namespace eng {

int addPendingWorkProbe(std::function<bool()> busy);
void removePendingWorkProbe(int id);
bool hasPendingWork();
// Waits in real time, running no frames, until no probe reports work or the limit has passed.
// True when everything finished.
bool waitForPendingWork(double limitSeconds);

} // namespace eng
