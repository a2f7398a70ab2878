#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/frequency_counts.h"
#include "archive/draw_archive.h"
#include "archive/selection_state.h"

namespace kesto5 {

using NumberCounts = std::array<std::int16_t, kNumbers + 1>;  // index 1..39

struct ChartScale {
    std::int16_t minCount = 0;
    std::int16_t maxCount = 0;
    double pixelsPerCount = 0;  // at least 0.1
    std::int16_t labelStep = 0;
    std::array<std::int16_t, kNumbers + 1> barHeight{};  // index 1..39
    std::vector<AxisMark> ticks;
};

struct TrendPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend bool operator==(const TrendPoint&, const TrendPoint&) = default;
};

inline constexpr int kTrendMaxDraws = 600;

struct TrendSeries {
    std::int16_t span = 0;           // limit - start
    std::int16_t trendEndIndex = 0;  // last history record covered
    double hitStep = 0;              // 1 - 39 / the cells counted
    std::vector<TrendPoint> points;  // the start point (7, 220) first
};

// Counts of every number over history records 0..dateCursor, the cells `bonus` counts.
NumberCounts cumulativeCounts(const DrawArchive& archive, int dateCursor, Bonus bonus);
ChartScale chartScaleOf(const NumberCounts& counts);
TrendSeries trendSeriesOf(const DrawArchive& archive, int start, int limit, int testedNumber, Bonus bonus);
// "1 Draw", "N  Draws", or "600  Draws" above the cap.
std::string trendSpanLabel(int span);

}  // namespace kesto5
