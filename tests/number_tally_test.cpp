#include "analysis/number_tally.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "archive/draw.h"

namespace kesto5 {
namespace {

// Draws as an archive may hold them: complete ones, a number in the bonus cell only,
// empty cells, the same number twice and cell values no number has.
std::vector<Draw> mixedDraws() {
    return {makeDraw(1, 2, 3, 4, 5, 6),    makeDraw(39, 38, 37, 36, 35, 1), makeDraw(7, 14, 21, 28, 35, 39),
            makeDraw(0, 0, 0, 0, 0, 0),    makeDraw(7, 7, 0, 40, 255, 7),   makeDraw(2, 3, 5, 7, 11, 13),
            makeDraw(12, 24, 36, 1, 2, 3), makeDraw(200, 39, 0, 6, 1, 128)};
}

TEST(NumberTest, AgreesWithTheDrawsOwnTestForEveryNumberAndCellCount) {
    const std::vector<Draw> draws = mixedDraws();
    for (int cells = 0; cells <= kCellsPerDraw; ++cells) {
        for (int number : {-1, 0, 1, 6, 7, 13, 35, 39, 40, 128, 200, 255, 256, 263}) {
            const NumberTest test(number, cells);
            std::vector<std::size_t> holders;
            for (std::size_t i = 0; i < draws.size(); ++i) {
                EXPECT_EQ(test.heldBy(draws[i]), draws[i].contains(number, cells))
                    << "draw " << i << ", number " << number << ", cells " << cells;
                if (draws[i].contains(number, cells)) holders.push_back(i);
            }
            std::vector<std::size_t> found;
            test.forEachHolder(draws, [&](std::size_t i) { found.push_back(i); });
            EXPECT_EQ(found, holders) << "number " << number << ", cells " << cells;
        }
    }
    // A count past the six cells tests the six.
    EXPECT_TRUE(NumberTest(6, 9).heldBy(makeDraw(1, 2, 3, 4, 5, 6)));
}

TEST(NumberTest, FindsTheHoldersAcrossBlocksInOrder) {
    // More draws than one block holds, a holder at each block's edge.
    std::vector<Draw> draws(1000, makeDraw(1, 2, 3, 4, 5, 6));
    std::vector<std::size_t> holders;
    for (std::size_t i : {0u, 255u, 256u, 511u, 512u, 700u, 999u}) {
        draws[i] = makeDraw(9, 10, 11, 12, 13, 31);
        holders.push_back(i);
    }
    std::vector<std::size_t> found;
    NumberTest(31, kCellsPerDraw).forEachHolder(draws, [&](std::size_t i) { found.push_back(i); });
    EXPECT_EQ(found, holders);
    found.clear();
    NumberTest(31, kCellsPerDraw - 1).forEachHolder(draws, [&](std::size_t i) { found.push_back(i); });
    EXPECT_TRUE(found.empty());
}

TEST(NumberCounter, CountsTheCountedCellsOfOddAndEvenRunsOfDraws) {
    const std::vector<Draw> draws = mixedDraws();
    for (int cells = 0; cells <= kCellsPerDraw; ++cells) {
        for (std::size_t length = 0; length <= draws.size(); ++length) {
            NumberCounter counter(cells);
            counter.add(std::span<const Draw>(draws).first(length));
            for (int n = 1; n <= kNumbers; ++n) {
                int expected = 0;
                for (std::size_t i = 0; i < length; ++i)
                    for (int k = 1; k <= cells; ++k) expected += draws[i].cell(k) == n ? 1 : 0;
                EXPECT_EQ(counter.count(n), expected) << "number " << n << ", cells " << cells << ", draws " << length;
            }
        }
    }
    // Draws added one at a time count as a run does.
    NumberCounter one(kCellsPerDraw), run(kCellsPerDraw);
    for (const Draw& d : draws) one.add(d);
    run.add(draws);
    for (int n = 1; n <= kNumbers; ++n) EXPECT_EQ(one.count(n), run.count(n)) << n;
}

}  // namespace
}  // namespace kesto5
