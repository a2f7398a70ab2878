#pragma once

// The reports of the two analyses that ask whether the draws are chance: the fairness
// tests of a span and the backtest of the ratings, as tables and as JSON members.

#include <iosfwd>

#include "analysis/backtest.h"
#include "analysis/fairness_tests.h"
#include "base/json_writer.h"
#include "views/view_reports.h"

namespace kesto5 {

// The table below the report's heading lines: the five tests, the verdict, the counts,
// the most frequent pairs and the gaps.
void writeFairnessTable(const FairnessTests& tests, std::ostream& out);
// The members after the question: "draws", "singles", "bonusNumber", "pairs", "repeats",
// "gaps" and "verdict".
void writeFairnessJson(const FairnessTests& tests, JsonWriter& json);

// A row a strategy, then the distribution of its matches against chance.
void writeBacktestTable(const Backtest& backtest, std::ostream& out);
// The member "strategies".
void writeBacktestJson(const Backtest& backtest, JsonWriter& json);

// The two reports, as their view descriptions name them (see view_reports.h).
void writeFairnessReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out);
void writeBacktestReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out);

}  // namespace kesto5
