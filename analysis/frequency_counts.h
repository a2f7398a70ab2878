#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "archive/draw_archive.h"
#include "archive/selection_state.h"

namespace kesto5 {

struct FrequencyCounts {
    std::array<std::int16_t, kNumbers + 1> counts{};  // index 1..39
    std::int16_t minCount = 0;
    std::int16_t maxCount = 0;
    std::int16_t scale = 0;      // pixels per count, at least 1
    std::int16_t labelStep = 0;  // an axis value divisible by this carries a label
};

// One mark of a count axis: count value, height in pixels above the base line, label.
struct AxisMark {
    std::int16_t value = 0;
    std::int16_t offset = 0;
    bool labelled = false;
    friend bool operator==(const AxisMark&, const AxisMark&) = default;
};

// Labels at least 16 pixels apart: trunc(16 / pixelsPerCount) + 1.
std::int16_t labelStepFor(double pixelsPerCount);

// Counts over the RecentDraws rows of `span` (one of the first five), counting the
// cells `bonus` counts.
FrequencyCounts computeFrequencyCounts(const DrawArchive& archive, Span span, Bonus bonus);

// Height of number n's bar: (counts[n] - minCount) * scale.
int frequencyBarHeight(const FrequencyCounts& counts, int number);

// Marks k = 1, 2, ... at k * scale pixels while below 335.
std::vector<AxisMark> frequencyAxisMarks(const FrequencyCounts& counts);

}  // namespace kesto5
