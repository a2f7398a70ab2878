#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/overdue_ratings.h"
#include "platform/headless/headless_host.h"
#include "resources/command_ids.h"
#include "stand_in_glyphs.h"
#include "view_test_support.h"
#include "views/session.h"
#include "views/overdue_chart_view.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;

struct OverdueView : test::RunningProgram<> {
    OverdueView() {
        host.pressButton(kOpenOverdueChart);
        host.pumpRepaints();
    }
    Colour at(int x, int y) const { return host.topFramebuffer().pixel(x, y); }
};

using test::cellBlank;
using test::cellShows;

// The chart with the bonus included, as the window shows it: the texts at their places,
// the scale of ratings and the bars and guides of the ratings in their colours.
TEST(OverdueChartView, ShowsTheChartOfTheRatings) {
    OverdueView v;
    const Framebuffer& fb = v.host.topFramebuffer();
    test::expectBarChartLayout(fb, [](int) { return colours::yellow; });
    EXPECT_TRUE(test::textAt(fb, 212, 5, "Bonus Numbers:", colours::navy));
    EXPECT_TRUE(test::textAt(fb, 330, 5, "Included", colours::blue));
    for (int i = 0; i <= 10; ++i) EXPECT_TRUE(test::textAt(fb, 18, 347 - 33 * i, test::field(i, 2), colours::navy)) << i;

    const OverdueRatings r = computeOverdueRatings(v.archive, Bonus::included);
    for (int n = 1; n <= 39; ++n) {
        const int h = r.barHeight[static_cast<std::size_t>(n)];
        EXPECT_TRUE(test::barAt(fb, n, h, colours::maroon));
        // The guide runs one row above the bar's top.
        if (h != 0) {
            EXPECT_TRUE(test::guideAt(fb, n, test::barTop(h) - 1, 45, colours::magenta));
        }
    }
    EXPECT_TRUE(test::freeOf(fb, Rect{41, 354, 637, 357}, colours::magenta));
}

// The heights the worked figures name, as bars on the screen, reached through the bonus
// buttons, each of which repaints the chart area once.
TEST(OverdueChartView, BarHeightsWithAndWithoutTheBonus) {
    const struct {
        int button, bonus, barScale;
        char word;
        std::vector<std::pair<int, int>> heights;  // number, height
    } cases[] = {
        {kExcludeBonus, 5, 78, 'E', {{6, 0}, {29, 328}}},
        {kIncludeBonus, 6, 77, 'I', {{6, 0}, {29, 328}, {31, 328}, {37, 16}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bonus " << c.bonus);
        OverdueView v;
        if (c.bonus == 6) v.host.pressButton(kExcludeBonus), v.host.pumpRepaints();  // start from the other state
        const std::size_t paints = v.host.paintLog().size();
        ASSERT_TRUE(v.host.pressButton(c.button));
        v.host.pumpRepaints();
        EXPECT_EQ(cellsCounted(v.session.state().bonus), c.bonus);
        ASSERT_EQ(v.host.paintLog().size(), paints + 1);
        EXPECT_EQ(v.host.paintLog().back(), kRepaintRect);
        EXPECT_TRUE(cellShows(v.host.topFramebuffer(), 330, 5, c.word, colours::blue));

        const OverdueRatings r = computeOverdueRatings(v.archive, bonusOfCells(c.bonus));
        EXPECT_EQ(r.barScale, c.barScale);
        for (const auto& [n, h] : c.heights) EXPECT_EQ(r.barHeight[static_cast<std::size_t>(n)], h) << n;

        for (int n = 1; n <= 39; ++n) {
            const int x = 15 * n + 39, h = r.barHeight[static_cast<std::size_t>(n)];
            if (h == 0) {
                // A stub at the axis, nothing above it and no guide.
                EXPECT_EQ(v.at(x, 355), colours::maroon) << n;
                EXPECT_NE(v.at(x, 353), colours::maroon) << n;
                for (int gx = 45; gx < x - 1; ++gx) ASSERT_NE(v.at(gx, 355), colours::magenta) << n << " at " << gx;
                continue;
            }
            const int top = 355 - h;
            for (int y = top; y <= 355; ++y) ASSERT_EQ(v.at(x, y), colours::maroon) << n << " at " << y;
            EXPECT_NE(v.at(x, top - 3), colours::maroon) << n;
            // The dotted guide one row above the top, from the axis to just before the bar.
            bool dot = false, gap = false;
            for (int gx = 45; gx <= 52; ++gx) {
                dot = dot || v.at(gx, top - 1) == colours::magenta;
                gap = gap || v.at(gx, top - 1) == colours::lightGrey;
            }
            EXPECT_TRUE(dot && gap) << n;
            bool reaches = false;
            for (int gx = x - 6; gx <= x - 2; ++gx) reaches = reaches || v.at(gx, top - 1) == colours::magenta;
            EXPECT_TRUE(reaches) << n;
        }
        // The tallest bar reaches 328 and no bar goes higher.
        int tallest = 0;
        for (int n = 1; n <= 39; ++n)
            if (v.at(15 * n + 39, 27) == colours::maroon) ++tallest;
        EXPECT_EQ(tallest, c.bonus == 6 ? 2 : 1);
        for (int n = 1; n <= 39; ++n) EXPECT_NE(v.at(15 * n + 39, 24), colours::maroon) << n;
    }
}

// Labels " 0" to "10", the units digit always in the second digit-wide cell, and the ticks
// of ratings 1 to 10.
TEST(OverdueChartView, ScaleLabelsAndTicks) {
    OverdueView v;
    const Framebuffer& fb = v.host.topFramebuffer();
    for (int i = 0; i <= 10; ++i) {
        const int y = 347 - 33 * i;
        if (i < 10) {
            EXPECT_TRUE(cellBlank(fb, 18, y, colours::navy)) << i;
        } else {
            EXPECT_TRUE(cellShows(fb, 18, y, '1', colours::navy));
        }
        EXPECT_TRUE(cellShows(fb, 26, y, static_cast<char>('0' + i % 10), colours::navy)) << i;

        const int tick = 355 - 33 * i;
        for (int x = 36; x <= 38; ++x) EXPECT_EQ(v.at(x, tick) == colours::blue, i >= 1) << i << " at " << x;
        EXPECT_NE(v.at(37, tick - 1), colours::blue) << i;
        EXPECT_NE(v.at(37, tick + 1), colours::blue) << i;
    }
}

// Number labels read downwards: the tens cell above the units cell, blank below 10.
TEST(OverdueChartView, NumberLabels) {
    OverdueView v;
    const Framebuffer& fb = v.host.topFramebuffer();
    for (int n : {1, 9, 10, 39}) {
        const int x = 15 * n + 35;
        if (n < 10) {
            EXPECT_TRUE(cellBlank(fb, x, 363, colours::yellow)) << n;
        } else {
            EXPECT_TRUE(cellShows(fb, x, 363, static_cast<char>('0' + n / 10), colours::yellow)) << n;
        }
        EXPECT_TRUE(cellShows(fb, x, 376, static_cast<char>('0' + n % 10), colours::yellow)) << n;
    }
}

}  // namespace
}  // namespace kesto5
