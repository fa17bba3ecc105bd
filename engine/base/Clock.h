// The game's wall clock in whole seconds: time(nullptr) normally, or a simulated clock
// (a fixed start plus the simulated time run so far) so that seeded runs repeat exactly.
#pragma once
#include <ctime>

namespace eng {

time_t clockSeconds();
void useSimulatedClock(time_t start);
void useRealClock();
void advanceSimulatedClock(double seconds);

} // namespace eng
