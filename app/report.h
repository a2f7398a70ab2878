#pragma once

#include <array>
#include <iosfwd>
#include <string_view>

#include "archive/draw_archive.h"

namespace kesto5 {

enum class Analysis { frequency, regression, conjunction, overdue, skipping, cumulative, trend, fairness, backtest };

// What the report subcommand offers for one analysis. A maxWindow of 0 means the
// analysis takes no window.
struct AnalysisInfo {
    Analysis analysis;
    std::string_view name;
    std::string_view summary;
    int minWindow;
    int maxWindow;
    bool usesNumber;
    bool usesDate;
};

extern const std::array<AnalysisInfo, 9> analyses;

// The entry of that name, or nullptr.
const AnalysisInfo* findAnalysis(std::string_view name);

struct ReportRequest {
    Analysis analysis = Analysis::frequency;
    int window = 1;         // test window, for the analyses that take one
    int bonusCount = 6;     // 6 counts the bonus number, 5 does not
    int testedNumber = 1;
    int dateCursor = 0;     // history index of the selected draw
    bool json = false;
};

// Writes the report as one JSON object or as a readable table. The request must
// already be within what the analysis offers.
void writeReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out);

}  // namespace kesto5
