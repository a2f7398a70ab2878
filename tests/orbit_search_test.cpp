// The exact cover behind the Steiner systems, and designs found among unions of orbits.

#include "tools/orbit_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tools/exact_cover.h"

namespace kesto5::wheels {
namespace {

TEST(ExactCover, FindsTheOnlyCoverAndNoneWhereThereIsNone) {
    // Seven columns; rows 0, 3 and 4 are the one exact cover.
    const std::vector<std::vector<int>> rows{{2, 4, 5}, {0, 3, 6}, {1, 2, 5}, {0, 3}, {1, 6}, {3, 4, 6}};
    ExactCover cover(7);
    for (const auto& r : rows) cover.addRow(r);
    std::vector<int> chosen;
    ASSERT_EQ(cover.solve(1000, chosen), ExactCover::Outcome::found);
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (std::vector<int>{0, 3, 4}));
    // Solving again finds it again: the links are restored after a search.
    ASSERT_EQ(cover.solve(1000, chosen), ExactCover::Outcome::found);
    EXPECT_EQ(chosen.size(), 3u);
    // One step tries a row, not the three a cover needs.
    EXPECT_EQ(cover.solve(1, chosen), ExactCover::Outcome::stopped);

    ExactCover none(3);
    none.addRow({0, 1});
    none.addRow({1, 2});
    EXPECT_EQ(none.solve(1000, chosen), ExactCover::Outcome::none);
}

TEST(OrbitSearch, FindsSteinerSystemsAndCoverings) {
    struct Case {
        Cell cell;
        int size;
        bool least;  // no design has fewer blocks
    };
    // The Fano plane, the Steiner quadruple system of 10 points and S(3, 4, 16): every
    // t-set once. Then a covering with room to spare.
    const Case cases[] = {{{7, 3, 2, 2}, 7, true}, {{10, 4, 3, 3}, 30, true}, {{16, 4, 3, 3}, 140, true}, {{12, 4, 2, 2}, 15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.n);
        const OrbitDesign found = orbitSearch(c.cell, c.size, c.size, 20, 1);
        ASSERT_FALSE(found.design.empty());
        EXPECT_TRUE(holds(c.cell, found.design));
        if (c.least) EXPECT_EQ(found.design.size(), static_cast<std::size_t>(c.size));
        else EXPECT_LE(found.design.size(), static_cast<std::size_t>(c.size));
        EXPECT_FALSE(found.group.empty());
    }
}

}  // namespace
}  // namespace kesto5::wheels
