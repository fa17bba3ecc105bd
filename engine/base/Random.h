// The one shared, seedable random generator of the engine: uniform draws from closed ranges.
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>
#include <type_traits>

namespace eng {

std::mt19937& randomEngine();
void seedRandom(uint32_t seed);

// The standard distributions' algorithms are each C++ library's own, so a seeded run would
// draw other numbers on another library (the browser build's). These are the same everywhere.
template <class T>
T random(T a, T b) {
    if (b < a) std::swap(a, b);
    std::mt19937& engine = randomEngine();
    if constexpr (std::is_integral_v<T>) {
        using Unsigned = std::make_unsigned_t<T>;
        const uint64_t span =
            static_cast<uint64_t>(static_cast<Unsigned>(static_cast<Unsigned>(b) - static_cast<Unsigned>(a)));
        uint64_t draw = 0;
        if (span < 0xFFFFFFFFull) {
            // Unbiased: draws below 2^32 mod n would make the low results likelier.
            const uint32_t n = static_cast<uint32_t>(span) + 1;
            const uint32_t threshold = (0u - n) % n;
            uint32_t x = 0;
            do {
                x = static_cast<uint32_t>(engine());
            } while (x < threshold);
            draw = x % n;
        } else {
            const uint64_t n = span + 1; // 0 when the range is all 64-bit values
            uint64_t x = 0;
            do {
                x = (static_cast<uint64_t>(engine()) << 32) | static_cast<uint32_t>(engine());
            } while (n != 0 && x < (0ull - n) % n);
            draw = n == 0 ? x : x % n;
        }
        return static_cast<T>(static_cast<Unsigned>(static_cast<Unsigned>(a) + static_cast<Unsigned>(draw)));
    } else {
        // 53 random bits over [0, 1], both ends included.
        const uint64_t bits =
            ((static_cast<uint64_t>(engine()) << 21) ^ (static_cast<uint64_t>(engine()) >> 11)) & ((1ull << 53) - 1);
        const double unit = static_cast<double>(bits) / static_cast<double>((1ull << 53) - 1);
        const double value = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * unit;
        return std::clamp(static_cast<T>(value), a, b);
    }
}

} // namespace eng
