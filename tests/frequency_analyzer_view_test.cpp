#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/frequency_counts.h"
#include "platform/headless/headless_host.h"
#include "resources/command_ids.h"
#include "stand_in_glyphs.h"
#include "view_test_support.h"
#include "views/session.h"
#include "views/frequency_analyzer_view.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;

struct FrequencyView : test::RunningProgram<> {
    FrequencyView() {
        host.pressButton(kOpenFrequencyAnalyzer);
        host.pumpRepaints();
    }
    void choose(int window, int bonus) {
        host.chooseMenuItem(spanItem(window));
        host.pressButton(bonus == 6 ? kIncludeBonus : kExcludeBonus);
        host.pumpRepaints();
    }
    Colour at(int x, int y) const { return host.topFramebuffer().pixel(x, y); }
};

// The chart of the past 312 draws with the bonus, as the window shows it: the texts at
// their places, the axis marks and the bars and guides of the counts in their colours.
TEST(FrequencyAnalyzerView, ShowsTheChartOfTheCounts) {
    FrequencyView v;
    const Framebuffer& fb = v.host.topFramebuffer();
    test::expectBarChartLayout(fb, [](int) { return colours::yellow; });
    EXPECT_TRUE(test::textAt(fb, 150, 5, "Bonus Numbers:", colours::navy));
    EXPECT_TRUE(test::textAt(fb, 265, 5, "Included", colours::blue));
    EXPECT_TRUE(test::textAt(fb, 500, 5, "Past 312 Draws", colours::maroon));

    const FrequencyCounts f = computeFrequencyCounts(v.archive, Span::past312, Bonus::included);
    ASSERT_EQ(f.minCount, 37);
    ASSERT_EQ(f.scale, 13);
    // Marks for counts 38..62 at 13 pixels each; the even ones long and labelled.
    const std::vector<AxisMark> marks = frequencyAxisMarks(f);
    ASSERT_EQ(marks.size(), 25u);
    for (const AxisMark& m : marks) {
        const int y = 355 - m.offset, from = m.labelled ? 35 : 37;
        EXPECT_EQ(m.labelled, m.value % 2 == 0) << m.value;
        EXPECT_TRUE(test::lineAt(fb, from, y, 39, y, 1, colours::purple)) << m.value;
        EXPECT_NE(v.at(from - 1, y), colours::purple) << m.value;
        if (m.labelled) {
            EXPECT_TRUE(test::textAt(fb, 8, 347 - m.offset, test::field(m.value, 3), colours::navy)) << m.value;
        }
    }
    EXPECT_TRUE(test::textAt(fb, 8, 350, test::field(37, 3), colours::navy));

    for (int n = 1; n <= 39; ++n) {
        const int h = frequencyBarHeight(f, n);
        EXPECT_EQ(h, (f.counts[static_cast<std::size_t>(n)] - 37) * 13) << n;
        EXPECT_TRUE(test::barAt(fb, n, h, colours::purple));
        if (h != 0) {
            EXPECT_TRUE(test::guideAt(fb, n, test::barTop(h), 41, colours::magenta));
        }
    }
    // The lowest count's bars are stubs without a guide.
    EXPECT_TRUE(test::freeOf(fb, Rect{41, 356, 637, 357}, colours::magenta));
}

TEST(FrequencyAnalyzerView, SpanAndBonusTexts) {
    const struct {
        int window, bonus, x;
        const char *span, *bonusText;
    } cases[] = {
        {2, 5, 450, "Past 6 Months - 182 Draws", "Excluded"},
        {5, 6, 450, "Past 2 Weeks - 14 Draws", "Included"},
    };
    for (const auto& c : cases) {
        FrequencyView v;
        v.choose(c.window, c.bonus);
        EXPECT_TRUE(test::textAt(v.host.topFramebuffer(), c.x, 5, c.span, colours::maroon));
        EXPECT_TRUE(test::textAt(v.host.topFramebuffer(), 265, 5, c.bonusText, colours::blue));
    }
}

// Bar tops, the base-line stub of the lowest count and the axis labels, as pixels.
TEST(FrequencyAnalyzerView, BarsAndAxisInEverySpan) {
    for (int bonus : {6, 5})
        for (int window = 1; window <= 5; ++window) {
            SCOPED_TRACE(testing::Message() << "window " << window << " bonus " << bonus);
            FrequencyView v;
            v.choose(window, bonus);
            const FrequencyCounts f = computeFrequencyCounts(v.archive, spanOfNumber(window), bonusOfCells(bonus));
            for (int n = 1; n <= 39; ++n) {
                const int x = 15 * n + 39;
                const int h = frequencyBarHeight(f, n);
                if (h == 0) {
                    // A stub from 355 to 356, and nothing of the bar above the base line.
                    EXPECT_EQ(v.at(x, 355), colours::purple) << n;
                    EXPECT_NE(v.at(x, 352), colours::purple) << n;
                    continue;
                }
                for (int y = 355 - h; y <= 355; ++y) ASSERT_EQ(v.at(x, y), colours::purple) << n << " at " << y;
                EXPECT_NE(v.at(x, 355 - h - 3), colours::purple) << n;
            }
            // The base line's value in navy ink at (8, 350), three cells wide.
            bool ink = false;
            for (int x = 8; x < 32; ++x)
                for (int y = 350; y < 366; ++y) ink = ink || v.at(x, y) == colours::navy;
            EXPECT_TRUE(ink);
            for (const AxisMark& m : frequencyAxisMarks(f)) {
                const int y = 355 - m.offset;
                EXPECT_EQ(v.at(37, y), colours::purple) << m.value;
                EXPECT_EQ(v.at(35, y) == colours::purple, m.labelled) << m.value;
            }
        }
}

// The tallest bar of the past 312 draws with the bonus (count 61) reaches y 43.
TEST(FrequencyAnalyzerView, TallestBar) {
    FrequencyView v;
    int top = 400;
    for (int n = 1; n <= 39; ++n)
        for (int y = 30; y < 356; ++y)
            if (v.at(15 * n + 39, y) == colours::purple) {
                top = std::min(top, y);
                break;
            }
    EXPECT_LE(top, 43);
    EXPECT_GE(top, 42);  // a round end may reach one pixel further
}

// A change of span repaints only the area above the buttons.
TEST(FrequencyAnalyzerView, ChangesRepaintTheChartAreaOnly) {
    FrequencyView v;
    const std::size_t before = v.host.paintLog().size();
    v.host.chooseMenuItem(spanItem(5));
    v.host.pumpRepaints();
    ASSERT_EQ(v.host.paintLog().size(), before + 1);
    EXPECT_EQ(v.host.paintLog().back(), kRepaintRect);
}

}  // namespace
}  // namespace kesto5
