// Searches for the 529 built-in draws and writes them as the constant table
// generated/builtin_draws.cpp.
//
// The archive must reproduce the figures the program's help and examples quote
// (frequency ranges, regression texts of number 7, overdue scales, skipping cells,
// cumulative ranges ...). Those figures pin down a few rows and placements exactly;
// the rest is found by simulated annealing of the newest 312 draws on a cost that adds
// up how far each figure is from its target, followed by a layout of the oldest 217
// draws from totals that keep the cumulative counts within range at every date.
//
// Usage: generate_archive [--seed N] [--output FILE]
// The same seed always gives the same table.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "base/split_mix64.h"

namespace {

using u8 = std::uint8_t;
using Draw6 = std::array<u8, 6>;  // five regular numbers, then the bonus

constexpr int kNum = 39;
constexpr int kRows = 312;          // RecentDraws rows 1..312
constexpr int kHistory = 529;
constexpr int kOld = kHistory - kRows;  // history records 0..216 precede row 1
constexpr int kStart[7] = {0, 1, 131, 222, 285, 299, 313};
constexpr int kHalf[6] = {0, 156, 91, 45, 14, 7};

int segmentOf(int row) {
    for (int s = 5; s >= 1; --s)
        if (row >= kStart[s]) return s;
    return 1;
}

using Rng = kesto5::SplitMix64;

// ---------------------------------------------------------------------------
// Regression figures of a 0/1 series from its hit count m and position sum P.

struct RegressionFlags {
    bool nearBoundary = false;  // a printed text within rounding noise of a half
    bool wholeLineEnd = false;  // 270 a or 270 e is a whole number
};

bool nearHalf(long double scaled) {
    const long double f = std::fabs(scaled) - std::floor(std::fabs(scaled));
    return std::fabs(f - 0.5L) < 1e-7L;
}

RegressionFlags regressionFlags(int n, int m, long p) {
    RegressionFlags flags;
    const long double xb = (n + 1) / 2.0L;
    const long double sxy = p - m * xb;
    const long double sxx = n * (static_cast<long double>(n) * n - 1) / 12.0L;
    const long double syy = m - static_cast<long double>(m) * m / n;
    if (nearHalf(1000.0L * sxy / sxx * 100.0L)) flags.nearBoundary = true;
    if (syy > 0) {
        const long double r = sxy / std::sqrt(sxx * syy);
        if (nearHalf(r * 1e4L) || nearHalf(r * r * 1e5L)) flags.nearBoundary = true;
    }
    if (m > 0) {
        const long long k = 2 * p - static_cast<long long>(m) * (n + 1);
        const long long numA = 270LL * (static_cast<long long>(m) * (n - 1) - 3 * k);
        const long long numE = 270LL * (static_cast<long long>(m) * (n + 1) + 3 * k);
        flags.wholeLineEnd = numA % (static_cast<long long>(n) * (n - 1)) == 0 ||
                             numE % (static_cast<long long>(n) * (n + 1)) == 0;
    }
    return flags;
}

// The program's own regression of a window, in the same order of operations.
struct Regression {
    double a = 0, e = 0, r = 0, meanY = 0, factor = 0;
    bool defined = false;
};

Regression regress(const std::vector<int>& y, int start) {
    const int n = kRows - start + 1;
    double sumJ = 0, sumY = 0;
    for (int i = start; i <= kRows; ++i) {
        sumJ += i - start + 1;
        sumY += y[static_cast<std::size_t>(i)];
    }
    const double xb = sumJ / n, yb = sumY / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (int i = start; i <= kRows; ++i) {
        const double dx = (i - start + 1) - xb, dy = y[static_cast<std::size_t>(i)] - yb;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    Regression g;
    const double b = sxy / sxx;
    g.a = yb - (b * xb);
    const double cov = sxy / n, sdx = std::sqrt(sxx / n), sdy = std::sqrt(syy / n);
    g.defined = sdx != 0 && sdy != 0;
    if (g.defined) g.r = (cov / sdx) / sdy;
    g.e = (n * b) + g.a;
    g.meanY = yb;
    g.factor = ((g.e - g.a) / n) * 1000;
    return g;
}

std::string fixedText(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals + 6, std::fabs(v));
    // Round half away from zero on the decimal expansion (the values checked here
    // are far from any tie, so six guard digits suffice).
    std::string s(buf);
    const std::size_t dot = s.find('.');
    std::string digits = s.substr(0, dot) + s.substr(dot + 1, static_cast<std::size_t>(decimals));
    const bool up = s[dot + 1 + static_cast<std::size_t>(decimals)] >= '5';
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) digits.insert(digits.begin(), '1');
        else ++digits[static_cast<std::size_t>(i)];
    }
    std::string out = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals)) + "." +
                      digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    return (v < 0 ? "-" : "") + out;
}

// ---------------------------------------------------------------------------
// The newest 312 draws under annealing.

struct Targets {
    // frequency min/max by window 1..5 and bonus setting (index 0: excluded, 1: included)
    int freqMin[6][2] = {{0, 0}, {27, 37}, {13, 16}, {4, 7}, {1, 1}, {0, 0}};
    int freqMax[6][2] = {{0, 0}, {53, 61}, {31, 37}, {18, 20}, {7, 8}, {5, 6}};
};

struct RecentState {
    std::array<Draw6, kRows + 2> row{};
    std::array<bool, kRows + 2> fixedRow{};
    std::array<std::array<bool, 6>, kRows + 2> locked{};
    std::array<std::array<std::array<bool, kNum + 1>, 2>, kRows + 2> forbid{};  // [row][type][number]

    int cnt[kNum + 1][6][2]{};    // number, segment, type (0 regular, 1 bonus)
    long psum[kNum + 1][6][2]{};  // sums of row indices, same keys
    int co7[kNum + 1]{};          // regular numbers drawn with a regular 7
    std::array<bool, kRows + 2> has2{};
    int pairs2 = 0;
    RegressionFlags flags[kNum + 1][2][6]{};

    bool inRow(int r, int n) const {
        for (u8 c : row[static_cast<std::size_t>(r)])
            if (c == n) return true;
        return false;
    }
    bool rowHas7(int r) const {
        for (int k = 0; k < 5; ++k)
            if (row[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] == 7) return true;
        return false;
    }
    int windowCount(int n, int w, int b) const {
        int c = 0;
        for (int s = w; s <= 5; ++s) c += cnt[n][s][0] + (b ? cnt[n][s][1] : 0);
        return c;
    }
    long windowSum(int n, int w, int b) const {
        long c = 0;
        for (int s = w; s <= 5; ++s) c += psum[n][s][0] + (b ? psum[n][s][1] : 0);
        return c;
    }
    void refreshFlags(int n) {
        for (int b = 0; b < 2; ++b)
            for (int w = 1; w <= 5; ++w) {
                const int m = windowCount(n, w, b);
                const long p = windowSum(n, w, b) - static_cast<long>(m) * (kStart[w] - 1);
                flags[n][b][w] = regressionFlags(kRows - kStart[w] + 1, m, p);
            }
    }
    void add(int r, int k, int n, int sign) {
        const int t = k == 5 ? 1 : 0;
        const int s = segmentOf(r);
        cnt[n][s][t] += sign;
        psum[n][s][t] += sign * r;
        if (t == 0 && n != 7 && rowHas7(r)) co7[n] += sign;
        if (t == 0 && n == 2) {
            auto pairAt = [&](int a) { return a >= 1 && a + 1 <= kRows && has2[static_cast<std::size_t>(a)] && has2[static_cast<std::size_t>(a + 1)]; };
            pairs2 -= pairAt(r - 1) + pairAt(r);
            has2[static_cast<std::size_t>(r)] = sign > 0;
            pairs2 += pairAt(r - 1) + pairAt(r);
        }
    }
    void rebuildAggregates() {
        std::fill(&cnt[0][0][0], &cnt[0][0][0] + sizeof cnt / sizeof(int), 0);
        std::fill(&psum[0][0][0], &psum[0][0][0] + sizeof psum / sizeof(long), 0L);
        std::fill(std::begin(co7), std::end(co7), 0);
        has2.fill(false);
        pairs2 = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int k = 0; k < 6; ++k) add(r, k, row[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)], +1);
        for (int n = 1; n <= kNum; ++n) refreshFlags(n);
    }
};

struct OverdueFigures {
    double r[kNum + 1];
};

OverdueFigures overdueOf(const RecentState& st, int b) {
    OverdueFigures f{};
    double raw[kNum + 1] = {};
    const double e = (b ? 6.0 : 5.0) / 45.0;
    for (int k = 1; k <= 5; ++k)
        for (int n = 1; n <= kNum; ++n) {
            const int c = st.cnt[n][k][0] + (b ? st.cnt[n][k][1] : 0);
            double t = static_cast<double>(c) / kHalf[k];
            t = t - e;
            t = t * k;
            raw[n] = raw[n] - t;
        }
    double mn = 0.0;
    for (int n = 1; n <= kNum; ++n) mn = std::min(mn, raw[n]);
    for (int n = 1; n <= kNum; ++n) f.r[n] = raw[n] - mn;
    return f;
}

double outside(double v, double lo, double hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0.0); }

constexpr double kMargin = 0.0015;
// Bar height 328 at scale 78 (bonus excluded) and 77 (included), number 37 at 16.
const double kTop5Lo = 82 / 19.5 + kMargin, kTop5Hi = 331.0 / 78 - kMargin;
const double kTop6Lo = 82 / 19.25 + kMargin, kTop6Hi = 331.0 / 77 - kMargin;
const double k37Lo = 4 / 19.25 + kMargin, k37Hi = 5 / 19.25 - kMargin;
constexpr int kWholeTarget = 23;

struct CostParts {
    double freq = 0, overdue = 0, conj = 0, extra = 0, regression = 0;
    double total() const { return freq + overdue + conj + extra + regression; }
};

CostParts costOf(const RecentState& st, const Targets& tg) {
    CostParts c;
    for (int b = 0; b < 2; ++b) {
        int acc[kNum + 1] = {};
        for (int w = 5; w >= 1; --w) {
            const int lo = tg.freqMin[w][b], hi = tg.freqMax[w][b];
            bool hitLo = false, hitHi = false;
            for (int n = 1; n <= kNum; ++n) {
                acc[n] += st.cnt[n][w][0] + (b ? st.cnt[n][w][1] : 0);
                if (acc[n] < lo) c.freq += lo - acc[n];
                if (acc[n] > hi) c.freq += acc[n] - hi;
                hitLo = hitLo || acc[n] == lo;
                hitHi = hitHi || acc[n] == hi;
                // Only 13, 17 and 29 are missing from the last 14 draws' regular numbers.
                if (w == 5 && b == 0 && acc[n] == 0 && n != 13 && n != 17 && n != 29) c.freq += 1;
            }
            c.freq += !hitLo + !hitHi;
        }
    }
    for (int b = 0; b < 2; ++b) {
        const OverdueFigures f = overdueOf(st, b);
        double o = 0;
        for (int n = 1; n <= kNum; ++n)
            if (n != 6) o += std::max(0.0, f.r[6] - f.r[n] + 1e-3);
        if (b == 0) {
            o += outside(f.r[29], kTop5Lo, kTop5Hi);
            for (int n = 1; n <= kNum; ++n)
                if (n != 29) o += std::max(0.0, f.r[n] - (kTop5Lo - 2 * kMargin));
        } else {
            o += outside(f.r[29], kTop6Lo, kTop6Hi) + outside(f.r[31], kTop6Lo, kTop6Hi);
            for (int n = 1; n <= kNum; ++n)
                if (n != 29 && n != 31) o += std::max(0.0, f.r[n] - (kTop6Lo - 2 * kMargin));
            o += outside(f.r[37], k37Lo, k37Hi);
        }
        c.overdue += 100 * o;
    }
    for (int n = 1; n <= kNum; ++n) {
        if (n == 7) continue;
        const int v = st.co7[n];
        if (n == 22) c.conj += std::abs(v - 10);
        else if (n == 16) c.conj += std::abs(v - 1);
        else c.conj += std::max(0, 2 - v) + std::max(0, v - 9);
    }
    c.extra += std::max(0, st.cnt[6][4][0] - 2);
    c.extra += std::max(0, st.pairs2 - 3);
    // 29 ends with the lowest totals both with and without the bonus; leave room for it
    // to have been a bonus number in the oldest draws too.
    int bonus29 = 0;
    for (int s = 1; s <= 5; ++s) bonus29 += st.cnt[29][s][1];
    c.extra += std::max(0, bonus29 - 4);
    int whole = 0;
    for (int n = 1; n <= kNum; ++n)
        for (int b = 0; b < 2; ++b)
            for (int w = 1; w <= 5; ++w) {
                const RegressionFlags& fl = st.flags[n][b][w];
                c.regression += 5 * fl.nearBoundary;
                if (fl.wholeLineEnd) {
                    if (w <= 2) c.regression += 5;
                    else ++whole;
                }
            }
    c.regression += 0.5 * std::abs(whole - kWholeTarget);
    return c;
}

// Rows of `count` distinct indices in [lo, hi] summing to `sum`, avoiding `taken`.
std::vector<int> rowsWithSum(Rng& rng, int lo, int hi, int count, long sum, const std::vector<bool>& taken) {
    std::vector<int> pool;
    for (int r = lo; r <= hi; ++r)
        if (!taken[static_cast<std::size_t>(r)]) pool.push_back(r);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::vector<int> p = pool;
        for (std::size_t i = 0; i < p.size(); ++i) std::swap(p[i], p[i + static_cast<std::size_t>(rng.below(static_cast<int>(p.size() - i)))]);
        std::vector<int> pick(p.begin(), p.begin() + count);
        std::vector<int> rest(p.begin() + count, p.end());
        for (int step = 0; step < 20000; ++step) {
            const long s = std::accumulate(pick.begin(), pick.end(), 0L);
            if (s == sum) {
                std::sort(pick.begin(), pick.end());
                return pick;
            }
            // Swap one chosen row for an unchosen one that moves the sum the right way.
            const std::size_t i = static_cast<std::size_t>(rng.below(count));
            const std::size_t j = static_cast<std::size_t>(rng.below(static_cast<int>(rest.size())));
            const long ns = s - pick[i] + rest[j];
            if (std::labs(ns - sum) < std::labs(s - sum) || rng.below(10) == 0) std::swap(pick[i], rest[j]);
        }
    }
    throw std::logic_error("no rows in " + std::to_string(lo) + ".." + std::to_string(hi) + ": " +
                           std::to_string(count) + " summing to " + std::to_string(sum));
}

void lockNumber(RecentState& st, int r, int n, bool bonus) {
    auto& d = st.row[static_cast<std::size_t>(r)];
    if (bonus) {
        d[5] = static_cast<u8>(n);
        st.locked[static_cast<std::size_t>(r)][5] = true;
        return;
    }
    for (int k = 0; k < 5; ++k)
        if (!st.locked[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]) {
            d[static_cast<std::size_t>(k)] = static_cast<u8>(n);
            st.locked[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = true;
            return;
        }
    throw std::logic_error("row " + std::to_string(r) + " has no free cell for " + std::to_string(n));
}

void forbidIn(RecentState& st, int n, int lo, int hi, bool regular, bool bonus) {
    for (int r = lo; r <= hi; ++r) {
        if (regular) st.forbid[static_cast<std::size_t>(r)][0][static_cast<std::size_t>(n)] = true;
        if (bonus) st.forbid[static_cast<std::size_t>(r)][1][static_cast<std::size_t>(n)] = true;
    }
}

bool allowed(const RecentState& st, int r, int k, int n) {
    return !st.forbid[static_cast<std::size_t>(r)][k == 5 ? 1 : 0][static_cast<std::size_t>(n)] && !st.inRow(r, n);
}

const std::vector<std::pair<int, Draw6>> kFixedHistory = {
    {0, {2, 15, 17, 19, 36, 24}},   {1, {4, 6, 14, 18, 32, 19}},    {35, {15, 17, 12, 38, 9, 26}},
    {217, {3, 5, 6, 16, 25, 33}},   {311, {4, 31, 33, 34, 35, 30}}, {312, {5, 11, 17, 30, 35, 37}},
    {524, {3, 6, 7, 12, 34, 21}},   {527, {1, 16, 26, 33, 39, 6}},  {528, {18, 19, 24, 30, 31, 11}},
};

void placeFixedAndForced(RecentState& st, Rng& rng) {
    std::vector<bool> taken(kRows + 2, false);
    for (const auto& [h, d] : kFixedHistory) {
        if (h < kOld) continue;
        const int r = h - kOld + 1;
        st.row[static_cast<std::size_t>(r)] = d;
        st.fixedRow[static_cast<std::size_t>(r)] = true;
        st.locked[static_cast<std::size_t>(r)].fill(true);
        taken[static_cast<std::size_t>(r)] = true;
    }
    // Number 7: its printed regression texts fix its hits and their position sums
    // per segment, with the bonus excluded (regular rows) and included (bonus rows).
    std::vector<bool> taken7 = taken;
    taken7[308] = true;
    struct Seg { int lo, hi, count; long sum; bool bonus; };
    const Seg segs7[] = {
        {285, 298, 3, 867, false}, {222, 284, 7, 1770, false}, {131, 221, 11, 1894, false}, {1, 130, 21, 1212, false},
    };
    std::vector<int> rows7{308};
    for (const Seg& s : segs7) {
        for (int r : rowsWithSum(rng, s.lo, s.hi, s.count, s.sum, taken7)) {
            rows7.push_back(r);
            taken7[static_cast<std::size_t>(r)] = true;
        }
    }
    const Seg bonus7[] = {{222, 284, 1, 255, true}, {131, 221, 4, 719, true}, {1, 130, 3, 313, true}};
    std::vector<int> bonusRows7;
    for (const Seg& s : bonus7)
        for (int r : rowsWithSum(rng, s.lo, s.hi, s.count, s.sum, taken7)) {
            bonusRows7.push_back(r);
            taken7[static_cast<std::size_t>(r)] = true;
        }
    for (int r : rows7)
        if (r != 308) lockNumber(st, r, 7, false);
    for (int r : bonusRows7) lockNumber(st, r, 7, true);
    forbidIn(st, 7, 1, kRows, true, true);

    // Number 37, bonus counted: six of the last 14 draws at positions summing to 29.
    std::vector<int> free14;
    for (int r = 299; r <= kRows; ++r)
        if (!taken[static_cast<std::size_t>(r)]) free14.push_back(r);
    std::vector<int> rows37;
    for (;;) {
        std::vector<int> p = free14;
        for (std::size_t i = 0; i < p.size(); ++i) std::swap(p[i], p[i + static_cast<std::size_t>(rng.below(static_cast<int>(p.size() - i)))]);
        p.resize(6);
        int s = 0;
        for (int r : p) s += r - 298;
        if (s == 29) {
            rows37 = p;
            break;
        }
    }
    // With the bonus excluded no number reaches 6 in the last 14 draws, so one of
    // these is a bonus.
    for (std::size_t i = 0; i < rows37.size(); ++i) lockNumber(st, rows37[i], 37, i == 0);
    forbidIn(st, 37, 299, kRows, true, true);

    // Number 6: regular in five of the last 14 draws (row 308 among them).
    std::vector<int> rows6;
    for (int r : free14) rows6.push_back(r);
    for (std::size_t i = 0; i < rows6.size(); ++i) std::swap(rows6[i], rows6[i + static_cast<std::size_t>(rng.below(static_cast<int>(rows6.size() - i)))]);
    rows6.resize(4);
    for (int r : rows6) lockNumber(st, r, 6, false);
    forbidIn(st, 6, 299, kRows, true, true);
    // The ratings need 6 as the hottest number, yet the four-week maxima leave it room
    // for only two more regular draws in rows 285..298, and none as a bonus.
    std::vector<int> rows6b;
    for (int r = 285; r <= 298; ++r) rows6b.push_back(r);
    for (std::size_t i = 0; i < rows6b.size(); ++i) std::swap(rows6b[i], rows6b[i + static_cast<std::size_t>(rng.below(static_cast<int>(rows6b.size() - i)))]);
    rows6b.resize(2);
    for (int r : rows6b) lockNumber(st, r, 6, false);
    forbidIn(st, 6, 285, 298, true, true);

    // Skipping figures: 1 is regular in row 297 and absent until row 311; 29 is last
    // regular in row 285; 13, 17 and 29 are absent from the last 14 regular numbers.
    lockNumber(st, 297, 1, false);
    forbidIn(st, 1, 298, 310, true, false);
    lockNumber(st, 285, 29, false);
    forbidIn(st, 29, 286, kRows, true, false);
    forbidIn(st, 13, 299, kRows, true, false);
    forbidIn(st, 17, 299, kRows, true, false);
}

void fillFreeCells(RecentState& st, Rng& rng) {
    for (int r = 1; r <= kRows; ++r) {
        if (st.fixedRow[static_cast<std::size_t>(r)]) continue;
        auto& d = st.row[static_cast<std::size_t>(r)];
        for (int k = 0; k < 6; ++k)
            if (!st.locked[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]) d[static_cast<std::size_t>(k)] = 0;
        for (int k = 0; k < 6; ++k) {
            if (st.locked[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]) continue;
            int n;
            do n = 1 + rng.below(kNum);
            while (!allowed(st, r, k, n));
            d[static_cast<std::size_t>(k)] = static_cast<u8>(n);
        }
    }
}

bool anneal(RecentState& st, const Targets& tg, Rng& rng, long maxMoves) {
    st.rebuildAggregates();
    std::vector<std::pair<int, int>> cells;
    for (int r = 1; r <= kRows; ++r)
        for (int k = 0; k < 6; ++k)
            if (!st.locked[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]) cells.emplace_back(r, k);
    double cost = costOf(st, tg).total();
    const double t0 = 3.0, t1 = 0.02;
    for (long move = 0; move < maxMoves && cost > 0; ++move) {
        const double temp = t0 * std::pow(t1 / t0, static_cast<double>(move) / static_cast<double>(maxMoves));
        const auto [r, k] = cells[static_cast<std::size_t>(rng.below(static_cast<int>(cells.size())))];
        const int n = 1 + rng.below(kNum);
        if (!allowed(st, r, k, n)) continue;
        auto& cell = st.row[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)];
        const int old = cell;
        st.add(r, k, old, -1);
        cell = static_cast<u8>(n);
        st.add(r, k, n, +1);
        st.refreshFlags(old);
        st.refreshFlags(n);
        const double next = costOf(st, tg).total();
        if (next <= cost || rng.unit() < std::exp((cost - next) / temp)) {
            cost = next;
        } else {
            st.add(r, k, n, -1);
            cell = static_cast<u8>(old);
            st.add(r, k, old, +1);
            st.refreshFlags(old);
            st.refreshFlags(n);
        }
        if (move % 2000000 == 0) {
            const CostParts c = costOf(st, tg);
            std::fprintf(stderr, "  move %ld T=%.3f cost %.3f (freq %.0f overdue %.3f conj %.0f extra %.0f regr %.1f)\n", move,
                         temp, c.total(), c.freq, c.overdue, c.conj, c.extra, c.regression);
        }
    }
    if (cost > 0) {
        for (int b = 0; b < 2; ++b)
            for (int w = 1; w <= 5; ++w) {
                int mn = 1000, mx = 0, atMin = 0, atMax = 0;
                for (int n = 1; n <= kNum; ++n) {
                    const int v = st.windowCount(n, w, b);
                    mn = std::min(mn, v);
                    mx = std::max(mx, v);
                }
                for (int n = 1; n <= kNum; ++n) atMin += st.windowCount(n, w, b) == mn, atMax += st.windowCount(n, w, b) == mx;
                std::fprintf(stderr, "  window %d bonus %d: min %d (%d numbers, want %d) max %d (%d, want %d)\n", w, b, mn, atMin,
                             tg.freqMin[w][b], mx, atMax, tg.freqMax[w][b]);
            }
        std::fprintf(stderr, "  six in rows 285..298: %d, pairs of 2: %d\n", st.cnt[6][4][0], st.pairs2);
    }
    return cost == 0;
}

// ---------------------------------------------------------------------------
// Totals of the oldest 217 draws, then their layout.

using Counts = std::array<int, kNum + 1>;

struct OldTotals {
    Counts regular{};  // regular counts in history records 0..216
    Counts bonus{};
};

// Counts of each number in rows 1..t of the recent draws, for every t.
std::vector<std::array<Counts, 2>> recentPrefixCounts(const std::vector<Draw6>& recent) {
    std::vector<std::array<Counts, 2>> pre(kRows + 1);
    for (int t = 1; t <= kRows; ++t) {
        pre[static_cast<std::size_t>(t)] = pre[static_cast<std::size_t>(t - 1)];
        const Draw6& d = recent[static_cast<std::size_t>(t)];
        for (int k = 0; k < 5; ++k) {
            ++pre[static_cast<std::size_t>(t)][0][d[static_cast<std::size_t>(k)]];
            ++pre[static_cast<std::size_t>(t)][1][d[static_cast<std::size_t>(k)]];
        }
        ++pre[static_cast<std::size_t>(t)][1][d[5]];
    }
    return pre;
}

double totalsCost(const OldTotals& a, const OldTotals& target, const std::vector<std::array<Counts, 2>>& pre) {
    double c = 0;
    for (int b = 0; b < 2; ++b) {
        for (int t = 0; t <= kRows; ++t) {
            int mx = -1000, mn = 100000;
            for (int n = 1; n <= kNum; ++n) {
                const int v = a.regular[static_cast<std::size_t>(n)] + (b ? a.bonus[static_cast<std::size_t>(n)] : 0) +
                              pre[static_cast<std::size_t>(t)][static_cast<std::size_t>(b)][static_cast<std::size_t>(n)];
                mx = std::max(mx, v);
                mn = std::min(mn, v);
            }
            c += 1000.0 * std::max(0, mx - mn - 42);
            if (t == kRows) {
                const int wantMin = b ? 58 : 51, wantMax = b ? 100 : 91;
                c += 1000.0 * (std::abs(mn - wantMin) + std::abs(mx - wantMax));
            }
        }
    }
    // Near their targets: about even, with the small spread of a fair game.
    for (int n = 1; n <= kNum; ++n) {
        c += 0.05 * std::pow(a.regular[static_cast<std::size_t>(n)] - target.regular[static_cast<std::size_t>(n)], 2);
        c += 0.2 * std::pow(a.bonus[static_cast<std::size_t>(n)] - target.bonus[static_cast<std::size_t>(n)], 2);
        c += 100.0 * std::max(0, 2 - a.bonus[static_cast<std::size_t>(n)]);
    }
    return c;
}

// Nothing when the search ends too far from the targets.
std::optional<OldTotals> solveOldTotals(const std::vector<Draw6>& recent, Rng& rng) {
    const auto pre = recentPrefixCounts(recent);
    OldTotals a{};
    for (int i = 0; i < 1085; ++i) ++a.regular[static_cast<std::size_t>(1 + i % kNum)];
    for (int i = 0; i < 217; ++i) ++a.bonus[static_cast<std::size_t>(1 + i % kNum)];
    // Targets with a little noise, so that the old counts do not look machine-made.
    OldTotals target;
    auto noisy = [&](double mean, double sd) {
        const double u1 = std::max(rng.unit(), 1e-12), u2 = rng.unit();
        return static_cast<int>(std::lround(mean + sd * std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2)));
    };
    for (int n = 1; n <= kNum; ++n) {
        target.regular[static_cast<std::size_t>(n)] = noisy(1085.0 / kNum, 2.5);
        target.bonus[static_cast<std::size_t>(n)] = noisy(217.0 / kNum, 1.2);
    }
    double cost = totalsCost(a, target, pre);
    for (int step = 0; step < 400000; ++step) {
        const double temp = 2.0 * std::pow(0.001, step / 400000.0);
        Counts& v = rng.below(4) == 0 ? a.bonus : a.regular;
        const int i = 1 + rng.below(kNum), j = 1 + rng.below(kNum);
        if (i == j || v[static_cast<std::size_t>(i)] == 0) continue;
        --v[static_cast<std::size_t>(i)];
        ++v[static_cast<std::size_t>(j)];
        const double next = totalsCost(a, target, pre);
        if (next <= cost || rng.unit() < std::exp((cost - next) / temp)) cost = next;
        else {
            ++v[static_cast<std::size_t>(i)];
            --v[static_cast<std::size_t>(j)];
        }
    }
    std::fprintf(stderr, "old totals cost %.2f\n", cost);
    if (cost >= 1000) return std::nullopt;
    return a;
}

// Prefix ranges over the whole history above 42, and dates where all counts are equal.
int prefixViolations(const std::vector<Draw6>& history) {
    int bad = 0;
    for (int b = 0; b < 2; ++b) {
        Counts c{};
        for (const Draw6& d : history) {
            for (int k = 0; k < 5 + b; ++k) ++c[d[static_cast<std::size_t>(k)]];
            int mx = 1, mn = 32000;
            for (int n = 1; n <= kNum; ++n) {
                mx = std::max(mx, c[static_cast<std::size_t>(n)]);
                mn = std::min(mn, c[static_cast<std::size_t>(n)]);
            }
            int mxr = 0;
            for (int n = 1; n <= kNum; ++n) mxr = std::max(mxr, c[static_cast<std::size_t>(n)]);
            if (mx - mn > 42) bad += mx - mn - 42;
            if (mxr == mn) ++bad;
        }
    }
    return bad;
}

int pairsOf2(const std::vector<Draw6>& draws, int first, int last) {
    int p = 0;
    auto has2 = [&](int i) {
        for (int k = 0; k < 5; ++k)
            if (draws[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] == 2) return true;
        return false;
    };
    for (int i = std::max(first, 1); i <= last; ++i) p += has2(i) && has2(i - 1);
    return p;
}

std::vector<Draw6> layOutOldDraws(const OldTotals& totals, const std::vector<Draw6>& recent, Rng& rng) {
    std::vector<Draw6> old(kOld);
    std::vector<bool> fixedOld(kOld, false);
    Counts regLeft = totals.regular, bonLeft = totals.bonus;
    for (const auto& [h, d] : kFixedHistory) {
        if (h >= kOld) continue;
        old[static_cast<std::size_t>(h)] = d;
        fixedOld[static_cast<std::size_t>(h)] = true;
        for (int k = 0; k < 5; ++k) --regLeft[d[static_cast<std::size_t>(k)]];
        --bonLeft[d[5]];
    }
    // Each number's appearances spread over the period with a little jitter.
    std::array<std::vector<double>, kNum + 1> due;
    for (int n = 1; n <= kNum; ++n) {
        const int c = regLeft[static_cast<std::size_t>(n)];
        for (int i = 0; i < c; ++i) due[static_cast<std::size_t>(n)].push_back((i + rng.unit()) * kOld / c);
        std::sort(due[static_cast<std::size_t>(n)].begin(), due[static_cast<std::size_t>(n)].end());
    }
    std::array<std::size_t, kNum + 1> used{};
    int freeLeft = 0;
    for (int d = 0; d < kOld; ++d) freeLeft += !fixedOld[static_cast<std::size_t>(d)];
    for (int d = 0; d < kOld; ++d) {
        if (fixedOld[static_cast<std::size_t>(d)]) continue;
        std::vector<std::pair<double, int>> cand;
        for (int n = 1; n <= kNum; ++n) {
            const std::size_t u = used[static_cast<std::size_t>(n)];
            if (u >= due[static_cast<std::size_t>(n)].size()) continue;
            const int left = static_cast<int>(due[static_cast<std::size_t>(n)].size() - u);
            // A number with as many appearances left as free draws must come now.
            const double key = left >= freeLeft ? -1e9 : due[static_cast<std::size_t>(n)][u] + 0.8 * rng.unit();
            cand.emplace_back(key, n);
        }
        std::sort(cand.begin(), cand.end());
        Draw6 draw{};
        for (int k = 0; k < 5; ++k) {
            draw[static_cast<std::size_t>(k)] = static_cast<u8>(cand[static_cast<std::size_t>(k)].second);
            ++used[static_cast<std::size_t>(cand[static_cast<std::size_t>(k)].second)];
        }
        old[static_cast<std::size_t>(d)] = draw;
        --freeLeft;
    }
    // Bonus numbers: a shuffled bag of the bonus totals, each placed in a draw that
    // does not already hold it.
    std::vector<int> bag;
    for (int n = 1; n <= kNum; ++n)
        for (int i = 0; i < bonLeft[static_cast<std::size_t>(n)]; ++i) bag.push_back(n);
    for (std::size_t i = 0; i < bag.size(); ++i) std::swap(bag[i], bag[i + static_cast<std::size_t>(rng.below(static_cast<int>(bag.size() - i)))]);
    std::vector<int> freeDraws;
    for (int d = 0; d < kOld; ++d)
        if (!fixedOld[static_cast<std::size_t>(d)]) freeDraws.push_back(d);
    auto inRegular = [&](int d, int n) {
        for (int k = 0; k < 5; ++k)
            if (old[static_cast<std::size_t>(d)][static_cast<std::size_t>(k)] == n) return true;
        return false;
    };
    for (std::size_t i = 0; i < freeDraws.size(); ++i) old[static_cast<std::size_t>(freeDraws[i])][5] = static_cast<u8>(bag[i]);
    for (int pass = 0; pass < 100; ++pass) {
        bool clash = false;
        for (std::size_t i = 0; i < freeDraws.size(); ++i) {
            const int d = freeDraws[i];
            if (!inRegular(d, old[static_cast<std::size_t>(d)][5])) continue;
            clash = true;
            const std::size_t j = static_cast<std::size_t>(rng.below(static_cast<int>(freeDraws.size())));
            const int e = freeDraws[j];
            if (!inRegular(d, old[static_cast<std::size_t>(e)][5]) && !inRegular(e, old[static_cast<std::size_t>(d)][5]))
                std::swap(old[static_cast<std::size_t>(d)][5], old[static_cast<std::size_t>(e)][5]);
        }
        if (!clash) break;
    }
    (void)recent;
    return old;
}

std::vector<Draw6> sortedHistory(std::vector<Draw6> h) {
    for (std::size_t i = 0; i < h.size(); ++i)
        if (i != 35) std::sort(h[i].begin(), h[i].begin() + 5);
    return h;
}

// Swaps regular numbers between old draws (keeping every total) until the number 2
// repeats in consecutive draws the wanted number of times, no regular set repeats and
// every date's cumulative range stays within 42.
bool repairOldDraws(std::vector<Draw6>& history, int wantPairs, Rng& rng) {
    auto isFixed = [](int d) { return d == 0 || d == 1 || d == 35; };
    auto dupCount = [&]() {
        std::vector<Draw6> keys;
        for (const Draw6& d : history) {
            Draw6 k = d;
            std::sort(k.begin(), k.begin() + 5);
            k[5] = 0;
            keys.push_back(k);
        }
        std::sort(keys.begin(), keys.end());
        return static_cast<int>(keys.size() - static_cast<std::size_t>(std::unique(keys.begin(), keys.end()) - keys.begin()));
    };
    auto bonusClash = [&]() {
        int c = 0;
        for (int d = 0; d < kOld; ++d)
            for (int k = 0; k < 5; ++k) c += history[static_cast<std::size_t>(d)][static_cast<std::size_t>(k)] == history[static_cast<std::size_t>(d)][5];
        return c;
    };
    auto cost = [&]() {
        return 10 * std::abs(pairsOf2(history, 1, kOld) - wantPairs) + 10 * dupCount() + prefixViolations(history) + 10 * bonusClash();
    };
    int c = cost();
    for (int step = 0; step < 200000 && c > 0; ++step) {
        const int d1 = rng.below(kOld), d2 = rng.below(kOld);
        if (d1 == d2 || isFixed(d1) || isFixed(d2)) continue;
        const int k1 = rng.below(6), k2 = k1 == 5 ? 5 : rng.below(5);
        Draw6& a = history[static_cast<std::size_t>(d1)];
        Draw6& b = history[static_cast<std::size_t>(d2)];
        const u8 x = a[static_cast<std::size_t>(k1)], y = b[static_cast<std::size_t>(k2)];
        if (std::find(a.begin(), a.end(), y) != a.end() || std::find(b.begin(), b.end(), x) != b.end()) continue;
        std::swap(a[static_cast<std::size_t>(k1)], b[static_cast<std::size_t>(k2)]);
        const int next = cost();
        if (next <= c) c = next;
        else std::swap(a[static_cast<std::size_t>(k1)], b[static_cast<std::size_t>(k2)]);
    }
    return c == 0;
}

// ---------------------------------------------------------------------------
// Independent check of every quoted figure on the finished history.

struct Checker {
    const std::vector<Draw6>& h;
    int failures = 0;

    const Draw6& row(int r) const { return h[static_cast<std::size_t>(r + kOld - 1)]; }
    bool has(const Draw6& d, int n, int b) const {
        for (int k = 0; k < b; ++k)
            if (d[static_cast<std::size_t>(k)] == n) return true;
        return false;
    }
    void expect(bool ok, const std::string& what) {
        if (!ok) {
            ++failures;
            std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        }
    }
    std::vector<int> series(int n, int b) const {
        std::vector<int> y(kRows + 1, 0);
        for (int r = 1; r <= kRows; ++r) y[static_cast<std::size_t>(r)] = has(row(r), n, b);
        return y;
    }

    // The frequency table: the smallest and largest count of every span.
    void frequencyTable() {
        const Targets tg;
        for (int b = 0; b < 2; ++b)
            for (int w = 1; w <= 5; ++w) {
                Counts c{};
                for (int r = kStart[w]; r <= kRows; ++r)
                    for (int k = 0; k < 5 + b; ++k) ++c[row(r)[static_cast<std::size_t>(k)]];
                int mx = 1, mn = 32000;
                for (int n = 1; n <= kNum; ++n) {
                    mx = std::max(mx, c[static_cast<std::size_t>(n)]);
                    mn = std::min(mn, c[static_cast<std::size_t>(n)]);
                }
                expect(mn == tg.freqMin[w][b] && mx == tg.freqMax[w][b],
                       "frequency window " + std::to_string(w) + " bonus " + std::to_string(b));
            }
    }

    // Number 7's regression texts and lines, 37's line, and three numbers absent from the last 14.
    void regressionOfSeven() {
        struct Text { int w, b; const char *rf, *cor, *pct, *fr; int y0; };
        const Text texts[] = {
            {1, 0, "-0.27", "-0.0700", "0.491", "13.78", 274}, {2, 0, "-0.07", "-0.0109", "0.012", "12.09", 259},
            {3, 0, "0.13", "0.0103", "0.011", "12.09", 232},   {4, 0, "-10.40", "-0.2401", "5.763", "14.29", 116},
            {5, 0, "10.99", "0.1720", "2.959", "7.14", 201},   {1, 1, "-0.25", "-0.0619", "0.383", "16.35", 0},
            {2, 1, "-0.33", "-0.0493", "0.243", "14.84", 0},   {3, 1, "-0.06", "-0.0049", "0.002", "13.19", 0},
            {4, 1, "-10.40", "-0.2401", "5.763", "14.29", 116}, {5, 1, "10.99", "0.1720", "2.959", "7.14", 201},
        };
        for (const Text& t : texts) {
            const Regression g = regress(series(7, 5 + t.b), kStart[t.w]);
            const int base = 365 - 34 * (t.w + 1);
            const bool ok = fixedText(g.factor, 2) == t.rf && g.defined && fixedText(g.r, 4) == t.cor &&
                            fixedText((g.r * g.r) * 100, 3) == t.pct && fixedText(g.meanY * 100, 2) == t.fr &&
                            (t.y0 == 0 || base + static_cast<int>(270 * g.e) - static_cast<int>(270 * g.a) == t.y0);
            expect(ok, "regression of 7, window " + std::to_string(t.w) + " bonus " + std::to_string(t.b));
        }
        {
            const Regression g = regress(series(37, 6), kStart[5]);
            expect(161 + static_cast<int>(270 * g.e) - static_cast<int>(270 * g.a) == -104, "line of 37");
        }
        for (int n : {13, 17, 29}) {
            int c = 0;
            for (int r = 299; r <= kRows; ++r) c += has(row(r), n, 5);
            expect(c == 0, "number " + std::to_string(n) + " absent from the last 14");
        }
    }

    // The numbers drawn with 7: 22 alone the most often, 16 alone the least.
    void conjunctionOfSeven() {
        {
            Counts c{};
            int times = 0;
            for (int r = 1; r <= kRows; ++r)
                if (has(row(r), 7, 5)) {
                    ++times;
                    for (int k = 0; k < 5; ++k) ++c[row(r)[static_cast<std::size_t>(k)]];
                }
            int mx = 1, mn = 32000, nmx = 0, nmn = 0, atMax = 0, atMin = 0;
            for (int n = 1; n <= kNum; ++n) {
                if (n == 7) continue;
                const int v = c[static_cast<std::size_t>(n)];
                if (v > mx) mx = v, nmx = n;
                if (v < mn) mn = v, nmn = n;
            }
            for (int n = 1; n <= kNum; ++n)
                if (n != 7) atMax += c[static_cast<std::size_t>(n)] == mx, atMin += c[static_cast<std::size_t>(n)] == mn;
            expect(times == 43 && mx == 10 && nmx == 22 && mn == 1 && nmn == 16 && atMax == 1 && atMin == 1, "conjunction of 7");
        }
    }

    // The overdue scales and bar heights, with and without the bonus.
    void overdueRatings() {
        for (int b = 0; b < 2; ++b) {
            double raw[kNum + 1] = {};
            const double e = (b ? 6.0 : 5.0) / 45;
            for (int k = 1; k <= 5; ++k) {
                Counts c{};
                for (int r = kStart[k]; r < kStart[k + 1]; ++r)
                    for (int j = 0; j < 5 + b; ++j) ++c[row(r)[static_cast<std::size_t>(j)]];
                for (int n = 1; n <= kNum; ++n) raw[n] = raw[n] - ((static_cast<double>(c[static_cast<std::size_t>(n)]) / kHalf[k] - e) * k);
            }
            double mn = 0, mx = -200;
            for (int n = 1; n <= kNum; ++n) mn = std::min(mn, raw[n]), mx = std::max(mx, raw[n]);
            if (mn < 0) {
                mx -= mn;
                for (int n = 1; n <= kNum; ++n) raw[n] -= mn;
            }
            int scale = static_cast<int>(331.0 / mx);
            if (scale == 0) scale = 1;
            const double f = scale * 0.25;
            int hgt[kNum + 1];
            for (int n = kNum; n >= 1; --n) hgt[n] = 4 * static_cast<int>(raw[n] * f);
            int tallest = 0;
            for (int n = 1; n <= kNum; ++n) tallest = std::max(tallest, hgt[n]);
            bool ok = hgt[6] == 0 && hgt[29] == 328 && tallest == 328 && raw[6] == 0;
            for (int n = 1; n <= kNum; ++n)
                if (hgt[n] == 328 && n != 29 && !(b == 1 && n == 31)) ok = false;
            if (b == 0) ok = ok && scale == 78;
            else ok = ok && scale == 77 && hgt[31] == 328 && hgt[37] == 16;
            expect(ok, "overdue ratings, bonus " + std::to_string(b));
        }
    }

    // The gap tables of 29, 1 and 2.
    void skippingHabits() {
        auto gaps = [&](int n, int b, int windowLen) {
            std::array<int, 100> g{};
            const int last = static_cast<int>(h.size()) - 1;
            int nextIndex = 0;
            for (int i = 0; i <= last; ++i)
                if (has(h[static_cast<std::size_t>(i)], n, b)) {
                    const int gap = i - nextIndex;
                    nextIndex = i + 1;
                    if (i > last - windowLen) ++g[static_cast<std::size_t>(std::min(gap, 99))];
                }
            if (nextIndex <= last) ++g[static_cast<std::size_t>(std::min(last + 1 - nextIndex, 99))];
            return g;
        };
        {
            std::array<int, 100> want{};
            want[27] = 1;
            expect(gaps(29, 5, 14) == want, "skipping of 29");
            want = {};
            want[1] = want[13] = 1;
            expect(gaps(1, 5, 14) == want, "skipping of 1");
            expect(gaps(2, 5, kHistory)[0] == 7, "skipping of 2");
        }
    }

    // Cumulative counts at the last draw, and their range at every date.
    void cumulativeRanges() {
        for (int b = 0; b < 2; ++b) {
            Counts c{};
            for (const Draw6& d : h)
                for (int k = 0; k < 5 + b; ++k) ++c[d[static_cast<std::size_t>(k)]];
            const auto [mn, mx] = std::minmax_element(c.begin() + 1, c.end());
            expect(*mn == (b ? 58 : 51) && *mx == (b ? 100 : 91), "cumulative at the last draw, bonus " + std::to_string(b));
        }
        expect(prefixViolations(h) == 0, "cumulative range within 42 at every date");
    }

    // Over every number and span: no conjunction chart with a spread of 0, no regression
    // text near a rounding boundary, and the whole-number line ends only in spans 3..5.
    void everyNumberAndSpan() {
        int spreadZero = 0, near = 0, wholeLow = 0, wholeHigh = 0;
        for (int n = 1; n <= kNum; ++n)
            for (int b = 5; b <= 6; ++b)
                for (int w = 1; w <= 5; ++w) {
                    Counts c{};
                    for (int r = kStart[w]; r <= kRows; ++r)
                        if (has(row(r), n, b))
                            for (int k = 0; k < b; ++k) ++c[row(r)[static_cast<std::size_t>(k)]];
                    int mx = 1, mn = 32000;
                    for (int m = 1; m <= kNum; ++m)
                        if (m != n) mx = std::max(mx, c[static_cast<std::size_t>(m)]), mn = std::min(mn, c[static_cast<std::size_t>(m)]);
                    spreadZero += mx == mn;
                    int m = 0;
                    long p = 0;
                    for (int r = kStart[w]; r <= kRows; ++r)
                        if (has(row(r), n, b)) ++m, p += r - kStart[w] + 1;
                    const RegressionFlags fl = regressionFlags(kRows - kStart[w] + 1, m, p);
                    near += fl.nearBoundary;
                    if (fl.wholeLineEnd) (w <= 2 ? wholeLow : wholeHigh)++;
                }
        expect(spreadZero == 0, "no conjunction chart with spread 0");
        expect(near == 0, "no regression text near a rounding boundary");
        expect(wholeLow == 0, "no whole line end in spans 1 and 2");
        std::fprintf(stderr, "whole-number line ends in spans 3..5: %d (aim %d)\n", wholeHigh, kWholeTarget);
    }

    // Every draw valid, no set of regular numbers repeated, the fixed records in place.
    void drawsValid() {
        std::vector<Draw6> keys;
        for (std::size_t i = 0; i < h.size(); ++i) {
            Draw6 d = h[i];
            std::array<bool, kNum + 1> seen{};
            bool ok = true;
            for (u8 v : d) {
                ok = ok && v >= 1 && v <= kNum && !seen[v];
                if (v >= 1 && v <= kNum) seen[v] = true;
            }
            expect(ok, "draw " + std::to_string(i) + " valid");
            std::sort(d.begin(), d.begin() + 5);
            d[5] = 0;
            keys.push_back(d);
        }
        std::sort(keys.begin(), keys.end());
        expect(std::adjacent_find(keys.begin(), keys.end()) == keys.end(), "no repeated draw");
        for (const auto& [i, d] : kFixedHistory) expect(h[static_cast<std::size_t>(i)] == d, "fixed record " + std::to_string(i));
    }

    void run() {
        frequencyTable();
        regressionOfSeven();
        conjunctionOfSeven();
        overdueRatings();
        skippingHabits();
        cumulativeRanges();
        everyNumberAndSpan();
        drawsValid();
    }
};

kesto5::Status writeTable(const std::vector<Draw6>& history, const std::string& path, std::uint64_t seed) {
    // Ring: slot latestSlot (217) holds the newest draw, so slot s holds history
    // record s - 1 from slot 218 on and record s + 311 below it.
    const int latestSlot = kHistory - kRows;  // 217
    std::vector<Draw6> records;
    records.push_back({static_cast<u8>(latestSlot), 1, 0, 0, 0, 0});
    for (int s = 1; s <= kRows; ++s) {
        const int back = (latestSlot - s + kRows) % kRows;
        records.push_back(history[static_cast<std::size_t>(kHistory - 1 - back)]);
    }
    records.insert(records.end(), history.begin(), history.end());
    std::ofstream out(path);
    out << "// Generated by tools/generate_archive --seed " << seed << "; do not edit by hand.\n"
        << "#include \"archive/builtin_draws.h\"\n\nnamespace kesto5 {\n\nnamespace {\n\n"
        << "// 313 ring records (the header first), then the history in date order; six bytes each.\n"
        << "constexpr std::uint8_t kArchiveBytes[] = {\n";
    for (const Draw6& d : records) {
        out << "   ";
        for (u8 v : d) out << ' ' << static_cast<int>(v) << ',';
        out << '\n';
    }
    out << "};\n\n}  // namespace\n\n"
        << "std::span<const std::uint8_t> builtInArchiveBytes() { return kArchiveBytes; }\n\n}  // namespace kesto5\n";
    if (!out.flush()) return kesto5::Failure{"cannot write " + path};
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    std::string output = "generated/builtin_draws.cpp";
    long moves = 40000000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (a == "--output") output = argv[i + 1];
        else if (a == "--moves") moves = std::strtol(argv[i + 1], nullptr, 10);
    }
    const auto t0 = std::chrono::steady_clock::now();
    Rng rng(seed);
    const Targets tg;
    try {
        for (int attempt = 1; attempt <= 20; ++attempt) {
            std::fprintf(stderr, "attempt %d\n", attempt);
            RecentState st;
            placeFixedAndForced(st, rng);
            fillFreeCells(st, rng);
            if (!anneal(st, tg, rng, moves)) continue;
            std::vector<Draw6> recent(kRows + 1);
            for (int r = 1; r <= kRows; ++r) recent[static_cast<std::size_t>(r)] = st.row[static_cast<std::size_t>(r)];
            std::optional<OldTotals> totals;
            for (int t = 0; t < 4 && !totals; ++t) totals = solveOldTotals(recent, rng);
            if (!totals) continue;
            std::vector<Draw6> old = layOutOldDraws(*totals, recent, rng);
            std::vector<Draw6> history = old;
            history.insert(history.end(), recent.begin() + 1, recent.end());
            const int wantPairs = 6 - pairsOf2(history, kOld, kHistory - 1);
            if (wantPairs < 0 || !repairOldDraws(history, wantPairs, rng)) {
                std::fprintf(stderr, "old draws could not be laid out\n");
                continue;
            }
            history = sortedHistory(history);
            Checker check{history};
            check.run();
            if (check.failures != 0) continue;
            if (const kesto5::Status written = writeTable(history, output, seed); !written) {
                std::fprintf(stderr, "generate_archive: %s\n", written.error().c_str());
                return 1;
            }
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::fprintf(stderr, "wrote %s in %.1f s\n", output.c_str(), secs);
            return 0;
        }
    } catch (const std::logic_error& broken) {
        // The fixed placements themselves cannot be made: no seed helps.
        std::fprintf(stderr, "generate_archive: %s\n", broken.what());
        return 1;
    }
    std::fprintf(stderr, "no archive found\n");
    return 1;
}
