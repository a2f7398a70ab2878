#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/conjunction_counts.h"
#include "platform/headless/headless_host.h"
#include "resources/command_ids.h"
#include "stand_in_glyphs.h"
#include "view_test_support.h"
#include "test_archives.h"
#include "views/session.h"
#include "views/conjunction_view.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;

using test::StandInGlyphs;

constexpr char kFs = kFigureSpace;

std::string padded(std::string digits, std::size_t width) { return std::string(width - digits.size(), kFs) + digits; }

// The conjunction view open on the given archive with `number` tested, as a user gets
// there: the number is chosen in the regression view and carries over.
struct ConjunctionView : test::RunningProgram<> {
    explicit ConjunctionView(int number, DrawArchive a = DrawArchive::builtIn()) : RunningProgram(std::move(a)) {
        host.pressButton(kOpenRegressionAnalyzer);
        host.chooseMenuItem(numberItem(number));
        host.pressButton(kExitView);
        host.pressButton(kOpenConjunctionAnalyzer);
        host.pumpRepaints();
    }
    void choose(int window, int bonus) {
        host.pressButton(bonus == kBonusIncluded ? kIncludeBonus : kExcludeBonus);
        host.chooseMenuItem(spanItem(window));
        host.pumpRepaints();
    }

    bool shows(int x, int y, std::string_view text, Colour ink) const {
        return test::showsText(host.topFramebuffer(), x, y, text, ink);
    }
};

// Number 7 over the last 312 draws without the bonus, as the window shows it: the texts
// at their places, the tested number's label marked, the scale of 35 pixels a count and
// a navy bar with its guide for every other number.
TEST(ConjunctionAnalyzerView, ShowsTheChartOfTheCounts) {
    ConjunctionView v(7);
    v.choose(1, kBonusExcluded);
    const Framebuffer& fb = v.host.topFramebuffer();
    test::expectBarChartLayout(fb, [](int m) { return m == 7 ? colours::yellow : colours::maroon; });
    EXPECT_TRUE(test::textAt(fb, 60, 5, "Bonus #:", colours::purple));
    EXPECT_TRUE(test::textAt(fb, 125, 5, "Excluded", colours::blue));
    EXPECT_TRUE(test::textAt(fb, 250, 5, "Past  312  Draws", colours::maroon));
    EXPECT_TRUE(test::textAt(fb, 420, 5, "Number:", colours::purple));
    EXPECT_TRUE(test::textAt(fb, 480, 5, padded("7", 2), colours::yellow));
    EXPECT_TRUE(test::textAt(fb, 510, 5, "Drawn:", colours::purple));
    EXPECT_TRUE(test::textAt(fb, 558, 5, padded("43", 3), colours::yellow));
    EXPECT_TRUE(test::textAt(fb, 590, 5, "Times", colours::purple));

    const ConjunctionCounts c = countConjunctions(v.archive, 7, Bonus::excluded, Span::past312);
    const ConjunctionScale scale = conjunctionScaleOf(c, 7);
    ASSERT_EQ(c.timesDrawn, 43);
    ASSERT_EQ(scale.minCount, 1);
    ASSERT_EQ(scale.maxCount, 10);
    ASSERT_EQ(scale.scale, 35);
    // Every count from 2 to 10 labelled, its tick from 36 to the axis.
    for (int value = 2; value <= 10; ++value) {
        const int offset = 35 * (value - 1);
        EXPECT_TRUE(test::textAt(fb, 8, 347 - offset, padded(std::to_string(value), 3), colours::purple)) << value;
        EXPECT_TRUE(test::lineAt(fb, 36, 355 - offset, 40, 355 - offset, 1, colours::purple)) << value;
    }
    EXPECT_TRUE(test::textAt(fb, 8, 348, padded("1", 3), colours::purple));

    for (int m = 1; m <= 39; ++m) {
        if (m == 7) continue;
        const int count = c.count[static_cast<std::size_t>(m)];
        const int h = (count - 1) * 35;
        EXPECT_TRUE(test::barAt(fb, m, h, colours::navy));
        if (h != 0) {
            EXPECT_TRUE(test::guideAt(fb, m, test::barTop(h), 44, colours::magenta));
        }
    }
    EXPECT_TRUE(test::freeOf(fb, Rect{test::barX(7) - 1, 30, test::barX(7) + 2, 357}, colours::navy));
    EXPECT_TRUE(test::freeOf(fb, Rect{41, 356, 637, 357}, colours::magenta));
}

// The texts at the top for each span and bonus setting; "Time" only for one draw.
TEST(ConjunctionAnalyzerView, TopTexts) {
    const struct {
        int number, window, bonus;
        const char* span;
        int spanX;
        const char *bonusText, *drawn, *times;
    } cases[] = {
        {7, 1, 5, "Past  312  Draws", 250, "Excluded", "\x07" "43", "Times"},
        {7, 5, 6, "Past 2 Weeks - 14 Draws", 210, "Included", "\x07\x07" "1", "Time"},
        {13, 5, 5, "Past 2 Weeks - 14 Draws", 210, "Excluded", "\x07\x07" "0", "Times"},
        {7, 2, 6, "Past 6 Months - 182 Draws", 210, "Included", nullptr, "Times"},
        {7, 3, 5, "Past 3 Months - 91 Draws", 210, "Excluded", nullptr, "Times"},
        {7, 4, 5, "Past 4 Weeks - 28 Draws", 210, "Excluded", nullptr, "Times"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " in window " << c.window << " bonus " << c.bonus);
        ConjunctionView v(c.number);
        v.choose(c.window, c.bonus);
        EXPECT_TRUE(v.shows(c.spanX, 5, c.span, colours::maroon));
        EXPECT_TRUE(v.shows(125, 5, c.bonusText, colours::blue));
        EXPECT_TRUE(v.shows(480, 5, padded(std::to_string(c.number), 2), colours::yellow));
        if (c.drawn != nullptr) {
            EXPECT_TRUE(v.shows(558, 5, c.drawn, colours::yellow));
        }
        EXPECT_TRUE(v.shows(590, 5, c.times, colours::purple));
        EXPECT_TRUE(v.shows(60, 5, "Bonus #:", colours::purple));
    }
}

// Number 7 over the last 312 draws without the bonus: labels 2..10 with their ticks,
// the bar of 22 up to 40 and the stub of 16 without a dotted line.
TEST(ConjunctionAnalyzerView, ScaleAndBarsOfNumberSeven) {
    ConjunctionView v(7);
    v.choose(1, kBonusExcluded);
    for (int value = 2; value <= 10; ++value) {
        const int k = value - 1;
        EXPECT_TRUE(v.shows(8, 347 - 35 * k, padded(std::to_string(value), 3), colours::purple)) << value;
        for (int x = 36; x <= 38; ++x) EXPECT_EQ(v.at(x, 355 - 35 * k), colours::purple) << value;
        EXPECT_NE(v.at(35, 355 - 35 * k), colours::purple) << value;
    }
    EXPECT_TRUE(v.shows(8, 348, padded("1", 3), colours::purple));

    const int x22 = 15 * 22 + 39;
    for (int y = 40; y <= 355; ++y) ASSERT_EQ(v.at(x22, y), colours::navy) << y;
    EXPECT_NE(v.at(x22, 37), colours::navy);
    // Its dotted line reaches across to the axis.
    EXPECT_EQ(v.at(44, 40), colours::magenta);
    EXPECT_EQ(v.at(45, 40), colours::lightGrey);
    EXPECT_EQ(v.at(46, 40), colours::magenta);

    const int x16 = 15 * 16 + 39;
    EXPECT_EQ(v.at(x16, 355), colours::navy);
    EXPECT_NE(v.at(x16, 352), colours::navy);
    for (int x = 41; x < 637; ++x) ASSERT_NE(v.at(x, 356), colours::magenta) << x;
    // The tested number has no bar at all.
    EXPECT_NE(v.at(15 * 7 + 39, 352), colours::navy);
}

// The last 14 draws: a single draw with 7, so its companions get full bars of 317
// pixels up to y 38, all other numbers stubs; with the bonus, its bonus 21 as well.
TEST(ConjunctionAnalyzerView, TwoWeeksOfNumberSeven) {
    const struct {
        int bonus;
        std::set<int> full;
    } cases[] = {{kBonusExcluded, {3, 6, 12, 34}}, {kBonusIncluded, {3, 6, 12, 21, 34}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bonus " << c.bonus);
        ConjunctionView v(7);
        v.choose(5, c.bonus);
        for (int m = 1; m <= 39; ++m) {
            if (m == 7) continue;
            const int x = 15 * m + 39;
            if (c.full.count(m) != 0) {
                EXPECT_EQ(v.at(x, 38), colours::navy) << m;
                EXPECT_EQ(v.at(x, 200), colours::navy) << m;
                EXPECT_NE(v.at(x, 36), colours::navy) << m;
            } else {
                EXPECT_EQ(v.at(x, 355), colours::navy) << m;
                EXPECT_NE(v.at(x, 352), colours::navy) << m;
            }
        }
        EXPECT_TRUE(v.shows(8, 30, padded("1", 3), colours::purple));
        EXPECT_TRUE(v.shows(8, 348, padded("0", 3), colours::purple));
    }
}

// A number not drawn in the window: one label, 1 at (8, 30) with its tick at 38, the
// foot label 0, only stubs and no dotted line.
TEST(ConjunctionAnalyzerView, NumberNotDrawnInTheWindow) {
    ConjunctionView v(13);
    v.choose(5, kBonusIncluded);
    ASSERT_EQ(countConjunctions(v.archive, 13, Bonus::included, Span::past14).timesDrawn, 0);
    EXPECT_TRUE(v.shows(8, 30, padded("1", 3), colours::purple));
    EXPECT_EQ(v.at(36, 38), colours::purple);
    EXPECT_TRUE(v.shows(8, 348, padded("0", 3), colours::purple));
    // Nothing else on the label column between the top texts and the foot label.
    for (int y = 22; y < 348; ++y)
        for (int x = 8; x < 32; ++x) {
            if (y >= 30 && y < 46) continue;
            ASSERT_NE(v.at(x, y), colours::purple) << x << "," << y;
        }
    for (int y = 5; y < 357; ++y)
        for (int x = 42; x < 637; ++x) ASSERT_NE(v.at(x, y), colours::magenta) << x << "," << y;
    for (int m = 1; m <= 39; ++m)
        if (m != 13) {
            EXPECT_NE(v.at(15 * m + 39, 352), colours::navy) << m;
        }
}

// Small scales label only the multiples of the step: number 1 drawn with 2..6 in the
// newest `rows` draws and never elsewhere, so the spread is `rows`.
TEST(ConjunctionAnalyzerView, SmallScalesThinTheLabels) {
    const struct {
        int rows, scale;
        std::vector<int> labels;
    } cases[] = {
        {20, 15, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}},
        {40, 7, {3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45, 48}},
        {63, 5, {4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows");
        test::HistoryBuilder history(test::kFixtureDraws, test::numbersExcept({1}));
        for (int row = kRingSlots - c.rows + 1; row <= kRingSlots; ++row) history.row(row, makeDraw(1, 2, 3, 4, 5, 6));
        ConjunctionView v(1, history.build());
        const Framebuffer& fb = v.host.topFramebuffer();
        std::vector<bool> labelRow(kClientHeight, false);
        for (int value : c.labels) {
            const int top = 347 - value * c.scale;
            EXPECT_TRUE(test::textAt(fb, 8, top, padded(std::to_string(value), 3), colours::purple)) << value;
            for (int y = top; y < top + 16; ++y) labelRow[static_cast<std::size_t>(y)] = true;
        }
        EXPECT_TRUE(test::textAt(fb, 8, 348, padded("0", 3), colours::purple));
        // No other label stands on the label column.
        for (int y = 22; y < 348; ++y)
            if (!labelRow[static_cast<std::size_t>(y)]) {
                ASSERT_TRUE(test::freeOf(fb, Rect{8, y, 32, y + 1}, colours::purple)) << y;
            }
    }
}

// Clicks on the chart: the columns and the band that select a number, and what else
// they change and repaint.
TEST(ConjunctionAnalyzerView, ClickSelectsTheNumberOfItsColumn) {
    const struct {
        int x, y;
        bool right;
        int selects;  // 0: nothing
    } cases[] = {
        {46, 200, false, 0},  {47, 200, false, 1},  {61, 200, false, 1},  {62, 200, false, 2},
        {631, 200, false, 39}, {632, 200, false, 0}, {170, 30, false, 0},  {170, 31, false, 9},
        {170, 392, false, 9}, {170, 393, false, 0}, {170, 200, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "click at " << c.x << "," << c.y << (c.right ? " right" : ""));
        ConjunctionView v(7);
        const std::size_t paints = v.host.paintLog().size();
        v.host.click(c.x, c.y, c.right);
        v.host.pumpRepaints();
        const SelectionState& s = v.session.state();
        if (c.selects == 0) {
            EXPECT_EQ(v.host.paintLog().size(), paints);
            EXPECT_EQ(s.conjunctionClickX, 1000);
            EXPECT_EQ(s.testedNumber, 7);
        } else {
            ASSERT_EQ(v.host.paintLog().size(), paints + 1);
            EXPECT_EQ(v.host.paintLog().back(), kRepaintRect);
            EXPECT_EQ(s.conjunctionClickX, c.x);
            EXPECT_EQ(s.testedNumber, c.selects);
            EXPECT_TRUE(v.shows(480, 5, padded(std::to_string(c.selects), 2), colours::yellow));
        }
    }
}

// The click stays recorded: a later repaint (a bonus change) selects 9 again, and a
// missed click afterwards clears the record without touching the number.
TEST(ConjunctionAnalyzerView, ClickedNumberOutlivesLaterRepaints) {
    ConjunctionView v(7);
    v.host.click(170, 200);
    v.host.pumpRepaints();
    v.host.pressButton(kExcludeBonus);
    v.host.pumpRepaints();
    EXPECT_EQ(v.session.state().testedNumber, 9);
    EXPECT_EQ(v.session.state().conjunctionClickX, 170);
    EXPECT_TRUE(v.shows(125, 5, "Excluded", colours::blue));
    EXPECT_TRUE(v.shows(480, 5, padded("9", 2), colours::yellow));
    // The digits under the chart mark 9, no longer 7.
    EXPECT_TRUE(v.shows(15 * 9 + 35, 376, "9", colours::yellow));
    EXPECT_TRUE(v.shows(15 * 7 + 35, 376, "7", colours::maroon));

    v.host.click(170, 393);
    EXPECT_EQ(v.session.state().conjunctionClickX, 1000);
    v.host.chooseMenuItem(spanItem(5));
    v.host.pumpRepaints();
    EXPECT_EQ(v.session.state().testedNumber, 9);
}

// Opening the view keeps the number chosen elsewhere and forgets a click of an
// earlier visit.
TEST(ConjunctionAnalyzerView, OpensOnTheNumberChosenLast) {
    ConjunctionView v(7);
    v.host.click(170, 200);
    v.host.pumpRepaints();
    v.host.pressButton(kExitView);
    v.host.pressButton(kOpenRegressionAnalyzer);
    v.host.chooseMenuItem(numberItem(25));
    v.host.pressButton(kExitView);
    v.host.pressButton(kOpenConjunctionAnalyzer);
    v.host.pumpRepaints();
    EXPECT_EQ(v.session.state().conjunctionClickX, 1000);
    EXPECT_EQ(v.session.state().testedNumber, 25);
    EXPECT_EQ(spanNumber(v.session.state().span), 1);
    EXPECT_TRUE(v.shows(480, 5, "25", colours::yellow));
    EXPECT_TRUE(v.shows(15 * 25 + 35, 376, "5", colours::yellow));
}

}  // namespace
}  // namespace kesto5
