// The recipe of every sound effect of the game, by the name of the file it is written to.
// Each recipe returns a finished mono buffer (faded in and out, at its loudness). Holds no state;
// writing files is the caller's.
#pragma once

#include <vector>

#include "Synth.h"

namespace effects {

struct Effect {
    const char* file;
    synth::Buffer (*make)();
};

const std::vector<Effect>& all();

} // namespace effects
