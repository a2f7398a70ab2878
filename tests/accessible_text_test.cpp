// What a screen reader is told of each view's canvas: its headings and the figures of
// its analysis, in reading order, as the view's selection changes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/conjunction_counts.h"
#include "analysis/cumulative_frequency.h"
#include "analysis/fairness_tests.h"
#include "analysis/frequency_counts.h"
#include "analysis/overdue_ratings.h"
#include "analysis/regression.h"
#include "analysis/skipping_habits.h"
#include "resources/command_ids.h"
#include "view_test_support.h"
#include "views/accessible_text.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;
using Lines = std::vector<std::string>;

// A button of the top window or an item of its menu, as a user would choose it.
struct Step {
    // The same command can be given both ways: kExcludeBonus is pressed as a button in most cases
    // and, with item set, chosen from the menu in the backtest case.
    int id;
    bool item = false;
};

// Whether `want` stands in `lines` in this order, other lines between them allowed.
bool inOrder(const Lines& lines, const Lines& want) {
    // Index of the next wanted line, which is also how many were found so far. For A, C wanted in
    // A, B, C it goes 1, 1, 2 and the result is true; in C, A it stops at 1. An empty want is
    // always met.
    std::size_t at = 0;
    for (const std::string& line : lines)
        if (at < want.size() && line == want[at]) ++at;
    return at == want.size();
}

// Slot 0 of the counts is never read, as the numbers start at 1; for the same reason the default
// leftOut of 0 leaves no number out.
Lines countLines(const std::array<std::int16_t, kNumbers + 1>& counts, int leftOut = 0) {
    Lines lines;
    for (int n = 1; n <= kNumbers; ++n)
        if (n != leftOut) lines.push_back(countLine(n, counts[static_cast<std::size_t>(n)]));
    return lines;
}

// Each case takes a program through its steps and looks for the wanted lines in what the top
// window then tells. Most figures are worked out here with the analysis functions on the built-in
// archive, so the test holds the text to those functions and would not notice an error in their
// arithmetic. Headings and dates are written out, and must match to the space, double spaces
// included.
TEST(AccessibleText, EveryViewReadsOutItsFigures) {
    const DrawArchive a = DrawArchive::builtIn();
    const struct {
        const char* name;
        // Carried out in order, so a view is opened before its selection is changed.
        std::vector<Step> steps;
        std::function<Lines()> want;
    } cases[] = {
        {"main window", {},
         [] { return Lines{"The program's picture: KESTO 5 over five lottery balls, 7 12 19 26 38, and LOTTERY ANALYZER"}; }},
        {"frequency analyzer", {{kOpenFrequencyAnalyzer}},
         [&] {
             Lines l{"Bonus Numbers: Included", "Past 312 Draws"};
             const Lines bars = countLines(computeFrequencyCounts(a, Span::past312, Bonus::included).counts);
             l.insert(l.end(), bars.begin(), bars.end());
             return l;
         }},
        {"frequency analyzer, 14 draws without the bonus", {{kOpenFrequencyAnalyzer}, {kExcludeBonus}, {spanItem(5), true}},
         [&] {
             // The span is named three times in this case: by spanItem(5) in the steps, by this
             // heading and by Span::past14 below. All three must mean the same one.
             Lines l{"Bonus Numbers: Excluded", "Past 2 Weeks - 14 Draws"};
             const Lines bars = countLines(computeFrequencyCounts(a, Span::past14, Bonus::excluded).counts);
             l.insert(l.end(), bars.begin(), bars.end());
             return l;
         }},
        {"regression of 7 without the bonus", {{kOpenRegressionAnalyzer}, {numberItem(7), true}, {kExcludeBonus}},
         [&] {
             Lines l{"Tested Number: 7", "Bonus Numbers: Excluded"};
             // One series serves all five windows; the bonus choice has to be the one the steps
             // made, here and in the texts below.
             const OccurrenceSeries series = buildOccurrenceSeries(a, 7, Bonus::excluded);
             for (int w = 1; w <= 5; ++w) {
                 const int size = spanSize(spanOfNumber(w));
                 const RegressionTexts t = formatRegressionTexts(regressWindow(series, spanOfNumber(w)), spanOfNumber(w), Bonus::excluded);
                 l.push_back("Past " + std::to_string(size) + " Draws: Reg.Factor= " + trimmed(t.regressionFactor) +
                             " Cor= " + trimmed(t.correlation) + " " + trimmed(t.correlationPercent) +
                             " Freq= " + trimmed(t.frequency) + " {11.11%}");
             }
             return l;
         }},
        {"conjunction, a click on 9", {{kOpenConjunctionAnalyzer}},
         [&] {
             Lines l{"Bonus Numbers: Included", "Past 312 Draws"};
             const ConjunctionCounts c = countConjunctions(a, 9, Bonus::included, Span::past312);
             l.push_back("Number: 9 Drawn: " + std::to_string(c.timesDrawn) + " Times");
             // The clicked number has its own line above, with the times it was drawn, so it is
             // left out of the bars.
             const Lines bars = countLines(c.count, 9);
             l.insert(l.end(), bars.begin(), bars.end());
             return l;
         }},
        {"overdue chart", {{kOpenOverdueChart}, {kExcludeBonus}},
         [&] {
             Lines l{"Bonus Numbers: Excluded"};
             const OverdueRatings r = computeOverdueRatings(a, Bonus::excluded);
             for (int n = 1; n <= kNumbers; ++n) {
                 // One decimal of barHeight / 33, rounded.
                 const int rounded = (r.barHeight[static_cast<std::size_t>(n)] * 100 / 33 + 5) / 10;
                 // The value is held in tenths: a height of 50 gives 5000 / 33 = 151, plus 5 is
                 // 156, and 156 / 10 = 15, told as 1.5.
                 l.push_back(std::to_string(n) + ": rating " + std::to_string(rounded / 10) + "." + std::to_string(rounded % 10));
             }
             return l;
         }},
        {"frequency chart date, a draw back", {{kOpenFrequencyChartSelectDate}, {kOneDrawBack}},
         [] {
             // The built-in archive ends on February 26, 1997, as the trend graph case shows, so
             // one draw back is the 25th.
             return Lines{"Select End-Date for the Chart using Calendar", "February  1997",
                          "Corvessa 'Kesto 5' Numbers Drawn on: Tuesday February 25, 1997"};
         }},
        {"trend graph date", {{kOpenTrendGraphSelectDate}},
         [] { return Lines{"September  1995", "Corvessa 'Kesto 5' Numbers Drawn on: Sunday September 17, 1995",
                           "Numbers: 2 15 17 19 36, Bonus: 24"}; }},
        {"frequency chart on the first draw", {{kOpenFrequencyChartSelectDate}, {kFirstEnteredDraw}, {kOpenFollowOnView}, {kExcludeBonus}},
         [&] {
             // From and To are the same day because the chart ends on the first draw; index 0
             // below is that draw.
             Lines l{"Bonus Numbers: Excluded", "From: Sunday September 17, 1995", "To: Sunday September 17, 1995     (1 Draw)"};
             const Lines bars = countLines(cumulativeCounts(a, 0, Bonus::excluded));
             l.insert(l.end(), bars.begin(), bars.end());
             return l;
         }},
        // 24 was drawn that day: the line climbs 6 pixels, a third of a grid step.
        {"trend graph of 24 from the last draw", {{kOpenTrendGraphSelectDate}, {kLastEnteredDraw}, {kOpenFollowOnView}, {numberItem(24), true}},
         [] { return Lines{"1 Draw", "From: Wednesday February 26, 1997", "To: Wednesday  February 26, 1997",
                           "Tested Number: 24", "Bonus Numbers: Included", "Trend at the end: +0.3"}; }},
        {"patterns", {{kOpenPatterns}, {kExcludeBonus}},
         [&] {
             Lines l{"Bonus Numbers: Excluded", "Indicated Number: 1"};
             const Lines rows = countLines(computeFrequencyCounts(a, Span::past312, Bonus::excluded).counts);
             l.insert(l.end(), rows.begin(), rows.end());
             return l;
         }},
        {"skipping table of 2 since the first draw", {{kOpenSkippingHabitTable}, {kNumberUp}, {spanItem(6), true}},
         [&] {
             Lines l{"Tested Number: 2", "Since September 17, 1995", "Bonus Numbers: Included"};
             const SkippingHabits h = computeSkippingHabits(a, 2, Bonus::included, Span::sinceFirstDraw);
             // Gaps that never occurred get no line, and a count of 1 is told as "time", not
             // "times".
             for (int gap = 0; gap < 100; ++gap)
                 if (const int c = h.gapCount[static_cast<std::size_t>(gap)]; c > 0)
                     l.push_back("skipped " + std::to_string(gap) + ": " + std::to_string(c) + (c == 1 ? " time" : " times"));
             return l;
         }},
        {"is it chance of 14 draws without the bonus", {{kOpenFairnessTests, true}, {spanItem(5), true}, {kExcludeBonus}},
         [&] {
             const FairnessTests t = testFairness(a, Span::past14, Bonus::excluded);
             Lines l{"Is It Chance?", "Bonus Numbers: Excluded", "Past 2 Weeks - 14 Draws"};
             // Only the first and the last number are looked for; inOrder lets the lines between
             // them pass, and the verdict must come after both.
             l.push_back(countLine(1, t.singles.counts[1]));
             l.push_back(countLine(39, t.singles.counts[39]));
             l.push_back(t.verdict);
             return l;
         }},
        {"backtest without the bonus", {{kOpenBacktest, true}, {kExcludeBonus, true}},
         [&] {
             return Lines{"Backtest of the Ratings", "Ratings count Bonus Numbers: Excluded",
                          std::to_string(a.drawCount() - 312) + " Draws",
                          "p-value: how often chance alone matches as many or more. Yellow: chance's 95% band."};
         }},
        {"entry of the next draw", {{kOpenEntrySelectDate}, {kOneDrawAhead}, {kOpenFollowOnView}},
         [] { return Lines{"Enter New Data for: Thursday February 27, 1997", "Number 1: 0", "Number 5: 0", "Bonus: 0",
                           "Data is INVALID and CAN'T be Saved"}; }},
        {"entry of the last draw", {{kOpenEntrySelectDate}, {kOpenFollowOnView}},
         [] { return Lines{"Number 1: 18", "Number 2: 19", "Number 3: 24", "Number 4: 30", "Number 5: 31", "Bonus: 11",
                           "Data is VALID and CAN be Saved"}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new program for each case, so that no view or selection is carried over from the one
        // before.
        test::RunningProgram<> p;
        for (const Step& s : c.steps) {
            // A step that is refused is reported with its id and the case goes on, so its text
            // comparison may fail as well.
            EXPECT_TRUE(s.item ? p.host.chooseMenuItem(s.id) : p.host.pressButton(s.id)) << s.id;
            p.host.pumpRepaints();
        }
        // The steps hold only commands, so the click on the canvas is made here, for whichever
        // case ends in this view. At 15 * 9 + 39 it lands on x = 174; the wanted lines name 9 too,
        // so another column means changing both.
        if (p.state().viewState == ViewState::conjunctionAnalyzer) {
            p.host.click(15 * 9 + 39, 200);  // the column of 9
            p.host.pumpRepaints();
        }
        const Lines lines = p.session.topWindow().accessibleText();
        const Lines want = c.want();
        // Lines that are not wanted do not fail the case, so the message prints everything the
        // window told.
        EXPECT_TRUE(inOrder(lines, want)) << ::testing::PrintToString(lines);
    }
}

// The figures name the selection as the screen shows it after each change.
TEST(AccessibleText, FollowsTheSelection) {
    test::RunningProgram<> p;
    p.host.pressButton(kOpenRegressionAnalyzer);
    p.host.pumpRepaints();
    EXPECT_EQ(p.session.topWindow().accessibleText().at(1), "Tested Number: 1");
    p.host.pressButton(kNumberDown);
    p.host.pumpRepaints();
    // Going down from 1 wraps round to 39.
    EXPECT_EQ(p.session.topWindow().accessibleText().at(1), "Tested Number: 39");
    // The main window's canvas is a picture, told in one line, with no figures.
    p.host.pressButton(kExitView);
    EXPECT_EQ(p.session.mainWindow().accessibleText().size(), 1U);
}

TEST(AccessibleText, CountsAndPaddingAsRead) {
    // The three counts cover the plural, the singular, and zero, which takes the plural.
    EXPECT_EQ(countLine(7, 51), "7: 51 draws");
    EXPECT_EQ(countLine(2, 1), "2: 1 draw");
    EXPECT_EQ(countLine(3, 0), "3: 0 draws");
    // The literal is split because a hex escape takes every hex digit that follows: "\x077" would
    // be one character, not a control character and a 7. Spaces, that control character and the
    // figure space must all go from the ends.
    EXPECT_EQ(trimmed(std::string(" \x07") + "7 " + kFigureSpace), "7");
    // Only the ends are trimmed; the spaces between the words stay.
    EXPECT_EQ(trimmed("    Data is VALID and CAN be Saved   "), "Data is VALID and CAN be Saved");
}

}  // namespace
}  // namespace kesto5
