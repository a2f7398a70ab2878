// The canvases from the keyboard, through the headless host: the entry grid by digits,
// the bonus key, arrows, Space, Enter and Backspace; the conjunction and patterns charts
// by arrows and Enter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/command_ids.h"
#include "view_test_support.h"
#include "views/keyboard.h"
#include "views/session.h"
#include "selection_values.h"

namespace kesto5 {
namespace {

using namespace commands;

// Types `keys` on the top window, one key every 100 ms: a digit, 'b' the bonus key, ' '
// Space, 'E' Enter, '<' Backspace, 'L' 'R' 'U' 'D' the arrows, and '|' a pause long
// enough to end a burst, told by the host's timer.
void type(HeadlessHost& host, const std::string& keys, KeyTime& time) {
    for (const char c : keys) {
        time += 100;
        switch (c) {
            case '|': time += kBurstPause; host.passTime(time); break;
            case 'b': host.pressKey(Key::bonus, time); break;
            case ' ': host.pressKey(Key::space, time); break;
            case 'E': host.pressKey(Key::enter, time); break;
            case '<': host.pressKey(Key::backspace, time); break;
            case 'L': host.pressKey(Key::left, time); break;
            case 'R': host.pressKey(Key::right, time); break;
            case 'U': host.pressKey(Key::up, time); break;
            case 'D': host.pressKey(Key::down, time); break;
            default: host.pressKey(Key::digit, time, c - '0'); break;
        }
        host.pumpRepaints();
    }
}

struct Program : test::RunningProgram<> {
    KeyTime time = 0;
    void type(const std::string& keys) { kesto5::type(host, keys, time); }
    // The entry of the next draw (six empty cells), or of the last one.
    void openEntry(bool nextDraw) {
        host.pressButton(kOpenEntrySelectDate);
        if (nextDraw) host.pressButton(kOneDrawAhead);
        host.pressButton(kOpenFollowOnView);
        host.pumpRepaints();
        ASSERT_EQ(state().viewState, ViewState::enterNewData);
    }
    Colour cellFrame(int number) const { return at(41 * ((number - 1) / 7) + 61, 39 * ((number - 1) % 7) + 158); }
};

TEST(KeyboardGrid, KeySequencesGiveTheirCells) {
    const Draw last = makeDraw(18, 19, 24, 30, 31, 11);
    const struct {
        const char* keys;
        bool nextDraw;
        Draw cells;
    } cases[] = {
        {"3 9 12 20 31 b7 ", true, makeDraw(3, 9, 12, 20, 31, 7)},
        {"3 9 12 20 31 b7|", true, makeDraw(3, 9, 12, 20, 31, 7)},   // the pause ends the last burst
        {"3 9 12 20 31 b7E", true, makeDraw(3, 9, 12, 20, 31, 7)},   // and so does Enter
        {"1|2 ", true, makeDraw(0, 0, 0, 1, 2, 0)},                  // a burst split by a pause
        {"12", true, makeDraw(0, 0, 0, 0, 12, 0)},                   // two digits need no end
        {"07 ", true, makeDraw(0, 0, 0, 0, 7, 0)},
        {"40 0 99 ", true, Draw{}},                                  // no cells of the grid
        {"12 12 ", true, Draw{}},                                    // a repeated number deselects
        {"1 2 3 4 5 6 ", true, makeDraw(1, 2, 3, 4, 5, 0)},          // no sixth regular number
        {"12 b12 ", true, makeDraw(0, 0, 0, 0, 12, 0)},              // a regular is no bonus
        {"b7 7 ", true, makeDraw(0, 0, 0, 0, 0, 7)},                 // nor the bonus a regular
        {"b7 b9 ", true, makeDraw(0, 0, 0, 0, 0, 9)},                // a new bonus replaces it
        {"b", true, Draw{}},
        {"24 15 ", false, makeDraw(15, 18, 19, 30, 31, 11)},         // an old draw is changed
        {"E", true, Draw{}},                                         // the first key shows the cursor
        {"EE", true, makeDraw(0, 0, 0, 0, 1, 0)},                    // then Enter toggles under it
        {"RRDE", true, makeDraw(0, 0, 0, 0, 9, 0)},
        {"RbE", true, makeDraw(0, 0, 0, 0, 0, 1)},                   // after B, Enter chooses the bonus
        {"RRRRRRRDDDDDDD ", true, makeDraw(0, 0, 0, 0, 39, 0)},      // 40 to 42 are missing: 39
        {"ULLUE", true, makeDraw(0, 0, 0, 0, 1, 0)},                 // and the edges hold
        {"20 R ", true, makeDraw(0, 0, 0, 20, 27, 0)},               // typing moves the cursor
        {"3 9 <", true, makeDraw(0, 0, 0, 0, 3, 0)},                 // Backspace undoes
        {"3 9 b5 <<", true, makeDraw(0, 0, 0, 0, 3, 0)},
        {"3 9 1<", true, makeDraw(0, 0, 0, 3, 9, 0)},                // or drops the digits typed
        {"<", false, last},                                          // nothing to undo
        {"24 <", false, last},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.keys + "\"");
        Program p;
        p.openEntry(c.nextDraw);
        p.type(c.keys);
        EXPECT_EQ(p.state().entryBuffer, c.cells);
        EXPECT_EQ(p.state().entryIncomplete, isValidDraw(c.cells) ? 0 : 1);
        // The screen shows what a fresh paint of the same entry shows.
        EXPECT_EQ(p.host.topFramebuffer(), p.host.freshPaint(p.session.topWindow()));
    }
}

// A mouse change is undone as a typed one is.
TEST(KeyboardGrid, BackspaceUndoesAClickToo) {
    Program p;
    p.openEntry(false);
    p.host.click(41 * 3 + 79, 39 * 2 + 158);  // 24, deselected
    p.host.pumpRepaints();
    ASSERT_EQ(p.state().entryBuffer, makeDraw(0, 18, 19, 30, 31, 11));
    p.type("<");
    EXPECT_EQ(p.state().entryBuffer, makeDraw(18, 19, 24, 30, 31, 11));
    EXPECT_EQ(p.host.topFramebuffer(), p.host.freshPaint(p.session.topWindow()));
}

// The cursor is a green cell frame, and only once a key has been used; the cell it
// leaves gets its navy frame back.
TEST(KeyboardGrid, CursorShowsOnlyOnceTheKeyboardIsUsed) {
    Program p;
    p.openEntry(true);
    for (int n = 1; n <= kNumbers; ++n) ASSERT_EQ(p.cellFrame(n), colours::navy) << n;
    p.type("R");
    EXPECT_EQ(p.cellFrame(1), kKeyboardCursorColour);
    p.type("R");
    EXPECT_EQ(p.cellFrame(1), colours::navy);
    EXPECT_EQ(p.cellFrame(8), kKeyboardCursorColour);
    p.type("33 ");
    EXPECT_EQ(p.cellFrame(8), colours::navy);
    EXPECT_EQ(p.cellFrame(33), kKeyboardCursorColour);
    // A repaint keeps it where it is.
    p.host.invalidate(p.session.topWindow(), kClientRect);
    p.host.pumpRepaints();
    EXPECT_EQ(p.cellFrame(33), kKeyboardCursorColour);
    int cursors = 0;
    for (int n = 1; n <= kNumbers; ++n) cursors += p.cellFrame(n) == kKeyboardCursorColour;
    EXPECT_EQ(cursors, 1);
}

// The charts: the cursor starts on the tested number; arrows move it, Enter clicks there.
TEST(KeyboardGrid, ChartsTakeArrowsAndEnter) {
    const struct {
        const char* name;
        int button;
        const char* keys;
        int tested;
    } cases[] = {
        {"conjunction, first key shows", kOpenConjunctionAnalyzer, "E", 1},
        {"conjunction", kOpenConjunctionAnalyzer, "RRRRE", 4},
        {"conjunction, up and down too", kOpenConjunctionAnalyzer, "DDDUE", 2},
        {"conjunction, left edge", kOpenConjunctionAnalyzer, "LLLE", 1},
        {"conjunction, digits are no keys here", kOpenConjunctionAnalyzer, "7 E", 1},
        {"patterns", kOpenPatterns, "DDDE", 3},
        {"patterns, bottom edge", kOpenPatterns, "UUUUDE", 2},
        {"patterns, Space", kOpenPatterns, "R  ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        p.host.pressButton(c.button);
        p.host.pumpRepaints();
        p.type(c.keys);
        EXPECT_EQ(p.state().testedNumber, c.tested);
        EXPECT_EQ(p.host.topFramebuffer(), p.host.freshPaint(p.session.topWindow()));
    }
}

// What a screen reader is told of the cell under the cursor of each keyboard grid.
TEST(KeyboardGrid, TheCursorsCellTellsItsNumberAndWhetherItIsChosen) {
    const struct {
        const char* name;
        int open;  // a button of the main window, or an item of its menu
        bool item;
        const char* keys;
        const char* cell;
    } cases[] = {
        {"conjunction, before any key", kOpenConjunctionAnalyzer, false, "", ""},
        {"conjunction, on the tested number", kOpenConjunctionAnalyzer, false, "R", "1: chosen"},
        {"conjunction, moved on", kOpenConjunctionAnalyzer, false, "RR", "2: not chosen"},
        {"conjunction, chosen by Enter", kOpenConjunctionAnalyzer, false, "RRE", "2: chosen"},
        {"patterns", kOpenPatterns, false, "DD", "2: not chosen"},
        {"entry", kOpenEntrySelectDate, false, "9 |", "9: chosen"},
        {"entry, the bonus", kOpenEntrySelectDate, false, "b9 |", "9: the bonus"},
        {"entry, moved off", kOpenEntrySelectDate, false, "9 |D", "10: not chosen"},
        {"tickets", kOpenTickets, true, "12 |", "12: chosen"},
        {"tickets, let go", kOpenTickets, true, "12 |E", "12: not chosen"},
        {"wheels", kOpenWheels, true, "5 |R", "12: not chosen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        if (c.open == kOpenEntrySelectDate) p.openEntry(true);
        else EXPECT_TRUE(c.item ? p.host.chooseMenuItem(c.open) : p.host.pressButton(c.open));
        p.host.pumpRepaints();
        p.type(c.keys);
        EXPECT_EQ(p.session.topWindow().cursorCell(), c.cell);
    }
}

TEST(KeyboardGrid, ChartCursorsMoveAndLeaveNoTrace) {
    Program p;
    p.host.pressButton(kOpenConjunctionAnalyzer);
    p.host.pumpRepaints();
    const Framebuffer mouseOnly = p.host.topFramebuffer();
    p.type("R");
    EXPECT_EQ(p.at(15 * 1 + 32, 380), kKeyboardCursorColour);
    p.type("R");
    EXPECT_EQ(p.at(15 * 1 + 32, 380), colours::lightGrey);
    EXPECT_EQ(p.at(15 * 2 + 32, 380), kKeyboardCursorColour);
    EXPECT_NE(p.host.topFramebuffer(), mouseOnly);

    p.host.pressButton(kExitView);
    p.host.pressButton(kOpenPatterns);
    p.host.pumpRepaints();
    p.type("R");
    EXPECT_EQ(p.at(4, 8 * 1 + 30), kKeyboardCursorColour);
    p.type("D");
    EXPECT_EQ(p.at(4, 8 * 1 + 27), colours::lightGrey);
    EXPECT_EQ(p.at(4, 8 * 2 + 30), kKeyboardCursorColour);
    EXPECT_EQ(p.at(633, 8 * 2 + 30), kKeyboardCursorColour);
}

// A view opened again starts without a cursor.
TEST(KeyboardGrid, EachOpeningStartsWithoutTheCursor) {
    Program p;
    p.openEntry(true);
    p.type("R");
    p.host.pressButton(kExitFollowOnView);
    p.host.pressButton(kOpenFollowOnView);
    p.host.pumpRepaints();
    for (int n = 1; n <= kNumbers; ++n) EXPECT_EQ(p.cellFrame(n), colours::navy) << n;
}

// Keys typed while a button has the focus, as the window hands them on: the typing
// takes the digits and the Space or Enter that ends or separates them; once a burst has
// ended (by its pause, told by the timer or not, or by a Tab), Enter presses the button.
// '|' is a pause the timer tells, '_' one it does not, 'T' a Tab to the same button.
TEST(KeyboardGrid, EnterAfterTheTypingPressesTheFocusedButton) {
    const struct {
        const char* name;
        bool entry;  // the entry view on "Save New Data and Exit", or My Tickets on "Add Ticket"
        const char* keys;
        bool pressed;
    } cases[] = {
        {"entry: Enter after the timer's pause", true, "3 9 12 20 31 b7|E", true},
        {"entry: Enter a pause after the last digit", true, "3 9 12 20 31 b7_E", true},
        {"entry: a Tab ends the burst", true, "3 9 12 20 31 b7TE", true},
        {"entry: Enter at once only ends the burst", true, "3 9 12 20 31 b7E", false},
        {"entry: the second Enter presses", true, "3 9 12 20 31 b7EE", true},
        {"entry: Space as Enter", true, "3 9 12 20 31 b7| ", true},
        {"tickets: Enter after the timer's pause", false, "3 12 19 27 38|E", true},
        {"tickets: Enter a pause after the last digit", false, "3 12 19 27 38_E", true},
        {"tickets: a one-digit burst ended by the pause", false, "3 12 19 27 8|E", true},
        {"tickets: a one-digit burst ended by a Tab", false, "3 12 19 27 8TE", true},
        {"tickets: Enter at once only ends the burst", false, "3 12 19 27 38E", false},
        {"tickets: the second Enter presses", false, "3 12 19 27 38 E", true},
        {"tickets: after the bonus key's mark has lapsed", false, "3 12 19 27 38b_E", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        if (c.entry) p.openEntry(true);
        else ASSERT_TRUE(p.host.chooseMenuItem(kOpenTickets));
        const int button = c.entry ? kSaveEntry : kAddTicket;
        const int draws = p.archive.drawCount();
        for (const char k : std::string(c.keys)) {
            p.time += 100;
            switch (k) {
                case '|': p.time += kBurstPause; p.host.passTime(p.time); break;
                case '_': p.time += 3000; break;
                case 'T': p.host.pressKey(Key::focusMoved, p.time); break;
                case 'b': ASSERT_TRUE(p.host.pressKeyOnButton(button, Key::bonus, p.time)); break;
                case ' ': ASSERT_TRUE(p.host.pressKeyOnButton(button, Key::space, p.time)); break;
                case 'E': ASSERT_TRUE(p.host.pressKeyOnButton(button, Key::enter, p.time)); break;
                default: ASSERT_TRUE(p.host.pressKeyOnButton(button, Key::digit, p.time, k - '0')); break;
            }
            p.host.pumpRepaints();
        }
        if (c.entry) {
            EXPECT_EQ(p.archive.drawCount(), draws + (c.pressed ? 1 : 0));
            EXPECT_EQ(p.state().viewState, c.pressed ? ViewState::entrySelectDate : ViewState::enterNewData);
            if (c.pressed) {
                EXPECT_EQ(p.archive.historyDraw(draws), makeDraw(3, 9, 12, 20, 31, 7));
            }
        } else {
            EXPECT_EQ(p.session.tickets().tickets.size(), c.pressed ? 1u : 0u);
            EXPECT_EQ(p.session.tickets().pick == 0, c.pressed) << "the grid is cleared once the ticket is added";
        }
    }
}

// A button clicked at once after the last digit takes the number typed so far.
TEST(KeyboardGrid, AClickedButtonTakesTheBurstTypedSoFar) {
    Program p;
    ASSERT_TRUE(p.host.chooseMenuItem(kOpenTickets));
    p.type("3 12 19 27 8");
    p.host.pressButton(kAddTicket);
    ASSERT_EQ(p.session.tickets().tickets.size(), 1u);
    EXPECT_EQ(p.session.tickets().tickets[0].ticket.numbers, (TicketNumbers{3, 8, 12, 19, 27}));
}

TEST(NumberTyping, BurstsEndByTheSecondDigitAPauseOrAKey) {
    NumberTyping t;
    EXPECT_TRUE(t.digit(1, 0).empty());
    EXPECT_FALSE(t.pause(kBurstPause - 1));
    EXPECT_EQ(t.pause(kBurstPause), (TypedNumber{1, false}));
    EXPECT_TRUE(t.digit(3, 5000).empty());
    // A digit after the pause ends the waiting burst and starts a new one.
    EXPECT_EQ(t.digit(4, 5000 + kBurstPause), (std::vector<TypedNumber>{{3, false}}));
    EXPECT_EQ(t.digit(0, 5000 + kBurstPause + 1), (std::vector<TypedNumber>{{40, false}}));
    EXPECT_FALSE(t.bonusKey(5000 + kBurstPause + 2));
    EXPECT_TRUE(t.bonusMarked());
    EXPECT_TRUE(t.digit(9, 5000 + kBurstPause + 3).empty());
    EXPECT_EQ(t.end(), (TypedNumber{9, true}));
    EXPECT_FALSE(t.typing());
}

// Space and Enter belong to the typing only while what was typed waits for them.
TEST(NumberTyping, ClaimsSpaceAndEnterOnlyUntilThePause) {
    const auto enterAt = [](KeyTime time) { return KeyPress{Key::enter, 0, time}; };
    NumberTyping t;
    EXPECT_FALSE(t.claims(enterAt(0)));
    EXPECT_TRUE(t.claims(KeyPress{Key::digit, 4, 0}));
    EXPECT_FALSE(t.claims(KeyPress{Key::left, 0, 0}));
    t.digit(3, 100);
    t.digit(8, 200);  // 38, told: the burst is over, but an Enter now only separates
    EXPECT_TRUE(t.claims(enterAt(300)));
    EXPECT_FALSE(t.claims(enterAt(200 + kBurstPause)));
    EXPECT_FALSE(t.pause(200 + kBurstPause));
    EXPECT_FALSE(t.afterDigit());
    EXPECT_FALSE(t.claims(enterAt(300)));
    t.bonusKey(5000);
    EXPECT_TRUE(t.claims(enterAt(5100)));
    EXPECT_FALSE(t.pause(5000 + kBurstPause));
    EXPECT_FALSE(t.bonusMarked()) << "the bonus key's mark lapses with the pause";
}

}  // namespace
}  // namespace kesto5
