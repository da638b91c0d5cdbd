#pragma once

#include <cstdint>

namespace velmora {

// Deterministic generator for presentation randomness (throw variations,
// particles, painted overlays): the same seed always yields the same sequence.
// xoshiro256** seeded through splitmix64; all arithmetic is 64-bit.
class SeededRandom {
public:
    explicit SeededRandom(std::int64_t seed) {
        std::uint64_t x = static_cast<std::uint64_t>(seed);
        for (auto& word : _s) {
            x += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t nextU64() {
        const std::uint64_t result = rotl(_s[1] * 5, 7) * 9;
        const std::uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = rotl(_s[3], 45);
        return result;
    }

    // Uniform in [0, 1) with 53 bits.
    double nextDouble() { return static_cast<double>(nextU64() >> 11) * 0x1.0p-53; }

    // Uniform integer in [0, n); n must be positive. Rejection keeps it unbiased.
    std::uint64_t nextInt(std::uint64_t n) {
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        std::uint64_t value = nextU64();
        while (value >= limit) {
            value = nextU64();
        }
        return value % n;
    }

    bool nextBool() { return (nextU64() >> 63) != 0; }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t _s[4]{};
};

} // namespace velmora
