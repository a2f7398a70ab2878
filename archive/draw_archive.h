#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "archive/draw.h"
#include "base/outcome.h"

namespace kesto5 {

inline constexpr int kRingSlots = 312;   // the ring keeps the 312 newest draws
inline constexpr int kNewDrawRow = 313;  // the empty row after the newest draw
inline constexpr int kMaxDrawCount = 32767;

struct DrawRing {
    // Slots run to 312, past what a byte holds; the stored header keeps the high
    // byte in its otherwise unused third byte.
    std::uint16_t latestSlot = 0;  // slot of the newest draw, 1..312
    std::uint8_t wrapCount = 0;   // complete passes through the 312 slots
    std::array<Draw, kRingSlots + 1> slots{};  // slots 1..312; index 0 unused
};

// The draws in their two forms: the ring of the newest 312 and the whole history,
// plus RecentDraws, the chronological copy of the ring that most analyses read.
class DrawArchive {
public:
    // The archive built into the program.
    static const DrawArchive& builtIn();

    // Loads the stored form: 313 six-byte ring records (header first), then the
    // history records; fails, saying why, when the bytes do not describe a consistent
    // archive.
    static Outcome<DrawArchive> fromBytes(std::span<const std::uint8_t> bytes);

    // An archive whose history is `history` (at least 312 draws, at most 32,767),
    // with the ring filled to match. Used for generated and test archives.
    static DrawArchive fromHistory(std::vector<Draw> history);

    int drawCount() const { return drawCount_; }
    const Draw& historyDraw(int i) const;   // 0 <= i < drawCount
    const Draw& recentDraw(int row) const;  // 1 <= row <= 313
    int historyIndexOfRow(int row) const { return row + drawCount_ - kNewDrawRow; }
    const DrawRing& ring() const { return ring_; }
    const std::vector<Draw>& history() const { return history_; }
    // RecentDraws rows 1..312 as one run, row r at index r - 1, for the loops over them.
    std::span<const Draw> recentRows() const { return {recent_.data() + 1, kRingSlots}; }

    // Derives RecentDraws (and drawCount) from the ring.
    void buildRecentDraws();

    // Stores a corrected draw for RecentDraws row 1..312: the history record and the
    // ring slot holding it both change.
    void replaceDraw(int row, const Draw& draw);
    // Stores a corrected draw for any history record 0..drawCount - 1, older ones too
    // (saved corrections are laid over the built-in draws); the ring slot changes when
    // the record is one of the newest 312.
    void replaceHistoryDraw(int historyIndex, const Draw& draw);
    // Adds a draw after the newest one, as the next ring slot; fails when the archive
    // already holds kMaxDrawCount draws.
    Status appendDraw(const Draw& draw);

    // The stored form read by fromBytes.
    std::vector<std::uint8_t> toBytes() const;

private:
    int ringSlotOfHistory(int i) const;

    DrawRing ring_;
    std::vector<Draw> history_;
    std::array<Draw, kNewDrawRow + 1> recent_{};  // rows 1..313; index 0 unused
    int drawCount_ = 0;
};

}  // namespace kesto5
