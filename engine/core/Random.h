#pragma once
// The one seedable random source. Its own generator (not the standard distributions) keeps
// every match identical bit for bit on every platform for the same seed.
#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextU32();
    // Uniform in [a, b], both ends included.
    float Range(float a, float b);
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform index in 0..n-1 (0 when n <= 0).
    int Index(int n) { return Range(0, n); }
    // Uniform in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    // The whole generator state: saved with a replay, put back to play the same draws again.
    std::array<std::uint64_t, 4> State() const { return {_state[0], _state[1], _state[2], _state[3]}; }
    void SetState(const std::array<std::uint64_t, 4>& state) {
        for (std::size_t i = 0; i < 4; ++i) _state[i] = state[i];
    }

    // The process-wide source the game draws from; seeded once at start-up.
    static Random& Shared();

private:
    std::uint64_t _state[4] = {};
};

}  // namespace engine
