#pragma once

#include <array>
#include <cstdint>

#include "archive/draw_archive.h"
#include "archive/selection_state.h"

namespace kesto5 {

inline constexpr int kNoConjunctionClick = 1000;

struct ConjunctionCounts {
    std::array<std::int16_t, kNumbers + 1> count{};  // index 1..39; 0 for the tested number
    std::int16_t timesDrawn = 0;
};

// The chart's vertical scale over the 38 numbers other than the tested one.
struct ConjunctionScale {
    std::int16_t maxCount = 0;  // at least 1
    std::int16_t minCount = 0;
    std::int16_t spread = 0;    // maxCount - minCount as counted; 0 only when all share one count
    std::int16_t scale = 0;     // pixels per count, at least 1
    std::int16_t step = 0;      // label step
};

ConjunctionCounts countConjunctions(const DrawArchive& archive, int testedNumber, Bonus bonus, Span span);
ConjunctionScale conjunctionScaleOf(const ConjunctionCounts& counts, int testedNumber);

// A left click selects a number when 47 <= x <= 631 and 31 <= y <= 392.
bool conjunctionHitTest(int x, int y);
// (x - 47) div 15 + 1 for an accepted x.
int numberAtColumn(int x);

}  // namespace kesto5
