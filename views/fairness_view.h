#pragma once

#include <string>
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
inline constexpr int kChartTop = 28;
inline constexpr int kBaseLine = 176;   // count `first` of the axis
inline constexpr int kLabelTop = 184;   // the stacked number labels
inline constexpr int kLegendY = 214;
inline constexpr int kTableY = 232;     // the heading; a test a row of 16 below
inline constexpr int kRowHeight = 16;
inline constexpr int kVerdictY = 330;
inline constexpr int kVerdictLines = 4;
inline constexpr int kVerdictWidth = 92;  // characters a line
// Columns of the table.
inline constexpr int kTestX = 10, kPValueX = 190, kTimesX = 290, kWithinX = 500;
}  // namespace fairness_view

}  // namespace kesto5
