#pragma once

#include <string>
#include <vector>

#include "views/session.h"

namespace kesto5 {

// "Backtest of the Ratings": each strategy's matches so far minus chance, draw by draw,
// inside the band of chance, and a table of the totals and p-values; the same as lines
// of text in reading order, for a screen reader, told to the window.
void paintBacktest(Session& session, AnalysisWindow& window, DrawingSurface& surface);

// Where the chart puts its parts, for the tests.
namespace backtest_view {
inline constexpr int kChartLeft = 50, kChartRight = 630;  // draw 1 and the last draw
inline constexpr int kZeroY = 136;                        // chance itself
inline constexpr int kHalfHeight = 104;                   // the axis's top value above it
inline constexpr int kTableY = 270;                       // the heading; a strategy a row of 16 below
inline constexpr int kRowHeight = 16;
// Columns of the table.
inline constexpr int kNameX = 10, kMatchesX = 90, kChanceX = 170, kExcessX = 250, kPValueX = 330, kWordsX = 420;
}  // namespace backtest_view

}  // namespace kesto5
