// The one shared, seedable random generator of the engine: uniform draws from closed ranges.
#pragma once
#include <cstdint>
#include <random>
#include <type_traits>

namespace eng {

std::mt19937& randomEngine();
void seedRandom(uint32_t seed);

template <class T>
T random(T a, T b) {
    if (b < a) std::swap(a, b);
    if constexpr (std::is_integral_v<T>) {
        return std::uniform_int_distribution<T>(a, b)(randomEngine());
    } else {
        // uniform_real_distribution is half-open; nextafter makes the range closed.
        return std::uniform_real_distribution<T>(a, std::nextafter(b, b + T(1)))(randomEngine());
    }
}

} // namespace eng
