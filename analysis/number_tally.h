#pragma once

#include <array>
#include <bit>
#include <cstring>
#include <cstdint>
#include <span>

#include "archive/draw.h"

namespace kesto5 {

// How often each cell value stands in the counted cells of some draws, indexed by the
// value itself: no cell needs a range check, and entries 1..39 are the numbers' counts.
using NumberTally = std::array<int, 256>;

namespace detail {

template <int Cells>
void tallyCells(std::span<const Draw> draws, NumberTally& tally) {
    for (const Draw& d : draws)
        for (int k = 0; k < Cells; ++k) ++tally[d.cells[static_cast<std::size_t>(k)]];
}

}  // namespace detail

// Adds the first `cellCount` cells (at most six) of every draw to `tally`.
inline void tallyNumbers(std::span<const Draw> draws, int cellCount, NumberTally& tally) {
    // The two counts the program uses get loops the compiler can unroll.
    if (cellCount == kCellsPerDraw) return detail::tallyCells<kCellsPerDraw>(draws, tally);
    if (cellCount == kCellsPerDraw - 1) return detail::tallyCells<kCellsPerDraw - 1>(draws, tally);
    for (const Draw& d : draws)
        for (int k = 0; k < cellCount && k < kCellsPerDraw; ++k) ++tally[d.cells[static_cast<std::size_t>(k)]];
}

// Draw::contains for the loops that test every draw for one number: the six cells side
// by side in one word, each compared with the number at once, without a branch.
class NumberTest {
public:
    NumberTest(int number, int cellCount)
        : number_(number),
          cellCount_(cellCount),
          general_(cellCount < kCellsPerDraw - 1 || cellCount > kCellsPerDraw || number < 0 || number > 255),
          pattern_(kOnes * static_cast<std::uint64_t>(number & 0xFF)),
          // The bytes of cells not counted, and the two past the sixth, are all ones
          // after the test, so that none of them can read as a match.
          uncounted_(general_ ? 0 : ~((std::uint64_t{1} << (8 * cellCount)) - 1)) {}

    bool heldBy(const Draw& d) const {
        if (general_) return d.contains(number_, cellCount_);
        // Cell k + 1 in byte k: copied at once on a little-endian machine.
        std::uint64_t cells = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&cells, d.cells.data(), kCellsPerDraw);
        } else {
            for (int k = 0; k < kCellsPerDraw; ++k) cells |= std::uint64_t{d.cells[static_cast<std::size_t>(k)]} << (8 * k);
        }
        // A byte is zero where its cell holds the number.
        const std::uint64_t x = (cells ^ pattern_) | uncounted_;
        return ((x - kOnes) & ~x & (kOnes << 7)) != 0;
    }

private:
    static constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    int number_, cellCount_;
    bool general_;
    std::uint64_t pattern_, uncounted_;
};

}  // namespace kesto5
