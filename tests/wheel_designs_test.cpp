// The committed designs, every one checked against every m of its places, and their
// sizes held to the best known: the covering records for "t if t", the sizes a search
// with splits reached for five-number wheels "t if m" with m > t.

#include "analysis/wheel_designs.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "analysis/design_coverage.h"

namespace kesto5 {
namespace {

using Cell = std::tuple<int, int, int, int>;  // ticket size, t, m, places

std::map<Cell, int> readGoals() {
    std::map<Cell, int> goals;
    std::ifstream records(KESTO5_TEST_DATA "/wheels/covering_records.tsv");
    for (std::string line; std::getline(records, line);) {
        int k, t, v, size, proven;
        if (std::sscanf(line.c_str(), "%d\t%d\t%d\t%d\t%d", &k, &t, &v, &size, &proven) == 5) goals[{k, t, t, v}] = size;
    }
    std::ifstream targets(KESTO5_TEST_DATA "/wheels/lotto_targets.tsv");
    for (std::string line; std::getline(targets, line);) {
        int t, m, v, size;
        if (std::sscanf(line.c_str(), "%d\t%d\t%d\t%d", &t, &m, &v, &size) == 4) goals[{5, t, m, v}] = size;
    }
    return goals;
}

// The cells the search has not yet brought within the margins below, each with the size
// committed: listed, so that they are known, and held there, so that none grows.
std::map<Cell, int> readKnownMisses() {
    std::map<Cell, int> misses;
    std::ifstream in(KESTO5_TEST_DATA "/wheels/known_misses.tsv");
    for (std::string line; std::getline(in, line);) {
        int k, t, m, v, size;
        if (std::sscanf(line.c_str(), "%d\t%d\t%d\t%d\t%d", &k, &t, &m, &v, &size) == 5) misses[{k, t, m, v}] = size;
    }
    return misses;
}

// The goal a design's size is held to: the covering record itself for "t if t" and the
// target for m > t are the aim; these are the margins it may not pass.
double allowedRatio(int t, int m) {
    if (m > t) return 1.0;
    return t == 4 ? 1.10 : 1.05;
}

TEST(WheelDesigns, EveryDesignGivesItsGuaranteeOnEveryMOfItsPlaces) {
    const std::span<const WheelDesign> designs = wheelDesigns();
    ASSERT_FALSE(designs.empty());
    for (const WheelDesign& d : designs) {
        SCOPED_TRACE(testing::Message() << "L(" << int{d.places} << "," << int{d.ticketSize} << "," << int{d.m} << ","
                                        << int{d.t} << ")");
        ASSERT_GE(d.t, 1);
        ASSERT_LE(d.t, d.m);
        ASSERT_LE(d.m, d.ticketSize);
        ASSERT_LE(d.tickets, 5000);
        const std::vector<PlaceMask> blocks = designBlocks(d);
        for (const PlaceMask b : blocks) {
            ASSERT_EQ(std::popcount(b), d.ticketSize);  // no place twice on a ticket
            ASSERT_EQ(b >> d.places, 0u);
        }
        const DesignCoverage cover = coverageOf(d.places, blocks);
        EXPECT_GE(cover.leastBest[d.m], d.t);
        EXPECT_EQ(findWheelDesign(d.places, d.ticketSize, d.t, d.m), &d);
    }
}

// A design for n + 1 places serves n (the last place traded for another), so the table
// holds every cell from the smallest up to the first one too big to keep.
TEST(WheelDesigns, EveryCellUpToTheFirstTooBigIsHeld) {
    for (int k = 1; k <= 5; ++k)
        for (int t = 1; t <= k; ++t)
            for (int m = t; m <= k; ++m) {
                bool ended = false;
                for (int n = k + 1; n <= 34 + k; ++n) {
                    const WheelDesign* d = findWheelDesign(n, k, t, m);
                    if (n == k + 1) {
                        EXPECT_NE(d, nullptr) << k << " " << t << " " << m;
                    }
                    if (ended) {
                        EXPECT_EQ(d, nullptr) << "L(" << n << "," << k << "," << m << "," << t << ")";
                    }
                    ended = ended || d == nullptr;
                }
            }
}

// The size table: design, size, record and ratio for every cell with a record, and the
// cells that miss the goal. A design smaller than a record would be news: it is printed.
TEST(WheelDesigns, SizesAreHeldToTheRecords) {
    const std::map<Cell, int> goals = readGoals();
    ASSERT_FALSE(goals.empty());
    const std::map<Cell, int> misses = readKnownMisses();
    int equal = 0, total = 0, beaten = 0;
    double worst = 0;
    for (const WheelDesign& d : wheelDesigns()) {
        const Cell cell{d.ticketSize, d.t, d.m, d.places};
        const std::string name = "L(" + std::to_string(d.places) + "," + std::to_string(d.ticketSize) + "," +
                                 std::to_string(d.m) + "," + std::to_string(d.t) + ")";
        // No wheel "t if m" is larger than the covering "t if t" that serves it too.
        if (const WheelDesign* covering = findWheelDesign(d.places, d.ticketSize, d.t, d.t)) {
            EXPECT_LE(d.tickets, covering->tickets) << name;
        }
        // The limit: the goal within its margin, and for m > t never the covering record
        // C(v,k,t), since such a covering gives the guarantee too.
        int limit = INT_MAX;
        const auto goal = goals.find(cell);
        if (goal != goals.end()) limit = static_cast<int>(goal->second * allowedRatio(d.t, d.m));
        if (const auto covering = goals.find({d.ticketSize, d.t, d.t, d.places}); covering != goals.end() && d.m > d.t)
            limit = std::min(limit, covering->second);
        if (const auto miss = misses.find(cell); miss != misses.end()) {
            EXPECT_GT(d.tickets, limit) << name << " meets its goal now: take it off known_misses.tsv";
            EXPECT_LE(d.tickets, miss->second) << name << " grew past the size known_misses.tsv holds";
        } else {
            EXPECT_LE(d.tickets, limit) << name;
        }
        if (goal == goals.end()) continue;
        ++total;
        const double ratio = static_cast<double>(d.tickets) / goal->second;
        equal += d.tickets == goal->second;
        beaten += d.tickets < goal->second;
        worst = std::max(worst, ratio);
        if (d.tickets != goal->second)
            std::printf("%-14s %5d tickets, best known %5d, ratio %.3f\n", name.c_str(), int{d.tickets}, goal->second, ratio);
    }
    std::printf("%d of %d cells with a best known size equal it, %d below it; worst ratio %.3f\n", equal, total, beaten, worst);
}

}  // namespace
}  // namespace kesto5
