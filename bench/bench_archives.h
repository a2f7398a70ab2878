#pragma once

// Archives for the benchmarks: the built-in one and generated ones up to the largest
// draw count the ring can describe.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "archive/draw_archive.h"
#include "base/split_mix64.h"

namespace kesto5::bench {

// Seeded, so that the generated archive is the same on every run and machine.
using Generator = SplitMix64;

// A valid draw: six distinct numbers, the five regular ones ascending.
inline Draw randomDraw(Generator& generator) {
    std::array<int, kNumbers> pool{};
    for (int n = 0; n < kNumbers; ++n) pool[static_cast<std::size_t>(n)] = n + 1;
    for (int k = 0; k < kCellsPerDraw; ++k)
        std::swap(pool[static_cast<std::size_t>(k)], pool[static_cast<std::size_t>(k + generator.below(kNumbers - k))]);
    std::sort(pool.begin(), pool.begin() + 5);
    return makeDraw(pool[0], pool[1], pool[2], pool[3], pool[4], pool[5]);
}

inline const std::vector<Draw>& generatedHistory() {
    static const std::vector<Draw> history = [] {
        Generator generator(19950917);
        std::vector<Draw> draws;
        draws.reserve(kMaxDrawCount);
        for (int i = 0; i < kMaxDrawCount; ++i) draws.push_back(randomDraw(generator));
        return draws;
    }();
    return history;
}

// The first `drawCount` generated draws as an archive, built once per size.
inline const DrawArchive& generatedArchive(int drawCount) {
    static std::map<int, DrawArchive> archives;
    auto it = archives.find(drawCount);
    if (it == archives.end()) {
        const std::vector<Draw>& all = generatedHistory();
        it = archives.emplace(drawCount, DrawArchive::fromHistory({all.begin(), all.begin() + drawCount})).first;
    }
    return it->second;
}

// The largest archive the ring can describe.
inline const DrawArchive& fullArchive() { return generatedArchive(kMaxDrawCount); }

inline const DrawArchive& builtInArchive() { return DrawArchive::builtIn(); }

}  // namespace kesto5::bench
