// The recipe of every sound effect of the game, by the name of the file it is written to.
// Each recipe returns a finished mono buffer (faded in and out, at its loudness).
#pragma once

#include <vector>

#include "Synth.h"

namespace effects {

struct Effect {
    const char* file;
    synth::Buffer (*make)();
};

const std::vector<Effect>& all();

}  // namespace effects
