// 100,000 random steps at the whole program, from fixed seeds, with the saved draws in
// a store of the test's own. The rules each step must keep are in monkey_run.h.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "monkey_run.h"
#include "store_test_support.h"

namespace kesto5 {
namespace {

struct Seed {
    std::uint64_t seed;
    int steps;
    int startDraws;  // the archive's size before anything is saved
    bool sameNumbers = false;  // the draws added to the built-in ones are all the same
};

void PrintTo(const Seed& s, std::ostream* out) {
    *out << "seed " << s.seed << ", " << s.steps << " steps from " << s.startDraws << " draws"
         << (s.sameNumbers ? " of the same numbers" : "");
}

class Monkey : public testing::TestWithParam<Seed> {};

// The built-in archive, or one of `count` draws that runs on from it.
DrawArchive archiveOf(int count, bool sameNumbers) {
    std::vector<Draw> history = DrawArchive::builtIn().history();
    for (int i = static_cast<int>(history.size()); i < count; ++i)
        history.push_back(sameNumbers ? makeDraw(31, 32, 33, 34, 35, 36)
                                      : makeDraw(1 + i % 30, 2 + i % 30, 5 + i % 30, 7 + i % 30, 9 + i % 30, 10 + i % 30));
    return DrawArchive::fromHistory(history);
}

TEST_P(Monkey, KeepsEveryRule) {
    const Seed s = GetParam();
    test::TempDir dir;
    test::MonkeyRun run(s.seed, archiveOf(s.startDraws, s.sameNumbers), dir.path().string());
    const std::string broken = run.run(s.steps);
    EXPECT_EQ(broken, "");
    // The run did what it is for: saves went through, and the program was left and
    // started again on what it had saved.
    EXPECT_GT(run.saves(), 20);
    EXPECT_GT(run.restarts(), 2);
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, Monkey,
                         testing::Values(Seed{1, 25000, 529}, Seed{2, 25000, 529},
                                         // Counts far apart: the frequency chart's widest scale.
                                         Seed{3, 25000, 5529, true},
                                         // Close to the archive's limit: appends run into it.
                                         Seed{4, 25000, kMaxDrawCount - 5}),
                         [](const testing::TestParamInfo<Seed>& info) { return "seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace kesto5
