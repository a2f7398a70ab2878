#pragma once

#include <array>
#include <cstdint>

#include "archive/draw_archive.h"
#include "archive/selection_state.h"

namespace kesto5 {

inline constexpr int kGapCells = 100;  // gaps 0..98, then 99 or more pooled

struct SkippingHabits {
    std::array<std::int16_t, kGapCells> gapCount{};
};

// How many draws `span` covers; since the first draw, every draw of the history.
int skippingSpanLength(const DrawArchive& archive, Span span);

SkippingHabits computeSkippingHabits(const DrawArchive& archive, int testedNumber, Bonus bonus, Span span);

}  // namespace kesto5
