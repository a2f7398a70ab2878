#include "analysis/overdue_ratings.h"

#include <cstddef>
#include <span>

#include "analysis/number_tally.h"
#include "archive/selection_state.h"

namespace kesto5 {

namespace {

constexpr double kChartSpan = 331.0;
constexpr double kStartMaximum = -200.0;
constexpr double kStartMinimum = 0.0;
constexpr int kHeightQuantum = 4;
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
    // One count runs through the slices in turn; each slice's counts are what it added.
    OverdueSliceCounts counts{};
    std::array<int, kNumbers + 1> counted{};  // by the slices before
    NumberCounter counter(cellsCounted(bonus));
    const std::span<const Draw> rows = archive.recentRows();
    for (int k = 1; k <= kOverdueSlices; ++k) {
        const int start = spanStartRow(spanOfNumber(k)), end = spanStartRow(spanOfNumber(k + 1));
        counter.add(rows.subspan(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start)));
        std::array<int, kNumbers + 1>& slice = counts[static_cast<std::size_t>(k)];
        for (int n = 1; n <= kNumbers; ++n) {
            const auto i = static_cast<std::size_t>(n);
            slice[i] = counter.count(n) - counted[i];
            counted[i] += slice[i];
        }
    }
    return overdueRatingsOf(counts, bonus);
}

OverdueRatings overdueRatingsOf(const OverdueSliceCounts& counts, Bonus bonus) {
    OverdueRatings o;
    const double expected = cellsCounted(bonus) / 45.0;
    // Index 0 too, which no number has: 40 entries go two at a time through a vector
    // unit's division, whose answers are the same bits as one at a time.
    std::array<double, kNumbers + 1> rating{};
    for (int k = 1; k <= kOverdueSlices; ++k) {
        const std::array<int, kNumbers + 1>& count = counts[static_cast<std::size_t>(k)];
        const double divisor = spanHalfSize(spanOfNumber(k));
        const double weight = k;
        for (std::size_t i = 0; i < rating.size(); ++i) {
            double t = count[i] / divisor;
            t = t - expected;
            t = t * weight;
            rating[i] = rating[i] - t;
        }
    }
    for (int n = 1; n <= kNumbers; ++n) o.rawRating[static_cast<std::size_t>(n)] = rating[static_cast<std::size_t>(n)];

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
