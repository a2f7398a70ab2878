/*
 * Checks each listed command constant, and the values of spanItem and numberItem at their ends,
 * against literal numbers, then does the same for the bounds of the named id ranges. Both halves
 * are tables walked by a loop, so a new id or range needs just a new row. The expectations don't
 * stop the test, so one run reports every number that has moved.
 */
#include "resources/command_ids.h"

#include <gtest/gtest.h>

namespace kesto5 {
namespace {

using namespace commands;

// Everything else names the ids, so only this pins them to the numbers the menu
// resources were written with.
TEST(CommandIds, KeepTheirNumbers) {
    // kSaveEntry and kOpenFrequencyAnalyzer are both 1000, so the number alone does not tell which
    // command is meant, and the table must not be treated as free of duplicates.
    const struct {
        int id;
        int number;
    } cases[] = {
        {kOpenFrequencyAnalyzer, 1000},
        {kOpenRegressionAnalyzer, 1001},
        {kOpenConjunctionAnalyzer, 1002},
        {kOpenOverdueChart, 1003},
        {kOpenFrequencyChartSelectDate, 1004},
        {kOpenPatterns, 1005},
        {kOpenEntrySelectDate, 1006},
        {kOpenTrendGraphSelectDate, 1007},
        {kOpenSkippingHabitTable, 1008},
        {kOpenRandomGenerator, 1009},
        {kSaveEntry, 1000},
        {kExitProgram, 1010},
        {kIncludeBonus, 1011},
        {kExcludeBonus, 1012},
        {kExitView, 1013},
        {kNumberDown, 1015},
        {kNumberUp, 1016},
        {kExitFollowOnView, 1017},
        {kGenerateRandomPick, 1019},
        {kOpenFollowOnView, 1020},
        {kOneDrawBack, 1021},
        {kOneDrawAhead, 1022},
        {kEightDrawsBack, 1023},
        {kEightDrawsAhead, 1024},
        {kFirstEnteredDraw, 1025},
        {kLastEnteredDraw, 1026},
        {kAbout, 12},
        {spanItem(1), 101},
        {spanItem(6), 106},
        {kFrequencyAnalyzerHelp, 109},
        {kRegressionAnalyzerHelp, 110},
        {kConjunctionAnalyzerHelp, 111},
        {kOverdueChartHelp, 112},
        {kFrequencyChartOverviewHelp, 113},
        {kPatternsHelp, 114},
        {kEntryOverviewHelp, 115},
        {kTrendGraphOverviewHelp, 116},
        {kSkippingHabitTableHelp, 117},
        {kRandomGeneratorHelp, 118},
        {kFrequencyChartSelectDateHelp, 1131},
        {kFrequencyChartHelp, 1132},
        {kEntrySelectDateHelp, 1151},
        {kEnterNewDataHelp, 1152},
        {kTrendGraphSelectDateHelp, 1161},
        {kTrendGraphHelp, 1162},
        {kGoBack100, 301},
        {kGoBack200, 302},
        {kGoBack500, 303},
        {kGoBack1000, 304},
        {kGoForward100, 401},
        {kGoForward200, 402},
        {kGoForward500, 403},
        {kGoForward1000, 404},
        {numberItem(1), 601},
        {numberItem(39), 639},
        {kDrawCalendarContents, 11115},
        {kRedrawPatterns, 11116},
        {kRedrawSkippingTable, 11117},
        {kRedrawEntry, 11118},
    };
    // A failure prints the two values but not the constant's name; find the row by its expected
    // number.
    for (const auto& c : cases) EXPECT_EQ(c.id, c.number);

    // Both bounds belong to the range: kSpanItems runs from spanItem(1) at 101 to spanItem(6) at
    // 106. An id added past either end needs its range widened here too.
    const struct {
        IdRange range;
        int first, last;
    } ranges[] = {
        {kOpenViewButtons, 1000, 1009}, {kDateButtons, 1021, 1026},     {kSpanItems, 101, 106},
        {kMainHelpItems, 109, 118},     {kGoBackItems, 301, 304},       {kGoForwardItems, 401, 404},
        {kNumberItems, 601, 639},       {kInternalCommands, 11115, 11118},
    };
    for (const auto& r : ranges) {
        EXPECT_EQ(r.range.first, r.first);
        EXPECT_EQ(r.range.last, r.last);
    }
}

}  // namespace
}  // namespace kesto5
