#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/regression.h"
#include "platform/headless/headless_host.h"
#include "resources/command_ids.h"
#include "stand_in_glyphs.h"
#include "view_test_support.h"
#include "test_archives.h"
#include "views/session.h"
#include "views/regression_view.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;

struct RegressionView : test::RunningProgram<> {
    // Opens the view on `number` and `bonus` (chosen before it opens, so its first paint
    // covers the whole client area).
    explicit RegressionView(int number = 1, int bonus = 6, DrawArchive a = DrawArchive::builtIn()) : RunningProgram(std::move(a)) {
        session.state().testedNumber = static_cast<std::int16_t>(number);
        session.state().bonus = bonusOfCells(bonus);
        host.pressButton(kOpenRegressionAnalyzer);
        host.pumpRepaints();
    }
};

// `text` right-aligned in `width` characters behind figure spaces.
std::string field(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, kFigureSpace) + text;
}

using test::cellBlank;
using test::cellShows;

struct RowTexts {
    const char *factor, *correlation, *percent, *frequency;
};

// The worked example: number 7, bonus excluded, windows 1..5.
constexpr RowTexts kNumber7Excluded[] = {
    {"-0.27", "-0.0700", "0.491", "13.78"}, {"-0.07", "-0.0109", "0.012", "12.09"},
    {"0.13", "0.0103", "0.011", "12.09"},   {"-10.40", "-0.2401", "5.763", "14.29"},
    {"10.99", "0.1720", "2.959", "7.14"},
};

const RegressionLine kNumber7Lines[] = {
    {8, 274, 630, 297}, {268, 259, 630, 263}, {450, 232, 630, 229}, {576, 116, 630, 195}, {604, 201, 630, 161},
};

const Colour kSpanColours[] = {colours::blue, colours::darkGreen, colours::darkGrey, colours::red, colours::magenta};
const char* const kSpanLabels[] = {"Past 312 Draws", "Past 182 Draws", "Past 91 Draws", "Past 28 Draws", "Past 14 Draws"};

// Whether window w's row of texts shows `t` and `expected` in `ink`. The rows stand 15
// pixels apart, so the next row covers a row's last pixel row; with the stand-in glyphs
// "Cor=", "Reg.Factor=" and the correlation run under the field drawn after them.
void expectRowTexts(const Framebuffer& fb, int w, const RowTexts& t, const char* expected, Colour ink) {
    const int y = 15 * w + 3, rows = w == 5 ? 16 : 15;
    const auto shows = [&](int x, const std::string& text, int right = kClientWidth) {
        EXPECT_TRUE(test::textAt(fb, x, y, text, ink, colours::lightGrey, rows, right)) << "window " << w;
    };
    shows(130, "Reg.Factor=", 205);
    shows(205, field(t.factor, 7));
    shows(280, "Cor=", 310);
    shows(310, field(t.correlation, 8), 370);
    shows(370, "{" + field(t.percent, 6) + "%}");
    shows(470, "Freq=");
    // Six characters: 100.00% leaves out its "%".
    shows(510, (field(t.frequency, 5) + "%").substr(0, 6));
    shows(570, expected);
}

// Number 7 with the bonus excluded, as the window shows it: the texts at their places,
// a navy tick for every draw, and each window's row of figures in its colour.
TEST(RegressionAnalyzerView, ShowsTheFiguresOfTheWorkedExample) {
    RegressionView v(7, 5);
    const Framebuffer& fb = v.host.topFramebuffer();
    // The frame; with the stand-in glyphs "Present->" runs over its right side.
    EXPECT_TRUE(test::boxOutlineAt(fb, 1, 1, 637, 439, 3, colours::red, Rect{570, 375, kClientWidth, 391}));
    // The top row's last pixel row lies under the first window's row.
    const auto top = [&](int x, const char* text, Colour ink) {
        EXPECT_TRUE(test::textAt(fb, x, 3, text, ink, colours::lightGrey, 15)) << text;
    };
    top(10, "Tested Draws", colours::navy);
    top(232, "Bonus Numbers:", colours::navy);
    top(350, "Excluded", colours::yellow);
    top(500, "Tested Number:", colours::navy);
    top(610, field("7", 2).c_str(), colours::yellow);
    EXPECT_TRUE(test::textAt(fb, 7, 375, "<-312 Draws Back", colours::navy));
    EXPECT_TRUE(test::textAt(fb, 230, 375, "Frequency and Regression Chart", colours::maroon));
    EXPECT_TRUE(test::textAt(fb, 570, 375, "Present->", colours::navy));
    for (int i = 1; i <= 312; ++i) {
        EXPECT_TRUE(test::lineAt(fb, 2 * i + 6, 368, 2 * i + 6, 371, 1, colours::navy)) << i;
        EXPECT_EQ(v.at(2 * i + 6, 371), colours::lightGrey) << i;
        EXPECT_EQ(v.at(2 * i + 7, 369), colours::lightGrey) << i;
    }
    for (int w = 1; w <= 5; ++w) {
        const Colour ink = kSpanColours[w - 1];
        EXPECT_TRUE(test::textAt(fb, 10, 15 * w + 3, kSpanLabels[w - 1], ink, colours::lightGrey, w == 5 ? 16 : 15)) << w;
        expectRowTexts(fb, w, kNumber7Excluded[w - 1], "{11.11%}", ink);
    }
}

// One window's row of texts (and its line where it matters) in states the worked example
// and the edge cases name.
TEST(RegressionAnalyzerView, RowTextsOfEdgeCases) {
    // Number 1 in every one of the last 14 draws and nowhere else.
    test::HistoryBuilder always(test::kFixtureDraws, test::numbersExcept({1}));
    for (int row = 299; row <= 312; ++row) always.putRow(row, 3, 1);

    const struct {
        const char* what;
        int number, bonus, window;
        RowTexts texts;
        const char* expected;
        bool fixture;
    } cases[] = {
        {"7 with the bonus, window 1", 7, 6, 1, {"-0.25", "-0.0619", "0.383", "16.35"}, "{13.33%}", false},
        {"7 with the bonus, window 2", 7, 6, 2, {"-0.33", "-0.0493", "0.243", "14.84"}, "{13.33%}", false},
        {"7 with the bonus, window 3", 7, 6, 3, {"-0.06", "-0.0049", "0.002", "13.19"}, "{13.33%}", false},
        {"13 absent from the last 14", 13, 5, 5, {"0.00", "--.---", "--.---", "0.00"}, "{11.11%}", false},
        {"29 absent from the last 14", 29, 5, 5, {"0.00", "--.---", "--.---", "0.00"}, "{11.11%}", false},
        // 100.00% is seven characters: the six drawn leave out the "%".
        {"1 in every one of the last 14", 1, 6, 5, {"0.00", "--.---", "--.---", "100.00"}, "{13.33%}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegressionView v(c.number, c.bonus, c.fixture ? always.build() : DrawArchive::builtIn());
        const Framebuffer& fb = v.host.topFramebuffer();
        expectRowTexts(fb, c.window, c.texts, c.expected, kSpanColours[c.window - 1]);
        // Without a correlation the line of the window lies level at the middle.
        if (c.texts.correlation[0] == '-' && c.texts.correlation[1] == '-') {
            EXPECT_TRUE(test::lineAt(fb, 604, 161, 630, 161, 3, colours::magenta));
        }
    }
}

// A point of `line` at t (0..1) and the same point moved 4 pixels off the line.
struct Probe {
    int x, y, offX, offY;
};
Probe probe(const RegressionLine& l, double t) {
    const double x = l.x0 + t * (l.x1 - l.x0), y = l.y0 + t * (l.y1 - l.y0);
    const double dx = l.x1 - l.x0, dy = l.y1 - l.y0, len = std::hypot(dx, dy);
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
            static_cast<int>(std::lround(x - 4 * dy / len)), static_cast<int>(std::lround(y + 4 * dx / len))};
}

// The five lines of the worked example, as pixels of their colours.
TEST(RegressionAnalyzerView, WorkedExampleLines) {
    RegressionView v(7, 5);
    for (int w = 1; w <= 5; ++w) {
        const RegressionLine& l = kNumber7Lines[w - 1];
        const Colour colour = kSpanColours[w - 1];
        for (double t : {0.0, 0.3, 0.6, 0.9, 1.0}) {
            const Probe p = probe(l, t);
            EXPECT_EQ(v.at(p.x, p.y), colour) << "window " << w << " at " << p.x << "," << p.y;
            EXPECT_NE(v.at(p.offX, p.offY), colour) << "window " << w << " at " << p.offX << "," << p.offY;
        }
    }
}

// Number 37 with the bonus falls so steeply in the last 14 draws that its line starts at
// (604, -104): the surface clips it at the window's edge. A full paint draws it over the
// frame; a repaint reaches only the chart area, so the property holds there.
TEST(RegressionAnalyzerView, SteepLineLeavesTheChartAtTheTop) {
    RegressionView v(37, 6);
    const RegressionLine line{604, -104, 630, 161};
    for (int y : {4, 50, 100, 150, 160}) {
        const double t = (y + 104) / 265.0;
        const Probe p = probe(line, t);
        EXPECT_EQ(v.at(p.x, p.y), colours::magenta) << y;
        EXPECT_NE(v.at(p.offX, p.offY), colours::magenta) << y;
    }
    const Probe top = probe(line, 104.0 / 265.0);  // where the line crosses y 0
    EXPECT_EQ(v.at(top.x, 0), colours::magenta);

    v.host.pressButton(kNumberUp);
    v.host.pumpRepaints();
    const Framebuffer fresh = v.host.freshPaint(v.session.topWindow());
    for (int y = kRepaintRect.top; y < kRepaintRect.bottom; ++y)
        for (int x = kRepaintRect.left; x < kRepaintRect.right; ++x)
            ASSERT_EQ(v.at(x, y), fresh.pixel(x, y)) << x << "," << y;
}

// A number first seen in the newest seven draws rises so steeply that its fifth line
// starts below the window: it runs on below the chart to the window's edge.
TEST(RegressionAnalyzerView, SteepLineLeavesTheChartAtTheBottom) {
    test::HistoryBuilder rising(test::kFixtureDraws, test::numbersExcept({1}));
    for (int row = 306; row <= 312; ++row) rising.putRow(row, 2, 1);
    RegressionView v(1, 5, rising.build());

    const OccurrenceSeries series = buildOccurrenceSeries(v.archive, 1, Bonus::excluded);
    const RegressionLine line = regressionLineOf(regressWindow(series, Span::past14), Span::past14);
    ASSERT_EQ(line.x0, 604);
    ASSERT_GT(line.y0, 440);
    const auto xAt = [&](int y) {
        return static_cast<int>(std::lround(line.x1 + double(line.x0 - line.x1) * (y - line.y1) / (line.y0 - line.y1)));
    };
    EXPECT_EQ(v.at(xAt(300), 300), colours::magenta);
    EXPECT_EQ(v.at(xAt(392), 392), colours::magenta);
    EXPECT_EQ(v.at(xAt(420), 420), colours::magenta);
}

// One purple line from y 365 up to (not including) 95 for every draw holding the number.
TEST(RegressionAnalyzerView, OccurrenceLines) {
    const struct {
        int number, bonus, rows;
    } cases[] = {{7, 5, 43}, {7, 6, 51}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "number " << c.number << " bonus " << c.bonus);
        RegressionView v(c.number, c.bonus);
        int rows = 0;
        for (int i = 1; i <= 312; ++i) {
            const int x = 2 * i + 6;
            const bool holds = v.archive.recentDraw(i).contains(c.number, c.bonus);
            rows += holds ? 1 : 0;
            if (holds) {
                EXPECT_EQ(v.at(x, 96), colours::purple) << i;
                EXPECT_EQ(v.at(x, 365), colours::purple) << i;
                EXPECT_EQ(v.at(x, 95), colours::lightGrey) << i;
                EXPECT_EQ(v.at(x, 366), colours::lightGrey) << i;
            } else {
                EXPECT_NE(v.at(x, 96), colours::purple) << i;
                EXPECT_NE(v.at(x, 364), colours::purple) << i;
            }
            EXPECT_NE(v.at(x + 1, 364), colours::purple) << i;
        }
        EXPECT_EQ(rows, c.rows);
    }
}

// The number and bonus commands change the state, repaint the area above the buttons
// once, and the new number and bonus word show in yellow.
TEST(RegressionAnalyzerView, CommandsRepaintWithTheNewSelection) {
    const struct {
        const char* what;
        int startNumber, startBonus;
        bool button;
        int id, number, bonus;
    } cases[] = {
        {"Number DN from 1", 1, 6, true, kNumberDown, 39, 6},
        {"Number UP from 39", 39, 6, true, kNumberUp, 1, 6},
        {"Number DN from 10", 10, 5, true, kNumberDown, 9, 5},
        {"menu 24", 7, 6, false, numberItem(24), 24, 6},
        {"Bonus # EXCLUDED", 7, 6, true, kExcludeBonus, 7, 5},
        {"Bonus # INCLUDED", 7, 5, true, kIncludeBonus, 7, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegressionView v(c.startNumber, c.startBonus);
        const std::size_t paints = v.host.paintLog().size();
        ASSERT_TRUE(c.button ? v.host.pressButton(c.id) : v.host.chooseMenuItem(c.id));
        v.host.pumpRepaints();
        EXPECT_EQ(v.session.state().testedNumber, c.number);
        EXPECT_EQ(cellsCounted(v.session.state().bonus), c.bonus);
        ASSERT_EQ(v.host.paintLog().size(), paints + 1);
        EXPECT_EQ(v.host.paintLog().back(), kRepaintRect);

        const Framebuffer& fb = v.host.topFramebuffer();
        // Two digit cells at 610; below 10 a figure space, as wide as a digit, comes first.
        if (c.number < 10) {
            EXPECT_TRUE(cellBlank(fb, 610, 3, colours::yellow));
        } else {
            EXPECT_TRUE(cellShows(fb, 610, 3, static_cast<char>('0' + c.number / 10), colours::yellow));
        }
        EXPECT_TRUE(cellShows(fb, 618, 3, static_cast<char>('0' + c.number % 10), colours::yellow));
        EXPECT_TRUE(cellShows(fb, 350, 3, c.bonus == 6 ? 'I' : 'E', colours::yellow));
        // The chart is that of the new selection.
        for (int i = 1; i <= 312; ++i)
            ASSERT_EQ(v.at(2 * i + 6, 365) == colours::purple, v.archive.recentDraw(i).contains(c.number, c.bonus)) << i;
    }
}

}  // namespace
}  // namespace kesto5
