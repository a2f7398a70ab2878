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

// Q(a, x) by its continued fraction (modified Lentz); converges quickly for x >= a + 1.
double gammaContinuedFraction(double a, double x) {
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
    return h * gammaPrefactor(a, x);
}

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

double weightedChiSquareSurvival(double x, double w1, int df1, double w2, int df2) {
    // P = P(X1 >= x/w1) + integral over u in [0, x/w1] of f1(u) P(X2 >= (x - w1 u)/w2).
    // The density of X1 vanishes far above its mean, so the integral stops there too.
    // Simpson's rule on a smooth integrand; 2048 panels put the error far below 1e-6.
    if (x <= 0) return 1.0;
    const double a1 = df1 / 2.0;
    const double cut = x / w1;
    const double reach = df1 + 40.0 * std::sqrt(2.0 * df1) + 40.0;
    const double end = std::min(cut, reach);
    const auto density = [&](double u) {
        if (u <= 0) return df1 == 2 ? 0.5 : 0.0;
        return std::exp((a1 - 1.0) * std::log(u) - u / 2.0 - a1 * std::log(2.0) - std::lgamma(a1));
    };
    const auto integrand = [&](double u) { return density(u) * chiSquareSurvival((x - w1 * u) / w2, df2); };
    constexpr int kPanels = 2048;
    const double h = end / kPanels;
    double sum = integrand(0.0) + integrand(end);
    for (int i = 1; i < kPanels; ++i) sum += integrand(i * h) * (i % 2 == 1 ? 4.0 : 2.0);
    const double integral = sum * h / 3.0;
    return clampProbability(chiSquareSurvival(cut, df1) + integral);
}

}  // namespace kesto5
