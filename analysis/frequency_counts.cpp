#include "analysis/frequency_counts.h"

#include <cstddef>

#include "analysis/number_tally.h"
#include "archive/selection_state.h"

namespace kesto5 {

namespace {

constexpr double kChartSpan = 331.0;  // pixels from the base line to the tallest bar
constexpr int kMarkCeiling = 335;     // marks stop below this height

}  // namespace

std::int16_t labelStepFor(double pixelsPerCount) {
    return static_cast<std::int16_t>(static_cast<int>(16.0 / pixelsPerCount) + 1);
}

FrequencyCounts computeFrequencyCounts(const DrawArchive& archive, Span span, Bonus bonus) {
    FrequencyCounts f;
    NumberCounter counter(cellsCounted(bonus));
    counter.add(archive.recentRows().subspan(static_cast<std::size_t>(spanStartRow(span) - 1)));
    for (int n = 1; n <= kNumbers; ++n) f.counts[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(counter.count(n));

    f.maxCount = 1;
    f.minCount = 32000;
    for (int n = 1; n <= kNumbers; ++n) {
        const std::int16_t c = f.counts[static_cast<std::size_t>(n)];
        if (c > f.maxCount) f.maxCount = c;
        if (c < f.minCount) f.minCount = c;
    }

    // All 39 counts equal leaves no range; one count's worth keeps every bar at 0
    // while the axis still has a scale to draw.
    int range = f.maxCount - f.minCount;
    if (range == 0) range = 1;
    f.scale = static_cast<std::int16_t>(kChartSpan / range);
    if (f.scale == 0) f.scale = 1;
    f.labelStep = labelStepFor(f.scale);
    return f;
}

int frequencyBarHeight(const FrequencyCounts& counts, int number) {
    return (counts.counts[static_cast<std::size_t>(number)] - counts.minCount) * counts.scale;
}

std::vector<AxisMark> frequencyAxisMarks(const FrequencyCounts& counts) {
    std::vector<AxisMark> marks;
    for (int k = 1; k * counts.scale < kMarkCeiling; ++k) {
        const int value = counts.minCount + k;
        marks.push_back(AxisMark{static_cast<std::int16_t>(value), static_cast<std::int16_t>(k * counts.scale),
                                 value % counts.labelStep == 0});
    }
    return marks;
}

}  // namespace kesto5
