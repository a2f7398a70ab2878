#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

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
    wheels = 17,
};

// The span of draws an analysis covers, counted back from the newest; the last reaches
// back to the first draw.
enum class Span : std::int16_t {
    past312 = 1,
    past182 = 2,
    past91 = 3,
    past28 = 4,
    past14 = 5,
    sinceFirstDraw = 6,
};

inline constexpr int kSpanCount = 5;  // spans 1..5 cover RecentDraws

// Spans by their number 1..6, as menus, the command line and reports count them.
constexpr int spanNumber(Span span) { return static_cast<int>(span); }
constexpr Span spanOfNumber(int number) {
    if (number < 1 || number > 6) throw std::logic_error("no span " + std::to_string(number));
    return static_cast<Span>(number);
}

namespace detail {
// Indexed by span 1..6; index 0 unused. Span 6 has no size of its own.
inline constexpr std::array<std::int16_t, 7> spanStartRows{0, 1, 131, 222, 285, 299, 313};
inline constexpr std::array<std::int16_t, 7> spanSizes{0, 312, 182, 91, 28, 14, 0};
}  // namespace detail

// A span covers RecentDraws rows spanStartRow..312; since the first draw that is none.
constexpr int spanStartRow(Span span) { return detail::spanStartRows[static_cast<std::size_t>(span)]; }
constexpr int spanSize(Span span) { return detail::spanSizes[static_cast<std::size_t>(span)]; }
constexpr int spanHalfSize(Span span) { return spanSize(span) / 2; }

// Whether the bonus number of each draw is counted with its five numbers.
enum class Bonus : std::int16_t { excluded, included };

// How many cells of each draw a count covers: the five numbers, and the bonus too.
constexpr int cellsCounted(Bonus bonus) { return bonus == Bonus::included ? 6 : 5; }

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

TimeOfDay currentTimeOfDay();

// The one program-wide record through which windows and analyses share choices.
// Its member initializers are the start values, before any view opens; every view that
// reads a field it does not carry over sets it when it opens.
struct SelectionState {
    ViewState viewState = ViewState::mainOnly;
    Span span{};  // none until a view with a span menu opens
    Bonus bonus = Bonus::included;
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

// The record at the program's start: the start values, with a random pick made at `now`.
SelectionState startSelectionState(const TimeOfDay& now);

}  // namespace kesto5
