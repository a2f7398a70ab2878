/*
 * Keeps one constant table that ties each view's command-line name to its view state, the command
 * that opens it, the choices it accepts and its report writer. The look-ups and the name lists all
 * walk this same table, so a row added there is found and listed without further changes here.
 * Views and reports are searched by separate names, and rows without a report take no part in the
 * report functions. Nothing is changed at run time, so the pointers and the span handed out stay
 * valid for the whole run.
 */
#include "views/view_description.h"

#include "resources/command_ids.h"
#include "views/chance_reports.h"
#include "views/view_reports.h"

namespace kesto5 {

namespace {

using namespace commands;
using enum ViewState;

// A field left out keeps its default from the struct: spans 0 and 0 mean no span menu, and an
// empty report name means no report. The designated fields must follow the order of their
// declaration. A date view and its follow-on share one opening command, as "trend-date" and
// "trend" do, so openedBy does not identify a row, while the name does.
constexpr ViewDescription kViews[] = {
    {.name = "main", .viewState = mainOnly},
    {.name = "frequency",
     .viewState = frequencyAnalyzer,
     .openedBy = kOpenFrequencyAnalyzer,
     .firstSpan = 1,
     .lastSpan = 5,
     .bonus = true,
     .report = {"frequency", "how often each number was drawn in a span", writeFrequencyReport}},
    {.name = "regression",
     .viewState = regressionAnalyzer,
     .openedBy = kOpenRegressionAnalyzer,
     .bonus = true,
     .number = true,
     .report = {"regression", "trend of one number over the five spans", writeRegressionReport}},
    {.name = "conjunction",
     .viewState = conjunctionAnalyzer,
     .openedBy = kOpenConjunctionAnalyzer,
     .firstSpan = 1,
     .lastSpan = 5,
     .bonus = true,
     .number = true,
     .clicks = true,
     .report = {"conjunction", "numbers drawn together with one number", writeConjunctionReport}},
    {.name = "overdue",
     .viewState = overdueChart,
     .openedBy = kOpenOverdueChart,
     .bonus = true,
     .report = {"overdue", "rating of every number, 0 hot to 10 cold", writeOverdueReport}},
    {.name = "frequency-chart-date",
     .viewState = frequencyChartSelectDate,
     .openedBy = kOpenFrequencyChartSelectDate,
     .date = DateChoice::anyDraw},
    {.name = "patterns",
     .viewState = patterns,
     .openedBy = kOpenPatterns,
     .bonus = true,
     .number = true,
     .clicks = true},
    {.name = "entry-date",
     .viewState = entrySelectDate,
     .openedBy = kOpenEntrySelectDate,
     .date = DateChoice::recentOrNewDraw},
    {.name = "trend-date",
     .viewState = trendGraphSelectDate,
     .openedBy = kOpenTrendGraphSelectDate,
     .date = DateChoice::anyDraw},
    {.name = "skipping",
     .viewState = skippingHabitTable,
     .openedBy = kOpenSkippingHabitTable,
     .firstSpan = 1,
     .lastSpan = 6,
     .bonus = true,
     .number = true,
     .report = {"skipping", "gaps between the draws of one number", writeSkippingReport}},
    {.name = "random", .viewState = randomGenerator, .openedBy = kOpenRandomGenerator, .seed = true},
    {.name = "frequency-chart",
     .viewState = frequencyChart,
     .openedBy = kOpenFrequencyChartSelectDate,
     .bonus = true,
     .date = DateChoice::anyDraw,
     .report = {"cumulative", "counts from the first draw to a date", writeCumulativeReport}},
    {.name = "trend",
     .viewState = trendGraph,
     .openedBy = kOpenTrendGraphSelectDate,
     .bonus = true,
     .number = true,
     .date = DateChoice::anyDraw,
     .report = {"trend", "running trend of one number from a date", writeTrendReport}},
    {.name = "entry",
     .viewState = enterNewData,
     .openedBy = kOpenEntrySelectDate,
     .date = DateChoice::recentOrNewDraw,
     .clicks = true},
    {.name = "fairness",
     .viewState = fairnessTests,
     .openedBy = kOpenFairnessTests,
     .firstSpan = 1,
     .lastSpan = 6,
     .bonus = true,
     .report = {"fairness", "whether the draws of a span look like chance", writeFairnessReport}},
    {.name = "backtest",
     .viewState = backtest,
     .openedBy = kOpenBacktest,
     .bonus = true,
     .report = {"backtest", "whether picking by the ratings beat chance", writeBacktestReport}},
    // Its report is kesto5 tickets check, which reads the store.
    {.name = "tickets", .viewState = myTickets, .openedBy = kOpenTickets, .clicks = true},
    {.name = "wheels", .viewState = wheels, .openedBy = kOpenWheels, .clicks = true},
};

}  // namespace

std::span<const ViewDescription> viewDescriptions() { return kViews; }

// Compares the whole name, case included, and returns the first match, so the names in the table
// must stay distinct.
const ViewDescription* findView(std::string_view name) {
    for (const ViewDescription& v : kViews)
        if (v.name == name) return &v;
    return nullptr;
}

// Searches by the report's own name, which can differ from the view's: "cumulative" finds the row
// named "frequency-chart", while findView("cumulative") finds nothing.
const ViewDescription* findReport(std::string_view name) {
    // Without the hasReport test an empty name would match the first row that has no report.
    for (const ViewDescription& v : kViews)
        if (v.hasReport() && v.report.name == name) return &v;
    return nullptr;
}

std::string viewNames() {
    std::string list;
    // The separator goes before a name once the list holds something, so there is none at either
    // end.
    for (const ViewDescription& v : kViews) list += (list.empty() ? "" : ", ") + std::string(v.name);
    return list;
}

std::string reportNames() {
    std::string list;
    // Testing the list, not the row's position, matters here: the first row, "main", has no
    // report, and "frequency" must still come without a leading comma.
    for (const ViewDescription& v : kViews)
        if (v.hasReport()) list += (list.empty() ? "" : ", ") + std::string(v.report.name);
    return list;
}

}  // namespace kesto5
