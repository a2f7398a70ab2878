#include "analysis/conjunction_counts.h"

#include <cstddef>
#include <span>

#include "analysis/frequency_counts.h"
#include "analysis/number_tally.h"
#include "archive/selection_state.h"

namespace kesto5 {

namespace {

constexpr double kChartSpan = 317.0;  // pixels of the chart above its base line
constexpr int kFirstColumnX = 47;
constexpr int kLastColumnX = 631;
constexpr int kColumnWidth = 15;
constexpr int kTopY = 31;
constexpr int kBottomY = 392;

}  // namespace

ConjunctionCounts countConjunctions(const DrawArchive& archive, int testedNumber, Bonus bonus, Span span) {
    ConjunctionCounts c;
    NumberCounter counter(cellsCounted(bonus));
    const std::span<const Draw> rows = archive.recentRows().subspan(static_cast<std::size_t>(spanStartRow(span) - 1));
    // The tested number's own cell is counted too: that gives timesDrawn.
    NumberTest(testedNumber, cellsCounted(bonus)).forEachHolder(rows, [&](std::size_t i) { counter.add(rows[i]); });
    for (int n = 1; n <= kNumbers; ++n) c.count[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(counter.count(n));
    const auto tested = static_cast<std::size_t>(testedNumber);
    c.timesDrawn = c.count[tested];
    c.count[tested] = 0;
    return c;
}

ConjunctionScale conjunctionScaleOf(const ConjunctionCounts& counts, int testedNumber) {
    ConjunctionScale s;
    s.maxCount = 1;
    s.minCount = 32000;
    for (int m = 1; m <= kNumbers; ++m) {
        if (m == testedNumber) continue;
        const std::int16_t c = counts.count[static_cast<std::size_t>(m)];
        if (c > s.maxCount) s.maxCount = c;
        if (c < s.minCount) s.minCount = c;
    }
    s.spread = static_cast<std::int16_t>(s.maxCount - s.minCount);
    // Every other number sharing one count leaves no spread; one count's worth keeps
    // all bars at the base line with a drawable axis.
    const int spread = s.spread == 0 ? 1 : s.spread;
    s.scale = static_cast<std::int16_t>(kChartSpan / spread);
    if (s.scale == 0) s.scale = 1;
    s.step = labelStepFor(s.scale);
    return s;
}

bool conjunctionHitTest(int x, int y) {
    return x >= kFirstColumnX && x <= kLastColumnX && y >= kTopY && y <= kBottomY;
}

int numberAtColumn(int x) { return (x - kFirstColumnX) / kColumnWidth + 1; }

}  // namespace kesto5
