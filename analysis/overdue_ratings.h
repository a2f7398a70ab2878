#pragma once

#include <array>
#include <cstdint>

#include "archive/draw_archive.h"
#include "archive/selection_state.h"

namespace kesto5 {

struct OverdueRatings {
    std::array<double, kNumbers + 1> rawRating{};       // index 1..39
    double topRating = 0;
    std::int16_t barScale = 0;                          // at least 1
    std::array<std::int16_t, kNumbers + 1> barHeight{};  // multiples of 4
};

inline constexpr int kOverdueSlices = 5;

// How often each number stands in each slice of RecentDraws: slice k (1..5, the rows of
// span k up to the first row of span k + 1) at index k, number n at index n.
using OverdueSliceCounts = std::array<std::array<int, kNumbers + 1>, kOverdueSlices + 1>;

OverdueRatings computeOverdueRatings(const DrawArchive& archive, Bonus bonus);
// The ratings of slices counted elsewhere (the backtest moves its slices along the
// history): the one account of the arithmetic, so that both give the same figures.
OverdueRatings overdueRatingsOf(const OverdueSliceCounts& counts, Bonus bonus);

// Chart units per rating unit for a rating range: trunc(331 / range), at least 1 and at
// most 32767; a range of 0 gives 1.
std::int16_t overdueBarScale(double range);
// 4 * trunc(rating * barScale * 0.25): heights come in whole steps of 4 units.
std::int16_t overdueBarHeight(double rating, std::int16_t barScale);

}  // namespace kesto5
