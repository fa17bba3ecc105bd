// The game's one music track: a cheerful picnic tune of sixteen bars that loops. It starts and
// ends at silence (the last bar rests and every tail is folded back into the start), so the loop
// point cannot click. Holds no state; encoding and writing are the caller's.
#pragma once

#include "Synth.h"

namespace theme {

constexpr double kBeatSeconds = 0.5; // 120 beats a minute
constexpr int kBars = 16;
constexpr double kSeconds = kBars * 4 * kBeatSeconds;

synth::Buffer make();

} // namespace theme
