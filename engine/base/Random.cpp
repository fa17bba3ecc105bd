/*
 * Shares one generator, seeded from the random device until seedRandom() reseeds it.
 */
#include "engine/base/Random.h"

namespace eng {

std::mt19937& randomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void seedRandom(uint32_t seed) { randomEngine().seed(seed); }

} // namespace eng
