/*
 * Checks the state a session begins with, the span tables against one another, and the random
 * pick, which must depend on the time of day alone and favour no number. The times fed in are
 * fixed, so repeated runs draw the same picks.
 */
#include "archive/selection_state.h"
#include "selection_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kesto5 {
namespace {

TEST(SelectionState, StartValues) {
    const SelectionState s = startSelectionState(TimeOfDay{9, 30, 0, 0});
    EXPECT_EQ(s.viewState, ViewState::mainOnly);
    EXPECT_EQ(s.testedNumber, 1);
    EXPECT_EQ(cellsCounted(s.bonus), 6);
    EXPECT_EQ(spanNumber(s.span), 0);
    EXPECT_EQ(s.dateCursor, 0);
    EXPECT_EQ(s.entryBuffer, Draw{});
    // Drawn numbers start at 1, so a non-zero cell shows that the start state already holds a
    // pick.
    EXPECT_NE(s.randomPick[0], 0);
}

TEST(SelectionState, SpanTablesAgree) {
    for (int w = 1; w <= 5; ++w) {
        // A span of 14 starts at row 299, so its rows are 299 to 312.
        EXPECT_EQ(spanStartRow(spanOfNumber(w)), 313 - spanSize(spanOfNumber(w))) << w;
        EXPECT_EQ(spanHalfSize(spanOfNumber(w)), spanSize(spanOfNumber(w)) / 2) << w;
    }
    EXPECT_EQ(spanStartRow(spanOfNumber(6)), 313);  // an empty span of RecentDraws
}

TEST(RandomPick, FiveDistinctNumbersAndTheSameForTheSameTime) {
    std::set<std::array<std::uint8_t, 5>> picks;
    for (int h = 0; h < 24; ++h)
        for (int hs = 0; hs < 100; hs += 7) {
            // 24 hours by 15 values of the hundredths make 360 times, of which more than 300 must
            // give different picks.
            const TimeOfDay t{h, 59 - h, h * 2, hs};
            SelectionState a, b;
            drawRandomPick(a, t);
            drawRandomPick(b, t);
            ASSERT_EQ(a.randomPick, b.randomPick);
            // The set drops repeats and sorts, so its size proves the numbers distinct and its two
            // ends bound them all.
            std::set<int> distinct(a.randomPick.begin(), a.randomPick.end());
            ASSERT_EQ(distinct.size(), 5u);
            ASSERT_GE(*distinct.begin(), 1);
            ASSERT_LE(*distinct.rbegin(), 39);
            picks.insert(a.randomPick);
        }
    // Different times of day give different picks, not a handful of repeats.
    EXPECT_GT(picks.size(), 300u);
}

TEST(RandomPick, EveryNumberTurnsUp) {
    std::array<int, 40> seen{};
    for (int s = 0; s < 60; ++s)
        for (int hs = 0; hs < 100; ++hs) {
            SelectionState st;
            drawRandomPick(st, TimeOfDay{12, 0, s, hs});
            for (auto n : st.randomPick) ++seen[n];
        }
    // 6000 picks of five: each number is expected about 769 times.
    for (int n = 1; n <= 39; ++n) {
        EXPECT_GT(seen[static_cast<std::size_t>(n)], 600) << n;
        EXPECT_LT(seen[static_cast<std::size_t>(n)], 950) << n;
    }
}

}  // namespace
}  // namespace kesto5
