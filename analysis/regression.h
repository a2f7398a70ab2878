#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "archive/draw_archive.h"
#include "archive/selection_state.h"

namespace kesto5 {

// y[i] for RecentDraws rows 1..312: 1 when the tested number is in the counted cells.
struct OccurrenceSeries {
    std::array<std::int8_t, kRingSlots + 1> y{};  // index 1..312
};

struct RegressionResult {
    double meanX = 0, meanY = 0;
    double sumXY = 0, sumXX = 0, sumYY = 0;
    double slope = 0, intercept = 0, endValue = 0;
    double covariance = 0, sdX = 0, sdY = 0;
    bool correlationDefined = false;
    double correlation = 0;
};

struct RegressionTexts {
    std::string regressionFactor;     // padded to 7
    std::string correlation;          // padded to 8
    std::string correlationPercent;   // "{" + 6 + "%}"
    std::string frequency;            // padded to 5, then "%"
    std::string expectedFrequency;    // "{13.33%}" or "{11.11%}"
};

// The regression line as the view draws it: (x0, y0) at the span's first row,
// (x1, y1) = (630, base) at the newest draw.
struct RegressionLine {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const RegressionLine&, const RegressionLine&) = default;
};

// Fixed-point text with `decimals` digits, half away from zero, minus sign kept
// on negative values that round to zero, never an exponent, no padding.
std::string formatFixed(double value, int decimals);
// Pads on the left with spaces to at least `width` characters.
std::string padLeft(std::string text, std::size_t width);

OccurrenceSeries buildOccurrenceSeries(const DrawArchive& archive, int testedNumber, Bonus bonus);
RegressionResult regressWindow(const OccurrenceSeries& series, Span span);  // one of the first five
RegressionTexts formatRegressionTexts(const RegressionResult& result, Span span, Bonus bonus);
RegressionLine regressionLineOf(const RegressionResult& result, Span span);

}  // namespace kesto5
