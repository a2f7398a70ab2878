/*
 * Turns six unchecked cells into a draw or a plain-word reason, compares draws, and builds a
 * history with saved rows laid over a base archive. A caller asks misfit or fits before each lay,
 * because lay itself checks neither the position nor the cell values, and takes the result with
 * archive at the end.
 */
#include "store/stored_draw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "archive/draw_archive.h"
#include "archive/draw_dates.h"

namespace kesto5 {

namespace {

// Six numbers 1..39, all different: one bit a number, no words made.
bool isDraw(const DrawCells& cells) {
    // The range test must come before the shift: a cell such as 300 would shift past the 64 bits,
    // which is undefined.
    std::uint64_t seen = 0;
    for (const long long n : cells) {
        if (n < 1 || n > kNumbers) return false;
        const std::uint64_t bit = std::uint64_t{1} << n;
        if ((seen & bit) != 0) return false;
        seen |= bit;
    }
    return true;
}

// Why the cells are no draw; only for cells that isDraw refused.
Failure drawFault(const DrawCells& cells) {
    for (int k = 0; k < kCellsPerDraw; ++k) {
        const long long n = cells[static_cast<std::size_t>(k)];
        const std::string name = k + 1 == kBonusCell ? "bonus " : "number ";
        if (n < 1 || n > kNumbers) return {name + std::to_string(n) + " is out of 1.." + std::to_string(kNumbers)};
        // The first fault in cell order is the one named: 7, 40, 7 reports the 40, not the
        // repeated 7.
        for (int j = 0; j < k; ++j)
            if (cells[static_cast<std::size_t>(j)] == n) {
                if (k + 1 == kBonusCell) return {"bonus " + std::to_string(n) + " is also one of the five numbers"};
                return {"number " + std::to_string(n) + " is there twice"};
            }
    }
    throw std::logic_error("cells that are a draw have no fault");
}

}  // namespace

Outcome<Draw> drawOfCells(const DrawCells& cells) {
    // Every row of a store and a file comes here; the words are made only for a bad one.
    if (!isDraw(cells)) return drawFault(cells);
    Draw d;
    for (int k = 0; k < kCellsPerDraw; ++k) d.cells[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(cells[static_cast<std::size_t>(k)]);
    return d;
}

bool sameDraw(const Draw& a, const Draw& b) {
    std::array<std::uint8_t, 5> x{}, y{};
    std::copy_n(a.cells.begin(), 5, x.begin());
    std::copy_n(b.cells.begin(), 5, y.begin());
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    // The bonus stays out of the sorting, so 1 2 3 4 5 with bonus 6 differs from 1 2 3 4 6 with
    // bonus 5.
    return x == y && a.bonus() == b.bonus();
}

std::string describeHistoryIndex(long long historyIndex) {
    if (historyIndex < -32768 || historyIndex > kMaxDrawCount) return "index " + std::to_string(historyIndex);
    return formatIsoDate(drawDateOf(static_cast<int>(historyIndex))) + " (index " + std::to_string(historyIndex) + ")";
}

std::optional<std::string> LaidOverHistory::misfit(long long historyIndex) const {
    const auto count = static_cast<long long>(history_.size());
    // With 100 records and room for more, index 40 replaces, 100 appends, and 102 is refused as
    // missing the days from 100 on.
    if (historyIndex <= count && historyIndex < kMaxDrawCount) return std::nullopt;
    if (count >= kMaxDrawCount) return "the archive holds at most " + std::to_string(kMaxDrawCount) + " draws";
    return "the days before it are missing, from " + describeHistoryIndex(count);
}

void LaidOverHistory::lay(std::size_t first, std::span<const std::uint8_t> cells) {
    static_assert(sizeof(Draw) == kCellsPerDraw);
    const std::size_t draws = cells.size() / kCellsPerDraw;
    if (draws == 0) return;
    // Never shrinks: 5 draws laid at 98 over 100 records give 103, while 2 laid at 10 leave the
    // records after them alone.
    history_.resize(std::max(history_.size(), first + draws));
    std::memcpy(history_.data() + first, cells.data(), draws * kCellsPerDraw);
    changed_ = true;
}

// Moves the history out, so it is called once, while the base, held by reference, is still alive.
DrawArchive LaidOverHistory::archive() && { return changed_ ? DrawArchive::fromHistory(std::move(history_)) : base_; }

}  // namespace kesto5
