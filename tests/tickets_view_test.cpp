// The "My Tickets" view through the headless host: its grid by clicks and keys, its
// buttons against a store of the test's own, a store that fails, and what the screen
// reader is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/ticket_check.h"
#include "resources/command_ids.h"
#include "store/draw_store.h"
#include "store_test_support.h"
#include "view_test_support.h"
#include "graphics/builtin_glyph_source.h"
#include "test_archives.h"
#include "views/tickets_view.h"

namespace kesto5 {
namespace {

using namespace commands;
using namespace tickets_view;

struct TicketsView : test::RunningProgram<> {
    test::TempDir dir;
    DrawStore store{dir.path().string()};

    explicit TicketsView(bool withStore = true) {
        if (withStore) session.useStore(store, {});
        open();
    }
    void open() {
        EXPECT_TRUE(host.chooseMenuItem(kOpenTickets));
        host.pumpRepaints();
    }
    void clickNumber(int n) {
        host.click(cellLeft(n) + kCell / 2, cellTop(n) + kCell / 2);
        host.pumpRepaints();
    }
    void press(int id) {
        EXPECT_TRUE(host.pressButton(id)) << id;
        host.pumpRepaints();
    }
    void key(Key k, KeyTime time, int digit = 0) {
        host.pressKey(k, time, digit);
        host.pumpRepaints();
    }
    void choose(const std::vector<int>& numbers) {
        for (const int n : numbers) clickNumber(n);
    }
    std::vector<int> pick() {
        std::vector<int> numbers;
        for (int n = 1; n <= kNumbers; ++n)
            if ((session.tickets().pick >> n & 1) != 0) numbers.push_back(n);
        return numbers;
    }
    std::vector<StoredTicket> stored() {
        const Outcome<std::vector<StoredTicket>> t = store.loadTickets();
        EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.error());
        return t ? *t : std::vector<StoredTicket>{};
    }
    std::vector<std::string> text() { return session.topWindow().accessibleText(); }
    bool reads(const std::string& line) {
        const std::vector<std::string> lines = text();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(TicketsViewTest, OpensFromMoreViewsWithItsHelpAndLeavesByExit) {
    TicketsView v;
    EXPECT_EQ(v.host.title(), "My Tickets");
    EXPECT_EQ(v.state().viewState, ViewState::myTickets);
    EXPECT_FALSE(v.host.menuItemEnabled(v.session.mainWindow(), kOpenTickets));
    EXPECT_TRUE(v.host.chooseMenuItem(kTicketsHelp));
    EXPECT_EQ(v.host.dialogsShown(), std::vector<std::string>{"DIALOG_TICKETS"});
    EXPECT_TRUE(v.reads("No tickets yet."));
    v.press(kExitView);
    EXPECT_EQ(v.state().viewState, ViewState::mainOnly);
    EXPECT_TRUE(v.host.menuItemEnabled(kOpenTickets));
}

// Clicks choose and drop numbers, a sixth is not taken; Add keeps the five as a ticket
// from the next draw in the store, and the list shows it, the newest draw's numbers
// marked.
TEST(TicketsViewTest, ClicksChooseNumbersAndAddKeepsThem) {
    TicketsView v;
    v.choose({19, 3, 38, 27, 12, 5});
    EXPECT_EQ(v.pick(), (std::vector<int>{3, 12, 19, 27, 38})) << "a sixth number is not taken";
    EXPECT_EQ(v.at(cellLeft(19) + 3, cellTop(19) + 3), colours::red) << "a chosen number's marker";
    v.clickNumber(12);
    EXPECT_EQ(v.pick(), (std::vector<int>{3, 19, 27, 38}));
    EXPECT_NE(v.at(cellLeft(12) + 3, cellTop(12) + 3), colours::red);
    v.press(kAddTicket);
    EXPECT_TRUE(v.stored().empty()) << "four numbers make no ticket";
    v.clickNumber(24);
    v.press(kAddTicket);
    const std::vector<StoredTicket> stored = v.stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].ticket.numbers, (TicketNumbers{3, 19, 24, 27, 38}));
    EXPECT_EQ(stored[0].ticket.firstDraw, v.archive.drawCount());
    EXPECT_TRUE(v.pick().empty()) << "the grid is cleared for the next ticket";
    EXPECT_TRUE(v.reads("Ticket 1: 3 19 24 27 38, 1997-02-27 on; draws matching 3, 4, 5: 0, 0, 0 (selected)"))
        << joined(v.text());

    // A ticket that plays the newest draw (18 19 24 30 31) has the numbers it hit marked.
    ASSERT_TRUE(v.store.addTicket({{1, 18, 19, 20, 30}, 500, std::nullopt, {}}, false).ok());
    v.press(kExitView);
    v.open();
    EXPECT_TRUE(v.reads("Ticket 2: 1 18 19 20 30, 1997-01-29 on; draws matching 3, 4, 5: " +
                        [&] {
                            const TicketCheck c = checkTicket({{1, 18, 19, 20, 30}, 500, std::nullopt, {}},
                                                              DrawMasks(v.archive.history()));
                            return std::to_string(c.matches[3]) + ", " + std::to_string(c.matches[4]) + ", " +
                                   std::to_string(c.matches[5]);
                        }() + "; the newest draw hit 18 19 30"))
        << joined(v.text());
    const int row = kListTop + kRowHeight;
    EXPECT_EQ(v.at(kNumbersX + kNumberStep - 2, row + 4), colours::red) << "the frame round 18";
    EXPECT_NE(v.at(kNumbersX - 2, row + 4), colours::red) << "1 was not drawn";
}

// The digits choose numbers as clicks do, two in a burst making one; the arrows move the
// cursor and Space chooses under it; Next, Previous and a click step through the list.
TEST(TicketsViewTest, KeysAndSteps) {
    TicketsView v;
    v.key(Key::digit, 0, 3);
    v.key(Key::space, 10);
    v.key(Key::digit, 20, 1);
    v.key(Key::digit, 30, 2);
    v.key(Key::pause, 2000);
    EXPECT_EQ(v.pick(), (std::vector<int>{3, 12}));
    // The cursor stands on 12; down to 13, right to 20.
    v.key(Key::down, 2100);
    v.key(Key::right, 2200);
    v.key(Key::enter, 2300);
    EXPECT_EQ(v.pick(), (std::vector<int>{3, 12, 20}));
    EXPECT_EQ(v.at(cellLeft(20), cellTop(20) + 10), kKeyboardCursorColour);

    for (int first : {1, 2, 3}) ASSERT_TRUE(v.store.addTicket({{static_cast<std::uint8_t>(first), 10, 11, 12, 13}, 0, std::nullopt, {}}, false).ok());
    v.press(kExitView);
    v.open();
    EXPECT_EQ(v.session.tickets().selected, 0);
    v.press(kPreviousTicket);
    EXPECT_EQ(v.session.tickets().selected, 2) << "back from the first is the last";
    v.press(kNextTicket);
    EXPECT_EQ(v.session.tickets().selected, 0);
    v.host.click(kNumbersX, kListTop + kRowHeight + 5);
    v.host.pumpRepaints();
    EXPECT_EQ(v.session.tickets().selected, 1);
    EXPECT_TRUE(v.reads("Ticket 2: 2 10 11 12 13")) << joined(v.text());
}

// Remove asks first: No keeps the ticket, Yes takes it from the store.
TEST(TicketsViewTest, RemoveAsksFirst) {
    TicketsView v;
    ASSERT_TRUE(v.store.addTicket({{1, 2, 3, 4, 5}, 0, std::nullopt, "keep?"}, false).ok());
    v.press(kExitView);
    v.open();
    v.host.answerQuestionsWith(false);
    v.press(kRemoveTicket);
    ASSERT_EQ(v.host.messagesShown().size(), 1u);
    EXPECT_EQ(v.host.messagesShown()[0].text, "Remove ticket 1 (1 2 3 4 5)? It cannot be brought back.");
    EXPECT_EQ(v.stored().size(), 1u);
    v.host.answerQuestionsWith(true);
    v.press(kRemoveTicket);
    EXPECT_TRUE(v.stored().empty());
    EXPECT_TRUE(v.reads("No tickets yet."));
}

// The look-up of the chosen numbers: the best match and its dates, and the counts beside
// what chance gives, as the check of a combination makes them.
TEST(TicketsViewTest, LooksTheChosenNumbersUp) {
    TicketsView v;
    v.press(kLookUpPick);
    EXPECT_FALSE(v.session.tickets().lookUp) << "no look-up of fewer than five";
    v.choose({18, 19, 24, 30, 31});
    v.press(kLookUpPick);
    const TicketCheck c = checkCombination({18, 19, 24, 30, 31}, DrawMasks(v.archive.history()));
    EXPECT_TRUE(v.reads("Look-Up of 18 19 24 30 31 in the Whole History")) << joined(v.text());
    EXPECT_TRUE(v.reads("Every Draw from 1995-09-17 to 1997-02-26: 529 Draws"));
    EXPECT_TRUE(v.reads("Best Match: 5 Numbers on 1997-02-26"));
    EXPECT_TRUE(v.reads("5 matched: 1 draw, 0.00 expected, chance per draw 1 in 575757"));
    EXPECT_TRUE(v.reads("0 matched: " + std::to_string(c.matches[0]) + " draws, " +
                        [] {
                            char text[16];
                            std::snprintf(text, sizeof text, "%.2f", 529 * matchChances()[0]);
                            return std::string(text);
                        }() +
                        " expected, chance per draw 1 in 2.1"));
    v.clickNumber(31);
    EXPECT_FALSE(v.reads("Look-Up of 18 19 24 30 31 in the Whole History")) << "a changed choice ends the look-up";
}

// A write that fails (the store locked by another program past the wait) is told in a
// message and keeps what the user chose; tickets that cannot be read are shown as such,
// and nothing is written over them.
TEST(TicketsViewTest, AFailedWriteKeepsTheChoice) {
    TicketsView v;
    ASSERT_TRUE(v.store.addTicket({{1, 2, 3, 4, 5}, 0, std::nullopt, {}}, false).ok());
    v.choose({7, 8, 9, 10, 11});
    {
        test::OtherWriter other(v.store.path(), "UPDATE ticket SET label = 'theirs'");
        v.press(kAddTicket);
    }
    ASSERT_EQ(v.host.messagesShown().size(), 1u);
    EXPECT_NE(v.host.messagesShown()[0].text.find("another program kept it locked"), std::string::npos)
        << v.host.messagesShown()[0].text;
    EXPECT_EQ(v.pick(), (std::vector<int>{7, 8, 9, 10, 11}));
    EXPECT_EQ(v.stored().size(), 1u);

    test::runSql(v.store.path(), "UPDATE ticket SET n2 = 40");
    const auto bytes = test::fileBytes(v.store.path());
    v.press(kExitView);
    v.open();
    EXPECT_TRUE(v.reads("The tickets could not be read: " + v.store.path() + ": ticket 1: 40 is not a number 1..39"))
        << joined(v.text());
    v.press(kAddTicket);
    ASSERT_EQ(v.host.messagesShown().size(), 2u);
    EXPECT_TRUE(v.host.messagesShown()[1].text.starts_with("Nothing was added. The tickets could not be read"));
    EXPECT_EQ(v.pick(), (std::vector<int>{7, 8, 9, 10, 11}));
    EXPECT_EQ(test::fileBytes(v.store.path()), bytes);
}

// Without a store (--builtin) tickets last until the window closes.
TEST(TicketsViewTest, WithoutAStoreTicketsLiveInTheWindow) {
    TicketsView v(false);
    v.choose({1, 2, 3, 4, 5});
    v.press(kAddTicket);
    v.choose({6, 7, 8, 9, 10});
    v.press(kAddTicket);
    ASSERT_EQ(v.session.tickets().tickets.size(), 2u);
    EXPECT_EQ(v.session.tickets().tickets[1].id, 2);
    EXPECT_EQ(v.session.tickets().selected, 1) << "the new ticket is selected";
    v.press(kRemoveTicket);
    ASSERT_EQ(v.session.tickets().tickets.size(), 1u);
    EXPECT_EQ(v.session.tickets().tickets[0].id, 1);
}

// A label of any text reaches the canvas in the Western character set, the rest (a
// control, a letter of another script) as the replacement mark, and the screen reader
// escaped.
TEST(TicketsViewTest, LabelsAreShownSafely) {
    TicketsView v;
    ASSERT_TRUE(v.store.addTicket({{1, 2, 3, 4, 5}, 0, std::nullopt, "\xc3\x85lesund \xe6\x8a\xbd\xe5\xa5\x96\t\x1b[2J"}, false).ok());
    v.press(kExitView);
    v.open();
    EXPECT_TRUE(v.reads("Label: \xc3\x85lesund \xe6\x8a\xbd\xe5\xa5\x96\\t\\x1b[2J")) << joined(v.text());
    RecordingSurface drawn;
    paintTickets(v.session, v.session.topWindow(), drawn);
    // Only the controls are marked, one mark each: the canvas draws every other
    // character that its font has.
    EXPECT_NE(drawn.toString().find("'\xc3\x85lesund \xe6\x8a\xbd\xe5\xa5\x96\\x1A\\x1A[2J'"), std::string::npos)
        << drawn.toString();
}

// Every action the view refuses says why on the canvas, until the next action; without
// the saved draws the view says its tickets last until the window closes.
TEST(TicketsViewTest, RefusedActionsSayWhy) {
    TicketsView v(false);
    RecordingSurface empty;
    paintTickets(v.session, v.session.topWindow(), empty);
    EXPECT_NE(empty.toString().find("tickets last until the window closes."), std::string::npos) << empty.toString();
    const struct {
        const char* name;
        std::vector<int> chosen;
        int button;  // 0: click the last number chosen instead
        const char* said;
    } cases[] = {
        {"add with three", {3, 12, 19}, kAddTicket, "'Add Ticket' needs five numbers: choose 2 more on the grid."},
        {"look up with none", {}, kLookUpPick, "'Look Up History' needs five numbers: choose 5 more on the grid."},
        {"a sixth number", {3, 12, 19, 27, 38, 7}, 0, "Five numbers are chosen already: drop one before choosing 7."},
        {"remove without tickets", {}, kRemoveTicket, "There is no ticket to remove."},
        {"next without tickets", {}, kNextTicket, "There is no ticket to select."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        v.session.tickets().pick = 0;
        v.choose(c.chosen);
        if (c.button != 0) v.press(c.button);
        EXPECT_EQ(v.text().back(), c.said) << joined(v.text());
        RecordingSurface drawn;
        paintTickets(v.session, v.session.topWindow(), drawn);
        // (The recording surface measures every character as a digit, so a long answer is cut.)
        EXPECT_NE(drawn.toString().find(std::string(c.said).substr(0, 40)), std::string::npos) << drawn.toString();
        v.press(kRemoveTicket);  // refused too, but says something else
        if (c.button != kRemoveTicket) {
            EXPECT_NE(v.text().back(), c.said);
        }
    }
    v.session.tickets().pick = 0;
    v.choose({3});
    EXPECT_FALSE(v.reads("There is no ticket to remove.")) << "gone with the next action";
    v.host.pressKey(Key::digit, 0, 4);
    v.host.pressKey(Key::digit, 100, 5);
    EXPECT_EQ(v.text().back(), "45 is no number of the game: they run from 1 to 39.");
}

// The widest a row can be, in the real font: a five-digit id, a range of two dates and
// counts of five digits, from an archive as large as one can be; and a label of 40 of the widest
// letters. Every column ends before the next begins, the last before the frame, and the
// label is cut with "..." that the screen reader does not hear.
TEST(TicketsViewTest, TheWidestRowsAndLabelsKeepApart) {
    test::HistoryBuilder history(kMaxDrawCount);
    // A third of the draws match the tickets below in 3, 4 and 5 numbers each.
    for (int i = 0; i < kMaxDrawCount; ++i)
        history.draw(i, i % 3 == 0 ? makeDraw(1, 2, 3, 20, 21, 30) : i % 3 == 1 ? makeDraw(1, 2, 3, 4, 22, 30) : makeDraw(1, 2, 3, 4, 5, 30));
    test::RunningProgram<HeadlessHost, BuiltInGlyphSource> p(history.build());
    const std::string label(kTicketLabelCharacters, 'W');
    TicketBook& book = p.session.tickets();
    for (int id : {99998, 99999})
        book.tickets.push_back({id, {{1, 2, 3, 4, 5}, 0, kMaxDrawCount - 1, id == 99999 ? label : ""}});
    book.selected = 1;
    ASSERT_TRUE(p.host.chooseMenuItem(kOpenTickets));
    p.host.pumpRepaints();
    const std::vector<std::string> heard = p.session.topWindow().accessibleText();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "Label: " + label), heard.end()) << joined(heard);

    const Framebuffer& f = p.host.topFramebuffer();
    // A text's ink lies in the top 14 rows of its 16; the next row's selection frame may
    // touch the last two.
    const auto blank = [&](int x, int top) {
        for (int y = top; y < top + 14; ++y)
            if (f.pixel(x, y) != colours::lightGrey) return false;
        return true;
    };
    // The first row, not selected: id, numbers (in red frames: it plays the newest draw),
    // range, the three counts, and the frame at 634.
    const int row = kListTop;
    ASSERT_FALSE(blank(kCountX[0] + 4, row) && blank(kCountX[0] + 5, row)) << "the counts have five digits";
    ASSERT_FALSE(blank(kListLeft + 3, row) && blank(kListLeft + 4, row)) << "the id has five digits";
    for (const int start : {kListLeft, kNumbersX - 2, kRangeX, kCountX[0], kCountX[1], kCountX[2], 633})
        for (const int x : {start - 2, start - 1}) EXPECT_TRUE(blank(x, row)) << "column " << x << " of the row";
    // The label's line, which the fit ends before the frame.
    const int labelTop = kDetailTop + kLineHeight;
    for (const int x : {630, 631, 632, 633}) EXPECT_TRUE(blank(x, labelTop)) << "column " << x << " of the label";
    EXPECT_FALSE(blank(600, labelTop)) << "the label runs on to the frame's side";
}

}  // namespace
}  // namespace kesto5
