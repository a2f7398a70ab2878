#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "views/session.h"

namespace kesto5 {

// "Is It Chance?": the counts of the span against the band fair draws keep, the five
// fairness tests in words and the verdict.
void paintFairnessTests(Session& session, AnalysisWindow& window, DrawingSurface& surface);
// The same as lines of text in reading order, for a screen reader.
std::vector<std::string> describeFairnessTests(Session& session, AnalysisWindow& window);

// Where the chart puts its parts, for the tests.
namespace fairness_view {
// The chart leaves room below the table for the longest verdict, all five tests out of
// chance, whole, above the buttons.
inline constexpr int kChartTop = 28;
inline constexpr int kBaseLine = 128;   // count `first` of the axis
inline constexpr int kLabelTop = 136;   // the stacked number labels
inline constexpr int kLegendY = 166;
inline constexpr int kTableY = 184;     // the heading; a test a row of 16 below
inline constexpr int kRowHeight = 16;
inline constexpr int kVerdictX = 10, kVerdictY = 282;
inline constexpr int kVerdictLines = 7;
inline constexpr int kVerdictWidth = 620;  // pixels a line
// The verdict as the canvas breaks it into lines.
std::vector<std::string> verdictLines(const DrawingSurface& surface, std::string_view verdict);
// Columns of the table.
inline constexpr int kTestX = 10, kPValueX = 190, kTimesX = 290, kWithinX = 500;
}  // namespace fairness_view

}  // namespace kesto5
