#pragma once

#include <array>
#include <cstdint>

#include "archive/draw_archive.h"

namespace kesto5 {

struct OverdueRatings {
    std::array<double, kNumbers + 1> rawRating{};       // index 1..39
    double topRating = 0;
    std::int16_t barScale = 0;                          // at least 1
    std::array<std::int16_t, kNumbers + 1> barHeight{};  // multiples of 4
};

OverdueRatings computeOverdueRatings(const DrawArchive& archive, int bonusCount);

}  // namespace kesto5
