#include "analysis/skipping_habits.h"

#include <cstddef>
#include <vector>

#include "analysis/number_tally.h"
#include "archive/selection_state.h"

namespace kesto5 {

namespace {

constexpr int kPooledGap = kGapCells - 1;  // gaps of 99 draws or more share the last cell

void addGap(SkippingHabits& s, int gap) { ++s.gapCount[static_cast<std::size_t>(gap < kPooledGap ? gap : kPooledGap)]; }

}  // namespace

int skippingSpanLength(const DrawArchive& archive, Span span) {
    if (span == Span::sinceFirstDraw) return archive.drawCount();
    return spanSize(span);
}

SkippingHabits computeSkippingHabits(const DrawArchive& archive, int testedNumber, Bonus bonus, Span span) {
    SkippingHabits s;
    const int last = archive.drawCount() - 1;
    const int spanLength = skippingSpanLength(archive, span);
    int nextIndex = 0;
    const std::vector<Draw>& history = archive.history();
    const NumberTest tested(testedNumber, cellsCounted(bonus));
    for (int i = 0; i <= last; ++i) {
        // A record counts at most once even if it were to hold the number twice.
        if (!tested.heldBy(history[static_cast<std::size_t>(i)])) continue;
        const int gap = i - nextIndex;
        nextIndex = i + 1;
        if (i > last - spanLength) addGap(s, gap);
    }
    // The running gap always ends at the latest draw, so it counts whatever the span.
    if (nextIndex <= last) addGap(s, last + 1 - nextIndex);
    return s;
}

}  // namespace kesto5
