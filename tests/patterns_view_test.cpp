#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_host.h"
#include "resources/command_ids.h"
#include "stand_in_glyphs.h"
#include "view_test_support.h"
#include "views/session.h"
#include "views/patterns_view.h"
#include "graphics/recording_surface.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;


struct PatternsView : test::RunningProgram<> {
    PatternsView() {
        host.pressButton(kOpenPatterns);
        host.pumpRepaints();
    }
    AnalysisWindow& view() { return session.topWindow(); }

    // The pixels of a mark: one column, six rows.
    bool markIs(int row, int number, Colour c) const {
        for (int y = 8 * number + 28; y <= 8 * number + 33; ++y)
            if (at(2 * row + 6, y) != c) return false;
        return true;
    }
    testing::AssertionResult showsText(int x, int y, const std::string& text, Colour ink, int right = kClientWidth) const {
        return test::textAt(host.topFramebuffer(), x, y, text, ink, colours::lightGrey, test::StandInGlyphs::kCellHeight, right);
    }
    // Every mark of the picture: the indicated number's in yellow, the others in purple,
    // the bonus marks light grey while the bonus is left out.
    void expectMarks(int bonus, int indicated) const {
        for (int r = 1; r <= 312; ++r)
            for (int j = 1; j <= 6; ++j) {
                const int n = archive.recentDraw(r).cell(j);
                const Colour want = j > bonus ? colours::lightGrey : n == indicated ? colours::yellow : colours::purple;
                ASSERT_TRUE(markIs(r, n, want)) << "row " << r << " cell " << j;
            }
    }
};

const std::string kFigure(1, kFigureSpace);

// The texts round the picture, at their places in their colours.
TEST(PatternsView, ShowsItsTexts) {
    PatternsView v;
    EXPECT_TRUE(v.showsText(132, 10, "Bonus Numbers:", colours::navy));
    EXPECT_TRUE(v.showsText(250, 10, "Included ", colours::blue));
    // With the stand-in glyphs the number's field covers the text's end.
    EXPECT_TRUE(v.showsText(440, 10, "Indicated Number:", colours::maroon, 563));
    EXPECT_TRUE(v.showsText(563, 10, kFigure + "1 ", colours::yellow));
    EXPECT_TRUE(v.showsText(7, 367, "<-312 Draws Back", colours::navy));
    EXPECT_TRUE(v.showsText(270, 367, "Past  312  Draws", colours::blue));
    EXPECT_TRUE(v.showsText(570, 367, "Present->", colours::navy));
}

// The internal command with and without the bonus, and with a click waiting: the click
// picks the number before anything is drawn and is then used up, and the window shows
// what a whole paint of the new state shows.
TEST(PatternsView, RedrawAppliesAWaitingClick) {
    const struct {
        int bonus, clickY, indicated;
    } cases[] = {
        {6, -1, 1},
        {5, 200, 21},
        {5, 34, 1},
        {6, 345, 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bonus " << c.bonus << " click " << c.clickY);
        PatternsView v;
        v.state().bonus = bonusOfCells(c.bonus);
        v.state().clickY = static_cast<std::int16_t>(c.clickY);
        v.host.drawNow(v.view(), [&](DrawingSurface& s) { patternsInternalDraw(v.session, v.view(), kRedrawPatterns, s); });
        EXPECT_EQ(v.state().testedNumber, c.indicated);
        EXPECT_EQ(v.state().clickY, -1);
        v.expectMarks(c.bonus, c.indicated);
        EXPECT_TRUE(v.showsText(250, 10, c.bonus == 6 ? "Included " : "Excluded", colours::blue));
        EXPECT_TRUE(v.showsText(563, 10, test::field(c.indicated, 2) + " ", colours::yellow));
        EXPECT_TRUE(v.host.topFramebuffer() == v.host.freshPaint(v.view()));
    }
}

TEST(PatternsView, OtherInternalCommandsDrawNothing) {
    PatternsView v;
    RecordingSurface drawn;
    for (int id : {kDrawCalendarContents, kRedrawSkippingTable, kRedrawEntry})
        patternsInternalDraw(v.session, v.view(), id, drawn);
    EXPECT_TRUE(drawn.calls().empty());
}

// Every mark of the picture, after each change of the bonus: the indicated number's in
// yellow, the others in purple, the bonus marks light grey while the bonus is left out.
TEST(PatternsView, MarksFollowTheIndicatedNumberAndTheBonus) {
    PatternsView v;
    v.host.click(300, 200);  // number 21
    ASSERT_EQ(v.state().testedNumber, 21);
    for (int bonus : {5, 6, 5}) {
        SCOPED_TRACE(testing::Message() << "bonus " << bonus);
        v.host.pressButton(bonus == 6 ? kIncludeBonus : kExcludeBonus);
        v.host.pumpRepaints();
        v.expectMarks(bonus, 21);
        EXPECT_TRUE(v.showsText(250, 10, bonus == 6 ? "Included " : "Excluded", colours::blue));
        EXPECT_TRUE(v.showsText(563, 10, "21 ", colours::yellow));
    }
}

// A click sets the number of its band; clicks above or below the picture change
// nothing, not even at the next redraw; the x coordinate plays no part.
TEST(PatternsView, ClickBands) {
    const struct {
        int x, y, number;  // 0: unchanged
    } cases[] = {
        {10, 34, 1}, {600, 41, 1}, {0, 42, 2}, {637, 345, 39}, {320, 200, 21}, {5, 33, 0}, {5, 346, 0}, {5, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "click " << c.x << ", " << c.y);
        PatternsView v;
        v.state().testedNumber = 7;
        v.host.pressButton(kIncludeBonus);
        const std::size_t paints = v.host.paintLog().size();
        v.host.click(c.x, c.y);
        v.host.pumpRepaints();
        const int want = c.number == 0 ? 7 : c.number;
        EXPECT_EQ(v.state().testedNumber, want);
        // Later redraws keep it: an ignored click stored nothing.
        v.host.pressButton(kExcludeBonus);
        v.host.pumpRepaints();
        EXPECT_EQ(v.state().testedNumber, want);
        EXPECT_EQ(v.state().clickY, -1);
        EXPECT_EQ(v.host.paintLog().size(), paints) << "nothing asks for a repaint";
        EXPECT_TRUE(v.showsText(563, 10, (want < 10 ? kFigure : "") + std::to_string(want) + " ", colours::yellow));
        // The former number's marks are purple now, without a repaint.
        for (int r = 1; r <= 312; ++r)
            for (int j = 1; j <= 5; ++j) {
                const int n = v.archive.recentDraw(r).cell(j);
                ASSERT_TRUE(v.markIs(r, n, n == want ? colours::yellow : colours::purple)) << "row " << r;
            }
    }
}

TEST(PatternsView, RightClicksAreIgnored) {
    PatternsView v;
    v.host.click(100, 200, true);
    EXPECT_EQ(v.state().testedNumber, 1);
    patternsMouseDown(v.session, v.view(), 100, 200, true);
    EXPECT_EQ(v.state().testedNumber, 1);
    EXPECT_EQ(v.state().clickY, -1);
}

// "Bonus Numbers EXCLUDED" redraws the picture and its texts in place: no repaint is
// asked for, and what the window shows is what a whole new paint of that state shows.
TEST(PatternsView, BonusButtonsRedrawInPlace) {
    PatternsView v;
    v.host.click(100, 120);
    const std::size_t paints = v.host.paintLog().size();
    for (int button : {kExcludeBonus, kIncludeBonus, kExcludeBonus}) {
        v.host.pressButton(button);
        v.host.pumpRepaints();
        EXPECT_EQ(v.host.paintLog().size(), paints);
        EXPECT_TRUE(v.host.topFramebuffer() == v.host.freshPaint(v.view())) << "after " << button;
    }

    // The same state painted from scratch in a session of its own.
    PatternsView fresh;
    fresh.state().testedNumber = v.state().testedNumber;
    fresh.state().bonus = bonusOfCells(kBonusExcluded);
    EXPECT_TRUE(v.host.topFramebuffer() == fresh.host.freshPaint(fresh.view()));
}

// The fixed parts stay where the paint put them: the ticks under the picture and the
// frame are not touched by a redraw.
TEST(PatternsView, TicksAndFrame) {
    PatternsView v;
    for (int r = 1; r <= 312; ++r) {
        for (int y = 351; y <= 356; ++y) ASSERT_EQ(v.at(2 * r + 6, y), colours::maroon) << r;
        EXPECT_EQ(v.at(2 * r + 6, 357), colours::lightGrey) << r;
        EXPECT_EQ(v.at(2 * r + 7, 353), colours::lightGrey) << r;
    }
    // With the stand-in glyphs "Present->" runs over the frame's right side.
    const Framebuffer& fb = v.host.topFramebuffer();
    EXPECT_TRUE(test::frameAt(fb, 1, 1, 636, 438, 3, colours::violet, Rect{570, 367, kClientWidth, 383}));
}

}  // namespace
}  // namespace kesto5
