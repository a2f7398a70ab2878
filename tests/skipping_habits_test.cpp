/*
 * Places one tested number by hand in a history that otherwise lacks it, then compares the gap
 * counts computed from it with figures worked out beforehand. A gap is the number of draws between
 * two appearances, and gaps of 99 or more share cell 99. The spans are checked for length as well,
 * since they decide which appearances count.
 */
#include "analysis/skipping_habits.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "archive/selection_state.h"
#include "test_archives.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using test::HistoryBuilder;
using test::numbersExcept;

constexpr int kDraws = test::kFixtureDraws;
constexpr int L = kDraws - 1;  // the latest record
constexpr int kTested = 39;

// Cells 1 to 5 hold the main numbers and cell 6 the bonus number, which counts only when the bonus
// is included.
struct Appearance {
    int index;
    int cell = 1;
};

struct Case {
    const char* name;
    std::vector<Appearance> appearances;
    int bonusCount;
    int window;
    std::map<int, int> cells;  // every non-zero gap cell
};

TEST(SkippingHabits, GapCellsOfHandPlacedAppearances) {
    // Appearances at 0, 100, 251 and 350 give gaps 0, 99, 150 and 98, then a running gap of 399 -
    // 350 = 49. The last 312 draws begin at record 88, which drops the gap ended at record 0. A
    // running gap of 0 is not counted, as the first case shows.
    const Case cases[] = {
        {"consecutive draws, the latest included", {{L - 1}, {L}}, 5, 5, {{0, 1}, {99, 1}}},
        {"running gap after the latest appearance", {{L - 5}}, 5, 5, {{5, 1}, {99, 1}}},
        {"gap begun before the window counts in full", {{L - 40}, {L - 3}}, 5, 5, {{36, 1}, {3, 1}}},
        {"record just before the window", {{L - 14}}, 5, 5, {{14, 1}}},
        {"first record of the window", {{L - 13}}, 5, 5, {{99, 1}, {13, 1}}},
        {"gaps of 98, 99, 150 since the first draw", {{0}, {100}, {251}, {350}}, 5, 6,
         {{0, 1}, {99, 2}, {98, 1}, {49, 1}}},
        {"the same over the last 312 draws", {{0}, {100}, {251}, {350}}, 5, 1, {{99, 2}, {98, 1}, {49, 1}}},
        {"bonus appearance, bonus included", {{L - 2, 6}}, 6, 5, {{99, 1}, {2, 1}}},
        {"bonus appearance, bonus excluded", {{L - 2, 6}}, 5, 5, {{99, 1}}},
        {"never drawn", {}, 5, 6, {{99, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryBuilder b(kDraws, numbersExcept({kTested}));
        for (const Appearance& a : c.appearances) b.put(a.index, a.cell, kTested);
        const SkippingHabits s = computeSkippingHabits(b.build(), kTested, bonusOfCells(c.bonusCount), spanOfNumber(c.window));
        // Cells a case does not list must be 0, so a gap put in the wrong cell fails twice.
        for (int g = 0; g < kGapCells; ++g) {
            const auto expected = c.cells.find(g);
            EXPECT_EQ(s.gapCount[static_cast<std::size_t>(g)], expected == c.cells.end() ? 0 : expected->second)
                << "cell " << g;
        }
    }
}

TEST(SkippingHabits, FirstDrawOfTheHistoryIsAGapOfZero) {
    const DrawArchive a = HistoryBuilder(test::kFixtureDraws, numbersExcept({kTested})).put(0, 3, kTested).put(1, 2, kTested).build();
    const SkippingHabits s = computeSkippingHabits(a, kTested, Bonus::excluded, Span::sinceFirstDraw);
    EXPECT_EQ(s.gapCount[0], 2);   // record 0, then record 1 right after it
    EXPECT_EQ(s.gapCount[99], 1);  // running gap of 398
}

TEST(SkippingHabits, WindowLengths) {
    const DrawArchive a = HistoryBuilder(kDraws).build();
    // Entry 0 is filler so that the span number indexes the table directly; span 6 takes its
    // length from the archive.
    const int lengths[] = {0, 312, 182, 91, 28, 14, kDraws};
    for (int w = 1; w <= 6; ++w) EXPECT_EQ(skippingSpanLength(a, spanOfNumber(w)), lengths[w]) << w;
}

}  // namespace
}  // namespace kesto5
