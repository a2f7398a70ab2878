// The shared command table, driven through the headless host as a user would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "resources/command_ids.h"
#include "help/dialogs.h"
#include "test_archives.h"
#include "views/session.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;

// Text pixels do not matter here: every byte is an empty 8-pixel cell.
class BlankGlyphs : public GlyphSource {
public:
    BlankGlyphs() { glyph_.advance = 8; }
    int cellHeight() const override { return 16; }
    // The byte is ignored and one shared glyph is returned by reference, so the reference is good
    // only as long as this object lives.
    const Glyph& glyph(std::uint8_t) const override { return glyph_; }

private:
    Glyph glyph_;
};

// Bundles the archive, the headless host and the session one test needs. Tests that loop over
// cases build a new one for each case, so no selection, open window or logged dialog carries over
// from one case to the next.
class Program {
public:
    // The session gets the member archive_, because the parameter has been moved from by then. The
    // fixed time of day keeps runs independent of the clock. Starting the session and pumping
    // repaints here means a test begins with the main window already open.
    explicit Program(DrawArchive archive = DrawArchive::builtIn())
        : archive_(std::move(archive)), host_(glyphs_), session_(host_, archive_, TimeOfDay{10, 0, 0, 0}) {
        session_.start();
        host_.pumpRepaints();
    }

    HeadlessHost& host() { return host_; }
    Session& session() { return session_; }
    SelectionState& state() { return session_.state(); }
    DrawArchive& archive() { return archive_; }
    // Gives the view state number of each open window in the session's order, the main window
    // first: {0} alone at the start, {0, 5, 11} with a date view and its follow-on view open.
    std::vector<int> stack() const {
        std::vector<int> v;
        for (const AnalysisWindow* w : session_.windows()) v.push_back(numberOf(w->viewState()));
        return v;
    }
    // Presses buttons of the top window, stopping at one it does not have.
    bool press(std::initializer_list<int> ids) {
        // Buttons pressed before a missing one keep their effect, and repaints are pumped only
        // once all were found. True says that the buttons exist, not that they did anything:
        // kSaveEntry on an incomplete entry gives true and saves nothing.
        for (int id : ids)
            if (!host_.pressButton(id)) return false;
        host_.pumpRepaints();
        return true;
    }

private:
    // The declaration order matters: members are built from top to bottom and destroyed in
    // reverse. The host is built from glyphs_, and the session from the host and the archive, so
    // session_ has to stay last.
    BlankGlyphs glyphs_;
    DrawArchive archive_;
    HeadlessHost host_;
    Session session_;
};

// Collects the menu items that are enabled while no view is open and grey in the main window once
// one is: kAbout and the range kMainHelpItems, both of its ends included.
std::vector<int> mainOnlyItems() {
    std::vector<int> ids{kAbout};
    for (int id = kMainHelpItems.first; id <= kMainHelpItems.last; ++id) ids.push_back(id);
    return ids;
}
const std::vector<int> kMainOnlyItems = mainOnlyItems();

TEST(WindowFramework, StartValues) {
    Program p;
    EXPECT_EQ(p.stack(), std::vector<int>{0});
    EXPECT_EQ(p.host().title(), "Corvessa 'Kesto 5' Lottery Analyzer");
    EXPECT_EQ(p.state().viewState, ViewState::mainOnly);
    EXPECT_EQ(p.state().testedNumber, 1);
    // Six cells a draw means that the bonus is counted; kExcludeBonus brings this down to 5.
    EXPECT_EQ(cellsCounted(p.state().bonus), 6);
    for (int id : kMainOnlyItems) EXPECT_TRUE(p.host().menuItemEnabled(id)) << id;
}

// Each main-window button opens its view; "Exit" brings the main window back.
TEST(WindowFramework, EveryViewOpensAndCloses) {
    const struct {
        int button, viewState;
        const char* title;
    } cases[] = {
        {kOpenFrequencyAnalyzer, 1, "Frequency Analyzer"},
        {kOpenRegressionAnalyzer, 2, "Regression Analyzer"},
        {kOpenConjunctionAnalyzer, 3, "Conjunction Analyzer"},
        {kOpenOverdueChart, 4, "'OVERDUE' Chart"},
        {kOpenFrequencyChartSelectDate, 5, "Frequency Chart - Select Date"},
        {kOpenPatterns, 6, "Patterns"},
        {kOpenEntrySelectDate, 7, "Enter New or Change Old Data - Select Date"},
        {kOpenTrendGraphSelectDate, 8, "Archives - Trend Graph Select Date"},
        {kOpenSkippingHabitTable, 9, "Skipping Habit Table"},
        {kOpenRandomGenerator, 10, "Random Numbers Generator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Program p;
        ASSERT_TRUE(p.press({c.button}));
        EXPECT_EQ(numberOf(p.state().viewState), c.viewState);
        EXPECT_EQ(p.stack(), (std::vector<int>{0, c.viewState}));
        EXPECT_EQ(p.host().title(), c.title);
        // The main window is named in the calls below because it is covered now, and a call
        // without a window would ask the view on top.
        AnalysisWindow& main = p.session().mainWindow();
        for (int id : kMainOnlyItems) EXPECT_FALSE(p.host().menuItemEnabled(main, id)) << id;

        // The main window's buttons do nothing while a view is open.
        for (int id = kOpenViewButtons.first; id <= kExitProgram; ++id) ASSERT_TRUE(p.host().pressButton(main, id));
        EXPECT_EQ(p.stack(), (std::vector<int>{0, c.viewState}));
        // The loop above runs up to kExitProgram, so this also shows that the exit button of a
        // covered main window does not end the session.
        EXPECT_FALSE(p.session().ended());

        ASSERT_TRUE(p.press({kExitView}));
        EXPECT_EQ(p.state().viewState, ViewState::mainOnly);
        EXPECT_EQ(p.stack(), std::vector<int>{0});
        for (int id : kMainOnlyItems) EXPECT_TRUE(p.host().menuItemEnabled(id)) << id;
    }
}

// Covers the exit with no view open: the session ends, the host is asked to quit and no window is
// left. The refusal while a view is open is checked in EveryViewOpensAndCloses.
TEST(WindowFramework, ExitProgramEndsOnlyFromTheMainWindow) {
    Program p;
    ASSERT_TRUE(p.press({kExitProgram}));
    EXPECT_TRUE(p.session().ended());
    EXPECT_TRUE(p.host().quitRequested());
    EXPECT_EQ(p.host().windowCount(), 0u);
}

// The date views open their follow-on views on top and take them back.
TEST(WindowFramework, FollowOnViews) {
    // dateView and followOn are view state numbers and helpItem is the date view's own help
    // command. jumpMenus tells whether the four jump items turn grey in the date view while it is
    // covered; for the entry view the host reports them enabled throughout.
    const struct {
        int button, dateView, followOn, helpItem;
        bool jumpMenus;
        const char* title;
    } cases[] = {
        {kOpenFrequencyChartSelectDate, 5, 11, kFrequencyChartSelectDateHelp, true, "Frequency Chart"},
        {kOpenEntrySelectDate, 7, 13, kEntrySelectDateHelp, false, "Enter New Data"},
        {kOpenTrendGraphSelectDate, 8, 12, kTrendGraphSelectDateHelp, true, "Trend Graph"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Program p;
        ASSERT_TRUE(p.press({c.button, kOpenFollowOnView}));
        EXPECT_EQ(numberOf(p.state().viewState), c.followOn);
        EXPECT_EQ(p.stack(), (std::vector<int>{0, c.dateView, c.followOn}));
        EXPECT_EQ(p.host().title(), c.title);
        // Index 1 is the date view, between the main window at 0 and the follow-on view at 2, as
        // the stack has just shown.
        AnalysisWindow& dateView = *p.session().windows()[1];
        EXPECT_FALSE(p.host().menuItemEnabled(dateView, c.helpItem));
        for (int id : {kGoBack100, kGoBack1000, kGoForward100, kGoForward1000})
            EXPECT_EQ(p.host().menuItemEnabled(dateView, id), !c.jumpMenus) << id;

        // The covered date view's buttons do nothing, its Exit included.
        const int cursor = p.state().dateCursor;
        // Each press still returns true, since the covered window has the button. Only the
        // unchanged stack and cursor below prove that the command was ignored.
        for (int id : {kExitView, kOpenFollowOnView, kOneDrawBack, kOneDrawAhead, kEightDrawsBack, kEightDrawsAhead,
                       kLastEnteredDraw})
            ASSERT_TRUE(p.host().pressButton(dateView, id)) << id;
        EXPECT_EQ(p.stack(), (std::vector<int>{0, c.dateView, c.followOn}));
        EXPECT_EQ(p.state().dateCursor, cursor);

        ASSERT_TRUE(p.press({kExitFollowOnView}));
        EXPECT_EQ(numberOf(p.state().viewState), c.dateView);
        EXPECT_EQ(p.stack(), (std::vector<int>{0, c.dateView}));
        EXPECT_EQ(p.state().dateCursor, cursor);
        EXPECT_TRUE(p.host().menuItemEnabled(c.helpItem));
        for (int id : {kGoBack100, kGoBack1000, kGoForward100, kGoForward1000})
            EXPECT_TRUE(p.host().menuItemEnabled(id)) << id;
    }
}

// One program runs through the whole test, so each step relies on the number, bonus and span left
// by the steps before it.
TEST(WindowFramework, SelectionCommands) {
    Program p;
    ASSERT_TRUE(p.press({kOpenRegressionAnalyzer}));
    // The tested number wraps round within 1..39: down from 1 gives 39, and up from 39 gives 1
    // again.
    ASSERT_TRUE(p.press({kNumberDown}));
    EXPECT_EQ(p.state().testedNumber, 39);
    ASSERT_TRUE(p.press({kNumberUp}));
    EXPECT_EQ(p.state().testedNumber, 1);
    ASSERT_TRUE(p.host().chooseMenuItem(numberItem(25)));
    EXPECT_EQ(p.state().testedNumber, 25);
    ASSERT_TRUE(p.press({kExcludeBonus}));
    EXPECT_EQ(cellsCounted(p.state().bonus), 5);
    // kExitView has to come first, because the main window's buttons do nothing while another view
    // is open.
    ASSERT_TRUE(p.press({kExitView, kOpenSkippingHabitTable}));  // it keeps number and bonus
    EXPECT_EQ(p.state().testedNumber, 25);
    EXPECT_EQ(cellsCounted(p.state().bonus), 5);
    ASSERT_TRUE(p.host().chooseMenuItem(spanItem(6)));
    EXPECT_EQ(spanNumber(p.state().span), 6);
    ASSERT_TRUE(p.press({kExitView, kOpenFrequencyAnalyzer}));  // it starts again on 312 draws
    EXPECT_EQ(spanNumber(p.state().span), 1);
    ASSERT_TRUE(p.host().chooseMenuItem(spanItem(4)));
    EXPECT_EQ(spanNumber(p.state().span), 4);
    EXPECT_FALSE(p.host().chooseMenuItem(spanItem(6))) << "the analyzer's menu has no sixth span";
    EXPECT_FALSE(p.host().chooseMenuItem(numberItem(25))) << "nor a number menu";
}

// A bonus change in the frequency analyzer repaints exactly the chart area.
TEST(WindowFramework, RepaintRequestCoversTheChartArea) {
    Program p;
    ASSERT_TRUE(p.press({kOpenFrequencyAnalyzer}));
    // The log is measured after press() has pumped the view's opening paint. The one entry added
    // later must therefore come from the bonus change, and a second repaint would fail the size
    // check.
    const std::size_t before = p.host().paintLog().size();
    ASSERT_TRUE(p.press({kExcludeBonus}));
    ASSERT_EQ(p.host().paintLog().size(), before + 1);
    EXPECT_EQ(p.host().paintLog().back(), kRepaintRect);
}

// Draw indices run from 0 to 528. View 7 counts rows from 1 to 313 instead: row 312 is the last
// entered draw, 312 + 216 = 528, and row 313 is the next draw, still to be entered.
struct NavigationCase {
    int view;           // 5, 7 or 8
    int startCommand;   // command that puts the cursor in place first, or 0
    int startCursor;    // cursor (views 5, 8) or row (view 7) wanted before the command
    int command;
    int wantCursor;
};

TEST(WindowFramework, DateNavigation) {
    // Steps stop at the ends instead of wrapping: 521 + 8 = 529 becomes 528, 7 - 8 becomes 0, and
    // 427 + 100 = 527 is left alone. In view 7, 305 + 8 = 313 is allowed and 8 - 8 = 0 becomes 1,
    // while kLastEnteredDraw goes to 312, not 313.
    const NavigationCase cases[] = {
        {5, 0, 528, kOneDrawAhead, 528},    {5, 0, 528, kOneDrawBack, 527},     {8, 0, 0, kOneDrawBack, 0},
        {8, 0, 0, kOneDrawAhead, 1},        {5, 0, 520, kEightDrawsAhead, 528}, {5, 0, 521, kEightDrawsAhead, 528},
        {5, 0, 8, kEightDrawsBack, 0},      {5, 0, 7, kEightDrawsBack, 0},      {8, 0, 300, kGoForward1000, 528},
        {8, 0, 99, kGoBack100, 0},          {8, 0, 100, kGoBack100, 0},         {8, 0, 101, kGoBack100, 1},
        {8, 0, 0, kLastEnteredDraw, 528},   {5, 0, 300, kFirstEnteredDraw, 0},  {8, 0, 429, kGoForward100, 528},
        {8, 0, 428, kGoForward100, 528},    {8, 0, 427, kGoForward100, 527},    {5, 0, 400, kGoBack1000, 0},
        // view 7 moves the row; the cursor follows as row + 216
        {7, 0, 312, kOneDrawAhead, 313},    {7, 0, 305, kEightDrawsAhead, 313}, {7, 0, 304, kEightDrawsAhead, 312},
        {7, 0, 8, kEightDrawsBack, 1},      {7, 0, 9, kEightDrawsBack, 1},      {7, 0, 313, kLastEnteredDraw, 312},
        {7, 0, 1, kOneDrawBack, 1},         {7, 0, 313, kOneDrawAhead, 313},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " from " << c.startCursor << " command " << c.command);
        Program p;
        ASSERT_TRUE(p.press({openButtonOf(c.view)}));
        if (c.view == 7) {
            // Row and cursor are set together because view 7 keeps the cursor at row + 216;
            // setting one alone would start the case from a state that breaks this rule.
            p.state().entryRow = static_cast<std::int16_t>(c.startCursor);
            p.state().dateCursor = static_cast<std::int16_t>(c.startCursor + 216);
        } else {
            p.state().dateCursor = static_cast<std::int16_t>(c.startCursor);
        }
        // Some commands are buttons and others menu items, depending on the view. The menu is
        // tried only if the top window has no such button, so a command is not carried out twice.
        p.host().pressButton(c.command) || p.host().chooseMenuItem(c.command);
        if (c.view == 7) {
            EXPECT_EQ(p.state().entryRow, c.wantCursor);
            EXPECT_EQ(p.state().dateCursor, c.wantCursor + 216);
        } else {
            EXPECT_EQ(p.state().dateCursor, c.wantCursor);
        }
    }
}

TEST(WindowFramework, DateViewsOpenOnTheirDraw) {
    Program p;
    ASSERT_TRUE(p.press({kOpenFrequencyChartSelectDate}));
    EXPECT_EQ(p.state().dateCursor, 528);
    // The limit is one past the last index: 529 draws have the indices 0 to 528.
    EXPECT_EQ(p.state().dateLimit, 529);
    ASSERT_TRUE(p.press({kOneDrawBack, kExitView, kOpenFrequencyChartSelectDate}));
    EXPECT_EQ(p.state().dateCursor, 528) << "reopening resets the selection";
    ASSERT_TRUE(p.press({kExitView, kOpenTrendGraphSelectDate}));
    // The trend graph's date view opens on the oldest draw, unlike the other two, which open on
    // the newest.
    EXPECT_EQ(p.state().dateCursor, 0);
    ASSERT_TRUE(p.press({kExitView, kOpenEntrySelectDate}));
    EXPECT_EQ(p.state().entryRow, 312);
    EXPECT_EQ(p.state().dateCursor, 528);
    EXPECT_FALSE(p.host().pressButton(kFirstEnteredDraw)) << "view 7 has no first-draw button";
}

TEST(WindowFramework, HelpCommandsShowTheirDialogs) {
    const struct {
        // An empty list chooses the item from the main window. Related topics have separate
        // dialogs: DIALOG_5 from the main window, DIALOG_5A in the date view and DIALOG_5B in its
        // follow-on view.
        std::vector<int> buttons;  // reach the window
        int command;
        const char* dialog;
    } cases[] = {
        {{}, kAbout, "ABOUT"},
        {{}, kFrequencyAnalyzerHelp, "DIALOG_1"},
        {{}, kFrequencyChartOverviewHelp, "DIALOG_5"},
        {{}, kEntryOverviewHelp, "DIALOG_7"},
        {{}, kTrendGraphOverviewHelp, "DIALOG_8"},
        {{}, kRandomGeneratorHelp, "DIALOG_0"},
        {{kOpenFrequencyAnalyzer}, kFrequencyAnalyzerHelp, "DIALOG_1"},
        {{kOpenRegressionAnalyzer}, kRegressionAnalyzerHelp, "DIALOG_2"},
        {{kOpenConjunctionAnalyzer}, kConjunctionAnalyzerHelp, "DIALOG_3"},
        {{kOpenOverdueChart}, kOverdueChartHelp, "DIALOG_4"},
        {{kOpenFrequencyChartSelectDate}, kFrequencyChartSelectDateHelp, "DIALOG_5A"},
        {{kOpenFrequencyChartSelectDate, kOpenFollowOnView}, kFrequencyChartHelp, "DIALOG_5B"},
        {{kOpenPatterns}, kPatternsHelp, "DIALOG_6"},
        {{kOpenEntrySelectDate}, kEntrySelectDateHelp, "DIALOG_7A"},
        {{kOpenEntrySelectDate, kOpenFollowOnView}, kEnterNewDataHelp, "DIALOG_7B"},
        {{kOpenTrendGraphSelectDate}, kTrendGraphSelectDateHelp, "DIALOG_8A"},
        {{kOpenTrendGraphSelectDate, kOpenFollowOnView}, kTrendGraphHelp, "DIALOG_8B"},
        {{kOpenSkippingHabitTable}, kSkippingHabitTableHelp, "DIALOG_9"},
        {{kOpenRandomGenerator}, kRandomGeneratorHelp, "DIALOG_0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        Program p;
        for (int b : c.buttons) ASSERT_TRUE(p.press({b}));
        ASSERT_TRUE(p.host().chooseMenuItem(c.command));
        // Comparing the whole list also proves that no second dialog was shown.
        ASSERT_EQ(p.host().dialogsShown(), std::vector<std::string>{c.dialog});
        EXPECT_EQ(p.stack().back(), numberOf(p.state().viewState)) << "a dialog changes nothing";
    }
    // The main window's help items are grey while a view is open.
    Program p;
    ASSERT_TRUE(p.press({kOpenFrequencyAnalyzer}));
    AnalysisWindow& main = p.session().mainWindow();
    EXPECT_FALSE(p.host().menuItemEnabled(main, kFrequencyChartOverviewHelp));
}

// The entry view's save: replace one of the last 312 draws, or append the next one.
TEST(WindowFramework, SavingAnEntry) {
    const Draw entered = makeDraw(2, 9, 17, 28, 33, 5);
    {
        Program p;
        ASSERT_TRUE(p.press({kOpenEntrySelectDate, kEightDrawsBack, kOpenFollowOnView}));  // row 304
        ASSERT_EQ(p.state().entryRow, 304);
        const Draw before = p.archive().recentDraw(304);
        // The test writes the buffer and the incomplete flag straight into the state, in place of
        // user input, so it has to keep the two in agreement itself.
        p.state().entryBuffer.setCell(1, 0);
        p.state().entryIncomplete = 1;
        ASSERT_TRUE(p.press({kSaveEntry}));
        EXPECT_EQ(p.state().viewState, ViewState::enterNewData) << "an incomplete entry is not saved";
        EXPECT_EQ(p.archive().recentDraw(304), before);
        p.state().entryBuffer = entered;
        p.state().entryIncomplete = 0;
        ASSERT_TRUE(p.press({kSaveEntry}));
        EXPECT_EQ(p.state().viewState, ViewState::entrySelectDate);
        EXPECT_EQ(p.archive().recentDraw(304), entered);
        // Row 304 is history record 304 + 216 = 520, so the saved draw must be found under both
        // numberings. The count stays at 529 because a draw was replaced.
        EXPECT_EQ(p.archive().historyDraw(520), entered);
        EXPECT_EQ(p.archive().drawCount(), 529);
    }
    {
        Program p;
        ASSERT_TRUE(p.press({kOpenEntrySelectDate, kOneDrawAhead, kOpenFollowOnView}));  // row 313, the next draw
        EXPECT_EQ(p.state().entryBuffer, Draw{});
        // The second round appends to an archive that has already grown. The count goes to 530 and
        // then 531, while the newest draw is at row 312 both times, so the cursor for that row
        // moves on from 529 to 530.
        for (int round = 1; round <= 2; ++round) {
            p.state().entryBuffer = entered;
            p.state().entryIncomplete = 0;
            ASSERT_TRUE(p.press({kSaveEntry}));
            EXPECT_EQ(p.archive().drawCount(), 529 + round);
            EXPECT_EQ(p.archive().recentDraw(312), entered);
            EXPECT_EQ(p.state().entryRow, 312) << "the selection follows the new last draw";
            EXPECT_EQ(p.state().dateCursor, 528 + round);
            // Steps to row 313 and reopens the entry view for the next round. After the last round
            // that view stays open, which is why the press after the loop begins with
            // kExitFollowOnView.
            ASSERT_TRUE(p.press({kOneDrawAhead, kOpenFollowOnView}));  // the day after, again
            EXPECT_EQ(p.state().dateCursor, 529 + round);
        }
        // Every count follows the archive: the date views reach the new draws.
        ASSERT_TRUE(p.press({kExitFollowOnView, kExitView, kOpenFrequencyChartSelectDate}));
        // Two appended draws make 531, so the last index is 530 and the limit 531.
        EXPECT_EQ(p.state().dateCursor, 530);
        EXPECT_EQ(p.state().dateLimit, 531);
    }
}

}  // namespace
}  // namespace kesto5
