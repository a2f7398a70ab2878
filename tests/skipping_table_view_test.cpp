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

// The table's rules: blue 2-pixel lines between the rows and columns of cells, red
// 5-pixel lines round the table and under its headings, which stand over the blue ones.
void expectRules(const Framebuffer& fb) {
    for (int i = 1; i <= 9; ++i) {
        const int x = 40 * i + 139, y = 30 * i + 63;
        EXPECT_TRUE(test::lineAt(fb, x, 36, x, 59, 2, colours::blue)) << i;
        EXPECT_TRUE(test::lineAt(fb, x, 65, x, 360, 2, colours::blue)) << i;
        EXPECT_TRUE(test::lineAt(fb, 102, y, 135, y, 2, colours::blue)) << i;
        EXPECT_TRUE(test::lineAt(fb, 141, y, 536, y, 2, colours::blue)) << i;
    }
    for (int y : {32, 62, 363}) EXPECT_TRUE(test::lineAt(fb, 98, y, 539, y, 5, colours::red)) << y;
    for (int x : {98, 138, 539}) EXPECT_TRUE(test::lineAt(fb, x, 35, x, 363, 5, colours::red)) << x;
}

// The fixed parts as the window shows them: the frame, the headings of the gaps' units
// and tens in black, the rules, and the texts at their places.
TEST(SkippingTableView, ShowsTheTableAndItsTexts) {
    test::StandInGlyphs glyphs;
    SkippingView v(glyphs);
    const Framebuffer& fb = v.host.topFramebuffer();
    EXPECT_TRUE(test::frameAt(fb, 1, 1, 636, 438, 3, colours::red));
    for (int i = 0; i <= 9; ++i) EXPECT_TRUE(v.showsText(40 * i + 156, 40, std::to_string(i), colours::black)) << i;
    for (int i = 1; i <= 9; ++i) EXPECT_TRUE(v.showsText(111, 30 * i + 70, std::to_string(10 * i), colours::black)) << i;
    expectRules(fb);
    EXPECT_TRUE(v.showsText(500, 7, "Tested Number:", colours::navy));
    EXPECT_TRUE(v.showsText(232, 372, "Bonus Numbers:", colours::navy));
    EXPECT_TRUE(v.showsText(610, 7, padded(1, 2) + "  ", colours::yellow));
    EXPECT_TRUE(v.showsText(350, 372, "Included ", colours::yellow));
    EXPECT_TRUE(v.showsText(240, 7, "          Past  312  Draws", colours::blue));
}

// The internal command in states of each kind: the number, the bonus word, every cell's
// figure and the span's text, with the rules beside the cells mended, and nothing of the
// state before left over.
TEST(SkippingTableView, RedrawShowsTheFiguresOfTheState) {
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
        v.host.drawNow(v.view(), [&](DrawingSurface& s) { skippingTableInternalDraw(v.session, v.view(), kRedrawSkippingTable, s); });

        const SkippingHabits h = computeSkippingHabits(v.archive, c.number, bonusOfCells(c.bonus), spanOfNumber(c.window));
        std::map<int, int> counts;
        for (int g = 0; g < 100; ++g)
            if (h.gapCount[static_cast<std::size_t>(g)] != 0) counts[g] = h.gapCount[static_cast<std::size_t>(g)];
        v.expectCells(counts);
        expectRules(v.host.topFramebuffer());
        EXPECT_TRUE(v.showsText(610, 7, padded(c.number, 2) + "  ", colours::yellow));
        EXPECT_TRUE(v.showsText(350, 372, c.bonus == 6 ? "Included " : "Excluded", colours::yellow));
        EXPECT_TRUE(v.showsText(240, 7, c.windowText, colours::blue));
        EXPECT_TRUE(c.window == 6 ? v.showsText(200, 7, "529", colours::yellow) : v.showsText(200, 7, "          ", colours::blue));
        EXPECT_TRUE(v.host.topFramebuffer() == v.host.freshPaint(v.view()));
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
