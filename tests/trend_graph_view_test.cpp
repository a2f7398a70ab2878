#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/cumulative_frequency.h"
#include "archive/draw_dates.h"
#include "platform/headless/headless_host.h"
#include "resources/command_ids.h"
#include "stand_in_glyphs.h"
#include "view_test_support.h"
#include "test_archives.h"
#include "views/session.h"
#include "graphics/raster_surface.h"
#include "graphics/recording_surface.h"
#include "views/trend_graph_view.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;

// The trend graph opened as a user opens it: "Archives and Trend Analyses", the date
// buttons, then "View Graph".
struct TrendView : test::RunningProgram<> {
    explicit TrendView(DrawArchive a = DrawArchive::builtIn(), std::vector<int> dateButtons = {}) : RunningProgram(std::move(a)) {
        press(kOpenTrendGraphSelectDate);
        for (int id : dateButtons) press(id);
        press(kOpenFollowOnView);
    }
    void press(int id) {
        EXPECT_TRUE(host.pressButton(id)) << id;
        host.pumpRepaints();
    }
    void choose(int id) {
        EXPECT_TRUE(host.chooseMenuItem(id)) << id;
        host.pumpRepaints();
    }
    AnalysisWindow& view() { return session.topWindow(); }
    RecordingSurface record() {
        RecordingSurface s;
        paintTrendGraph(session, view(), s);
        return s;
    }

    // Whether the cells at (x, y) show `text` in `ink` on light grey, as drawn alone.
    bool shows(int x, int y, const std::string& text, Colour ink) const {
        Framebuffer expected;
        RasterSurface s(expected, kClientRect, glyphs);
        s.setBackgroundColour(colours::lightGrey);
        s.setTextColour(ink);
        s.drawText(x, y, text);
        const int width = glyphs.textWidth(text.data(), static_cast<int>(text.size()));
        for (int py = y; py < y + test::StandInGlyphs::kCellHeight; ++py)
            for (int px = x; px < x + width; ++px)
                if (at(px, py) != expected.pixel(px, py)) return false;
        return true;
    }
};

// An archive of 529 draws in which number 1 is drawn only as the bonus of every draw:
// with the bonus counted its line climbs out of the top of the graph, without it the
// line sinks out of the bottom.
DrawArchive bonusOnlyArchive() {
    test::HistoryBuilder b(529, test::numbersExcept({1}));
    for (int i = 0; i < 529; ++i) b.put(i, kBonusCell, 1);
    return b.build();
}

// The fixed part of the paint, up to the trend line.
void writeFrameAndTexts(RecordingSurface& s, const std::string& span, const std::string& from, const std::string& to,
                        const std::string& number, const std::string& bonus) {
    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);
    s.setTextColour(colours::navy);
    s.drawText(500, 5, "Tested Number:");
    s.drawText(94, 5, "From:");
    s.drawText(111, 20, "To:");
    s.drawText(22, 35, "Bonus Numbers:");
    s.setTextColour(colours::purple);
    s.drawText(10, 5, span);
    s.drawText(140, 5, from);
    s.drawText(140, 20, to);
    s.setTextColour(colours::blue);
    s.drawText(610, 5, number);
    s.drawText(140, 35, bonus);
    s.drawLine(10, 220, 610, 220, PenStyle::solid, 1, colours::blue);
    s.drawText(624, 212, "0");
    for (int k = 1; k <= 9; ++k) {
        s.drawLine(8, 220 + 18 * k, 610, 220 + 18 * k, PenStyle::dot, 1, colours::yellow);
        s.drawLine(8, 220 - 18 * k, 610, 220 - 18 * k, PenStyle::dot, 1, colours::yellow);
        s.drawText(613, 212 - 18 * k, "+ " + std::to_string(k));
        s.drawText(616, 212 + 18 * k, "- " + std::to_string(k));
    }
}

// Two states written out as their steps: the whole archive with a line that stays in
// the graph, and the last draw alone.
TEST(TrendGraphView, PaintFollowsItsSteps) {
    {
        // Every number twice in any 13 draws: with the bonus counted the line keeps level.
        TrendView v(test::HistoryBuilder(529).build());
        v.choose(numberItem(24));
        RecordingSurface s;
        writeFrameAndTexts(s, "529  Draws", "Sunday September 17, 1995", "Wednesday  February 26, 1997", "24", "Included");
        s.moveTo(7, 220);
        s.selectPen(PenStyle::solid, 4, colours::red);
        const TrendSeries t = trendSeriesOf(v.archive, 0, 529, 24, Bonus::included);
        ASSERT_EQ(t.points.size(), 530u);
        for (std::size_t i = 1; i < t.points.size(); ++i) {
            ASSERT_GT(t.points[i].y, 200);
            ASSERT_LT(t.points[i].y, 240);
            s.lineTo(t.points[i].x, t.points[i].y);
        }
        EXPECT_EQ(v.record().toString(), s.toString());
    }
    {
        TrendView v(bonusOnlyArchive(), {kLastEnteredDraw});
        v.choose(numberItem(7));
        v.press(kExcludeBonus);
        RecordingSurface s;
        writeFrameAndTexts(s, "1 Draw", "Wednesday February 26, 1997", "Wednesday  February 26, 1997",
                           std::string(1, kFigureSpace) + "7", "Excluded");
        s.moveTo(7, 220);
        s.selectPen(PenStyle::solid, 4, colours::red);
        s.lineTo(8, 221);
        EXPECT_EQ(v.record().toString(), s.toString());
    }
}

// The start date is the text the date view left behind; without one, the view makes it.
TEST(TrendGraphView, StartDateText) {
    // 16 draws on: Tuesday October 3, 1995
    TrendView v(test::HistoryBuilder(529).build(), {kEightDrawsAhead, kEightDrawsAhead});
    const struct {
        const char* left;
        const char* shown;
    } cases[] = {
        {"", "Tuesday October  3, 1995"},
        {"Saturday October  7, 1995", "Saturday October  7, 1995"},
    };
    for (const auto& c : cases) {
        v.session.cursorDateText = c.left;
        const std::string calls = v.record().toString();
        const std::string shown(c.shown);
        EXPECT_NE(calls.find("drawText(140, 5, \"" + shown + "\", " + std::to_string(shown.size()) + ")"), std::string::npos)
            << calls;
        EXPECT_NE(calls.find("drawText(10, 5, \"513  Draws\", 10)"), std::string::npos) << calls;
    }
}

// The first draw holds 24 as its bonus: the line's first step goes up with the bonus
// counted and down without it.
TEST(TrendGraphView, NumberTwentyFourFromTheFirstDraw) {
    const struct {
        int bonusButton;
        const char *firstLineTo, *bonusText;
        // A pixel the first step's band covers and one it leaves clear, whatever the
        // second draw holds.
        int redX, redY, clearX, clearY;
    } cases[] = {
        {kIncludeBonus, "lineTo(8, 214)", "Included", 6, 214, 7, 222},
        {kExcludeBonus, "lineTo(8, 221)", "Excluded", 7, 222, 6, 214},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bonusText);
        TrendView v;
        v.choose(numberItem(24));
        v.press(c.bonusButton);
        const RecordingSurface rec = v.record();
        const std::vector<std::string>& calls = rec.calls();
        const auto first = std::find_if(calls.begin(), calls.end(), [](const std::string& l) { return l.rfind("lineTo", 0) == 0; });
        ASSERT_NE(first, calls.end());
        EXPECT_EQ(*first, c.firstLineTo);
        EXPECT_EQ(v.at(c.redX, c.redY), colours::red);
        EXPECT_NE(v.at(c.clearX, c.clearY), colours::red);
        EXPECT_TRUE(v.shows(10, 5, "529  Draws", colours::purple));
        EXPECT_TRUE(v.shows(140, 5, "Sunday September 17, 1995", colours::purple));
        EXPECT_TRUE(v.shows(140, 20, "Wednesday  February 26, 1997", colours::purple));
        EXPECT_TRUE(v.shows(610, 5, "24", colours::blue));
        EXPECT_TRUE(v.shows(140, 35, c.bonusText, colours::blue));
    }
}

// From the last draw the graph is one step long: "1 Draw", and red only next to x 7..8.
TEST(TrendGraphView, LastDrawAlone) {
    TrendView v(DrawArchive::builtIn(), {kLastEnteredDraw});
    EXPECT_TRUE(v.shows(10, 5, "1 Draw", colours::purple));
    EXPECT_TRUE(v.shows(140, 5, "Wednesday February 26, 1997", colours::purple));
    EXPECT_TRUE(v.shows(140, 20, "Wednesday  February 26, 1997", colours::purple));
    bool sawRed = false;
    for (int y = 3; y < 437; ++y)
        for (int x = 3; x < 635; ++x)
            if (v.at(x, y) == colours::red) {
                ASSERT_LE(x, 10) << "red at " << x << "," << y;
                ASSERT_GE(x, 5) << "red at " << x << "," << y;
                sawRed = true;
            }
    EXPECT_TRUE(sawRed);
}

struct Segment {
    int x1, y1, x2, y2;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// The segments a recorded path draws, from its moveTo and lineTo calls.
std::vector<Segment> pathSegments(const RecordingSurface& s) {
    std::vector<Segment> out;
    int x = 0, y = 0;
    for (const std::string& line : s.calls()) {
        int a = 0, b = 0;
        if (std::sscanf(line.c_str(), "moveTo(%d, %d)", &a, &b) == 2) {
            x = a, y = b;
        } else if (std::sscanf(line.c_str(), "lineTo(%d, %d)", &a, &b) == 2) {
            out.push_back(Segment{x, y, a, b});
            x = a, y = b;
        }
    }
    return out;
}

// Nothing stops or clamps the line: it goes through every point of the series in order,
// out of the graph and over the texts or the strip above the buttons, and only the
// window's edge clips it.
TEST(TrendGraphView, LineIsNotClamped) {
    const struct {
        const char* name;
        int bonusButton;
        bool climbs;
    } cases[] = {{"climbing", kIncludeBonus, true}, {"sinking", kExcludeBonus, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrendView v(bonusOnlyArchive());
        v.press(c.bonusButton);
        const std::vector<Segment> drawn = pathSegments(v.record());
        const TrendSeries t = trendSeriesOf(v.archive, 0, 529, 1, bonusOfCells(c.bonusButton == kIncludeBonus ? 6 : 5));
        std::vector<Segment> expected;
        for (std::size_t i = 1; i < t.points.size(); ++i)
            expected.push_back(Segment{t.points[i - 1].x, t.points[i - 1].y, t.points[i].x, t.points[i].y});
        EXPECT_EQ(drawn, expected);

        // The repainted chart shows the line beyond the outer grid lines.
        bool beyond = false;
        for (int x = 8; x < 600; ++x) {
            const int y = c.climbs ? 40 : 390;
            beyond = beyond || v.at(x, y) == colours::red;
        }
        EXPECT_TRUE(beyond);
    }
}

// A change repaints the area above the buttons, and there the window shows what a fresh
// paint shows. (Below it, a full paint's line stays until the next full paint.)
TEST(TrendGraphView, ChangesRepaintTheGraphArea) {
    TrendView v(bonusOnlyArchive());
    v.press(kExcludeBonus);
    for (int id : {kIncludeBonus, kExcludeBonus, kNumberDown, kNumberUp, kNumberUp}) {
        const std::size_t paints = v.host.paintLog().size();
        v.press(id);
        ASSERT_EQ(v.host.paintLog().size(), paints + 1) << id;
        EXPECT_EQ(v.host.paintLog().back(), kRepaintRect) << id;
        const Framebuffer fresh = v.host.freshPaint(v.view());
        for (int y = kRepaintRect.top; y < kRepaintRect.bottom; ++y)
            for (int x = kRepaintRect.left; x < kRepaintRect.right; ++x)
                ASSERT_EQ(v.at(x, y), fresh.pixel(x, y)) << id << " at " << x << "," << y;
    }
}

// What the buttons and the number menu change, and what the repainted graph then shows.
TEST(TrendGraphView, CommandsChangeTheShownNumberAndBonus) {
    const struct {
        std::vector<int> buttons;
        int menuItem;
        int number;
        const char* bonusText;
    } cases[] = {
        {{kNumberDown}, 0, 39, "Included"},        // Number DN at 1 wraps to 39
        {{kNumberDown, kNumberUp}, 0, 1, "Included"},   // and Number UP at 39 back to 1
        {{kExcludeBonus}, 0, 1, "Excluded"},
        {{kExcludeBonus, kIncludeBonus}, 0, 1, "Included"},
        {{}, 631, 31, "Included"},
    };
    for (const auto& c : cases) {
        TrendView v;
        for (int id : c.buttons) v.press(id);
        if (c.menuItem != 0) v.choose(c.menuItem);
        EXPECT_EQ(v.session.state().testedNumber, c.number);
        const std::string field = c.number < 10 ? std::string(1, kFigureSpace) + std::to_string(c.number) : std::to_string(c.number);
        EXPECT_TRUE(v.shows(610, 5, field, colours::blue)) << c.number;
        EXPECT_TRUE(v.shows(140, 35, c.bonusText, colours::blue)) << c.number;
        // The line is that of the chosen number and bonus setting.
        const TrendSeries t = trendSeriesOf(v.archive, 0, 529, c.number, bonusOfCells(c.bonusText[0] == 'I' ? 6 : 5));
        const TrendPoint p = t.points[1];
        EXPECT_EQ(v.at(p.x, p.y), colours::red) << c.number;
    }
}

// "Exit" goes back to the date view with the same date selected.
TEST(TrendGraphView, ExitReturnsToTheDateView) {
    TrendView v(DrawArchive::builtIn(), {kEightDrawsAhead});
    ASSERT_EQ(v.session.state().viewState, ViewState::trendGraph);
    v.press(kExitFollowOnView);
    EXPECT_EQ(v.session.state().viewState, ViewState::trendGraphSelectDate);
    EXPECT_EQ(v.session.state().dateCursor, 8);
    EXPECT_EQ(v.host.title(), "Archives - Trend Graph Select Date");
}

}  // namespace
}  // namespace kesto5
