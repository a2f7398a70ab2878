/*
 * Keeps the same draws in three forms: the full history, a ring of the newest 312, and recent rows
 * that list the ring from oldest to newest. An archive is made from stored bytes, which are
 * checked for agreement, or from a history, from which the ring is derived. Changes write the
 * history and, for recent draws, the ring, and then rebuild the rows. The draw count follows from
 * the ring's header as wrapCount * 312 + latestSlot, so it has to match the length of the history.
 */
#include "archive/draw_archive.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "archive/builtin_draws.h"

namespace kesto5 {

namespace {

constexpr std::size_t kRecordBytes = kCellsPerDraw;
// The memcpy in copyRecords writes straight into Draw objects, which works only while a Draw has
// no padding and no further member.
static_assert(sizeof(Draw) == kRecordBytes, "a draw is its six stored bytes");

// Copies `count` six-byte records from record `first` of `bytes` into `to`; each start
// reads the built-in archive, so one copy rather than a loop a cell.
void copyRecords(std::span<const std::uint8_t> bytes, std::size_t first, std::size_t count, Draw* to) {
    // Checks no bounds: the caller has to know that the source holds these records and that `to`
    // has room for them.
    std::memcpy(to, bytes.data() + first * kRecordBytes, count * kRecordBytes);
}

void putDraw(std::vector<std::uint8_t>& bytes, const Draw& d) {
    bytes.insert(bytes.end(), d.cells.begin(), d.cells.end());
}

// The slot after `slot`, going round after the last one.
int nextSlot(int slot) { return slot == kRingSlots ? 1 : slot + 1; }

}  // namespace

const DrawArchive& DrawArchive::builtIn() {
    // Made at the first call and shared from then on. Built-in bytes that do not agree are an
    // error in the program itself, so this throws instead of returning a failure.
    static const DrawArchive archive = [] {
        Outcome<DrawArchive> a = fromBytes(builtInArchiveBytes());
        if (!a) throw std::logic_error("the built-in archive is inconsistent: " + a.error());
        return std::move(*a);
    }();
    return archive;
}

Outcome<DrawArchive> DrawArchive::fromBytes(std::span<const std::uint8_t> bytes) {
    const auto inconsistent = [](const std::string& why) { return Failure{"the stored archive " + why}; };
    const std::size_t records = bytes.size() / kRecordBytes;
    if (bytes.size() % kRecordBytes != 0)
        return inconsistent("is " + std::to_string(bytes.size()) + " bytes long, not whole six-byte records");
    // Has to come before the header is read: empty input passes the test for whole records and is
    // stopped here. The least accepted is 625 records: a header, 312 slots and 312 draws.
    if (records < kRingSlots + 1 + kRingSlots)
        return inconsistent("holds " + std::to_string(records) + " records, fewer than the " +
                            std::to_string(kRingSlots + 1) + " of the ring and its " + std::to_string(kRingSlots) +
                            " draws");
    DrawArchive a;
    // The slot is split around wrapCount: low byte first, high byte third. Slot 312 is stored as
    // 56 and 1, since 56 + 256 = 312.
    a.ring_.latestSlot = static_cast<std::uint16_t>(bytes[0] | bytes[2] << 8);
    a.ring_.wrapCount = bytes[1];
    if (a.ring_.latestSlot < 1 || a.ring_.latestSlot > kRingSlots)
        return inconsistent("puts its newest draw in slot " + std::to_string(a.ring_.latestSlot) +
                            ", outside the ring's slots 1 to " + std::to_string(kRingSlots));
    // Slots are numbered from 1, so the copy skips element 0 of the array.
    copyRecords(bytes, 1, kRingSlots, a.ring_.slots.data() + 1);

    const std::size_t historyRecords = records - (kRingSlots + 1);
    const long expected = long{a.ring_.wrapCount} * kRingSlots + a.ring_.latestSlot;
    // A header with wrapCount 1 and slot 217 stands for 312 + 217 = 529 draws, and just as many
    // history records must follow.
    if (expected < kRingSlots || expected > kMaxDrawCount || static_cast<long>(historyRecords) != expected)
        return inconsistent("counts " + std::to_string(expected) + " draws in its header but holds " +
                            std::to_string(historyRecords) + " history records");
    a.history_.resize(historyRecords);
    copyRecords(bytes, kRingSlots + 1, historyRecords, a.history_.data());

    // Sets the draw count and the rows, which the comparison below and historyIndexOfRow depend
    // on.
    a.buildRecentDraws();
    // The ring, read oldest to newest, must be exactly the newest 312 history records.
    const auto rows = a.recentRows();
    const auto differs = std::mismatch(rows.begin(), rows.end(), a.history_.end() - kRingSlots);
    if (differs.first != rows.end())
        return inconsistent("has a ring that differs from history record " +
                            std::to_string(a.historyIndexOfRow(static_cast<int>(differs.first - rows.begin()) + 1)));
    return a;
}

// A length out of range throws, unlike in fromBytes, where bad input is an ordinary failure.
DrawArchive DrawArchive::fromHistory(std::vector<Draw> history) {
    const int n = static_cast<int>(history.size());
    if (n < kRingSlots || n > kMaxDrawCount) throw std::invalid_argument("history must hold 312..32767 draws");
    DrawArchive a;
    a.history_ = std::move(history);
    // Keep latestSlot in 1..312 even when the count is a multiple of 312.
    a.ring_.wrapCount = static_cast<std::uint8_t>((n - 1) / kRingSlots);
    // 529 draws give wrapCount 1 and slot 217; 624 give 1 and 312, where a plain division would
    // give 2 and slot 0.
    a.ring_.latestSlot = static_cast<std::uint16_t>(n - a.ring_.wrapCount * kRingSlots);
    // Set ahead of buildRecentDraws because ringSlotOfHistory in the loop below counts back from
    // it.
    a.drawCount_ = n;
    for (int i = n - kRingSlots; i < n; ++i)
        a.ring_.slots[static_cast<std::size_t>(a.ringSlotOfHistory(i))] = a.history_[static_cast<std::size_t>(i)];
    a.buildRecentDraws();
    return a;
}

const Draw& DrawArchive::historyDraw(int i) const {
    if (i < 0 || i >= drawCount_) throw std::logic_error("no such history record");
    return history_[static_cast<std::size_t>(i)];
}

const Draw& DrawArchive::recentDraw(int row) const {
    if (row < 1 || row > kNewDrawRow) throw std::logic_error("no such RecentDraws row");
    return recent_[static_cast<std::size_t>(row)];
}

int DrawArchive::ringSlotOfHistory(int i) const {
    // The newest record sits in latestSlot; each older one a slot further back.
    const int back = drawCount_ - 1 - i;
    // With 529 draws and the newest in slot 217, record 528 is in slot 217, and record 217 is 311
    // back: 217 - 311 = -94, which goes round to 218. The result is meaningful only for the newest
    // 312 records; older ones have been overwritten in the ring.
    int slot = ring_.latestSlot - back;
    while (slot < 1) slot += kRingSlots;
    return slot;
}

void DrawArchive::buildRecentDraws() {
    drawCount_ = ring_.wrapCount * kRingSlots + ring_.latestSlot;
    // The slot after the newest holds the oldest draw, so stepping before each copy makes that one
    // row 1 and the newest row 312.
    int s = ring_.latestSlot;
    for (int r = 1; r <= kRingSlots; ++r) {
        s = nextSlot(s);
        recent_[static_cast<std::size_t>(r)] = ring_.slots[static_cast<std::size_t>(s)];
    }
    // The row of the draw still to come has no numbers yet. It is emptied again at each rebuild.
    recent_[kNewDrawRow] = Draw{};
}

void DrawArchive::replaceDraw(int row, const Draw& draw) {
    // Leaves out the new draw's row, which recentDraw does accept: there is no history record
    // behind it to replace.
    if (row < 1 || row > kRingSlots) throw std::logic_error("no such RecentDraws row to replace");
    replaceHistoryDraw(historyIndexOfRow(row), draw);
}

void DrawArchive::replaceHistoryDraw(int historyIndex, const Draw& draw) {
    if (historyIndex < 0 || historyIndex >= drawCount_) throw std::logic_error("no such history record");
    history_[static_cast<std::size_t>(historyIndex)] = draw;
    // Older draws are in the history alone. With 529 draws, records 0 to 216 end here; from 217 on
    // the ring and the rows have to follow, or the three forms would disagree.
    if (historyIndex < drawCount_ - kRingSlots) return;
    ring_.slots[static_cast<std::size_t>(ringSlotOfHistory(historyIndex))] = draw;
    buildRecentDraws();
}

Status DrawArchive::appendDraw(const Draw& draw) {
    // Tested before anything changes, so a full archive is left as it was.
    if (drawCount_ >= kMaxDrawCount)
        return Failure{"the archive holds " + std::to_string(kMaxDrawCount) + " draws, as many as it can"};
    int slot = nextSlot(ring_.latestSlot);
    // Going round to slot 1 starts a new lap: after 624 draws (1 and 312) the next gives 2 and 1,
    // which counts 625.
    if (slot == 1) ++ring_.wrapCount;
    ring_.latestSlot = static_cast<std::uint16_t>(slot);
    // Overwrites the oldest draw in the ring; the history still has it.
    ring_.slots[static_cast<std::size_t>(slot)] = draw;
    history_.push_back(draw);
    buildRecentDraws();
    return {};
}

std::vector<std::uint8_t> DrawArchive::toBytes() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve((kRingSlots + 1 + history_.size()) * kRecordBytes);
    // The reverse of the header read in fromBytes: low byte of the slot, wrapCount, high byte,
    // then three zero bytes to fill the record.
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(ring_.latestSlot & 0xFF), ring_.wrapCount,
                               static_cast<std::uint8_t>(ring_.latestSlot >> 8), 0, 0, 0});
    // The ring is written in slot order, not by age, because fromBytes copies it back slot by
    // slot.
    for (int s = 1; s <= kRingSlots; ++s) putDraw(bytes, ring_.slots[static_cast<std::size_t>(s)]);
    for (const Draw& d : history_) putDraw(bytes, d);
    return bytes;
}

}  // namespace kesto5
