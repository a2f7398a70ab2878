#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/draw.h"
#include "archive/draw_archive.h"
#include "base/outcome.h"

namespace kesto5 {

// A draw saved for one history record: a correction of a record that is there, or a
// new draw after the last one.
struct StoredDraw {
    int historyIndex = 0;
    Draw draw;
    friend bool operator==(const StoredDraw&, const StoredDraw&) = default;
};

// The six cells of a draw as a file holds them, not yet checked; wide enough that a
// 300 read from a file is not taken for a 44.
using DrawCells = std::array<long long, kCellsPerDraw>;

// The draw of cells that are five distinct numbers 1..39 and a bonus 1..39 that is not
// one of them; failing, what makes them no draw, in plain words ("number 40 is out of
// 1..39").
Outcome<Draw> drawOfCells(const DrawCells& cells);

// The same draw: the five numbers in any order, and the same bonus.
bool sameDraw(const Draw& a, const Draw& b);

// "2085-06-02 (index 32766)", or "index 40000" where no 16-bit index reaches.
std::string describeHistoryIndex(long long historyIndex);

// A base archive's history with saved rows laid over it in index order, as every load
// lays them: a row for a record that is there replaces it, the others run on from the
// last one without a gap, up to the archive's limit.
class LaidOverHistory {
public:
    explicit LaidOverHistory(const DrawArchive& base) : base_(base), history_(base.history()) {}

    // Why a row for `historyIndex` (not negative) cannot come next, in plain words; none
    // when it can.
    std::optional<std::string> misfit(long long historyIndex) const;
    // Whether rows for the `count` indices from `first` on can come next.
    bool fits(long long first, long long count) const {
        return first >= 0 && count >= 0 && first <= static_cast<long long>(history_.size()) && first + count <= kMaxDrawCount;
    }
    // Lays the checked draws `cells` (six bytes a draw) for the indices from `first` on,
    // which fit.
    void lay(std::size_t first, std::span<const std::uint8_t> cells);

    // The base itself when no row was laid.
    DrawArchive archive() &&;

private:
    const DrawArchive& base_;
    std::vector<Draw> history_;
    bool changed_ = false;
};

}  // namespace kesto5
