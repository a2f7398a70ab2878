#pragma once

// The few laws of chance that the fairness tests and the backtest need, computed
// exactly where that is cheap and to a stated accuracy where it is not.

#include <span>
#include <vector>

namespace kesto5 {

// log C(n, k); minus infinity when k < 0 or k > n.
double logChoose(int n, int k);

// P(X = x) for X the successes among `draws` taken without replacement from a
// population of `population` holding `successes` successes.
double hypergeometricPmf(int population, int successes, int draws, int x);
// The whole law, index x = 0..min(successes, draws).
std::vector<double> hypergeometricLaw(int population, int successes, int draws);

// The law of the sum of two independent variables on 0, 1, 2, ...
std::vector<double> convolve(std::span<const double> a, std::span<const double> b);
// The law of the sum of `times` independent copies of `law`, index = the sum. Exact up to
// rounding: every entry is within about 1e-12 of the true probability, and masses below
// 1e-300 of the largest are 0.
std::vector<double> convolutionPower(std::span<const double> law, int times);

// P(S <= s) and P(S >= s) for a law on 0, 1, 2, ...
double lowerTail(std::span<const double> law, int s);
double upperTail(std::span<const double> law, int s);

// log P(S <= s) and log P(S >= s) for S the sum of `times` independent copies of `law`,
// to a relative accuracy of about 1e-10 however far out in a tail s lies: minus infinity
// only where S cannot reach s.
double logLowerTailOfSum(std::span<const double> law, int times, int s);
double logUpperTailOfSum(std::span<const double> law, int times, int s);

// P(c1^2 + ... + cm^2 >= sumOfSquares) for the counts c of n balls thrown independently
// into m equally likely cells, counted over the partitions of n into at most m parts.
// The partitions grow fast with n (204,226 at 50), so this is for small n.
double multinomialSquareSumTail(int n, int cells, long sumOfSquares);

// The regularized incomplete gamma functions P(a, x) and Q(a, x) = 1 - P(a, x), a > 0.
double regularizedGammaP(double a, double x);
double regularizedGammaQ(double a, double x);

// log Q(a, x), finite however small Q is.
double logRegularizedGammaQ(double a, double x);

// P(X >= x) for X chi-square with `degreesOfFreedom`, and its logarithm.
double chiSquareSurvival(double x, double degreesOfFreedom);
double logChiSquareSurvival(double x, double degreesOfFreedom);
// P(w1 X1 + w2 X2 >= x) for independent chi-squares X1, X2 with df1 and df2 degrees of
// freedom (df1 >= 2) and positive weights, and its logarithm, by numerical integration
// to a relative accuracy of about 1e-8 however small the tail.
double weightedChiSquareSurvival(double x, double w1, int df1, double w2, int df2);
double logWeightedChiSquareSurvival(double x, double w1, int df1, double w2, int df2);

}  // namespace kesto5
