#pragma once

#include <array>
#include <cstdint>

#include "archive/draw.h"

namespace kesto5 {

enum class ViewState : std::int16_t {
    mainOnly = 0,
    frequencyAnalyzer = 1,
    regressionAnalyzer = 2,
    conjunctionAnalyzer = 3,
    overdueChart = 4,
    frequencyChartSelectDate = 5,
    patterns = 6,
    entrySelectDate = 7,
    trendGraphSelectDate = 8,
    skippingHabitTable = 9,
    randomGenerator = 10,
    frequencyChart = 11,
    trendGraph = 12,
    enterNewData = 13,
    fairnessTests = 14,
    backtest = 15,
    myTickets = 16,
};

// The span of recent draws an analysis covers; 6 reaches back to the first draw.
enum class TestWindow : std::int16_t {
    past312 = 1,
    past182 = 2,
    past91 = 3,
    past28 = 4,
    past14 = 5,
    sinceFirstDraw = 6,
};

inline constexpr int kSpanCount = 5;  // spans 1..5 cover RecentDraws

// Indexed by span 1..6; index 0 unused. Span 6 has no size of its own.
inline constexpr std::array<std::int16_t, 7> windowStartRow{0, 1, 131, 222, 285, 299, 313};
inline constexpr std::array<std::int16_t, 7> windowSize{0, 312, 182, 91, 28, 14, 0};
inline constexpr std::array<std::int16_t, 7> windowHalfSize{0, 156, 91, 45, 14, 7, 0};

// The bonus setting: how many cells of each draw are counted.
inline constexpr int kBonusIncluded = 6;
inline constexpr int kBonusExcluded = 5;

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

TimeOfDay currentTimeOfDay();

// The one program-wide record through which windows and analyses share choices.
struct SelectionState {
    std::int16_t viewState = 0;
    std::int16_t testWindow = 0;
    std::int16_t bonusCount = kBonusIncluded;
    std::int16_t testedNumber = 1;
    std::int16_t dateCursor = 0;
    std::int16_t dateLimit = 0;
    std::int16_t entryRow = 0;
    Draw entryBuffer{};
    std::int16_t entryIncomplete = 0;
    std::int16_t clickX = 0;
    std::int16_t clickY = 0;
    std::int16_t clickIsRight = 0;
    std::int16_t conjunctionClickX = 0;
    std::array<std::uint8_t, 5> randomPick{};
};

// Fills randomPick with five distinct numbers 1..39 in the order drawn. The generator
// is seeded from `now` on every call, so the same time of day gives the same pick.
void drawRandomPick(SelectionState& state, const TimeOfDay& now);
inline void drawRandomPick(SelectionState& state) { drawRandomPick(state, currentTimeOfDay()); }

// The start values the main window gives the record before any view opens.
SelectionState startSelectionState(const TimeOfDay& now);

}  // namespace kesto5
