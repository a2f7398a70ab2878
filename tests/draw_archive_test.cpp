/*
 * Checks that an archive's full history and its ring of the newest 312 draws stay in step through
 * building, loading from bytes, replacing and appending. Most tests build an archive of a chosen
 * size with HistoryBuilder, change it, and then compare the two views row by row with
 * expectRingMatchesHistory. Row 1 is the oldest draw in the ring, row 312 the newest, and
 * kNewDrawRow the blank row after it. Bad bytes and a full archive are reported as values, while a
 * row or record out of range throws.
 */
#include "archive/draw_archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_archives.h"

namespace kesto5 {
namespace {

using test::HistoryBuilder;

// Reads each ring row and the history record that historyIndexOfRow names for it. ASSERT_EQ leaves
// only this helper at the first difference, so the calling test carries on after a failure.
void expectRingMatchesHistory(const DrawArchive& a) {
    for (int r = 1; r <= kRingSlots; ++r)
        ASSERT_EQ(a.recentDraw(r), a.historyDraw(a.historyIndexOfRow(r))) << "row " << r;
    EXPECT_EQ(a.recentDraw(kNewDrawRow), Draw{});
}

// Sizes put the newest draw in slots 312, 1, 88, 255, 256 and 312 again: the step past
// slot 312 and slots above a byte's range are where the ring goes wrong.
TEST(DrawArchive, RecentDrawsFollowTheHistoryForEverySize) {
    for (int count : {312, 313, 400, 567, 568, 624, 1000, kMaxDrawCount}) {
        SCOPED_TRACE(count);
        const DrawArchive a = HistoryBuilder(count).build();
        EXPECT_EQ(a.drawCount(), count);
        // With 529 draws, row 1 is record 217 and the blank row is record 529, one past the last
        // record.
        EXPECT_EQ(a.historyIndexOfRow(1), count - 312);
        EXPECT_EQ(a.historyIndexOfRow(kNewDrawRow), count);
        expectRingMatchesHistory(a);
    }
}

TEST(DrawArchive, BytesRoundTripAndRejectInconsistentData) {
    const DrawArchive a = HistoryBuilder(600).build();
    std::vector<std::uint8_t> bytes = a.toBytes();
    const Outcome<DrawArchive> b = DrawArchive::fromBytes(bytes);
    // Must stop the test on failure, since the lines below read the archive through b.
    ASSERT_TRUE(b.ok()) << b.error();
    EXPECT_EQ(b->history(), a.history());
    EXPECT_EQ(b->ring().latestSlot, a.ring().latestSlot);

    struct Case {
        const char* what;
        void (*spoil)(std::vector<std::uint8_t>&);
        const char* why;
    };
    // For 600 draws the newest is in slot 600 - 312 = 288, kept as low byte v[0] = 32 and high
    // byte v[2] = 1. Writing 57 and 1 therefore gives 256 + 57 = 313, one past the ring. Dropping
    // six bytes removes exactly one history record, and flipping bits with 0x3F changes the ring
    // byte whatever it held.
    const Case cases[] = {
        {"slot 0", [](std::vector<std::uint8_t>& v) { v[0] = 0; v[2] = 0; }, "newest draw in slot 0,"},
        {"slot past 312", [](std::vector<std::uint8_t>& v) { v[0] = 57; v[2] = 1; }, "newest draw in slot 313,"},
        {"history one short", [](std::vector<std::uint8_t>& v) { v.resize(v.size() - 6); },
         "counts 600 draws in its header but holds 599 history records"},
        {"partial record", [](std::vector<std::uint8_t>& v) { v.pop_back(); }, "not whole six-byte records"},
        {"ring disagrees with history", [](std::vector<std::uint8_t>& v) { v[6 * 5 + 1] ^= 0x3F; },
         "ring that differs from history record"},
        {"empty", [](std::vector<std::uint8_t>& v) { v.clear(); }, "holds 0 records"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one kind of damage can't hide the next.
        std::vector<std::uint8_t> spoilt = bytes;
        c.spoil(spoilt);
        const Outcome<DrawArchive> out = DrawArchive::fromBytes(spoilt);
        ASSERT_FALSE(out.ok()) << c.what;
        EXPECT_NE(out.error().find(c.why), std::string::npos) << c.what << ": " << out.error();
    }
}

TEST(DrawArchive, ReplaceChangesHistoryRingAndRecentRow) {
    DrawArchive a = HistoryBuilder(529).build();
    const Draw d = makeDraw(1, 2, 3, 4, 5, 6);
    // With 529 draws the newest is in slot 217, so row 1 is slot 218, row 96 is slot 1, just after
    // the wrap, and row 312 is slot 217.
    for (int row : {1, 96, 217, 218, 312}) {
        a.replaceDraw(row, d);
        EXPECT_EQ(a.recentDraw(row), d) << row;
        EXPECT_EQ(a.historyDraw(a.historyIndexOfRow(row)), d) << row;
        expectRingMatchesHistory(a);
    }
    EXPECT_EQ(a.drawCount(), 529);

    // A record older than the ring changes the history alone.
    const std::vector<Draw> ringBefore(a.ring().slots.begin(), a.ring().slots.end());
    const Draw old = makeDraw(9, 8, 7, 6, 5, 4);
    a.replaceHistoryDraw(0, old);
    // Record 216 is the last one older than the ring, because 529 - 312 = 217. Record 217 further
    // down is row 1, so changing it must show in the ring as well.
    a.replaceHistoryDraw(216, old);
    EXPECT_EQ(a.historyDraw(0), old);
    EXPECT_EQ(a.historyDraw(216), old);
    EXPECT_EQ(std::vector<Draw>(a.ring().slots.begin(), a.ring().slots.end()), ringBefore);
    a.replaceHistoryDraw(217, old);
    EXPECT_EQ(a.recentDraw(1), old);
    expectRingMatchesHistory(a);
    // Valid records run from 0 to 528, so 529 is the first one past the end.
    EXPECT_THROW(a.replaceHistoryDraw(529, old), std::logic_error);
    EXPECT_THROW(a.replaceHistoryDraw(-1, old), std::logic_error);
}

TEST(DrawArchive, AppendAdvancesTheRingAndWrapsAfterSlot312) {
    DrawArchive a = HistoryBuilder(529).build();  // newest in slot 217
    const Draw d = makeDraw(7, 8, 9, 10, 11, 12);
    for (int i = 1; i <= 100; ++i) {
        ASSERT_TRUE(a.appendDraw(d));
        EXPECT_EQ(a.drawCount(), 529 + i);
        // The newest draw is in row 312 after every append, whichever slot it went to.
        EXPECT_EQ(a.recentDraw(312), d);
    }
    EXPECT_EQ(a.ring().latestSlot, 5);  // 217 + 100 - 312
    // Full rounds and slot together give the count: 2 * 312 + 5 = 629 draws.
    EXPECT_EQ(a.ring().wrapCount, 2);
    expectRingMatchesHistory(a);

    DrawArchive full = HistoryBuilder(kMaxDrawCount).build();
    const Status refused = full.appendDraw(d);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "the archive holds 32767 draws, as many as it can");
    // A refused append must leave the archive as it was.
    EXPECT_EQ(full.drawCount(), kMaxDrawCount);
}

// Rows and records outside the archive are a caller's fault, in a release build too.
TEST(DrawArchive, ReachingPastItsRowsAndRecordsIsABrokenInvariant) {
    DrawArchive a = HistoryBuilder(529).build();
    EXPECT_THROW((void)a.historyDraw(-1), std::logic_error);
    EXPECT_THROW((void)a.historyDraw(529), std::logic_error);
    EXPECT_THROW((void)a.recentDraw(0), std::logic_error);
    EXPECT_THROW((void)a.recentDraw(kNewDrawRow + 1), std::logic_error);
    // The blank row can be read but not replaced; a draw gets in there only by appending.
    EXPECT_THROW(a.replaceDraw(kNewDrawRow, makeDraw(1, 2, 3, 4, 5, 6)), std::logic_error);
    EXPECT_EQ(a.recentDraw(kNewDrawRow), Draw{});
}

TEST(DrawArchive, FromHistoryRejectsSizesOutsideTheRing) {
    // 311 draws would leave a ring slot unfilled, so 312 is the smallest archive.
    EXPECT_THROW(HistoryBuilder(311).build(), std::invalid_argument);
    EXPECT_THROW(HistoryBuilder(kMaxDrawCount + 1).build(), std::invalid_argument);
}

TEST(Draw, Validity) {
    EXPECT_TRUE(isValidDraw(makeDraw(15, 17, 12, 38, 9, 26)));  // order does not matter
    // The bonus, the sixth value, may not repeat one of the five numbers, and each value must lie
    // in 1..39.
    EXPECT_FALSE(isValidDraw(makeDraw(1, 2, 3, 4, 5, 5)));
    EXPECT_FALSE(isValidDraw(makeDraw(0, 2, 3, 4, 5, 6)));
    EXPECT_FALSE(isValidDraw(makeDraw(1, 2, 3, 4, 5, 40)));
}

}  // namespace
}  // namespace kesto5
