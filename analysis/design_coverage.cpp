#include "analysis/design_coverage.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace kesto5 {

namespace {

struct ChooseTable {
    std::array<std::array<std::uint64_t, kMostDrawn + 2>, 65> c{};
    constexpr ChooseTable() {
        for (int n = 0; n <= 64; ++n) {
            c[n][0] = 1;
            for (int k = 1; k <= kMostDrawn + 1; ++k) c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
        }
    }
};
constexpr ChooseTable kChoose;

// The colex rank of a set of places given ascending: the sum of C(p_i, i + 1).
std::uint32_t rankOf(std::span<const int> sorted) {
    std::uint64_t rank = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) rank += kChoose.c[sorted[i]][i + 1];
    return static_cast<std::uint32_t>(rank);
}

}  // namespace

std::uint64_t choose(int n, int k) {
    if (k < 0 || n < 0 || k > n) return 0;
    k = std::min(k, n - k);
    std::uint64_t result = 1;
    for (int i = 1; i <= k; ++i) result = result * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
    return result;
}

DesignCoverage coverageOf(int places, std::span<const PlaceMask> blocks, PlaceMask required) {
    if (places < 1 || places > kMostPlaces) throw std::logic_error("coverageOf: places out of range");
    DesignCoverage result;
    result.places = places;
    result.mostDrawn = std::min(places, kMostDrawn);
    const PlaceMask all = places == 64 ? ~PlaceMask{0} : (PlaceMask{1} << places) - 1;

    // held[s][rank]: some block holds this s-set. Every subset of a block is held, so a
    // j-set's best is j when it is held, else the best of its (j-1)-sets.
    std::array<std::vector<std::uint8_t>, kMostDrawn + 1> held;
    for (int s = 0; s <= result.mostDrawn; ++s) held[s].assign(kChoose.c[places][s], 0);
    for (const PlaceMask raw : blocks) {
        int inBlock[kMostPlaces];
        int size = 0;
        for (PlaceMask b = raw & all; b != 0; b &= b - 1) inBlock[size++] = std::countr_zero(b);
        // Each subset of the block of at most mostDrawn places, through its bit pattern.
        if (size > 20) throw std::logic_error("coverageOf: a block of more than 20 places");
        for (std::uint32_t pick = 0; pick < (1u << size); ++pick) {
            const int s = std::popcount(pick);
            if (s > result.mostDrawn) continue;
            int subset[kMostDrawn];
            int n = 0;
            for (int i = 0; i < size; ++i)
                if (pick >> i & 1u) subset[n++] = inBlock[i];
            held[s][rankOf({subset, static_cast<std::size_t>(n)})] = 1;
        }
    }

    std::vector<std::uint8_t> previous{0};  // the one 0-set holds nothing
    result.leastBest[0] = 0;
    result.leastBestWithRequired[0] = required == 0 ? 0 : -1;
    result.sets[0][0] = 1;
    for (int j = 1; j <= result.mostDrawn; ++j) {
        std::vector<std::uint8_t> best(kChoose.c[places][j]);
        std::array<int, kMostDrawn> p{};
        for (int i = 0; i < j; ++i) p[i] = i;
        int least = j;
        int leastRequired = -1;
        for (std::uint32_t rank = 0;; ++rank) {
            int b = j;
            if (!held[j][rank]) {
                // rank(S minus p_i): the places before i keep their terms, those after drop one.
                std::uint64_t below = 0;
                std::uint64_t above = 0;
                for (int l = 1; l < j; ++l) above += kChoose.c[p[l]][l];
                b = 0;
                for (int i = 0; i < j; ++i) {
                    b = std::max<int>(b, previous[below + above]);
                    below += kChoose.c[p[i]][i + 1];
                    if (i + 1 < j) above -= kChoose.c[p[i + 1]][i + 1];
                }
            }
            best[rank] = static_cast<std::uint8_t>(b);
            ++result.sets[j][b];
            least = std::min(least, b);
            if (required != 0) {
                PlaceMask mask = 0;
                for (int i = 0; i < j; ++i) mask |= PlaceMask{1} << p[i];
                if ((mask & required) == required) leastRequired = leastRequired < 0 ? b : std::min(leastRequired, b);
            }
            // The next j-set in colex order: raise the lowest place that can rise.
            int i = 0;
            while (i + 1 < j && p[i] + 1 == p[i + 1]) {
                p[i] = i;
                ++i;
            }
            if (++p[i] >= places) break;
        }
        result.leastBest[j] = least;
        result.leastBestWithRequired[j] = required == 0 ? least : leastRequired;
        previous = std::move(best);
    }
    return result;
}

}  // namespace kesto5
