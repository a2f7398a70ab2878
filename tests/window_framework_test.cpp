// The shared command table, driven through the headless host as a user would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "resources/dialogs.h"
#include "test_archives.h"
#include "views/analysis_window.h"

namespace kesto5 {
namespace {

// Text pixels do not matter here: every byte is an empty 8-pixel cell.
class BlankGlyphs : public GlyphSource {
public:
    BlankGlyphs() { glyph_.advance = 8; }
    int cellHeight() const override { return 16; }
    const Glyph& glyph(std::uint8_t) const override { return glyph_; }

private:
    Glyph glyph_;
};

class Program {
public:
    explicit Program(DrawArchive archive = DrawArchive::builtIn())
        : archive_(std::move(archive)), host_(glyphs_), session_(host_, archive_, TimeOfDay{10, 0, 0, 0}) {
        session_.start();
        host_.pumpRepaints();
    }

    HeadlessHost& host() { return host_; }
    Session& session() { return session_; }
    SelectionState& state() { return session_.state(); }
    DrawArchive& archive() { return archive_; }
    std::vector<int> stack() const {
        std::vector<int> v;
        for (const AnalysisWindow* w : session_.windows()) v.push_back(w->viewState());
        return v;
    }
    // Presses buttons of the top window, stopping at one it does not have.
    bool press(std::initializer_list<int> ids) {
        for (int id : ids)
            if (!host_.pressButton(id)) return false;
        host_.pumpRepaints();
        return true;
    }

private:
    BlankGlyphs glyphs_;
    DrawArchive archive_;
    HeadlessHost host_;
    Session session_;
};

const std::vector<int> kMainOnlyItems = {12, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118};

TEST(WindowFramework, StartValues) {
    Program p;
    EXPECT_EQ(p.stack(), std::vector<int>{0});
    EXPECT_EQ(p.host().title(), "Corvessa 'Kesto 5' Lottery Analyzer");
    EXPECT_EQ(p.state().viewState, 0);
    EXPECT_EQ(p.state().testedNumber, 1);
    EXPECT_EQ(p.state().bonusCount, 6);
    for (int id : kMainOnlyItems) EXPECT_TRUE(p.host().menuItemEnabled(id)) << id;
}

// Each main-window button opens its view; "Exit" brings the main window back.
TEST(WindowFramework, EveryViewOpensAndCloses) {
    const struct {
        int button, viewState;
        const char* title;
    } cases[] = {
        {1000, 1, "Frequency Analyzer"},
        {1001, 2, "Regression Analyzer"},
        {1002, 3, "Conjunction Analyzer"},
        {1003, 4, "'OVERDUE' Chart"},
        {1004, 5, "Frequency Chart - Select Date"},
        {1005, 6, "Patterns"},
        {1006, 7, "Enter New or Change Old Data - Select Date"},
        {1007, 8, "Archives - Trend Graph Select Date"},
        {1008, 9, "Skipping Habit Table"},
        {1009, 10, "Random Numbers Generator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Program p;
        ASSERT_TRUE(p.press({c.button}));
        EXPECT_EQ(p.state().viewState, c.viewState);
        EXPECT_EQ(p.stack(), (std::vector<int>{0, c.viewState}));
        EXPECT_EQ(p.host().title(), c.title);
        AnalysisWindow& main = p.session().mainWindow();
        for (int id : kMainOnlyItems) EXPECT_FALSE(p.host().menuItemEnabled(main, id)) << id;

        // The main window's buttons do nothing while a view is open.
        for (int id = 1000; id <= 1010; ++id) ASSERT_TRUE(p.host().pressButton(main, id));
        EXPECT_EQ(p.stack(), (std::vector<int>{0, c.viewState}));
        EXPECT_FALSE(p.session().ended());

        ASSERT_TRUE(p.press({1013}));
        EXPECT_EQ(p.state().viewState, 0);
        EXPECT_EQ(p.stack(), std::vector<int>{0});
        for (int id : kMainOnlyItems) EXPECT_TRUE(p.host().menuItemEnabled(id)) << id;
    }
}

TEST(WindowFramework, ExitProgramEndsOnlyFromTheMainWindow) {
    Program p;
    ASSERT_TRUE(p.press({1010}));
    EXPECT_TRUE(p.session().ended());
    EXPECT_TRUE(p.host().quitRequested());
    EXPECT_EQ(p.host().windowCount(), 0u);
}

// The date views open their follow-on views on top and take them back.
TEST(WindowFramework, FollowOnViews) {
    const struct {
        int button, dateView, followOn, helpItem;
        bool jumpMenus;
        const char* title;
    } cases[] = {
        {1004, 5, 11, 1131, true, "Frequency Chart"},
        {1006, 7, 13, 1151, false, "Enter New Data"},
        {1007, 8, 12, 1161, true, "Trend Graph"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Program p;
        ASSERT_TRUE(p.press({c.button, 1020}));
        EXPECT_EQ(p.state().viewState, c.followOn);
        EXPECT_EQ(p.stack(), (std::vector<int>{0, c.dateView, c.followOn}));
        EXPECT_EQ(p.host().title(), c.title);
        AnalysisWindow& dateView = *p.session().windows()[1];
        EXPECT_FALSE(p.host().menuItemEnabled(dateView, c.helpItem));
        for (int id : {301, 304, 401, 404}) EXPECT_EQ(p.host().menuItemEnabled(dateView, id), !c.jumpMenus) << id;

        // The covered date view's buttons do nothing, its Exit included.
        const int cursor = p.state().dateCursor;
        for (int id : {1013, 1020, 1021, 1022, 1023, 1024, 1026}) ASSERT_TRUE(p.host().pressButton(dateView, id)) << id;
        EXPECT_EQ(p.stack(), (std::vector<int>{0, c.dateView, c.followOn}));
        EXPECT_EQ(p.state().dateCursor, cursor);

        ASSERT_TRUE(p.press({1017}));
        EXPECT_EQ(p.state().viewState, c.dateView);
        EXPECT_EQ(p.stack(), (std::vector<int>{0, c.dateView}));
        EXPECT_EQ(p.state().dateCursor, cursor);
        EXPECT_TRUE(p.host().menuItemEnabled(c.helpItem));
        for (int id : {301, 304, 401, 404}) EXPECT_TRUE(p.host().menuItemEnabled(id)) << id;
    }
}

TEST(WindowFramework, SelectionCommands) {
    Program p;
    ASSERT_TRUE(p.press({1001}));  // regression analyzer
    ASSERT_TRUE(p.press({1015}));
    EXPECT_EQ(p.state().testedNumber, 39);
    ASSERT_TRUE(p.press({1016}));
    EXPECT_EQ(p.state().testedNumber, 1);
    ASSERT_TRUE(p.host().chooseMenuItem(625));
    EXPECT_EQ(p.state().testedNumber, 25);
    ASSERT_TRUE(p.press({1012}));
    EXPECT_EQ(p.state().bonusCount, 5);
    ASSERT_TRUE(p.press({1013, 1008}));  // skipping habit table keeps number and bonus
    EXPECT_EQ(p.state().testedNumber, 25);
    EXPECT_EQ(p.state().bonusCount, 5);
    ASSERT_TRUE(p.host().chooseMenuItem(106));
    EXPECT_EQ(p.state().testWindow, 6);
    ASSERT_TRUE(p.press({1013, 1000}));  // the frequency analyzer starts again on 312 draws
    EXPECT_EQ(p.state().testWindow, 1);
    ASSERT_TRUE(p.host().chooseMenuItem(104));
    EXPECT_EQ(p.state().testWindow, 4);
    EXPECT_FALSE(p.host().chooseMenuItem(106)) << "the analyzer's menu has no sixth span";
    EXPECT_FALSE(p.host().chooseMenuItem(625)) << "nor a number menu";
}

// A bonus change in the frequency analyzer repaints exactly the chart area.
TEST(WindowFramework, RepaintRequestCoversTheChartArea) {
    Program p;
    ASSERT_TRUE(p.press({1000}));
    const std::size_t before = p.host().paintLog().size();
    ASSERT_TRUE(p.press({1012}));
    ASSERT_EQ(p.host().paintLog().size(), before + 1);
    EXPECT_EQ(p.host().paintLog().back(), kRepaintRect);
}

struct NavigationCase {
    int view;           // 5, 7 or 8
    int startCommand;   // command that puts the cursor in place first, or 0
    int startCursor;    // cursor (views 5, 8) or row (view 7) wanted before the command
    int command;
    int wantCursor;
};

TEST(WindowFramework, DateNavigation) {
    const NavigationCase cases[] = {
        {5, 0, 528, 1022, 528}, {5, 0, 528, 1021, 527}, {8, 0, 0, 1021, 0},   {8, 0, 0, 1022, 1},
        {5, 0, 520, 1024, 528}, {5, 0, 521, 1024, 528}, {5, 0, 8, 1023, 0},   {5, 0, 7, 1023, 0},
        {8, 0, 300, 404, 528},  {8, 0, 99, 301, 0},     {8, 0, 100, 301, 0},  {8, 0, 101, 301, 1},
        {8, 0, 0, 1026, 528},   {5, 0, 300, 1025, 0},   {8, 0, 429, 401, 528}, {8, 0, 428, 401, 528},
        {8, 0, 427, 401, 527},  {5, 0, 400, 304, 0},
        // view 7 moves the row; the cursor follows as row + 216
        {7, 0, 312, 1022, 313}, {7, 0, 305, 1024, 313}, {7, 0, 304, 1024, 312}, {7, 0, 8, 1023, 1},
        {7, 0, 9, 1023, 1},     {7, 0, 313, 1026, 312}, {7, 0, 1, 1021, 1},      {7, 0, 313, 1022, 313},
    };
    const int openButton[] = {0, 0, 0, 0, 0, 1004, 0, 1006, 1007};
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " from " << c.startCursor << " command " << c.command);
        Program p;
        ASSERT_TRUE(p.press({openButton[c.view]}));
        if (c.view == 7) {
            p.state().entryRow = static_cast<std::int16_t>(c.startCursor);
            p.state().dateCursor = static_cast<std::int16_t>(c.startCursor + 216);
        } else {
            p.state().dateCursor = static_cast<std::int16_t>(c.startCursor);
        }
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
    ASSERT_TRUE(p.press({1004}));
    EXPECT_EQ(p.state().dateCursor, 528);
    EXPECT_EQ(p.state().dateLimit, 529);
    ASSERT_TRUE(p.press({1021, 1013, 1004}));
    EXPECT_EQ(p.state().dateCursor, 528) << "reopening resets the selection";
    ASSERT_TRUE(p.press({1013, 1007}));
    EXPECT_EQ(p.state().dateCursor, 0);
    ASSERT_TRUE(p.press({1013, 1006}));
    EXPECT_EQ(p.state().entryRow, 312);
    EXPECT_EQ(p.state().dateCursor, 528);
    EXPECT_FALSE(p.host().pressButton(1025)) << "view 7 has no first-draw button";
}

TEST(WindowFramework, HelpCommandsShowTheirDialogs) {
    const struct {
        std::vector<int> buttons;  // reach the window
        int command;
        const char* dialog;
    } cases[] = {
        {{}, 12, "ABOUT"},           {{}, 109, "DIALOG_1"},         {{}, 113, "DIALOG_5"},
        {{}, 115, "DIALOG_7"},       {{}, 116, "DIALOG_8"},         {{}, 118, "DIALOG_0"},
        {{1000}, 109, "DIALOG_1"},   {{1001}, 110, "DIALOG_2"},     {{1002}, 111, "DIALOG_3"},
        {{1003}, 112, "DIALOG_4"},   {{1004}, 1131, "DIALOG_5A"},   {{1004, 1020}, 1132, "DIALOG_5B"},
        {{1005}, 114, "DIALOG_6"},   {{1006}, 1151, "DIALOG_7A"},   {{1006, 1020}, 1152, "DIALOG_7B"},
        {{1007}, 1161, "DIALOG_8A"}, {{1007, 1020}, 1162, "DIALOG_8B"}, {{1008}, 117, "DIALOG_9"},
        {{1009}, 118, "DIALOG_0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        Program p;
        for (int b : c.buttons) ASSERT_TRUE(p.press({b}));
        ASSERT_TRUE(p.host().chooseMenuItem(c.command));
        ASSERT_EQ(p.host().dialogsShown(), std::vector<std::string>{c.dialog});
        EXPECT_EQ(p.stack().back(), p.state().viewState) << "a dialog changes nothing";
    }
    // The main window's help items are grey while a view is open.
    Program p;
    ASSERT_TRUE(p.press({1000}));
    AnalysisWindow& main = p.session().mainWindow();
    EXPECT_FALSE(p.host().menuItemEnabled(main, 113));
}

// The entry view's save: replace one of the last 312 draws, or append the next one.
TEST(WindowFramework, SavingAnEntry) {
    const Draw entered = makeDraw(2, 9, 17, 28, 33, 5);
    {
        Program p;
        ASSERT_TRUE(p.press({1006, 1023, 1020}));  // row 304
        ASSERT_EQ(p.state().entryRow, 304);
        const Draw before = p.archive().recentDraw(304);
        p.state().entryBuffer.setCell(1, 0);
        p.state().entryIncomplete = 1;
        ASSERT_TRUE(p.press({1000}));
        EXPECT_EQ(p.state().viewState, 13) << "an incomplete entry is not saved";
        EXPECT_EQ(p.archive().recentDraw(304), before);
        p.state().entryBuffer = entered;
        p.state().entryIncomplete = 0;
        ASSERT_TRUE(p.press({1000}));
        EXPECT_EQ(p.state().viewState, 7);
        EXPECT_EQ(p.archive().recentDraw(304), entered);
        EXPECT_EQ(p.archive().historyDraw(520), entered);
        EXPECT_EQ(p.archive().drawCount(), 529);
    }
    {
        Program p;
        ASSERT_TRUE(p.press({1006, 1022, 1020}));  // row 313, the next draw
        EXPECT_EQ(p.state().entryBuffer, Draw{});
        for (int round = 1; round <= 2; ++round) {
            p.state().entryBuffer = entered;
            p.state().entryIncomplete = 0;
            ASSERT_TRUE(p.press({1000}));
            EXPECT_EQ(p.archive().drawCount(), 529 + round);
            EXPECT_EQ(p.archive().recentDraw(312), entered);
            EXPECT_EQ(p.state().entryRow, 312) << "the selection follows the new last draw";
            EXPECT_EQ(p.state().dateCursor, 528 + round);
            ASSERT_TRUE(p.press({1022, 1020}));  // the day after, again
            EXPECT_EQ(p.state().dateCursor, 529 + round);
        }
        // Every count follows the archive: the date views reach the new draws.
        ASSERT_TRUE(p.press({1017, 1013, 1004}));
        EXPECT_EQ(p.state().dateCursor, 530);
        EXPECT_EQ(p.state().dateLimit, 531);
    }
}

}  // namespace
}  // namespace kesto5
