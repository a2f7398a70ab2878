#pragma once

// What the wheel searches of tools/make_wheels share: the cells, the walks over sets of
// places, the exact check, and the counts of how often each m-set is met.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <tuple>
#include <vector>

#include "analysis/design_coverage.h"

namespace kesto5::wheels {

constexpr int kTicket = 5;
// The most places and the largest set the walks and ranks below take: a construction
// may work on a few places more than a game has, and on the 6-sets of S(5,6,24).
constexpr int kMostWalkedPlaces = 64;
constexpr int kLargestSet = 6;

using Block = PlaceMask;
using Design = std::vector<Block>;

// n places, blocks of k, "t if m".
struct Cell {
    int n, k, t, m;
    auto key() const { return std::tuple(k, t, m, n); }
    bool operator<(const Cell& o) const { return key() < o.key(); }
};

struct Binomials {
    std::uint64_t c[kMostWalkedPlaces + 1][kLargestSet + 1]{};
    Binomials() {
        for (int n = 0; n <= kMostWalkedPlaces; ++n)
            for (int k = 0; k <= kLargestSet; ++k) c[n][k] = choose(n, k);
    }
};
inline const Binomials kBinomials;

// The colex rank of a set of places.
inline std::size_t rankOf(Block b) {
    std::uint64_t r = 0;
    int i = 0;
    for (; b; b &= b - 1) r += kBinomials.c[std::countr_zero(b)][++i];
    return static_cast<std::size_t>(r);
}

inline bool holds(const Cell& c, const Design& d) {
    if (d.empty()) return false;
    for (const Block b : d)
        if (std::popcount(b) != c.k || (b >> c.n) != 0) return false;
    const DesignCoverage cover = coverageOf(c.n, d);
    return cover.leastBest[c.m] >= c.t;
}

inline void dedupe(Design& d) {
    std::sort(d.begin(), d.end());
    d.erase(std::unique(d.begin(), d.end()), d.end());
}

// Calls f for every subset of `size` places of `from`.
template <typename F>
void forSubsets(Block from, int size, F&& f) {
    if (size == 0) {
        f(Block{0});
        return;
    }
    int places[kMostWalkedPlaces];
    int count = 0;
    for (Block x = from; x; x &= x - 1) places[count++] = std::countr_zero(x);
    if (size < 0 || size > count || size > kLargestSet) return;
    int q[kLargestSet];
    for (int i = 0; i < size; ++i) q[i] = i;
    for (;;) {
        Block s = 0;
        for (int i = 0; i < size; ++i) s |= Block{1} << places[q[i]];
        f(s);
        int i = size - 1;
        while (i >= 0 && q[i] == count - size + i) --i;
        if (i < 0) return;
        ++q[i];
        for (int j = i + 1; j < size; ++j) q[j] = q[j - 1] + 1;
    }
}

// The m-sets a block meets in t or more places.
template <typename F>
void forMetSets(const Cell& c, Block b, F&& f) {
    const Block others = ((Block{1} << c.n) - 1) & ~b;
    for (int inside = c.t; inside <= std::min(c.k, c.m); ++inside)
        forSubsets(b, inside, [&](Block a) { forSubsets(others, c.m - inside, [&](Block o) { f(a | o); }); });
}

// For every m-set, how many blocks meet it in t places, and the list of the sets none
// meets (the cost of an annealing). A block may be counted more than once.
class CoverCounts {
public:
    CoverCounts(const Cell& c, const Design& blocks) : c_(c) {
        const auto sets = static_cast<std::size_t>(choose(c.n, c.m));
        cover_.assign(sets, 0);
        where_.assign(sets, -1);
        mask_.resize(sets);
        forSubsets((Block{1} << c.n) - 1, c.m, [&](Block s) { mask_[rankOf(s)] = s; });
        for (const Block b : blocks) forMetSets(c, b, [&](Block s) { ++cover_[rankOf(s)]; });
        for (std::size_t r = 0; r < sets; ++r)
            if (cover_[r] == 0) open(r);
    }

    std::size_t cost() const { return uncovered_.size(); }
    // The i-th of the sets no block meets.
    Block unmet(std::size_t i) const { return mask_[uncovered_[i]]; }

    void remove(Block b) {
        forMetSets(c_, b, [&](Block s) {
            const std::size_t r = rankOf(s);
            if (--cover_[r] == 0) open(r);
        });
    }

    // The change of cost when the block b gives up place `out` for place `in`; applied
    // to the counts when `apply`. Only the m-sets through exactly one of the two places
    // whose meeting with the block crosses t change, so a move costs
    // C(k-1, t-1) C(n-k-1, m-t) look-ups on each side.
    long swap(Block b, int out, int in, bool apply) {
        const Block rest = b & ~(Block{1} << out);
        const Block others = ((Block{1} << c_.n) - 1) & ~b & ~(Block{1} << in);
        long delta = 0;
        forSubsets(rest, c_.t - 1, [&](Block a) {
            forSubsets(others, c_.m - c_.t, [&](Block o) {
                // A set both lost and gained cannot be: they differ in out and in.
                const std::size_t lost = rankOf(a | o | (Block{1} << out));
                const std::size_t gained = rankOf(a | o | (Block{1} << in));
                delta += cover_[lost] == 1;
                delta -= cover_[gained] == 0;
                if (apply) {
                    if (--cover_[lost] == 0) open(lost);
                    if (cover_[gained]++ == 0) close(gained);
                }
            });
        });
        return delta;
    }

private:
    void open(std::size_t r) {
        where_[r] = static_cast<std::int32_t>(uncovered_.size());
        uncovered_.push_back(static_cast<std::uint32_t>(r));
    }
    void close(std::size_t r) {
        const auto at = static_cast<std::size_t>(where_[r]);
        where_[uncovered_.back()] = static_cast<std::int32_t>(at);
        uncovered_[at] = uncovered_.back();
        uncovered_.pop_back();
        where_[r] = -1;
    }

    Cell c_;
    std::vector<Block> mask_;
    std::vector<std::uint32_t> cover_;
    std::vector<std::int32_t> where_;
    std::vector<std::uint32_t> uncovered_;
};

}  // namespace kesto5::wheels
