/*
 * Expands one seed into four state words, steps them for each 32-bit draw and maps draws to floats
 * or ints, so the number and order of calls decide every later result.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // SplitMix advances x, so the four words differ and even seed 0 avoids the all-zero state,
    // which would yield only zeros.
    for (auto& s : _state) s = SplitMix(x);
}

// xoshiro256** by Blackman and Vigna.
std::uint32_t Random::NextU32() {
    std::uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return static_cast<std::uint32_t>(result >> 32);
}

float Random::Range(float a, float b) {
    // 24 random bits over 2^24 steps so both ends are reachable.
    double unit = static_cast<double>(NextU32() >> 8) / static_cast<double>(0xFFFFFF);
    return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range uses no draw, leaving the state unchanged.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw unbiased.
    std::uint64_t limit = (0x100000000ull / span) * span;
    // Held in 64 bits to compare with limit, which reaches 2^32 for span 4; for span 10 it is
    // 4294967290, so the top six values are redrawn.
    std::uint64_t v;
    do {
        v = NextU32();
    } while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(v % span));
}

Random& Random::Shared() {
    static Random shared(1);
    return shared;
}

}  // namespace engine
