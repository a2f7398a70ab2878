#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/cumulative_frequency.h"
#include "archive/draw_dates.h"
#include "platform/headless/headless_host.h"
#include "resources/command_ids.h"
#include "stand_in_glyphs.h"
#include "view_test_support.h"
#include "views/session.h"
#include "views/frequency_chart_view.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;

using test::StandInGlyphs;

constexpr char kFs = kFigureSpace;
constexpr int kFirstDraw = 0;
constexpr int kLastDraw = 528;

std::string padded(std::string digits, std::size_t width) { return std::string(width - digits.size(), kFs) + digits; }

// The frequency chart over its date view, opened the way a user does: the date view
// opens on the last draw; "First Entered Draw" goes to the first.
struct FrequencyChart : test::RunningProgram<> {
    FrequencyChart(int dateCursor, int bonus) {
        host.pressButton(kOpenFrequencyChartSelectDate);
        host.pumpRepaints();
        if (dateCursor == kFirstDraw) host.pressButton(kFirstEnteredDraw);
        host.pressButton(kOpenFollowOnView);
        host.pumpRepaints();
        host.pressButton(bonus == kBonusIncluded ? kIncludeBonus : kExcludeBonus);
        host.pumpRepaints();
    }
    bool shows(int x, int y, std::string_view text, Colour ink) const {
        return test::showsText(host.topFramebuffer(), x, y, text, ink);
    }
};

std::vector<int> labelledValues(const ChartScale& scale) {
    std::vector<int> v;
    for (const AxisMark& t : scale.ticks)
        if (t.labelled) v.push_back(t.value);
    return v;
}

std::vector<int> valuesFrom(int first, int last, int step) {
    std::vector<int> v;
    for (int x = first; x <= last; x += step) v.push_back(x);
    return v;
}

// The chart up to the last draw with the bonus counted, as the window shows it: the
// texts at their places, the axis marks of the scale and the bars and guides of the
// counts in their colours.
TEST(FrequencyChartView, ShowsTheChartOfTheCounts) {
    FrequencyChart v(kLastDraw, kBonusIncluded);
    const Framebuffer& fb = v.host.topFramebuffer();
    test::expectBarChartLayout(fb, [](int) { return colours::yellow; });
    EXPECT_TRUE(test::textAt(fb, 50, 5, "Number of Times Numbers Drawn", colours::navy));
    EXPECT_TRUE(test::textAt(fb, 400, 5, "Bonus Numbers:", colours::navy));
    EXPECT_TRUE(test::textAt(fb, 520, 5, "Included", colours::blue));
    EXPECT_TRUE(test::textAt(fb, 5, 395, "From:", colours::navy));
    EXPECT_TRUE(test::textAt(fb, 22, 415, "To:", colours::navy));
    EXPECT_TRUE(test::textAt(fb, 51, 395, "Sunday September 17, 1995", colours::blue));
    EXPECT_TRUE(test::textAt(fb, 51, 415, "Wednesday February 26, 1997   (529 Draws)", colours::blue));

    const NumberCounts counts = cumulativeCounts(v.archive, kLastDraw, Bonus::included);
    const ChartScale scale = chartScaleOf(counts);
    ASSERT_EQ(scale.minCount, 58);
    ASSERT_EQ(scale.ticks.size(), 42u);
    ASSERT_EQ(labelledValues(scale), valuesFrom(60, 99, 3));
    for (const AxisMark& t : scale.ticks) {
        const int y = 355 - t.offset, from = t.labelled ? 35 : 37;
        EXPECT_TRUE(test::lineAt(fb, from, y, 39, y, 1, colours::purple)) << t.value;
        EXPECT_NE(v.at(from - 1, y), colours::purple) << t.value;
        if (t.labelled) {
            EXPECT_TRUE(test::textAt(fb, 3, 347 - t.offset, padded(std::to_string(t.value), 4), colours::purple)) << t.value;
        }
    }
    EXPECT_TRUE(test::textAt(fb, 3, 355, padded("58", 4), colours::purple));

    for (int n = 1; n <= 39; ++n) {
        const auto i = static_cast<std::size_t>(n);
        EXPECT_TRUE(test::barAt(fb, n, scale.barHeight[i], colours::purple));
        if (counts[i] != 58) {
            EXPECT_TRUE(test::guideAt(fb, n, test::barTop(scale.barHeight[i]), 41, colours::magenta));
        }
    }
    EXPECT_TRUE(test::freeOf(fb, Rect{41, 356, 637, 357}, colours::magenta));
}

// The date's line is the text its date view left behind, not one made afresh; a chart
// painted before any calendar drawing names its date from the cursor.
TEST(FrequencyChartView, PrintsTheDateViewsText) {
    const struct {
        const char *shared, *printed;
    } cases[] = {
        {"Tuesday February 25, 1997     (528 Draws)", "Tuesday February 25, 1997     (528 Draws)"},
        {"", "Sunday September 17, 1995     (1 Draw)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shared);
        FrequencyChart v(kFirstDraw, kBonusIncluded);
        v.session.cursorDateCountText = c.shared;
        EXPECT_TRUE(test::textAt(v.host.freshPaint(v.session.topWindow()), 51, 415, c.printed, colours::blue));
    }
}

// The first draw: full bars for its numbers with dotted lines at y 24, the one axis
// label 1 at (3, 16), the foot label 0, the minimal bars without dotted lines.
TEST(FrequencyChartView, FirstDraw) {
    const struct {
        int bonus;
        std::set<int> full;
        const char* bonusText;
    } cases[] = {
        {kBonusExcluded, {2, 15, 17, 19, 36}, "Excluded"},
        {kBonusIncluded, {2, 15, 17, 19, 24, 36}, "Included"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bonus " << c.bonus);
        FrequencyChart v(kFirstDraw, c.bonus);
        for (int n = 1; n <= 39; ++n) {
            const int x = 15 * n + 39;
            if (c.full.count(n) != 0) {
                for (int y = 24; y <= 355; ++y) ASSERT_EQ(v.at(x, y), colours::purple) << n << " at " << y;
                EXPECT_NE(v.at(x, 22), colours::purple) << n;
            } else {
                EXPECT_EQ(v.at(x, 355), colours::purple) << n;
                EXPECT_NE(v.at(x, 352), colours::purple) << n;
            }
        }
        // The dotted line of number 2, the last full bar drawn, from the axis on.
        EXPECT_EQ(v.at(41, 24), colours::magenta);
        EXPECT_EQ(v.at(42, 24), colours::lightGrey);
        EXPECT_EQ(v.at(43, 24), colours::magenta);
        for (int y = 25; y < 357; ++y)
            for (int x = 41; x < 637; ++x) ASSERT_NE(v.at(x, y), colours::magenta) << x << "," << y;

        EXPECT_TRUE(v.shows(3, 16, padded("1", 4), colours::purple));
        for (int x = 35; x <= 38; ++x) EXPECT_EQ(v.at(x, 24), colours::purple) << x;
        EXPECT_TRUE(v.shows(3, 355, padded("0", 4), colours::purple));
        // No other label on the axis.
        for (int y = 33; y < 355; ++y)
            for (int x = 3; x < 35; ++x) ASSERT_NE(v.at(x, y), colours::purple) << x << "," << y;

        EXPECT_TRUE(v.shows(520, 5, c.bonusText, colours::blue));
        EXPECT_TRUE(v.shows(51, 395, "Sunday September 17, 1995", colours::blue));
        EXPECT_TRUE(v.shows(51, 415, "Sunday September 17, 1995     (1 Draw)", colours::blue));
    }
}

// The last draw: the axis from its foot value up, labelled every third or second
// value, each tick where the scale puts it.
TEST(FrequencyChartView, LastDrawAxis) {
    const struct {
        int bonus, minCount;
        std::vector<int> labels;
        const char* bonusText;
    } cases[] = {
        {kBonusIncluded, 58, valuesFrom(60, 99, 3), "Included"},
        {kBonusExcluded, 51, valuesFrom(52, 90, 2), "Excluded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bonus " << c.bonus);
        FrequencyChart v(kLastDraw, c.bonus);
        const ChartScale scale = chartScaleOf(cumulativeCounts(v.archive, kLastDraw, bonusOfCells(c.bonus)));
        ASSERT_EQ(labelledValues(scale), c.labels);
        EXPECT_TRUE(v.shows(3, 355, padded(std::to_string(c.minCount), 4), colours::purple));
        for (const AxisMark& t : scale.ticks) {
            const int y = 355 - t.offset;
            EXPECT_EQ(v.at(37, y), colours::purple) << t.value;
            EXPECT_EQ(v.at(35, y) == colours::purple, t.labelled) << t.value;
            if (t.labelled) {
                EXPECT_TRUE(v.shows(3, 347 - t.offset, padded(std::to_string(t.value), 4), colours::purple)) << t.value;
            }
        }
        // The tallest bar reaches y 24.
        int top = 400;
        for (int n = 1; n <= 39; ++n)
            for (int y = 20; y < 356; ++y)
                if (v.at(15 * n + 39, y) == colours::purple) {
                    top = std::min(top, y);
                    break;
                }
        EXPECT_GE(top, 23);  // a round end may reach one pixel further
        EXPECT_LE(top, 24);
        EXPECT_TRUE(v.shows(520, 5, c.bonusText, colours::blue));
        EXPECT_TRUE(v.shows(51, 415, "Wednesday February 26, 1997   (529 Draws)", colours::blue));
    }
}

// The bonus buttons repaint the area above the buttons only; the date lines below it
// stay as the first paint drew them, and the same setting repaints the same chart.
TEST(FrequencyChartView, BonusButtonsRepaintTheChart) {
    FrequencyChart v(kLastDraw, kBonusIncluded);
    const Framebuffer before = v.host.topFramebuffer();
    const std::size_t paints = v.host.paintLog().size();
    v.host.pressButton(kIncludeBonus);
    v.host.pumpRepaints();
    ASSERT_EQ(v.host.paintLog().size(), paints + 1);
    EXPECT_EQ(v.host.paintLog().back(), kRepaintRect);
    EXPECT_TRUE(v.host.topFramebuffer() == before);

    v.host.pressButton(kExcludeBonus);
    v.host.pumpRepaints();
    EXPECT_EQ(cellsCounted(v.session.state().bonus), kBonusExcluded);
    EXPECT_EQ(v.host.paintLog().back(), kRepaintRect);
    EXPECT_TRUE(v.shows(520, 5, "Excluded", colours::blue));
    EXPECT_TRUE(v.shows(3, 355, padded("51", 4), colours::purple));
    EXPECT_TRUE(v.shows(51, 395, "Sunday September 17, 1995", colours::blue));
    EXPECT_TRUE(v.shows(51, 415, "Wednesday February 26, 1997   (529 Draws)", colours::blue));
}

// Thousands of added draws of the same five numbers: the bars of those numbers stop at
// the chart's top, and a bonus button leaves the window as a fresh paint draws it.
TEST(FrequencyChartView, BarsOfAVeryWideRangeStayInTheChart) {
    std::vector<Draw> history = DrawArchive::builtIn().history();
    for (int i = 0; i < 5000; ++i) history.push_back(makeDraw(31, 32, 33, 34, 35, 1 + i % 30));
    test::RunningProgram<> p(DrawArchive::fromHistory(history));
    p.host.pressButton(kOpenFrequencyChartSelectDate);
    p.host.pumpRepaints();
    p.host.pressButton(kOpenFollowOnView);
    p.host.pumpRepaints();
    ASSERT_EQ(p.state().viewState, ViewState::frequencyChart);
    p.host.pressButton(kExcludeBonus);
    p.host.pumpRepaints();
    const Framebuffer& shown = p.host.topFramebuffer();
    EXPECT_TRUE(shown == p.host.freshPaint(p.session.topWindow()));
    for (int x = 500; x < 637; ++x)
        for (int y = 0; y < 22; ++y) ASSERT_NE(shown.pixel(x, y), colours::purple) << x << "," << y;
    EXPECT_EQ(shown.pixel(564, 24), colours::purple);  // number 35 reaches the top, its pen a pixel over
}

// "Exit" goes back to the date view with the same date, and the chart opens again on it.
TEST(FrequencyChartView, ExitKeepsTheDate) {
    FrequencyChart v(kFirstDraw, kBonusExcluded);
    v.host.pressButton(kExitFollowOnView);
    v.host.pumpRepaints();
    EXPECT_EQ(v.session.state().viewState, ViewState::frequencyChartSelectDate);
    EXPECT_EQ(v.session.state().dateCursor, kFirstDraw);
    v.host.pressButton(kOpenFollowOnView);
    v.host.pumpRepaints();
    EXPECT_EQ(v.session.state().viewState, ViewState::frequencyChart);
    EXPECT_TRUE(v.shows(51, 415, "Sunday September 17, 1995     (1 Draw)", colours::blue));
    EXPECT_TRUE(v.shows(3, 16, padded("1", 4), colours::purple));
}

}  // namespace
}  // namespace kesto5
