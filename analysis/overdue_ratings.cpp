#include "analysis/overdue_ratings.h"

#include <cstddef>

#include "analysis/number_tally.h"
#include "archive/selection_state.h"

namespace kesto5 {

namespace {

constexpr double kChartSpan = 331.0;
constexpr double kStartMaximum = -200.0;
constexpr double kStartMinimum = 0.0;
constexpr int kHeightQuantum = 4;
constexpr int kSlices = 5;
constexpr double kMaxBarScale = 32767.0;

}  // namespace

std::int16_t overdueBarScale(double range) {
    // Ratings all alike (range 0) have nothing to stretch, and a tiny range would
    // overflow the 16-bit scale.
    if (range <= 0) return 1;
    const double scale = kChartSpan / range;
    if (scale > kMaxBarScale) return static_cast<std::int16_t>(kMaxBarScale);
    const auto truncated = static_cast<std::int16_t>(scale);
    return truncated == 0 ? std::int16_t{1} : truncated;
}

std::int16_t overdueBarHeight(double rating, std::int16_t barScale) {
    const double f = barScale * 0.25;
    return static_cast<std::int16_t>(kHeightQuantum * static_cast<int>(rating * f));
}

OverdueRatings computeOverdueRatings(const DrawArchive& archive, Bonus bonus) {
    OverdueRatings o;
    const double expected = cellsCounted(bonus) / 45.0;

    for (int k = 1; k <= kSlices; ++k) {
        NumberTally count{};
        const auto slice = static_cast<std::size_t>(k);
        const Span span = spanOfNumber(static_cast<int>(slice));
        const int start = spanStartRow(span), end = spanStartRow(spanOfNumber(static_cast<int>(slice) + 1));
        tallyNumbers(archive.recentRows().subspan(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start)),
                     cellsCounted(bonus), count);
        const double divisor = spanHalfSize(span);
        for (int n = 1; n <= kNumbers; ++n) {
            const auto i = static_cast<std::size_t>(n);
            double t = count[i] / divisor;
            t = t - expected;
            t = t * k;
            o.rawRating[i] = o.rawRating[i] - t;
        }
    }

    double minimum = kStartMinimum;
    double maximum = kStartMaximum;
    for (int n = 1; n <= kNumbers; ++n) {
        const double r = o.rawRating[static_cast<std::size_t>(n)];
        if (r < minimum) minimum = r;
        if (r > maximum) maximum = r;
    }
    if (minimum < 0) {
        maximum -= minimum;
        for (int n = 1; n <= kNumbers; ++n) o.rawRating[static_cast<std::size_t>(n)] -= minimum;
        minimum = 0;
    }

    o.topRating = maximum;
    const double range = maximum - minimum;
    o.barScale = overdueBarScale(range);
    if (range <= 0) return o;  // every height stays 0
    for (int n = kNumbers; n >= 1; --n) {
        const auto i = static_cast<std::size_t>(n);
        o.barHeight[i] = overdueBarHeight(o.rawRating[i], o.barScale);
    }
    return o;
}

}  // namespace kesto5
