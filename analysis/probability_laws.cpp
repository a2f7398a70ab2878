#include "analysis/probability_laws.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace kesto5 {

namespace {

constexpr double kRelativeEpsilon = 1e-15;
constexpr int kMaxGammaTerms = 100000;
constexpr double kTiny = 1e-300;

// exp(a log x - x - log Gamma(a)), the factor both expansions share.
double gammaPrefactor(double a, double x) { return std::exp(a * std::log(x) - x - std::lgamma(a)); }

// P(a, x) by its power series; converges quickly for x < a + 1.
double gammaSeries(double a, double x) {
    double term = 1.0 / a, sum = term;
    for (int n = 1; n < kMaxGammaTerms; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * kRelativeEpsilon) break;
    }
    return sum * gammaPrefactor(a, x);
}

// Q(a, x) by its continued fraction (modified Lentz), without its prefactor; converges
// quickly for x >= a + 1.
double gammaFraction(double a, double x) {
    double b = x + 1.0 - a;
    double c = 1.0 / kTiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < kMaxGammaTerms; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < kRelativeEpsilon) break;
    }
    return h;
}

double gammaContinuedFraction(double a, double x) { return gammaFraction(a, x) * gammaPrefactor(a, x); }

double clampProbability(double p) { return std::clamp(p, 0.0, 1.0); }

constexpr int kExactBinomialsUpTo = 50;

// C(n, k) for 0 <= k <= n <= 50; every partial product is itself a binomial, so exact.
double exactChoose(int n, int k) {
    double c = 1;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return c;
}

}  // namespace

double logChoose(int n, int k) {
    if (k < 0 || k > n) return -std::numeric_limits<double>::infinity();
    return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
}

double hypergeometricPmf(int population, int successes, int draws, int x) {
    if (x < 0 || x > successes || draws - x > population - successes || x > draws) return 0.0;
    // Up to 50 every binomial is a whole number below 2^53, exact in a double, which keeps
    // the small laws of the tests exact to the last bit or two.
    if (population <= kExactBinomialsUpTo)
        return exactChoose(successes, x) * exactChoose(population - successes, draws - x) /
               exactChoose(population, draws);
    const double log = logChoose(successes, x) + logChoose(population - successes, draws - x) -
                       logChoose(population, draws);
    return std::exp(log);
}

std::vector<double> hypergeometricLaw(int population, int successes, int draws) {
    std::vector<double> law(static_cast<std::size_t>(std::min(successes, draws)) + 1);
    for (std::size_t x = 0; x < law.size(); ++x)
        law[x] = hypergeometricPmf(population, successes, draws, static_cast<int>(x));
    return law;
}

std::vector<double> convolve(std::span<const double> a, std::span<const double> b) {
    if (a.empty() || b.empty()) return {};
    std::vector<double> sum(a.size() + b.size() - 1);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) sum[i + j] += a[i] * b[j];
    return sum;
}

std::vector<double> convolutionPower(std::span<const double> law, int times) {
    // The sum of `times` copies starts at times * (the law's lowest value); shift that away
    // so that the recursion below can start from a non-zero first entry.
    std::size_t low = 0;
    while (low < law.size() && law[low] == 0) ++low;
    std::size_t high = law.size();
    while (high > low && law[high - 1] == 0) --high;
    if (low == high || times <= 0) return times <= 0 ? std::vector<double>{1.0} : std::vector<double>{};
    const std::span<const double> f = law.subspan(low, high - low);
    const std::size_t m = f.size() - 1;
    const std::size_t offset = low * static_cast<std::size_t>(times);
    std::vector<double> g(offset + m * static_cast<std::size_t>(times) + 1);
    const std::size_t length = g.size() - offset;

    // De Pril's recursion for the n-fold convolution, g(s) = sum_j ((n+1)j - s) f(j) g(s-j)
    // / (s f(0)), in O(length * m) rather than the O(length^2) of repeated convolution.
    // It starts from g(0) = 1 instead of f(0)^n, which would underflow, and steps down by
    // 1e-150 whenever it nears overflow; the entries left behind in an older scale are
    // brought to the last one at the end, and the whole normalised. Far past the mode its
    // terms change sign and lose all relative precision, so it stops where the mass falls
    // below 1e-300 of the largest.
    constexpr double kRescaleAbove = 1e150;
    constexpr double kRescaleBy = 1e-150;
    constexpr double kNegligible = 1e-300;
    const std::span<double> value = std::span(g).subspan(offset);
    std::vector<std::size_t> scaleStarts;  // from each start on, one more step down
    value[0] = 1.0;
    double largest = 1.0;
    std::size_t end = length;
    const double n1 = static_cast<double>(times) + 1.0;
    for (std::size_t s = 1; s < length; ++s) {
        double sum = 0;
        const std::size_t top = std::min(m, s);
        for (std::size_t j = 1; j <= top; ++j)
            sum += (n1 * static_cast<double>(j) - static_cast<double>(s)) * f[j] * value[s - j];
        double v = sum / (static_cast<double>(s) * f[0]);
        if (v > kRescaleAbove) {
            const std::size_t from = s - top;
            for (std::size_t i = from; i < s; ++i) value[i] *= kRescaleBy;
            v *= kRescaleBy;
            largest *= kRescaleBy;
            scaleStarts.push_back(from);
        }
        value[s] = v;
        if (v > largest) {
            largest = v;
        } else if (v < largest * kNegligible) {
            value[s] = 0;
            end = s;
            break;
        }
    }

    // Three steps of 1e-150 behind the last scale is below the smallest double.
    constexpr double kStepsDown[] = {1.0, kRescaleBy, kRescaleBy * kRescaleBy};
    std::size_t passed = 0;
    double total = 0;
    for (std::size_t i = 0; i < end; ++i) {
        while (passed < scaleStarts.size() && scaleStarts[passed] <= i) ++passed;
        const std::size_t stepsBehind = scaleStarts.size() - passed;
        const double v = std::max(value[i], 0.0) * (stepsBehind < 3 ? kStepsDown[stepsBehind] : 0.0);
        value[i] = v;
        total += v;
    }
    for (std::size_t i = 0; i < end; ++i) value[i] /= total;
    return g;
}

double lowerTail(std::span<const double> law, int s) {
    if (s < 0) return 0.0;
    const std::size_t end = std::min(law.size(), static_cast<std::size_t>(s) + 1);
    double sum = 0;
    for (std::size_t i = 0; i < end; ++i) sum += law[i];
    return clampProbability(sum);
}

double upperTail(std::span<const double> law, int s) {
    double sum = 0;
    for (std::size_t i = static_cast<std::size_t>(std::max(s, 0)); i < law.size(); ++i) sum += law[i];
    return clampProbability(sum);
}

double regularizedGammaP(double a, double x) {
    if (x <= 0) return 0.0;
    if (x < a + 1.0) return clampProbability(gammaSeries(a, x));
    return clampProbability(1.0 - gammaContinuedFraction(a, x));
}

double regularizedGammaQ(double a, double x) {
    if (x <= 0) return 1.0;
    if (x < a + 1.0) return clampProbability(1.0 - gammaSeries(a, x));
    return clampProbability(gammaContinuedFraction(a, x));
}

double chiSquareSurvival(double x, double degreesOfFreedom) {
    return regularizedGammaQ(degreesOfFreedom / 2.0, x / 2.0);
}

double logRegularizedGammaQ(double a, double x) {
    if (x <= 0) return 0.0;
    if (x < a + 1.0) return std::log1p(-std::min(gammaSeries(a, x), 1.0));
    // The continued fraction times its prefactor, added in logarithms so that a Q far
    // below the smallest double still has a value.
    return std::log(gammaFraction(a, x)) + a * std::log(x) - x - std::lgamma(a);
}

double logChiSquareSurvival(double x, double degreesOfFreedom) {
    return logRegularizedGammaQ(degreesOfFreedom / 2.0, x / 2.0);
}

double logWeightedChiSquareSurvival(double x, double w1, int df1, double w2, int df2) {
    // P = P(X1 >= x/w1) + integral over u in [0, x/w1] of f1(u) P(X2 >= (x - w1 u)/w2).
    // Far out the integrand's mass moves away from X1's mean towards x/w1 and its size
    // below the smallest double, so it is taken in logarithms: its peak found first (the
    // integrand is log-concave, a log-concave density times a log-concave survival), then
    // integrated where it is within e^-50 of the peak, scaled by the peak.
    if (x <= 0) return 0.0;
    const double a1 = df1 / 2.0;
    const double cut = x / w1;
    const double logNorm = a1 * std::log(2.0) + std::lgamma(a1);
    const auto logIntegrand = [&](double u) {
        const double logDensity = u <= 0 ? (df1 == 2 ? std::log(0.5) : -std::numeric_limits<double>::infinity())
                                         : (a1 - 1.0) * std::log(u) - u / 2.0 - logNorm;
        return logDensity + logChiSquareSurvival(std::max(x - w1 * u, 0.0) / w2, df2);
    };
    double lo = 0, hi = cut;
    for (int i = 0; i < 200 && hi - lo > 1e-12 * (1.0 + cut); ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (logIntegrand(m1) < logIntegrand(m2)) lo = m1;
        else hi = m2;
    }
    const double mode = (lo + hi) / 2;
    const double peak = logIntegrand(mode);
    constexpr double kReach = 50;
    // Steps out from the peak, doubling, until the integrand is negligible or the end.
    const auto edge = [&](double direction, double limit) {
        for (double step = 0.5;; step *= 2) {
            const double next = mode + direction * step;
            if (direction * (next - limit) >= 0) return limit;
            if (logIntegrand(next) < peak - kReach) return next;
        }
    };
    const double from = edge(-1, 0.0), to = edge(1, cut);
    // Simpson's rule on a smooth integrand within about ten of its widths.
    constexpr int kPanels = 4096;
    const double h = (to - from) / kPanels;
    const auto scaled = [&](double u) { return std::exp(logIntegrand(u) - peak); };
    double sum = scaled(from) + scaled(to);
    for (int i = 1; i < kPanels; ++i) sum += scaled(from + i * h) * (i % 2 == 1 ? 4.0 : 2.0);
    const double logIntegral = std::log(std::max(sum * h / 3.0, std::numeric_limits<double>::min())) + peak;
    const double logAbove = logChiSquareSurvival(cut, df1);
    const double top = std::max(logIntegral, logAbove);
    return std::min(0.0, top + std::log(std::exp(logIntegral - top) + std::exp(logAbove - top)));
}

double weightedChiSquareSurvival(double x, double w1, int df1, double w2, int df2) {
    return std::exp(logWeightedChiSquareSurvival(x, w1, df1, w2, df2));
}

namespace {

std::vector<double> mirrored(std::span<const double> law) { return {law.rbegin(), law.rend()}; }

// De Pril's recursion is exact to rounding only when it starts from the heavier end of
// the law; from a light end it divides by a tiny first entry and loses everything.
std::vector<double> stablePower(std::span<const double> law, int times) {
    if (law.front() >= law.back()) return convolutionPower(law, times);
    std::vector<double> power = convolutionPower(mirrored(law), times);
    std::reverse(power.begin(), power.end());
    return power;
}

// log P(S <= s) for f without zeros at either end and s below the mean of S.
// Exponential tilting: under f_t(j) = f(j) e^(t j) / M(t), with t <= 0 chosen to put the
// mean of the sum at s, the sums near s are the bulk of the tilted law, where its
// convolution power carries every digit, and P(S = v) = M(t)^n e^(-t v) P_t(S = v).
double logLowerTailBelowMean(std::span<const double> f, int times, long s, double mean) {
    const std::size_t m = f.size() - 1;
    const auto logM = [&](double t) {
        double top = -std::numeric_limits<double>::infinity();
        for (std::size_t j = 0; j <= m; ++j)
            if (f[j] > 0) top = std::max(top, std::log(f[j]) + t * static_cast<double>(j));
        double sum = 0;
        for (std::size_t j = 0; j <= m; ++j)
            if (f[j] > 0) sum += std::exp(std::log(f[j]) + t * static_cast<double>(j) - top);
        return top + std::log(sum);
    };
    const auto tilted = [&](double t) {
        std::vector<double> g(m + 1);
        const double norm = logM(t);
        for (std::size_t j = 0; j <= m; ++j)
            g[j] = f[j] > 0 ? std::exp(std::log(f[j]) + t * static_cast<double>(j) - norm) : 0.0;
        return g;
    };
    const auto meanOf = [&](double t) {
        const std::vector<double> g = tilted(t);
        double sum = 0;
        for (std::size_t j = 0; j <= m; ++j) sum += static_cast<double>(j) * g[j];
        return sum;
    };
    const double target = static_cast<double>(s) / times;
    double t = 0;
    if (target < mean) {
        double tLow = -1, tHigh = 0;
        while (meanOf(tLow) > target) tLow *= 2;
        for (int i = 0; i < 100 && tHigh - tLow > 1e-15; ++i) {
            const double mid = (tLow + tHigh) / 2;
            (meanOf(mid) > target ? tHigh : tLow) = mid;
        }
        t = (tLow + tHigh) / 2;
    }
    // The tilted law's n-fold sum by repeated squaring: sums of positive terms, so no
    // cancellation, each power kept to where it is within 1e-40 of its peak, scaled by it.
    struct Scaled {
        long offset = 0;
        std::vector<double> values{1.0};
        double logScale = 0;
    };
    const auto times2 = [](const Scaled& a, const Scaled& b) {
        Scaled c{a.offset + b.offset, convolve(a.values, b.values), a.logScale + b.logScale};
        const double peak = *std::max_element(c.values.begin(), c.values.end());
        std::size_t from = 0, to = c.values.size();
        while (c.values[from] < peak * 1e-40) ++from;
        while (c.values[to - 1] < peak * 1e-40) --to;
        c.values = std::vector<double>(c.values.begin() + static_cast<long>(from), c.values.begin() + static_cast<long>(to));
        for (double& v : c.values) v /= peak;
        c.offset += static_cast<long>(from);
        c.logScale += std::log(peak);
        return c;
    };
    Scaled power, square{0, tilted(t), 0};
    for (int left = times; left > 0; left >>= 1) {
        if (left & 1) power = times2(power, square);
        if (left > 1) square = times2(square, square);
    }
    double sum = 0;
    const long last = std::min(s, power.offset + static_cast<long>(power.values.size()) - 1);
    for (long v = last; v >= power.offset; --v) {
        const double weight = std::exp(-t * static_cast<double>(v - s));
        if (weight == 0) break;
        sum += weight * power.values[static_cast<std::size_t>(v - power.offset)];
    }
    if (sum == 0) return -std::numeric_limits<double>::infinity();
    return times * logM(t) - t * static_cast<double>(s) + power.logScale + std::log(sum);
}

}  // namespace

double logLowerTailOfSum(std::span<const double> law, int times, int s) {
    std::size_t low = 0;
    while (low < law.size() && law[low] == 0) ++low;
    std::size_t high = law.size();
    while (high > low && law[high - 1] == 0) --high;
    const double minusInfinity = -std::numeric_limits<double>::infinity();
    if (low == high || times <= 0) return s >= 0 ? 0.0 : minusInfinity;
    const std::span<const double> f = law.subspan(low, high - low);
    const std::size_t m = f.size() - 1;
    const long shifted = static_cast<long>(s) - static_cast<long>(low) * times;
    const long top = static_cast<long>(m) * times;
    if (shifted < 0) return minusInfinity;
    if (shifted >= top) return 0.0;
    if (shifted == 0) return times * std::log(f[0]);
    // The plain law is exact to rounding near its bulk, within about 1e-12 of each
    // probability; a tail smaller than that is taken from the tilted law.
    const double plain = lowerTail(stablePower(f, times), static_cast<int>(shifted));
    if (plain >= 1e-8) return std::log(plain);
    double mean = 0;
    for (std::size_t j = 0; j <= m; ++j) mean += static_cast<double>(j) * f[j];
    return logLowerTailBelowMean(f, times, shifted, mean);
}

double logUpperTailOfSum(std::span<const double> law, int times, int s) {
    // S >= s is the sum of the mirrored law at most (its top) - s.
    const long top = static_cast<long>(law.size() - 1) * times;
    return logLowerTailOfSum(mirrored(law), times, static_cast<int>(top - s));
}

double multinomialSquareSumTail(int n, int cells, long sumOfSquares) {
    // A partition c1 >= c2 >= ... >= cr > 0 of n stands for n! / prod ci! orderings of the
    // balls times m! / ((m - r)! prod (multiplicity)!) ways to give its parts to cells.
    if (n <= 0) return sumOfSquares <= 0 ? 1.0 : 0.0;
    const double logBase = std::lgamma(n + 1.0) + std::lgamma(cells + 1.0) - n * std::log(static_cast<double>(cells));
    double total = 0;
    // The parts so far: their count, their sum of squares, the log of the divisors, the
    // last part and how many times it has come in a row.
    struct Walk {
        const int cells;
        const long wanted;
        const double logBase;
        double& total;
        void step(int left, int largest, int parts, long squares, double logDivisor, int run) {
            if (left == 0) {
                if (squares >= wanted)
                    total += std::exp(logBase - logDivisor - std::lgamma(cells - parts + 1.0) - std::lgamma(run + 1.0));
                return;
            }
            if (parts == cells) return;
            for (int c = std::min(left, largest); c >= 1; --c) {
                const bool same = c == largest && parts > 0;
                step(left - c, c, parts + 1, squares + static_cast<long>(c) * c,
                     logDivisor + std::lgamma(c + 1.0) + (same ? 0.0 : std::lgamma(run + 1.0)), same ? run + 1 : 1);
            }
        }
    };
    Walk{cells, sumOfSquares, logBase, total}.step(n, n, 0, 0, 0.0, 0);
    return clampProbability(total);
}

}  // namespace kesto5
