#pragma once

// Draws made by a fair machine, and by one that favours a number, from fixed seeds;
// and the Kolmogorov-Smirnov distance that tells whether p-values are uniform.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

#include "archive/draw.h"
#include "base/split_mix64.h"

namespace kesto5::test {

// Six numbers drawn one after another without replacement; cells 1..5 first, then the bonus.
inline Draw fairDraw(SplitMix64& generator) {
    std::array<int, kNumbers> pool{};
    std::iota(pool.begin(), pool.end(), 1);
    for (int j = 0; j < kCellsPerDraw; ++j)
        std::swap(pool[static_cast<std::size_t>(j)], pool[static_cast<std::size_t>(j + generator.uniform(kNumbers - j))]);
    return makeDraw(pool[0], pool[1], pool[2], pool[3], pool[4], pool[5]);
}

inline std::vector<Draw> fairDraws(SplitMix64& generator, int count) {
    std::vector<Draw> draws;
    draws.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) draws.push_back(fairDraw(generator));
    return draws;
}

// Draws whose first `counted` cells hold `favoured` exactly twice as often as any other
// number: with probability counted/20 it is among them and the rest are a fair choice
// of the other 38, otherwise all of them are (so it has k/20, every other number k/40).
inline std::vector<Draw> biasedDraws(SplitMix64& generator, int count, int favoured, int counted) {
    std::vector<Draw> draws;
    draws.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::array<int, kNumbers> pool{};
        std::iota(pool.begin(), pool.end(), 1);
        std::swap(pool[static_cast<std::size_t>(favoured - 1)], pool[kNumbers - 1]);  // favoured last
        const bool in = generator.uniform(20) < counted;
        std::array<int, kCellsPerDraw> cells{};
        int filled = 0;
        if (in) cells[static_cast<std::size_t>(filled++)] = favoured;
        // A partial shuffle of the other 38 gives the rest, and the cells after `counted`.
        for (int j = 0; filled < kCellsPerDraw; ++j) {
            const int pick = j + generator.uniform(kNumbers - 1 - j);
            std::swap(pool[static_cast<std::size_t>(j)], pool[static_cast<std::size_t>(pick)]);
            cells[static_cast<std::size_t>(filled++)] = pool[static_cast<std::size_t>(j)];
        }
        // The favoured number's place among the counted cells is of no account, but a bonus
        // choice of six must not always find it in cell 1.
        if (in) std::swap(cells[0], cells[static_cast<std::size_t>(generator.uniform(counted))]);
        draws.push_back(makeDraw(cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]));
    }
    return draws;
}

// The Kolmogorov-Smirnov distance of a sample from the uniform law on [0, 1].
inline double uniformDistance(std::vector<double> sample) {
    std::sort(sample.begin(), sample.end());
    const double n = static_cast<double>(sample.size());
    double distance = 0;
    for (std::size_t i = 0; i < sample.size(); ++i)
        distance = std::max({distance, (static_cast<double>(i) + 1) / n - sample[i], sample[i] - static_cast<double>(i) / n});
    return distance;
}

// The distance a uniform sample of n exceeds with probability 0.1% (Kolmogorov's limit law).
inline double uniformDistanceAtOnePerMille(std::size_t n) { return 1.9495 / std::sqrt(static_cast<double>(n)); }

}  // namespace kesto5::test
