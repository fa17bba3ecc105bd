/*
 * Switches between system time and a simulated count of seconds through one shared flag.
 */
#include "engine/base/Clock.h"

namespace eng {
namespace {
bool g_simulated = false;
time_t g_start = 0;
double g_elapsed = 0.0;
} // namespace

time_t clockSeconds() {
    if (!g_simulated) return time(nullptr);
    // Fractions are dropped only on reading, so two steps of 0.5 add one second.
    return g_start + static_cast<time_t>(g_elapsed);
}

void useSimulatedClock(time_t start) {
    g_simulated = true;
    g_start = start;
    g_elapsed = 0.0;
}

void useRealClock() { g_simulated = false; }

void advanceSimulatedClock(double seconds) {
    if (g_simulated) g_elapsed += seconds;
}

} // namespace eng
