#pragma once

#include <cstdint>

namespace kesto5 {

// SplitMix64: small, fast and the same on every platform, so a seed gives the same
// numbers everywhere (the random pick of a time of day, the generated archives).
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in 0..bound-1, without the bias of a plain modulo.
    int uniform(int bound) {
        const auto b = static_cast<std::uint64_t>(bound);
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % b;
        std::uint64_t v;
        do v = next(); while (v >= limit);
        return static_cast<int>(v % b);
    }

    // The plain modulo, a bias of under 2^-58 for small bounds; the generated tables
    // were made with it and must come out again byte for byte.
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

    // Uniform in [0, 1), from the top 53 bits.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t state_;
};

}  // namespace kesto5
