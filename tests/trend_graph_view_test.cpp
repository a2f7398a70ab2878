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
        const int width = glyphs.textWidth(text);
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

// The texts of the graph and its grid as the window shows them: the zero line in blue,
// dotted yellow lines 18 pixels apart with their labels, the texts at their places.
// The grid is looked at from x `clearFrom` on, right of where the trend line runs.
void expectTextsAndGrid(const Framebuffer& fb, const std::string& span, const std::string& from, const std::string& to,
                        const std::string& number, const std::string& bonus, int clearFrom) {
    // The rows of texts stand 15 pixels apart: each covers the last pixel row of the one above.
    const auto text = [&](int x, int y, const std::string& t, Colour ink) {
        EXPECT_TRUE(test::textAt(fb, x, y, t, ink, colours::lightGrey, y == 35 ? 16 : 15)) << t;
    };
    text(10, 5, span, colours::purple);
    text(94, 5, "From:", colours::navy);
    text(140, 5, from, colours::purple);
    text(500, 5, "Tested Number:", colours::navy);
    text(610, 5, number, colours::blue);
    text(111, 20, "To:", colours::navy);
    text(140, 20, to, colours::purple);
    text(22, 35, "Bonus Numbers:", colours::navy);
    text(140, 35, bonus, colours::blue);

    EXPECT_TRUE(test::lineAt(fb, clearFrom, 220, 610, 220, 1, colours::blue));
    EXPECT_TRUE(test::textAt(fb, 624, 212, "0", colours::blue));
    for (int k = 1; k <= 9; ++k) {
        // Both from x 8, so the dots of every line stand in the same columns.
        const int from8 = clearFrom + (clearFrom - 8) % 2;
        EXPECT_TRUE(test::dottedAt(fb, 220 - 18 * k, from8, 610, colours::yellow)) << k;
        EXPECT_TRUE(test::dottedAt(fb, 220 + 18 * k, from8, 610, colours::yellow)) << k;
        EXPECT_EQ(fb.pixel(610, 220 - 18 * k), colours::lightGrey) << k;
        EXPECT_TRUE(test::textAt(fb, 613, 212 - 18 * k, "+ " + std::to_string(k), colours::blue)) << k;
        EXPECT_TRUE(test::textAt(fb, 616, 212 + 18 * k, "- " + std::to_string(k), colours::blue)) << k;
    }
    // The frame; with the stand-in glyphs the labels "- k" run over its right side.
    EXPECT_TRUE(test::boxOutlineAt(fb, 1, 1, 637, 439, 3, colours::red, Rect{616, 212, 636, 390}));
}

// Two states as the window shows them: the whole archive with a line that stays near
// the zero line, and the last draw alone, whose line is one step long.
TEST(TrendGraphView, ShowsTheGridTextsAndLine) {
    {
        // Every number twice in any 13 draws: with the bonus counted the line keeps level.
        TrendView v(test::HistoryBuilder(529).build());
        v.choose(numberItem(24));
        const Framebuffer& fb = v.host.topFramebuffer();
        const TrendSeries t = trendSeriesOf(v.archive, 0, 529, 24, Bonus::included);
        ASSERT_EQ(t.points.size(), 530u);
        expectTextsAndGrid(fb, "529  Draws", "Sunday September 17, 1995", "Wednesday  February 26, 1997", "24", "Included",
                           t.points.back().x + 3);
        // The grid lines beyond the line's reach, whole.
        for (int k = 3; k <= 9; ++k) {
            EXPECT_TRUE(test::dottedAt(fb, 220 - 18 * k, 8, 610, colours::yellow)) << k;
            EXPECT_TRUE(test::dottedAt(fb, 220 + 18 * k, 8, 610, colours::yellow)) << k;
        }
        int high = 220, low = 220;
        for (const TrendPoint& p : t.points) {
            ASSERT_GT(p.y, 200);
            ASSERT_LT(p.y, 240);
            EXPECT_EQ(v.at(p.x, p.y), colours::red) << p.x << "," << p.y;
            high = std::min<int>(high, p.y), low = std::max<int>(low, p.y);
        }
        // A 4-pixel pen: two pixels above a point and one below.
        EXPECT_TRUE(test::freeOf(fb, Rect{3, 3, 635, high - 3}, colours::red));
        EXPECT_TRUE(test::freeOf(fb, Rect{3, low + 3, 635, 437}, colours::red));
    }
    {
        TrendView v(bonusOnlyArchive(), {kLastEnteredDraw});
        v.choose(numberItem(7));
        v.press(kExcludeBonus);
        const Framebuffer& fb = v.host.topFramebuffer();
        expectTextsAndGrid(fb, "1 Draw", "Wednesday February 26, 1997", "Wednesday  February 26, 1997",
                           std::string(1, kFigureSpace) + "7", "Excluded", 11);
        // One step from (7, 220) down to (8, 221), and no red anywhere else.
        EXPECT_EQ(v.at(7, 220), colours::red);
        EXPECT_EQ(v.at(8, 221), colours::red);
        EXPECT_TRUE(test::freeOf(fb, Rect{11, 3, 635, 437}, colours::red));
        EXPECT_TRUE(test::freeOf(fb, Rect{3, 3, 635, 217}, colours::red));
        EXPECT_TRUE(test::freeOf(fb, Rect{3, 224, 635, 437}, colours::red));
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
        const Framebuffer fb = v.host.freshPaint(v.view());
        // The next row of texts covers the last pixel row of this one.
        EXPECT_TRUE(test::textAt(fb, 140, 5, c.shown, colours::purple, colours::lightGrey, 15));
        EXPECT_TRUE(test::textAt(fb, 10, 5, "513  Draws", colours::purple, colours::lightGrey, 15));
    }
}

// The first draw holds 24 as its bonus: the line's first step goes up with the bonus
// counted and down without it.
TEST(TrendGraphView, NumberTwentyFourFromTheFirstDraw) {
    const struct {
        int bonusButton;
        TrendPoint first;
        const char* bonusText;
        // A pixel the first step's band covers and one it leaves clear, whatever the
        // second draw holds.
        int redX, redY, clearX, clearY;
    } cases[] = {
        {kIncludeBonus, {8, 214}, "Included", 6, 214, 7, 222},
        {kExcludeBonus, {8, 221}, "Excluded", 7, 222, 6, 214},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bonusText);
        TrendView v;
        v.choose(numberItem(24));
        v.press(c.bonusButton);
        const TrendSeries t = trendSeriesOf(v.archive, 0, 529, 24, bonusOfCells(c.bonusButton == kIncludeBonus ? 6 : 5));
        ASSERT_GE(t.points.size(), 2u);
        EXPECT_EQ(t.points[0], (TrendPoint{7, 220}));
        EXPECT_EQ(t.points[1], c.first);
        EXPECT_EQ(v.at(c.first.x, c.first.y), colours::red);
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
