#pragma once

// The exact check of a design: a set of blocks (tickets) over places 0..places-1, and for
// every set of j drawn places the most places any one block holds.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kesto5 {

inline constexpr int kMostPlaces = 39;
inline constexpr int kMostDrawn = 5;  // the draw's five regular numbers

// C(n, k) for 0 <= n <= 64 and any k; 0 where k < 0 or k > n.
std::uint64_t choose(int n, int k);

// A block as a mask: bit p for place p.
using PlaceMask = std::uint64_t;

struct DesignCoverage {
    int places = 0;
    int mostDrawn = 0;  // j runs 0..mostDrawn (at most min(places, 5))
    // leastBest[j]: the least, over every j-set of places, of the most of them one block
    // holds; -1 for j > mostDrawn.
    std::array<int, kMostDrawn + 1> leastBest{-1, -1, -1, -1, -1, -1};
    // The same over the j-sets that hold every required place (-1 where none does).
    std::array<int, kMostDrawn + 1> leastBestWithRequired{-1, -1, -1, -1, -1, -1};
    // sets[j][b]: the j-sets whose best block holds b of them.
    std::array<std::array<std::uint64_t, kMostDrawn + 1>, kMostDrawn + 1> sets{};
};

// Every j-set of places, j = 0..min(places, 5), against the blocks: an index of the
// sets of places the blocks hold turns each j-set into j look-ups of its (j-1)-sets.
// Places outside 0..places-1 in a block are ignored. 1 <= places <= 39.
DesignCoverage coverageOf(int places, std::span<const PlaceMask> blocks, PlaceMask required = 0);

}  // namespace kesto5
