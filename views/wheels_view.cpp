/*
 * Lets the player choose numbers and keys on a grid, turns them into a wheel of tickets and shows
 * the tickets, their wins and what they cost. Clicks, keys and commands edit the session's
 * WheelChoice; when the numbers, keys or guarantee change, the wheel is made again and a repaint
 * requested. Painting only reads the wheel or the reason there is none, so openWheels must run
 * before the first paint to fill one of them. The canvas and the screen reader's text share the
 * same summary and table rows, which keeps them in agreement. Adding the tickets goes through the
 * store when there is one, and otherwise into the session's own ticket book.
 */
#include "views/wheels_view.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "analysis/ticket_check.h"
#include "archive/draw.h"
#include "resources/command_ids.h"
#include "store/draw_store.h"
#include "views/fitted_text.h"
#include "views/number_text.h"

namespace kesto5 {

using namespace wheels_view;

namespace {

constexpr std::string_view kMessageTitle = "Wheels";
constexpr int kPanelLeft = 184, kPanelRight = 630;
// More lines than the canvas holds: a text is never cut short for want of lines.
constexpr std::size_t kMostLines = 30;
// Follows from the grid's size, so the status lines stay under the grid if its rows or cells
// change.
constexpr int kStatusY = kGridTop + kGridRows * kCell + 8;
constexpr int kLineHeight = 16;
// The 40 pixels hold the table's title, 32 above its first row, and the column heads, 16 above it;
// 8 remain free below the tickets.
constexpr int kWinsTop = kTicketsTop + kTicketRows * kRowHeight + 40;
// The share columns are reached as kWinsX[3 + b], so b = 5 uses the ninth and last entry.
constexpr int kWinsX[] = {190, 232, 296, 342, 390, 438, 486, 534, 582};  // drawn, draws, least, best 0..5

// The result is cut at 95 characters, and the arguments must match the format as for printf; a
// std::string has to be passed by c_str().
std::string printed(const char* format, auto... values) {
    char text[96];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The dash sets a share of exactly zero apart from a rare one: 0.0004 prints as "0.0%". From
// 0.9995 up, one decimal would round to "100.0%", so the shorter "100%" is given.
std::string percentText(double share) {
    if (share == 0) return "-";
    if (share >= 0.9995) return "100%";
    return printed("%.1f%%", 100 * share);
}

bool has(const std::vector<int>& list, int n) { return std::ranges::find(list, n) != list.end(); }

// Rounds up, so one ticket more than a full page opens another page. The result is 0 without a
// wheel, which callers must allow for before they divide by it.
int pageCount(const WheelChoice& c) {
    if (!c.wheel) return 0;
    return (static_cast<int>(c.wheel->tickets().size()) + kTicketsPerPage - 1) / kTicketsPerPage;
}

// The wheel made again from the choice; the only place a wheel is made, so that what is
// shown has always passed its check.
void remake(WheelChoice& c) {
    // Both are emptied first, so an old wheel cannot remain beside a new reason, nor an old reason
    // beside a new wheel.
    c.wheel.reset();
    c.why.clear();
    if (c.numbers.size() < static_cast<std::size_t>(kLeastWheelNumbers)) {
        // The test above makes the difference at least 1.
        c.why = "Choose " + std::to_string(kLeastWheelNumbers - static_cast<int>(c.numbers.size())) + " More Numbers";
    } else {
        Outcome<CheckedWheel> made = makeWheel(c.numbers, c.keys, c.guarantee);
        if (made)
            c.wheel = std::move(*made);
        else
            c.why = made.error();
    }
    // Keeps the page where it can: page index 4 becomes 2 when the new wheel has three pages. The
    // inner max makes the upper bound 0 when there is no wheel, since std::clamp needs a bound not
    // below the lower one.
    c.page = std::clamp(c.page, 0, std::max(0, pageCount(c) - 1));
}

// Call this after the choice has been edited, because the wheel is made from what the choice holds
// at that moment.
void changed(Session& session, AnalysisWindow& window) {
    remake(session.wheelChoice());
    session.requestRepaint(window);
}

// A left click: the number joins the wheel, or leaves it (and its key with it).
void toggleNumber(Session& session, AnalysisWindow& window, int n) {
    WheelChoice& c = session.wheelChoice();
    if (has(c.numbers, n)) {
        std::erase(c.numbers, n);
        // Keeps every key among the chosen numbers; erasing a number that is no key does nothing.
        std::erase(c.keys, n);
    } else {
        c.numbers.push_back(n);
    }
    changed(session, window);
}

// A right click: a key, or a plain number again; a number not yet chosen joins as a key.
void toggleKey(Session& session, AnalysisWindow& window, int n) {
    WheelChoice& c = session.wheelChoice();
    if (has(c.keys, n)) {
        // Only the key goes; the number itself stays in the wheel.
        std::erase(c.keys, n);
    } else {
        // The number joins first if it is missing, so the keys stay a part of the numbers and no
        // number is entered twice.
        if (!has(c.numbers, n)) c.numbers.push_back(n);
        c.keys.push_back(n);
    }
    changed(session, window);
}


std::string ticketsText(std::size_t n) { return std::to_string(n) + (n == 1 ? " Ticket" : " Tickets"); }

// The lines of the left column under the grid and of the honesty note, shared with the
// screen reader.
struct Summary {
    // The size, like the honesty lines, stays empty while there is no wheel, and the drawing code
    // relies on that to leave them out.
    std::string numbers, keys, guarantee, size;
    std::vector<std::string> honesty;
};

Summary summaryOf(const WheelChoice& c) {
    Summary s;
    s.numbers = std::to_string(c.numbers.size()) + (c.numbers.size() == 1 ? " Number" : " Numbers");
    // The keys are copied into bytes because numbersText is given a byte list here, while the
    // choice keeps them as int.
    s.keys = c.keys.empty() ? "No Keys" : "Keys: " + numbersText(std::vector<std::uint8_t>(c.keys.begin(), c.keys.end()));
    s.guarantee = "Guarantee: " + guaranteeText(c.guarantee);
    if (!c.wheel) return s;
    s.size = ticketsText(c.wheel->tickets().size()) + ", checked";
    const double chance = c.wheel->conditionChance();
    // With ten numbers, no keys and the guarantee {3, 4}, m is 4 and the text begins "Its
    // Condition (4 of the 5 drawn among the 10)". With keys, "the Keys and " goes before the 4.
    s.honesty = {"Its Condition (" + std::string(c.keys.empty() ? "" : "the Keys and ") + std::to_string(c.guarantee.m) +
                     " of the 5 drawn among the " + std::to_string(c.numbers.size()) + ") has a Chance of " + oddsText(chance) +
                     " a Draw; it costs " + ticketsText(c.wheel->tickets().size()) + " a Draw.",
                 "A Wheel changes which Combinations are played, never the Odds of any Ticket."};
    return s;
}

void drawGrid(Session& session, AnalysisWindow& window, DrawingSurface& s) {
    const WheelChoice& c = session.wheelChoice();
    KeyboardState& keys = window.keyboard();
    for (int n = 1; n <= kNumbers; ++n) {
        // The cursor is marked only once the keyboard has been used, so a player with the mouse
        // alone does not see it.
        const bool cursor = keys.used && keys.cursor.number == n;
        s.drawFrame(cellLeft(n), cellTop(n), cellLeft(n) + kCell - 1, cellTop(n) + kCell - 1, 2,
                    cursor ? kKeyboardCursorColour : colours::navy);
        const bool key = has(c.keys, n);
        const bool chosen = has(c.numbers, n);
        // The key is tested first, because a key is also a chosen number and would otherwise show
        // in red.
        s.setTextColour(key ? colours::darkGreen : chosen ? colours::red : colours::navy);
        s.drawText(cellLeft(n) + 5, cellTop(n) + 5, numberField(n, 2), 2);
        if (chosen)
            s.drawFrame(cellLeft(n) + 3, cellTop(n) + 3, cellLeft(n) + kCell - 4, cellTop(n) + kCell - 4, 2,
                        key ? colours::darkGreen : colours::red);
    }
    // Records which cell now carries the cursor's frame, with 0 for none, so it must be set on
    // each painting of the grid.
    keys.drawnCursor = keys.used ? keys.cursor.number : 0;
}

void drawLeftColumn(const WheelChoice& c, DrawingSurface& s) {
    const Summary sum = summaryOf(c);
    s.setTextColour(colours::navy);
    s.drawText(12, 8, "Choose 6 to 39 Numbers");
    s.setTextColour(colours::darkGrey);
    s.drawText(12, 24, "Right Click or B: a Key");
    s.setTextColour(colours::navy);
    s.drawText(12, kStatusY, sum.numbers);
    s.setTextColour(colours::darkGreen);
    s.drawText(12, kStatusY + kLineHeight, sum.keys);
    s.setTextColour(colours::maroon);
    s.drawText(12, kStatusY + 2 * kLineHeight, sum.guarantee);
    s.setTextColour(colours::blue);
    if (!sum.size.empty()) s.drawText(12, kStatusY + 3 * kLineHeight, sum.size);
}

// Beside the wheel, what it buys: the chance of its condition and its cost.
void drawHonesty(const WheelChoice& c, DrawingSurface& s) {
    // Starts below the six rows of the wins table, which has a row for each count from 5 down to
    // 0: 6 × 16 + 2 puts it 98 pixels under the table's top.
    int y = kWinsTop + 6 * kLineHeight + 2;
    s.setTextColour(colours::purple);
    // Looping over a member of the returned Summary keeps that whole temporary alive until the
    // loop ends. Without a wheel the list is empty and nothing is drawn.
    for (const std::string& text : summaryOf(c).honesty)
        for (const std::string& line : wrappedText(s, text, kPanelRight - kPanelLeft, kMostLines)) {
            s.drawText(kPanelLeft, y, line);
            y += kLineHeight;
        }
}

void drawTickets(const WheelChoice& c, DrawingSurface& s) {
    s.setTextColour(colours::navy);
    if (!c.wheel) {
        s.drawText(kPanelLeft, 8, "No Wheel yet");
        s.setTextColour(colours::red);
        int y = kTicketsTop;
        // The reason may be a longer message from makeWheel, so it is wrapped to the panel's width
        // of 446 pixels.
        for (const std::string& line : wrappedText(s, c.why, kPanelRight - kPanelLeft, kMostLines)) {
            s.drawText(kPanelLeft, y, line);
            y += kLineHeight;
        }
        return;
    }
    const auto& tickets = c.wheel->tickets();
    const int first = c.page * kTicketsPerPage;
    // The last page may be part full, so its end is cut at the number of tickets.
    const int last = std::min(static_cast<int>(tickets.size()), first + kTicketsPerPage);
    s.drawText(kPanelLeft, 8, "The Wheel's Tickets");
    s.setTextColour(colours::maroon);
    s.drawText(kPanelLeft + 170, 8,
               std::to_string(first + 1) + " to " + std::to_string(last) + " of " + std::to_string(tickets.size()) +
                   ", Page " + std::to_string(c.page + 1) + " of " + std::to_string(pageCount(c)));
    for (int i = first; i < last; ++i) {
        // The slot counts from the top of the page and fills a column downwards before the next
        // begins: slot kTicketRows is the first row of the second column.
        const int slot = i - first;
        const int x = kTicketsLeft + kColumnWidth * (slot / kTicketRows);
        const int y = kTicketsTop + kRowHeight * (slot % kTicketRows);
        s.setTextColour(colours::darkGrey);
        s.drawText(x, y, numberField(i + 1, 4), 4);
        const TicketNumbers& t = tickets[static_cast<std::size_t>(i)];
        for (int j = 0; j < kTicketNumbers; ++j) {
            const int n = t[static_cast<std::size_t>(j)];
            s.setTextColour(has(c.keys, n) ? colours::darkGreen : colours::blue);
            s.drawText(x + 38 + 20 * j, y, numberField(n, 2), 2);
        }
    }
}

// The table of wins: a row for each count of the five drawn among the numbers.
struct WinsRow {
    int drawn;
    std::string draws, least;
    // Entry b is the share of draws in which the best ticket holds b of the drawn numbers, already
    // as text.
    std::array<std::string, kTicketNumbers + 1> shares;
};

// Rows run from all five drawn numbers among the chosen ones down to none, so their order is the
// reverse of the index into the wins arrays.
std::vector<WinsRow> winsRowsOf(const CheckedWheel& wheel) {
    const WheelWins& w = wheel.check().wins;
    std::vector<WinsRow> rows;
    for (int j = kTicketNumbers; j >= 0; --j) {
        const auto J = static_cast<std::size_t>(j);
        WinsRow r{j, printed("%.0f", w.draws[J]), std::to_string(w.leastBest[J]), {}};
        for (std::size_t b = 0; b <= kTicketNumbers; ++b) r.shares[b] = percentText(w.share[J][b]);
        rows.push_back(r);
    }
    return rows;
}

void drawWins(const WheelChoice& c, DrawingSurface& s) {
    if (!c.wheel) return;
    s.setTextColour(colours::maroon);
    s.drawText(kPanelLeft, kWinsTop - 2 * kLineHeight, "Wins over every Draw: how many the Best Ticket holds");
    s.setTextColour(colours::navy);
    const int header = kWinsTop - kLineHeight;
    s.drawText(kWinsX[0], header, "Drawn");
    s.drawText(kWinsX[1], header, "Draws");
    s.drawText(kWinsX[2], header, "Least");
    for (int b = 0; b <= kTicketNumbers; ++b) s.drawText(kWinsX[3 + b], header, "Best " + std::to_string(b));
    int y = kWinsTop;
    for (const WinsRow& r : winsRowsOf(*c.wheel)) {
        s.setTextColour(colours::navy);
        s.drawText(kWinsX[0] + 16, y, std::to_string(r.drawn));
        s.setTextColour(colours::darkGrey);
        // The count is padded on the left to seven characters, and the blanks become figure
        // spaces, which are as wide as a digit, so the counts line up on the right.
        s.drawText(kWinsX[1], y, withFigureSpaces(printed("%7s", r.draws.c_str())));
        // Green marks the row the guarantee speaks of: with m = 4 it is the row for four drawn.
        s.setTextColour(r.drawn == c.guarantee.m ? colours::darkGreen : colours::blue);
        s.drawText(kWinsX[2] + 12, y, r.least);
        s.setTextColour(colours::purple);
        for (int b = 0; b <= kTicketNumbers; ++b)
            s.drawText(kWinsX[3 + b], y, withFigureSpaces(printed("%6s", r.shares[static_cast<std::size_t>(b)].c_str())));
        y += kLineHeight;
    }
}

void addToMyTickets(Session& session, AnalysisWindow& window) {
    WheelChoice& c = session.wheelChoice();
    if (!c.wheel) return;
    // Checked before anything is built, so neither the store nor the session's book is touched
    // when saving is off or the tickets could not be read.
    if (!session.tickets().readFailure.empty() || !session.savingOffReason().empty()) {
        session.platform().showMessage(window, kMessageTitle, "Nothing was added: the saved tickets cannot be written this run.");
        return;
    }
    std::vector<Ticket> tickets;
    // Each ticket of the wheel is stamped with the archive's present draw count, the point in the
    // history from which it is played.
    for (const TicketNumbers& t : c.wheel->tickets()) tickets.push_back(Ticket{t, session.archive().drawCount(), std::nullopt, {}});
    // The count is turned into text now because the list is moved into the store below and cannot
    // be relied on afterwards.
    const std::string count = ticketsText(tickets.size());
    if (DrawStore* store = session.store()) {
        const Outcome<DrawStore::TicketsAdd> added = store->addTickets(std::move(tickets), true);
        // There are two ways to fail: the call itself returns an error, or it succeeds but adds
        // nothing and gives its refusal. Each is shown and ends the command before the session's
        // tickets are read again.
        if (!added) {
            session.platform().showMessage(window, kMessageTitle, added.error() + "\n\nNothing was added.");
            return;
        }
        if (added->added.empty()) {
            session.platform().showMessage(window, kMessageTitle, "Nothing was added: " + added->refusal + ".");
            return;
        }
        // The session's book is read back from the store instead of being edited here, so it shows
        // what was saved.
        session.readTickets();
    } else {
        // With no store the tickets live in the session's book alone, and the ids come from the
        // book's own counter.
        TicketBook& book = session.tickets();
        for (const Ticket& t : tickets) book.tickets.push_back({book.nextId++, t});
    }
    session.platform().showMessage(window, kMessageTitle, count + " added to My Tickets, played from the next Draw.");
}

}  // namespace

// Makes no wheel itself: it shows the last result of remake, and the parts that need a wheel draw
// nothing, or the reason, when there is none.
void paintWheels(Session& session, AnalysisWindow& window, DrawingSurface& s) {
    const WheelChoice& c = session.wheelChoice();
    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);
    s.drawLine(kPanelLeft - 8, 6, kPanelLeft - 8, 390, PenStyle::solid, 1, colours::darkGrey);
    drawGrid(session, window, s);
    drawLeftColumn(c, s);
    drawTickets(c, s);
    drawWins(c, s);
    drawHonesty(c, s);
}

void wheelsMouseDown(Session& session, AnalysisWindow& window, int x, int y, bool rightButton) {
    // A click outside the cells gives no number and changes nothing.
    if (const std::optional<int> n = NumberGrid{kGridLeft, kGridTop, kCell, kGridRows}.numberAt(x, y)) {
        // Moves the keyboard cursor along with the mouse, so the arrows go on from the clicked
        // cell.
        window.keyboard().cursor.number = *n;
        if (rightButton)
            toggleKey(session, window, *n);
        else
            toggleNumber(session, window, *n);
    }
}

void wheelsKeyDown(Session& session, AnalysisWindow& window, const KeyPress& key) {
    KeyboardState& keys = window.keyboard();
    const auto typed = [&](const TypedNumber& t) {
        // Typed digits can form a number that is not on the grid; it is dropped before the cursor
        // or the choice changes.
        if (t.number < 1 || t.number > kNumbers) return;
        keys.cursor.number = t.number;
        // The flag stands for the B key here and does what a right click does.
        if (t.bonus)
            toggleKey(session, window, t.number);
        else
            toggleNumber(session, window, t.number);
    };
    // The toggles request their own repaint; this one covers whatever else chooseNumbersByKey
    // reports as handled, such as a moved cursor.
    if (chooseNumbersByKey(keys, key, kGridRows, true, typed, [&](int n) { toggleNumber(session, window, n); }))
        session.requestRepaint(window);
}

void wheelsCommand(Session& session, AnalysisWindow& window, int id) {
    // A command that arrives while another view is showing must not alter the wheel.
    if (session.state().viewState != ViewState::wheels) return;
    WheelChoice& c = session.wheelChoice();
    if (id >= commands::kGuaranteeItems.first && id <= commands::kGuaranteeItems.last) {
        // The tens digit is t and the units digit m: 534 gives t = 3 and m = 4, while 543 is
        // turned away because m may not be less than t.
        const int t = (id - 500) / 10, m = (id - 500) % 10;
        if (t < 1 || m < t || m > kTicketNumbers) return;
        c.guarantee = {t, m};
        c.page = 0;
        changed(session, window);
        return;
    }
    switch (id) {
        case commands::kWheelPreviousPage:
        case commands::kWheelNextPage: {
            const int pages = pageCount(c);
            // Also covers the case without a wheel, where pages is 0 and the remainder below would
            // divide by zero.
            if (pages <= 1) return;
            // Wraps at both ends. Going back adds pages - 1 instead of subtracting 1, so the value
            // never turns negative: on the first of three pages (0 + 2) % 3 gives 2, the last.
            c.page = (c.page + (id == commands::kWheelNextPage ? 1 : pages - 1)) % pages;
            session.requestRepaint(window);
            break;
        }
        // Clears the numbers and the keys but leaves the guarantee as chosen.
        case commands::kWheelClear:
            c.numbers.clear();
            c.keys.clear();
            c.page = 0;
            changed(session, window);
            break;
        case commands::kWheelAddTickets: addToMyTickets(session, window); break;
        default: break;
    }
}

// The choice outlasts the view, but a fresh one holds neither a wheel nor a reason, so one of the
// two is made here before anything is shown.
void openWheels(Session& session) { remake(session.wheelChoice()); }

std::vector<std::string> describeWheels(Session& session, AnalysisWindow&) {
    const WheelChoice& c = session.wheelChoice();
    const Summary sum = summaryOf(c);
    std::string chosen = "Chosen numbers:";
    for (const int n : c.numbers) chosen += " " + std::to_string(n);
    if (c.numbers.empty()) chosen += " none";
    std::vector<std::string> lines{"Wheels", chosen + ". " + sum.keys + ". " + sum.guarantee + "."};
    if (!c.wheel) {
        lines.push_back("No wheel yet: " + c.why);
        return lines;
    }
    lines.push_back(sum.size + ".");
    for (const std::string& h : sum.honesty) lines.push_back(h);
    const auto& tickets = c.wheel->tickets();
    // Reads out the same page of tickets as the canvas shows, not the whole wheel.
    const int first = c.page * kTicketsPerPage;
    const int last = std::min(static_cast<int>(tickets.size()), first + kTicketsPerPage);
    lines.push_back("Page " + std::to_string(c.page + 1) + " of " + std::to_string(pageCount(c)));
    for (int i = first; i < last; ++i)
        lines.push_back("Ticket " + std::to_string(i + 1) + ": " + numbersText(tickets[static_cast<std::size_t>(i)]));
    // Each row of the table becomes one line; a share of zero appears as the same dash as on the
    // canvas.
    for (const WinsRow& r : winsRowsOf(*c.wheel)) {
        std::string line = std::to_string(r.drawn) + " drawn among them: " + r.draws + " draws, least best match " + r.least;
        for (int b = 0; b <= kTicketNumbers; ++b) line += ", best " + std::to_string(b) + " " + r.shares[static_cast<std::size_t>(b)];
        lines.push_back(line);
    }
    return lines;
}

}  // namespace kesto5
