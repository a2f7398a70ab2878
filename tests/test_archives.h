#pragma once

// Small hand-made archives for the analysis tests.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "archive/draw_archive.h"

namespace kesto5::test {

// History length of most fixtures: more than 312, so RecentDraws rows are not the first
// history records. (It also keeps the ring's newest slot below 256.)
inline constexpr int kFixtureDraws = 400;

// The numbers 1..39 except `excluded`, ascending.
inline std::vector<int> numbersExcept(std::initializer_list<int> excluded) {
    std::vector<int> pool;
    for (int n = 1; n <= kNumbers; ++n)
        if (std::find(excluded.begin(), excluded.end(), n) == excluded.end()) pool.push_back(n);
    return pool;
}

// Draw i of a filler pattern: six consecutive entries of `pool`, starting 6i entries in,
// going round the pool. With the full pool of 39, any 13 consecutive draws hold every
// number exactly twice in cells 1..6. Cells 1..5 are often not ascending, which keeps
// the analyses honest about order. An empty pool gives draws without numbers.
inline Draw patternDraw(int i, const std::vector<int>& pool) {
    Draw d;
    const std::size_t size = pool.size();
    if (size == 0) return d;
    for (int c = 0; c < kCellsPerDraw; ++c)
        d.setCell(c + 1, static_cast<std::uint8_t>(pool[(static_cast<std::size_t>(i) * 6 + static_cast<std::size_t>(c)) % size]));
    return d;
}

// A history of `drawCount` pattern draws, with overrides, for DrawArchive::fromHistory.
class HistoryBuilder {
public:
    explicit HistoryBuilder(int drawCount, const std::vector<int>& pool = numbersExcept({})) {
        for (int i = 0; i < drawCount; ++i) history_.push_back(patternDraw(i, pool));
    }

    // History record of RecentDraws row `row` once built.
    int indexOfRow(int row) const { return row + static_cast<int>(history_.size()) - kNewDrawRow; }
    int lastIndex() const { return static_cast<int>(history_.size()) - 1; }

    HistoryBuilder& draw(int index, const Draw& d) {
        history_[static_cast<std::size_t>(index)] = d;
        return *this;
    }
    HistoryBuilder& row(int row, const Draw& d) { return draw(indexOfRow(row), d); }
    // Puts `number` into one cell of a record; the pool should not hold it, so the draw
    // stays free of repeats.
    HistoryBuilder& put(int index, int cell, int number) {
        history_[static_cast<std::size_t>(index)].setCell(cell, static_cast<std::uint8_t>(number));
        return *this;
    }
    HistoryBuilder& putRow(int row, int cell, int number) { return put(indexOfRow(row), cell, number); }

    DrawArchive build() const { return DrawArchive::fromHistory(history_); }

private:
    std::vector<Draw> history_;
};

// Every number occurs equally often in cells 1..6 of any span whose length is a
// multiple of 13 (312, 182 and 91 draws).
inline DrawArchive evenArchive() { return HistoryBuilder(kFixtureDraws).build(); }

}  // namespace kesto5::test
