#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/skipping_habits.h"
#include "platform/headless/headless_host.h"
#include "platform/qt/qt_glyph_source.h"
#include "resources/command_ids.h"
#include "stand_in_glyphs.h"
#include "view_test_support.h"
#include "test_archives.h"
#include "views/session.h"
#include "graphics/recording_surface.h"
#include "views/skipping_table_view.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;

const std::string kFigure(1, kFigureSpace);

struct SkippingView {
    DrawArchive archive;
    HeadlessHost host;
    Session session{host, archive, TimeOfDay{8, 0, 0, 0}};

    explicit SkippingView(const GlyphSource& glyphs, DrawArchive a = DrawArchive::builtIn())
        : archive(std::move(a)), host(glyphs) {
        session.start();
        host.pumpRepaints();
        host.pressButton(kOpenSkippingHabitTable);
        host.pumpRepaints();
    }
    AnalysisWindow& view() { return session.topWindow(); }
    SelectionState& state() { return session.state(); }
    Colour at(int x, int y) const { return host.topFramebuffer().pixel(x, y); }

    // A button or a menu item, as its id says.
    void act(int id) {
        if (kSpanItems.holds(id) || kNumberItems.holds(id)) ASSERT_TRUE(host.chooseMenuItem(id)) << id;
        else ASSERT_TRUE(host.pressButton(id)) << id;
        host.pumpRepaints();
    }
    // Whether `text` stands at (x, y) in `ink` on light grey, as the stand-in glyphs draw it.
    bool showsText(int x, int y, const std::string& text, Colour ink) const {
        return test::showsTextOnGrey(host.topFramebuffer(), x, y, text, ink);
    }
    // The figure of gap cell 10r + k: three characters, blank for a count of 0.
    bool cellShows(int gap, int count) const {
        const int r = gap / 10, k = gap % 10;
        std::string text = count == 0 ? std::string(3, kFigureSpace) : std::to_string(count);
        while (text.size() < 3) text.insert(0, kFigure);
        return showsText(147 + 40 * k, 70 + 30 * r, text, colours::purple);
    }
    // Every cell against `counts`; cells not named must be blank.
    void expectCells(const std::map<int, int>& counts) const {
        for (int g = 0; g < 100; ++g) {
            const auto it = counts.find(g);
            EXPECT_TRUE(cellShows(g, it == counts.end() ? 0 : it->second)) << "cell " << g;
        }
    }
};

std::string padded(int n, int width) {
    std::string s = std::to_string(n);
    while (static_cast<int>(s.size()) < width) s.insert(0, kFigure);
    return s;
}

TEST(SkippingTableView, PaintFollowsItsSteps) {
    test::StandInGlyphs glyphs;
    SkippingView v(glyphs);
    RecordingSurface painted;
    paintSkippingTable(v.session, v.view(), painted);

    RecordingSurface s;
    s.setBackgroundColour(colours::lightGrey);
    s.drawFrame(1, 1, 636, 438, 3, colours::red);
    s.setTextColour(colours::black);
    s.drawText(156, 40, "0", 1);
    for (int i = 1; i <= 9; ++i) {
        s.drawText(40 * i + 156, 40, std::to_string(i), 1);
        s.drawText(111, 30 * i + 70, std::to_string(10 * i), 2);
        s.drawLine(102, 30 * i + 63, 536, 30 * i + 63, PenStyle::solid, 2, colours::blue);
        s.drawLine(40 * i + 139, 36, 40 * i + 139, 360, PenStyle::solid, 2, colours::blue);
    }
    s.drawLine(98, 32, 539, 32, PenStyle::solid, 5, colours::red);
    s.drawLine(98, 62, 539, 62, PenStyle::solid, 5, colours::red);
    s.drawLine(98, 363, 539, 363, PenStyle::solid, 5, colours::red);
    s.drawLine(98, 35, 98, 363, PenStyle::solid, 5, colours::red);
    s.drawLine(138, 35, 138, 363, PenStyle::solid, 5, colours::red);
    s.drawLine(539, 35, 539, 363, PenStyle::solid, 5, colours::red);
    s.setTextColour(colours::navy);
    s.drawText(500, 7, "Tested Number:", 14);
    s.drawText(232, 372, "Bonus Numbers:", 14);
    // The table redraw goes to an immediate surface of its own.
    EXPECT_EQ(painted.toString(), s.toString());
}

TEST(SkippingTableView, RedrawFollowsItsSteps) {
    const struct {
        int number, window, bonus;
        const char* windowText;
    } cases[] = {
        {7, 1, 6, "          Past  312  Draws                  "},
        {2, 6, 5, "  Draws since September 17, 1995"},
        {39, 3, 5, "     Past 3 Months - 91 Draws         "},
    };
    test::StandInGlyphs glyphs;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "number " << c.number << " window " << c.window);
        SkippingView v(glyphs);
        v.state().testedNumber = static_cast<std::int16_t>(c.number);
        v.state().span = spanOfNumber(c.window);
        v.state().bonus = bonusOfCells(c.bonus);
        RecordingSurface drawn;
        skippingTableInternalDraw(v.session, v.view(), kRedrawSkippingTable, drawn);

        const SkippingHabits h = computeSkippingHabits(v.archive, c.number, bonusOfCells(c.bonus), spanOfNumber(c.window));
        RecordingSurface s;
        s.setBackgroundColour(colours::lightGrey);
        s.setTextColour(colours::yellow);
        s.drawText(610, 7, padded(c.number, 2) + "  ", 4);
        if (c.bonus == 6) s.drawText(350, 372, "Included ", 9);
        else s.drawText(350, 372, "Excluded", 8);
        s.setTextColour(colours::purple);
        for (int r = 0; r <= 9; ++r)
            for (int k = 0; k <= 9; ++k) {
                s.drawFilledBox(147 + 40 * k, 70 + 30 * r, 179 + 40 * k, 86 + 30 * r, 1, colours::lightGrey);
                const int count = h.gapCount[static_cast<std::size_t>(10 * r + k)];
                // A zero count leaves a blank field, as wide as a figure.
                s.drawText(147 + 40 * k, 70 + 30 * r, count > 0 ? padded(count, 3) : std::string(3, kFigureSpace), 3);
                // The line right of the cell, mended.
                if (k < 9) s.drawLine(179 + 40 * k, 70 + 30 * r, 179 + 40 * k, 86 + 30 * r, PenStyle::solid, 2, colours::blue);
                else s.drawLine(539, 70 + 30 * r, 539, 86 + 30 * r, PenStyle::solid, 5, colours::red);
            }
        s.setTextColour(colours::blue);
        s.drawFilledBox(200, 7, 500, 23, 1, colours::lightGrey);
        s.drawText(200, 7, "          ", 10);
        s.drawText(240, 7, c.windowText, static_cast<int>(std::string(c.windowText).size()));
        if (c.window == 6) {
            s.setTextColour(colours::yellow);
            s.drawText(200, 7, "529", 3);
        }
        EXPECT_EQ(drawn.toString(), s.toString());
    }
}

TEST(SkippingTableView, OtherInternalCommandsDrawNothing) {
    test::StandInGlyphs glyphs;
    SkippingView v(glyphs);
    RecordingSurface drawn;
    for (int id : {kDrawCalendarContents, kRedrawPatterns, kRedrawEntry})
        skippingTableInternalDraw(v.session, v.view(), id, drawn);
    EXPECT_TRUE(drawn.calls().empty());
}

// The worked examples of the built-in archive, as the user sets them up and sees them.
TEST(SkippingTableView, BuiltInExamples) {
    const struct {
        std::vector<int> actions;
        std::map<int, int> cells;
        bool onlyThese;
    } cases[] = {
        {{kExcludeBonus, numberItem(29), spanItem(5)}, {{27, 1}}, true},
        {{kExcludeBonus, spanItem(5)}, {{1, 1}, {13, 1}}, true},
        {{kExcludeBonus, numberItem(2), spanItem(6)}, {{0, 7}}, false},
    };
    test::StandInGlyphs glyphs;
    for (const auto& c : cases) {
        SkippingView v(glyphs);
        for (int id : c.actions) v.act(id);
        SCOPED_TRACE(testing::Message() << "number " << v.state().testedNumber << " window " << spanNumber(v.state().span));
        if (c.onlyThese) {
            v.expectCells(c.cells);
        } else {
            for (const auto& [gap, count] : c.cells) EXPECT_TRUE(v.cellShows(gap, count)) << "cell " << gap;
        }
        EXPECT_TRUE(v.showsText(610, 7, padded(v.state().testedNumber, 2) + "  ", colours::yellow));
        EXPECT_TRUE(v.showsText(350, 372, "Excluded", colours::yellow));
    }
}

// The draw count stands in yellow before the window text of window 6 only, and goes
// when another window is chosen.
TEST(SkippingTableView, DrawCountOfWindowSix) {
    test::StandInGlyphs glyphs;
    SkippingView v(glyphs);
    v.act(spanItem(6));
    EXPECT_TRUE(v.showsText(200, 7, "529", colours::yellow));
    EXPECT_TRUE(v.showsText(240, 7, "  Draws since September 17, 1995", colours::blue));
    v.act(spanItem(1));
    EXPECT_TRUE(v.showsText(200, 7, "          ", colours::yellow));
    EXPECT_TRUE(v.showsText(240, 7, "          Past  312  Draws", colours::blue));
}

// Gap 37 sits in the row labelled 30 under the header 7, and gaps of 99 or more in the
// bottom-right cell: a fixture where number 5 appears three times.
TEST(SkippingTableView, CellsOfLongGaps) {
    test::HistoryBuilder b(test::kFixtureDraws, test::numbersExcept({5}));
    const int last = b.lastIndex();
    b.put(last - 200, 1, 5).put(last - 41, 1, 5).put(last - 3, 1, 5);
    test::StandInGlyphs glyphs;
    SkippingView v(glyphs, b.build());
    v.act(numberItem(5));
    // Gaps 199 and 158 pooled, 37 between the last two, and the running gap of 3.
    v.expectCells({{99, 2}, {37, 1}, {3, 1}});
    v.act(spanItem(5));
    v.expectCells({{37, 1}, {3, 1}});
}

// Every selection change redraws the table in place, without a repaint, and leaves
// nothing of what stood there before: the window shows what a whole paint of the final
// state shows in a session of its own. Both with the stand-in glyphs and the real font,
// whose texts and digits differ in size.
TEST(SkippingTableView, ChangesLeaveNoGhosts) {
    const std::vector<std::vector<int>> sequences = {
        {spanItem(6), spanItem(1)},
        {spanItem(6), spanItem(4), spanItem(2)},
        {numberItem(2), spanItem(6), spanItem(5)},
        {kExcludeBonus, numberItem(29), spanItem(5), kIncludeBonus},
        {spanItem(6), kNumberDown, kNumberDown, kNumberUp},
        {numberItem(39), kNumberUp, spanItem(6), spanItem(3)},
        {kExcludeBonus, numberItem(2), spanItem(6), kIncludeBonus, spanItem(1), kNumberDown},
    };
    test::StandInGlyphs standIn;
    const Outcome<std::unique_ptr<QtGlyphSource>> font = QtGlyphSource::load();
    ASSERT_TRUE(font) << font.error();
    for (const GlyphSource* glyphs : {static_cast<const GlyphSource*>(&standIn), static_cast<const GlyphSource*>(font->get())})
        for (const auto& actions : sequences) {
            SkippingView v(*glyphs);
            const std::size_t paints = v.host.paintLog().size();
            std::string done;
            for (int id : actions) {
                v.act(id);
                done += " " + std::to_string(id);
                SkippingView fresh(*glyphs);
                fresh.state().testedNumber = v.state().testedNumber;
                fresh.state().span = v.state().span;
                fresh.state().bonus = v.state().bonus;
                ASSERT_TRUE(v.host.topFramebuffer() == fresh.host.freshPaint(fresh.view()))
                    << (glyphs == &standIn ? "stand-in" : "real font") << " after" << done;
            }
            EXPECT_EQ(v.host.paintLog().size(), paints) << "a repaint was asked for after" << done;
        }
}

}  // namespace
}  // namespace kesto5
