#include "analysis/skipping_habits.h"

#include <cstddef>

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
    // A record counts at most once even if it were to hold the number twice.
    NumberTest(testedNumber, cellsCounted(bonus)).forEachHolder(archive.history(), [&](std::size_t at) {
        const int i = static_cast<int>(at);
        const int gap = i - nextIndex;
        nextIndex = i + 1;
        if (i > last - spanLength) addGap(s, gap);
    });
    // The running gap always ends at the latest draw, so it counts whatever the span.
    if (nextIndex <= last) addGap(s, last + 1 - nextIndex);
    return s;
}

}  // namespace kesto5
