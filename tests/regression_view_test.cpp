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
#include "graphics/recording_surface.h"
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
    RecordingSurface record() {
        RecordingSurface s;
        paintRegressionAnalyzer(session, session.topWindow(), s);
        return s;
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

// The row texts of window w as the view draws them, on a recording of their own.
void recordRowTexts(RecordingSurface& s, int w, const RowTexts& t, const char* expected) {
    const int y = 15 * w + 3;
    s.drawText(280, y, "Cor=");
    s.drawText(310, y, field(t.correlation, 8), 8);
    s.drawText(370, y, "{" + field(t.percent, 6) + "%}", 9);
    s.drawText(130, y, "Reg.Factor=");
    s.drawText(205, y, field(t.factor, 7), 7);
    s.drawText(470, y, "Freq=");
    s.drawText(510, y, field(t.frequency, 5) + "%", 6);
    s.drawText(570, y, expected, 8);
}

// The paint, written out as its steps, for number 7 with the bonus excluded.
TEST(RegressionAnalyzerView, PaintFollowsItsSteps) {
    RegressionView v(7, 5);
    const RecordingSurface painted = v.record();

    RecordingSurface s;
    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);
    s.setTextColour(colours::maroon);
    s.drawText(230, 375, "Frequency and Regression Chart", 30);
    s.setTextColour(colours::navy);
    s.drawText(10, 3, "Tested Draws", 12);
    s.drawText(7, 375, "<-312 Draws Back", 16);
    s.drawText(570, 375, "Present->", 9);
    s.drawText(500, 3, "Tested Number:", 14);
    s.drawText(232, 3, "Bonus Numbers:", 14);
    for (int i = 1; i <= 312; ++i) s.drawLine(2 * i + 6, 368, 2 * i + 6, 371, PenStyle::solid, 1, colours::navy);
    s.setTextColour(colours::yellow);
    s.drawText(350, 3, "Excluded", 8);
    s.drawText(610, 3, std::string(1, kFigureSpace) + "7", 2);
    int rows = 0;
    for (int i = 1; i <= 312; ++i)
        for (int k = 1; k <= 5; ++k)
            if (v.archive.recentDraw(i).cell(k) == 7) {
                s.drawLine(2 * i + 6, 365, 2 * i + 6, 95, PenStyle::solid, 1, colours::purple);
                ++rows;
            }
    EXPECT_EQ(rows, 43);
    for (int w = 1; w <= 5; ++w) {
        const Colour colour = kSpanColours[w - 1];
        s.setTextColour(colour);
        s.drawText(10, 15 * w + 3, kSpanLabels[w - 1]);
        recordRowTexts(s, w, kNumber7Excluded[w - 1], "{11.11%}");
        const RegressionLine& l = kNumber7Lines[w - 1];
        s.drawLine(l.x0, l.y0, l.x1, l.y1, PenStyle::solid, 3, colour);
    }
    // Steep lines may run past the chart; the strip above the buttons and the frame are
    // put back afterwards.
    EXPECT_EQ(painted.toString(), s.toString());
}

bool recorded(const RecordingSurface& painted, const RecordingSurface& call) {
    const auto& c = painted.calls();
    return std::find(c.begin(), c.end(), call.calls().front()) != c.end();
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
        const RecordingSurface painted = v.record();
        RecordingSurface row;
        recordRowTexts(row, c.window, c.texts, c.expected);
        for (const std::string& call : row.calls())
            EXPECT_NE(std::find(painted.calls().begin(), painted.calls().end(), call), painted.calls().end()) << call;
        if (c.texts.correlation[0] == '-' && c.texts.correlation[1] == '-') {
            RecordingSurface flat;
            flat.drawLine(604, 161, 630, 161, PenStyle::solid, 3, colours::magenta);
            EXPECT_TRUE(recorded(painted, flat)) << painted;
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
