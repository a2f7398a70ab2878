#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "resources/command_ids.h"
#include "stand_in_glyphs.h"
#include "view_test_support.h"
#include "views/session.h"
#include "views/draw_entry_view.h"
#include "graphics/recording_surface.h"

namespace kesto5 {
namespace {

using namespace commands;

const std::string kFigure(1, kFigureSpace);
const std::string kInvalid = "Data is INVALID and CAN'T be Saved";
// Its trailing blanks are as wide as digits, so that it covers the longer INVALID text.
const std::string kValid = "    Data is VALID and CAN be Saved" + kFigure + kFigure + kFigure;

using test::RecordingHost;

// The centre of the grid cell of `number`.
struct Point {
    int x, y;
};
Point cellOf(int number) { return {41 * ((number - 1) / 7) + 79, 39 * ((number - 1) % 7) + 158}; }

struct EntryView : test::RunningProgram<RecordingHost> {
    // Opens the entry date view, presses `presses` there, then opens the entry.
    explicit EntryView(const std::vector<int>& presses) {
        host.pressButton(kOpenEntrySelectDate);
        host.pumpRepaints();
        for (int id : presses) EXPECT_TRUE(host.pressButton(id)) << id;
        enter();
    }
    void enter() {
        EXPECT_TRUE(host.pressButton(kOpenFollowOnView));
        host.pumpRepaints();
        EXPECT_EQ(state().viewState, ViewState::enterNewData);
    }
    AnalysisWindow& view() { return session.topWindow(); }
    // Types the digits of one number, then Space when `ended`, else lets its burst pause.
    void type(const std::vector<int>& digits, bool ended = false) {
        for (const int d : digits) host.pressKey(Key::digit, time += 100, d);
        if (ended) host.pressKey(Key::space, time += 100);
        else host.passTime(time += 2 * kBurstPause);
        host.pumpRepaints();
    }
    KeyTime time = 0;
    void click(int number, bool right = false) {
        host.click(cellOf(number).x, cellOf(number).y, right);
        host.pumpRepaints();
    }

    // Whether `text` stands at (x, y) in `ink` on light grey, as the stand-in glyphs draw it.
    bool showsText(int x, int y, const std::string& text, Colour ink) const {
        return test::showsTextOnGrey(host.topFramebuffer(), x, y, text, ink);
    }
    // The colour of the marker round `number`, or black when its four sides differ.
    Colour marker(int number) const {
        const int left = 41 * ((number - 1) / 7) + 66, top = 39 * ((number - 1) % 7) + 145;
        const Colour c = at(left, top + 14);
        if (at(left + 28, top + 14) != c || at(left + 14, top) != c || at(left + 14, top + 28) != c) return colours::black;
        return c;
    }
    // The six boxes show `d` and exactly its numbers are marked, and the message fits.
    void expectShows(const Draw& d) const {
        for (int i = 1; i <= 6; ++i) {
            const int v = d.cell(i);
            const std::string text = " " + (v < 10 ? kFigure : "") + std::to_string(v) + " ";
            EXPECT_TRUE(showsText(i == 6 ? 273 : 41 * i + 26, 77, text, i == 6 ? colours::yellow : colours::blue)) << i;
        }
        for (int n = 1; n <= 39; ++n) {
            const Colour want = d.bonus() == n ? colours::magenta : d.contains(n, 5) ? colours::red : colours::lightGrey;
            EXPECT_EQ(marker(n), want) << n;
        }
        if (isValidDraw(d)) EXPECT_TRUE(showsText(62, 114, kValid, colours::blue));
        else EXPECT_TRUE(showsText(65, 114, kInvalid, colours::red));
    }
};

std::string valueText(int v) { return " " + (v < 10 ? kFigure : "") + std::to_string(v) + " "; }

// The fixed parts and the entry as the window shows them after it opens: the frame, the
// two boxes of instructions, the heading and date, the boxes of the six values and the
// grid of the 39 numbers, then the values, markers and message of the entry.
TEST(DrawEntryView, ShowsTheFixedPartsAndTheEntry) {
    const struct {
        const char* name;
        std::vector<int> presses;
        const char* date;
        Draw shown;
    } cases[] = {
        {"the next draw", {kOneDrawAhead}, "Thursday February 27, 1997", Draw{}},
        {"the last draw", {}, "Wednesday February 26, 1997", makeDraw(18, 19, 24, 30, 31, 11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EntryView v(c.presses);
        EXPECT_EQ(v.state().entryBuffer, c.shown);
        const Framebuffer& fb = v.host.topFramebuffer();
        // With the stand-in glyphs the longest lines of instructions run over the boxes'
        // right sides and the frame.
        const Rect instructions{373, 174, kClientWidth, 329};
        EXPECT_TRUE(test::frameAt(fb, 1, 1, 636, 438, 3, colours::red, instructions));
        EXPECT_TRUE(test::boxOutlineAt(fb, 355, 158, 630, 246, 5, colours::red, instructions));
        EXPECT_TRUE(test::boxOutlineAt(fb, 355, 257, 630, 345, 5, colours::magenta, instructions));
        const auto instruction = [&](int y, const char* text) {
            EXPECT_TRUE(test::textAt(fb, 373, y, text, colours::navy)) << text;
        };
        instruction(174, "Use  Left Mouse Button  to  Select  or");
        instruction(194, "Deselect  Numbers.    Unwanted  Old");
        instruction(214, "Numbers Should be First Deselected.");
        instruction(273, "Use  Right  Mouse  Button  to  Select");
        instruction(293, "New  Bonus  Number.    Deselecting");
        instruction(313, "Old Bonus Number is  Unnecessary.");
        EXPECT_TRUE(test::textAt(fb, 41, 7, "Enter New Data for:", colours::navy));
        EXPECT_TRUE(test::textAt(fb, 80, 33, c.date, colours::yellow));
        for (int left : {61, 102, 143, 184, 225}) EXPECT_TRUE(test::boxOutlineAt(fb, left, 67, left + 38, 103, 3, colours::red)) << left;
        EXPECT_TRUE(test::boxOutlineAt(fb, 267, 67, 305, 103, 3, colours::magenta));
        for (int n = 1; n <= 39; ++n) {
            const int k = (n - 1) / 7, r = (n - 1) % 7;
            EXPECT_TRUE(test::frameAt(fb, 41 * k + 61, 39 * r + 141, 41 * k + 98, 39 * r + 176, 3, colours::navy)) << n;
            EXPECT_TRUE(test::textAt(fb, 41 * k + 72, 39 * r + 151, test::field(n, 2), colours::navy)) << n;
        }
        v.expectShows(c.shown);
    }
}

// A waiting click, left or right, as redrawEntry applies it: the marker of a number
// that loses its place is wiped; a refused click changes nothing; the click is used up,
// and the window shows what a whole paint of the new entry shows.
// A click or a typed number that the entry cannot take leaves it as it was and says why
// under the grid; the next one it takes wipes the answer.
TEST(DrawEntryView, RefusedActionsSayWhy) {
    const Draw last = makeDraw(18, 19, 24, 30, 31, 11);
    const struct {
        const char* what;
        std::function<void(EntryView&)> act;
        Draw after;
        std::string says;
    } cases[] = {
        {"a right click on a chosen number", [](EntryView& v) { v.click(24, true); }, last,
         "24 is chosen: it cannot be the bonus too."},
        {"a left click on the bonus", [](EntryView& v) { v.click(11); }, last, "11 is the bonus: it cannot be chosen too."},
        {"a sixth number", [](EntryView& v) { v.click(5); }, last, "Five are chosen: deselect one to choose 5."},
        {"40 typed", [](EntryView& v) { v.type({4, 0}); }, last, "40 is no number: they run from 1 to 39."},
        {"99 typed", [](EntryView& v) { v.type({9, 9}); }, last, "99 is no number: they run from 1 to 39."},
        {"0 typed", [](EntryView& v) { v.type({0}, true); }, last, "0 is no number: they run from 1 to 39."},
        {"a new bonus is taken", [](EntryView& v) { v.click(5, true); }, makeDraw(18, 19, 24, 30, 31, 5), ""},
        {"the next click taken wipes the answer", [](EntryView& v) { v.click(5); v.click(24); },
         makeDraw(0, 18, 19, 30, 31, 11), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EntryView v({});
        ASSERT_EQ(v.state().entryBuffer, last);
        c.act(v);
        EXPECT_EQ(v.state().entryBuffer, c.after);
        v.expectShows(c.after);
        if (c.says.empty()) {
            for (int x = 8; x <= 348; x += 4)
                for (int y = 413; y <= 433; y += 2) ASSERT_EQ(v.at(x, y), colours::lightGrey) << x << "," << y;
        } else {
            EXPECT_TRUE(v.showsText(10, 416, c.says, colours::red));
        }
        EXPECT_EQ(v.host.topFramebuffer(), v.host.freshPaint(v.view())) << "a paint shows the answer too";
    }
}

TEST(DrawEntryView, RedrawAppliesAWaitingClick) {
    const struct {
        const char* name;
        Draw before;
        int number;
        bool right;
        Draw after;
    } cases[] = {
        {"deselect 12", makeDraw(3, 9, 12, 20, 31, 7), 12, false, makeDraw(0, 3, 9, 20, 31, 7)},
        {"select 15", makeDraw(0, 3, 9, 20, 31, 7), 15, false, makeDraw(3, 9, 15, 20, 31, 7)},
        {"a sixth number", makeDraw(3, 9, 15, 20, 31, 7), 1, false, makeDraw(3, 9, 15, 20, 31, 7)},
        {"left on the bonus", makeDraw(3, 9, 15, 20, 31, 7), 7, false, makeDraw(3, 9, 15, 20, 31, 7)},
        {"new bonus 7", makeDraw(3, 9, 15, 20, 31, 22), 7, true, makeDraw(3, 9, 15, 20, 31, 7)},
        {"first bonus", makeDraw(3, 9, 15, 20, 31, 0), 39, true, makeDraw(3, 9, 15, 20, 31, 39)},
        {"right on a regular", makeDraw(3, 9, 15, 20, 31, 22), 9, true, makeDraw(3, 9, 15, 20, 31, 22)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EntryView v({kOneDrawAhead});
        // The window shows the entry before the click, as a paint of it left it.
        v.state().entryBuffer = c.before;
        v.host.drawNow(v.view(), [&](DrawingSurface& s) { drawEntryInternalDraw(v.session, v.view(), kRedrawEntry, s); });
        v.expectShows(c.before);
        v.state().clickX = static_cast<std::int16_t>(cellOf(c.number).x);
        v.state().clickY = static_cast<std::int16_t>(cellOf(c.number).y);
        v.state().clickIsRight = c.right ? 1 : 0;
        v.host.drawNow(v.view(), [&](DrawingSurface& s) { drawEntryInternalDraw(v.session, v.view(), kRedrawEntry, s); });
        v.expectShows(c.after);
        EXPECT_EQ(v.state().entryBuffer, c.after);
        EXPECT_EQ(v.state().entryIncomplete, isValidDraw(c.after) ? 0 : 1);
        EXPECT_EQ(v.state().clickX, -1);
        EXPECT_EQ(v.state().clickY, -1);
        EXPECT_TRUE(v.host.topFramebuffer() == v.host.freshPaint(v.view()));
    }
}

TEST(DrawEntryView, OtherInternalCommandsDrawNothing) {
    EntryView v({});
    RecordingSurface drawn;
    for (int id : {kDrawCalendarContents, kRedrawPatterns, kRedrawSkippingTable})
        drawEntryInternalDraw(v.session, v.view(), id, drawn);
    EXPECT_TRUE(drawn.calls().empty());
}

// Clicks on and around the grid of a new draw: only clicks inside the area redraw, and
// only those on a cell of 1..39 change the entry.
TEST(DrawEntryView, GridEdges) {
    const struct {
        int x, y;
        bool right;
        bool redrawn;
        int number;  // 0: nothing chosen
    } cases[] = {
        {62, 160, false, false, 0},  {304, 160, false, false, 0}, {80, 142, false, false, 0},
        {80, 411, true, false, 0},   {63, 143, false, true, 1},   {98, 178, false, true, 1},
        {99, 160, false, true, 8},   {80, 179, false, true, 2},   {303, 143, true, true, 36},
        {63, 410, false, true, 7},   {303, 410, false, true, 0},  {290, 360, false, true, 0},
        {290, 360, true, true, 0},   {262, 300, true, true, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "click " << c.x << ", " << c.y << (c.right ? " right" : " left"));
        EntryView v({kOneDrawAhead});
        const int drawings = v.host.immediateDrawings;
        v.host.click(c.x, c.y, c.right);
        v.host.pumpRepaints();
        EXPECT_EQ(v.host.immediateDrawings - drawings, c.redrawn ? 1 : 0);
        Draw want;
        if (c.number != 0) want.setCell(c.right ? 6 : 5, static_cast<std::uint8_t>(c.number));
        EXPECT_EQ(v.state().entryBuffer, want);
        v.expectShows(want);
    }
}

// A new draw entered click by click, and an old one changed: the boxes, the markers and
// the message follow every click, and the window then shows what a fresh paint shows.
TEST(DrawEntryView, ClicksAsPixels) {
    struct Step {
        int number;
        bool right;
        Draw after;
    };
    const struct {
        const char* name;
        std::vector<int> presses;
        std::vector<Step> steps;
    } cases[] = {
        {"a new draw",
         {kOneDrawAhead},
         {{5, false, makeDraw(0, 0, 0, 0, 5, 0)},
          {22, true, makeDraw(0, 0, 0, 0, 5, 22)},
          {22, false, makeDraw(0, 0, 0, 0, 5, 22)},
          {39, false, makeDraw(0, 0, 0, 5, 39, 22)},
          {12, false, makeDraw(0, 0, 5, 12, 39, 22)},
          {1, false, makeDraw(0, 1, 5, 12, 39, 22)},
          {30, false, makeDraw(1, 5, 12, 30, 39, 22)},
          {7, true, makeDraw(1, 5, 12, 30, 39, 7)},
          {12, true, makeDraw(1, 5, 12, 30, 39, 7)},
          {2, false, makeDraw(1, 5, 12, 30, 39, 7)},
          {5, false, makeDraw(0, 1, 12, 30, 39, 7)}}},
        {"the last draw changed",
         {},
         {{24, false, makeDraw(0, 18, 19, 30, 31, 11)},
          {11, false, makeDraw(0, 18, 19, 30, 31, 11)},
          {2, false, makeDraw(2, 18, 19, 30, 31, 11)},
          {38, true, makeDraw(2, 18, 19, 30, 31, 38)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EntryView v(c.presses);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(testing::Message() << (step.right ? "right " : "left ") << step.number);
            v.click(step.number, step.right);
            ASSERT_EQ(v.state().entryBuffer, step.after);
            v.expectShows(step.after);
            EXPECT_TRUE(v.host.topFramebuffer() == v.host.freshPaint(v.view()));
        }
    }
}

// A repaint, for instance after the help dialog, shows the same entry and applies no
// click, even one waiting on a number.
TEST(DrawEntryView, RepaintAppliesNoClick) {
    EntryView v({});
    v.click(24);
    const Draw entered = v.state().entryBuffer;
    v.state().clickX = static_cast<std::int16_t>(cellOf(5).x);
    v.state().clickY = static_cast<std::int16_t>(cellOf(5).y);
    v.session.requestRepaint(v.view());
    v.host.pumpRepaints();
    EXPECT_EQ(v.state().entryBuffer, entered);
    v.expectShows(entered);
}

// The whole road of two new draws: clicked in with the mouse, saved, and shown by the
// date view for its date, which is then the last draw; the next entry is the day after.
TEST(DrawEntryView, SavingNewDrawsThroughTheView) {
    EntryView v({kOneDrawAhead});
    const struct {
        const char* date;
        std::vector<int> regulars;
        int bonus;
        Draw saved;
        int dateRow, dateColumn;
    } rounds[] = {
        {"Thursday February 27, 1997", {33, 4, 17, 26, 9}, 38, makeDraw(4, 9, 17, 26, 33, 38), 5, 5},
        {"Friday February 28, 1997", {1, 2, 3, 39, 38}, 20, makeDraw(1, 2, 3, 38, 39, 20), 5, 6},
    };
    int drawCount = v.archive.drawCount();
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.date);
        EXPECT_TRUE(v.showsText(80, 33, r.date, colours::yellow));
        for (int n : r.regulars) v.click(n);
        ASSERT_TRUE(v.host.pressButton(kSaveEntry));
        v.host.pumpRepaints();
        EXPECT_EQ(v.state().viewState, ViewState::enterNewData) << "no bonus yet: not saved";
        EXPECT_EQ(v.archive.drawCount(), drawCount);
        v.click(r.bonus, true);
        ASSERT_TRUE(v.host.pressButton(kSaveEntry));
        v.host.pumpRepaints();

        EXPECT_EQ(v.state().viewState, ViewState::entrySelectDate);
        EXPECT_EQ(v.archive.drawCount(), ++drawCount);
        EXPECT_EQ(v.archive.historyDraw(drawCount - 1), r.saved);
        EXPECT_EQ(v.state().entryRow, 312);
        EXPECT_EQ(v.session.cursorDateText, r.date);
        for (int j = 1; j <= 5; ++j) EXPECT_TRUE(v.showsText(48 * j + 286, 168, valueText(r.saved.cell(j)), colours::blue));
        EXPECT_TRUE(v.showsText(586, 168, valueText(r.saved.bonus()), colours::yellow));
        const int left = 40 * r.dateColumn - 15, top = 36 * r.dateRow + 55;
        EXPECT_EQ(v.at(left, top + 12), colours::red);
        EXPECT_EQ(v.at(left + 29, top + 12), colours::red);
        EXPECT_TRUE(v.host.topFramebuffer() == v.host.freshPaint(v.view()));

        ASSERT_TRUE(v.host.pressButton(kOneDrawAhead));  // the next draw, the day after
        v.enter();
        EXPECT_EQ(v.state().entryBuffer, Draw{});
    }
    EXPECT_TRUE(v.showsText(80, 33, "Saturday March  1, 1997", colours::yellow));
}

// Changing an old draw replaces it; the date view shows the new numbers for its date.
TEST(DrawEntryView, SavingAChangedDrawThroughTheView) {
    EntryView v({kOneDrawBack});  // Tuesday February 25, 1997
    const Draw before = v.state().entryBuffer;
    ASSERT_TRUE(isValidDraw(before));
    int added = 0;
    for (int n = 1; n <= 39 && added == 0; ++n)
        if (!before.contains(n, 6)) {
            v.click(before.cell(3));
            v.click(n);
            added = n;
        }
    const Draw changed = v.state().entryBuffer;
    ASSERT_TRUE(changed.contains(added, 5));
    ASSERT_TRUE(v.host.pressButton(kSaveEntry));
    v.host.pumpRepaints();
    EXPECT_EQ(v.state().viewState, ViewState::entrySelectDate);
    EXPECT_EQ(v.archive.drawCount(), 529);
    EXPECT_EQ(v.archive.historyDraw(527), changed);
    EXPECT_EQ(v.state().entryRow, 311);
    for (int j = 1; j <= 5; ++j) EXPECT_TRUE(v.showsText(48 * j + 286, 168, valueText(changed.cell(j)), colours::blue));
}

}  // namespace
}  // namespace kesto5
