/*
 * Packs saved rows into a compact series of bytes and turns such bytes back into an archive. add
 * extends the last run or opens a new one; archiveOfSavedRowsImage walks the runs, tests each and
 * lays it over the base, giving up at the first thing that does not fit.
 */
#include "store/saved_rows_image.h"

#include "store/stored_draw.h"

namespace kesto5 {

namespace {

constexpr std::size_t kRunHeadBytes = 4;
constexpr std::size_t kMaxRunRows = 0xFFFF;

unsigned get16(const std::uint8_t* p) { return unsigned{p[0]} | unsigned{p[1]} << 8; }

void put16(std::uint8_t* p, std::size_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

void SavedRowsImage::add(int historyIndex, const Draw& draw) {
    const std::size_t rows = bytes_.empty() ? 0 : get16(bytes_.data() + runAt_ + 2);
    // The row count has 16 bits, so a run of 65535 rows is full and a new one starts. Indices 100,
    // 101, 105 give a run (100, 2) with 12 cell bytes and a run (105, 1) with 6.
    if (historyIndex != next_ || rows == kMaxRunRows) {
        runAt_ = bytes_.size();
        bytes_.resize(bytes_.size() + kRunHeadBytes);
        put16(bytes_.data() + runAt_, static_cast<std::size_t>(historyIndex));
        put16(bytes_.data() + runAt_ + 2, 1);
    } else {
        put16(bytes_.data() + runAt_ + 2, rows + 1);
    }
    bytes_.insert(bytes_.end(), draw.cells.begin(), draw.cells.end());
    next_ = historyIndex + 1;
}

std::optional<DrawArchive> archiveOfSavedRowsImage(std::span<const std::uint8_t> image, const DrawArchive& base) {
    LaidOverHistory laid(base);
    long long next = 0;  // runs come in index order, none over another
    std::size_t at = 0;
    while (at < image.size()) {
        if (image.size() - at < kRunHeadBytes) return std::nullopt;
        const long long first = get16(image.data() + at);
        const std::size_t rows = get16(image.data() + at + 2);
        at += kRunHeadBytes;
        // The division tells how many whole rows are left: 13 bytes hold two, so a count of three
        // is refused before subspan could reach past the end.
        if (rows == 0 || first < next || !laid.fits(first, static_cast<long long>(rows)) ||
            (image.size() - at) / kCellsPerDraw < rows)
            return std::nullopt;
        const std::span<const std::uint8_t> cells = image.subspan(at, rows * kCellsPerDraw);
        for (std::size_t i = 0; i < cells.size(); i += kCellsPerDraw)
            if (!isValidDraw(cells.subspan(i).first<kCellsPerDraw>())) return std::nullopt;
        laid.lay(static_cast<std::size_t>(first), cells);
        next = first + static_cast<long long>(rows);
        at += cells.size();
    }
    return std::move(laid).archive();
}

}  // namespace kesto5
