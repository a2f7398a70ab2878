#pragma once

#include <array>
#include <cstdint>

#include "archive/draw_archive.h"

namespace kesto5 {

inline constexpr int kGapCells = 100;  // gaps 0..98, then 99 or more pooled

struct SkippingHabits {
    std::array<std::int16_t, kGapCells> gapCount{};
};

// Window length of test window 1..6 (6 is every draw of the history).
int skippingWindowLength(const DrawArchive& archive, int testWindow);

SkippingHabits computeSkippingHabits(const DrawArchive& archive, int testedNumber, int bonusCount, int testWindow);

}  // namespace kesto5
