#include "analysis/cumulative_frequency.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>

#include "analysis/number_tally.h"

namespace kesto5 {

namespace {

constexpr double kChartSpan = 331.0;
constexpr double kMinPixelsPerCount = 0.1;
constexpr double kTickLoopCeiling = 350.0;
constexpr int kTickCeiling = 335;  // ticks from here up are passed over
constexpr int kTrendStartX = 7;
constexpr double kTrendStartY = 220.0;

}  // namespace

NumberCounts cumulativeCounts(const DrawArchive& archive, int dateCursor, Bonus bonus) {
    NumberCounts counts{};
    if (dateCursor < 0) return counts;
    if (dateCursor >= archive.drawCount()) throw std::logic_error("no such history record");
    NumberCounter counter(cellsCounted(bonus));
    counter.add(std::span<const Draw>(archive.history()).first(static_cast<std::size_t>(dateCursor) + 1));
    for (int n = 1; n <= kNumbers; ++n) counts[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(counter.count(n));
    return counts;
}

ChartScale chartScaleOf(const NumberCounts& counts) {
    ChartScale s;
    s.maxCount = 1;
    s.minCount = 32000;
    for (int n = 1; n <= kNumbers; ++n) {
        const std::int16_t c = counts[static_cast<std::size_t>(n)];
        if (c > s.maxCount) s.maxCount = c;
        if (c < s.minCount) s.minCount = c;
    }

    // Equal counts leave no range; one count's worth keeps every bar at 0.
    int range = s.maxCount - s.minCount;
    if (range == 0) range = 1;
    s.pixelsPerCount = kChartSpan / range;
    if (s.pixelsPerCount < kMinPixelsPerCount) s.pixelsPerCount = kMinPixelsPerCount;
    s.labelStep = labelStepFor(s.pixelsPerCount);

    // Past a range of 3,310 the tenth of a pixel would lift bars over the chart's top,
    // onto its title and frame, where a repaint of the chart never clears them.
    for (int n = 1; n <= kNumbers; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const double height = (counts[i] - s.minCount) * s.pixelsPerCount;
        s.barHeight[i] = static_cast<std::int16_t>(height < kChartSpan ? height : kChartSpan);
    }

    // Tick offsets follow a running sum, as the chart has always drawn them; they can
    // sit a pixel off the bar heights, which come from one product each.
    // A value is labelled when it is a multiple of labelStep; the distance to the next
    // multiple is counted down instead of dividing at every tick.
    int y = 0;
    int value = s.minCount;
    double sum = 0;
    int toLabel = (s.labelStep - (value % s.labelStep + s.labelStep) % s.labelStep) % s.labelStep;
    s.ticks.reserve(static_cast<std::size_t>(kTickLoopCeiling / s.pixelsPerCount) + 1);
    while (y + s.pixelsPerCount < kTickLoopCeiling) {
        sum += s.pixelsPerCount;
        y = static_cast<int>(sum);
        ++value;
        toLabel = toLabel == 0 ? s.labelStep - 1 : toLabel - 1;
        if (y < kTickCeiling)
            s.ticks.push_back(AxisMark{static_cast<std::int16_t>(value), static_cast<std::int16_t>(y), toLabel == 0});
    }
    return s;
}

TrendSeries trendSeriesOf(const DrawArchive& archive, int start, int limit, int testedNumber, Bonus bonus) {
    TrendSeries t;
    t.span = static_cast<std::int16_t>(limit - start);
    t.trendEndIndex = static_cast<std::int16_t>(t.span > kTrendMaxDraws ? start + kTrendMaxDraws - 1 : limit - 1);
    t.hitStep = 1.0 - 39.0 / cellsCounted(bonus);

    double y = kTrendStartY;
    int x = kTrendStartX;
    const int end = limit < archive.drawCount() ? limit : archive.drawCount();
    const int last = start + kTrendMaxDraws < end ? start + kTrendMaxDraws : end;
    if (start < 0 && start < last) throw std::logic_error("no such history record");
    t.points.resize(static_cast<std::size_t>(last > start ? last - start + 1 : 1));
    TrendPoint* point = t.points.data();
    *point++ = TrendPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    // The step is picked by the test's answer, not by a branch on it, which would be
    // guessed wrong at most draws that hold the number.
    const double steps[2] = {1.0, t.hitStep};
    std::array<std::uint8_t, kTrendMaxDraws> held;
    if (last > start)
        NumberTest(testedNumber, cellsCounted(bonus))
            .markHolders(std::span<const Draw>(archive.history()).subspan(static_cast<std::size_t>(start),
                                                                          static_cast<std::size_t>(last - start)),
                         held.data());
    for (int i = 0; i < last - start; ++i) {
        ++x;
        const double d = steps[held[static_cast<std::size_t>(i)]];
        y = y + d;
        *point++ = TrendPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    }
    return t;
}

std::string trendSpanLabel(int span) {
    if (span == 1) return "1 Draw";
    if (span > kTrendMaxDraws) span = kTrendMaxDraws;
    // Written digit by digit, as it is drawn on every paint of the trend graph.
    char text[16];
    char* const end = text + sizeof text;
    char* first = end - 7;
    std::copy_n("  Draws", 7, first);
    const bool negative = span < 0;
    unsigned magnitude = negative ? 0u - static_cast<unsigned>(span) : static_cast<unsigned>(span);
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--first = '-';
    return std::string(first, end);
}

}  // namespace kesto5
