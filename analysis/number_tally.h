#pragma once

// Counting the numbers of draws and finding the draws that hold one number: every
// analysis does one or the other over hundreds of draws on each paint of its view.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "archive/draw.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kesto5 {

// The six cells of a draw side by side in one word, cell k + 1 in byte k. Read as four
// bytes and two: a word put together in memory and read back at once would wait for both
// writes to land before it could be read.
inline std::uint64_t cellWord(const Draw& d) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t low = 0;
        std::uint16_t high = 0;
        std::memcpy(&low, d.cells.data(), sizeof low);
        std::memcpy(&high, d.cells.data() + sizeof low, sizeof high);
        return low | std::uint64_t{high} << 32;
    } else {
        std::uint64_t cells = 0;
        for (int k = 0; k < kCellsPerDraw; ++k) cells |= std::uint64_t{d.cells[static_cast<std::size_t>(k)]} << (8 * k);
        return cells;
    }
}

// How often each number 1..39 stands in the counted cells (the first `cellCount`, at most
// six) of the draws added.
class NumberCounter {
public:
    explicit NumberCounter(int cellCount) : cellCount_(cellCount) {}

    void add(std::span<const Draw> draws) {
        // The two counts the program uses get loops without a loop over the cells.
        if (cellCount_ == kCellsPerDraw) return addAll(draws, std::make_index_sequence<kCellsPerDraw>());
        if (cellCount_ == kCellsPerDraw - 1) return addAll(draws, std::make_index_sequence<kCellsPerDraw - 1>());
        for (const Draw& d : draws)
            for (int k = 0; k < cellCount_ && k < kCellsPerDraw; ++k) ++tallies_[0][d.cells[static_cast<std::size_t>(k)]];
    }
    void add(const Draw& d) { add(std::span<const Draw>(&d, 1)); }

    int count(int number) const {
        const auto n = static_cast<std::size_t>(number);
        return static_cast<int>(tallies_[0][n] + tallies_[1][n]);
    }

private:
    using Tally = std::array<std::uint32_t, 256>;

    // Draws take turns at the two tallies. A counter bumped again before its last bump
    // has landed must wait for it, and the likeliest such bump is in the next draw.
    template <std::size_t... K>
    void addAll(std::span<const Draw> draws, std::index_sequence<K...> cells) {
        std::size_t i = 0;
        for (; i + 2 <= draws.size(); i += 2) {
            addCells(tallies_[0], cellWord(draws[i]), cells);
            addCells(tallies_[1], cellWord(draws[i + 1]), cells);
        }
        if (i < draws.size()) addCells(tallies_[0], cellWord(draws[i]), cells);
    }

    template <std::size_t... K>
    static void addCells(Tally& tally, std::uint64_t cells, std::index_sequence<K...>) {
        (++tally[(cells >> (8 * K)) & 0xFF], ...);
    }

    int cellCount_;
    // Indexed by the cell's value itself, so that no cell needs a range check.
    std::array<Tally, 2> tallies_{};
};

// Draw::contains for the loops that test every draw for one number (in the first
// `cellCount` cells, at most six): the six cells side by side in one word, each compared
// with the number at once, without a branch.
class NumberTest {
public:
    NumberTest(int number, int cellCount)
        : number_(static_cast<std::uint8_t>(number & 0xFF)),
          counted_(number < 0 || number > 255 || cellCount <= 0
                       ? 0u
                       : (1u << (cellCount < kCellsPerDraw ? cellCount : kCellsPerDraw)) - 1),
          pattern_(kOnes * static_cast<std::uint64_t>(number & 0xFF)),
          // The bytes of cells not counted, and the two past the sixth, are all ones
          // after the test, so that none of them can read as a match; a number no cell
          // can hold leaves none counted.
          uncounted_(number < 0 || number > 255 || cellCount <= 0 ? ~std::uint64_t{0}
                                                                  : ~std::uint64_t{0} << (8 * (cellCount < kCellsPerDraw ? cellCount : kCellsPerDraw))) {}

    bool heldBy(const Draw& d) const {
        // A byte is zero where its cell holds the number.
        const std::uint64_t x = (cellWord(d) ^ pattern_) | uncounted_;
        return ((x - kOnes) & ~x & (kOnes << 7)) != 0;
    }

    // held[i] = 1 when draws[i] holds the number, else 0, for every draw.
    void markHolders(std::span<const Draw> draws, std::uint8_t* held) const;

    // Calls found(i) with the index of every draw that holds the number, in order. The
    // draws are tested a block at a time without a branch, and then only the holders are
    // visited: a branch on every draw would be guessed wrong at most holders.
    template <class Found>
    void forEachHolder(std::span<const Draw> draws, Found found) const {
        constexpr std::size_t kBlock = 256;
        std::uint8_t marks[kBlock];
        std::uint16_t holders[kBlock];
        for (std::size_t first = 0; first < draws.size(); first += kBlock) {
            const std::size_t count = draws.size() - first < kBlock ? draws.size() - first : kBlock;
            markHolders(draws.subspan(first, count), marks);
            std::size_t held = 0;
            for (std::size_t i = 0; i < count; ++i) {
                holders[held] = static_cast<std::uint16_t>(i);
                held += marks[i];
            }
            for (std::size_t h = 0; h < held; ++h) found(first + holders[h]);
        }
    }

private:
    static constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    std::uint8_t number_;
    unsigned counted_;  // bit k - 1 for each cell k counted
    std::uint64_t pattern_, uncounted_;
};

inline void NumberTest::markHolders(std::span<const Draw> draws, std::uint8_t* held) const {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Eight draws are 48 bytes, three vector compares with the number: bit 6r + k - 1 of
    // the masks is set where cell k of draw r holds it, so a draw's six bits tell at once.
    static_assert(sizeof(Draw) == kCellsPerDraw);
    const __m128i number = _mm_set1_epi8(static_cast<char>(number_));
    std::uint64_t counted = 0, lowFive = 0;
    for (int r = 0; r < 8; ++r) {
        counted |= std::uint64_t{counted_} << (kCellsPerDraw * r);
        lowFive |= std::uint64_t{0x1F} << (kCellsPerDraw * r);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(draws.data());
    const std::size_t whole = draws.size() / 8 * 8;
    for (; i < whole; i += 8) {
        const unsigned char* at = bytes + i * kCellsPerDraw;
        const auto part = [&](int k) {
            const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * k));
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(cells, number))));
        };
        const std::uint64_t matches = (part(0) | part(1) << 16 | part(2) << 32) & counted;
        // The top bit of each draw's six is set where any of the six is: the sum of the
        // low five and 31 reaches it, and stays below the next draw's bits.
        const std::uint64_t any = ((matches & lowFive) + lowFive) | matches;
        [&]<std::size_t... R>(std::index_sequence<R...>) {
            ((held[R] = static_cast<std::uint8_t>((any >> (kCellsPerDraw * R + kCellsPerDraw - 1)) & 1)), ...);
        }(std::make_index_sequence<8>());
        held += 8;
    }
#endif
    for (const Draw& d : draws.subspan(i)) *held++ = heldBy(d) ? 1 : 0;
}

}  // namespace kesto5
