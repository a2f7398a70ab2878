/*
 * Paints the ticket view, answers its mouse, keys and buttons, and puts the same content into
 * words for a screen reader. The handlers change the session's TicketBook and, where one is open,
 * the store, then ask for a repaint; they draw nothing themselves. A paint or a description starts
 * by having figuresOf check the tickets in sight against the current archive, and the drawing
 * functions read that result. figuresOf also brings the selected index back into range, so it has
 * to run before code that reads book.selected directly. Handlers clear an old refusal first, so
 * that a refusal they raise themselves stays on the canvas.
 */
#include "views/tickets_view.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/ticket_check.h"
#include "archive/draw_dates.h"
#include "base/shown_text.h"
#include "resources/command_ids.h"
#include "store/draw_store.h"
#include "views/fitted_text.h"
#include "views/number_text.h"

namespace kesto5 {

using namespace tickets_view;

namespace {

constexpr std::string_view kMessageTitle = "My Tickets";
constexpr int kPanelLeft = 184;
constexpr int kPanelRight = 630;
constexpr int kHeadingY = 8, kColumnsY = 28;
// The legend follows the last list row, and the status and newest-draw lines follow the grid, so a
// change of row count, row height or cell size moves them along.
constexpr int kLegendY = kListTop + kListRows * kRowHeight + 2;
constexpr int kStatusY = kGridTop + kGridRows * kCell + 8;
constexpr int kNewestY = kStatusY + 34;
// The columns of the counts against chance.
constexpr int kMatchedX = 190, kDrawsX = 262, kExpectedX = 330, kChanceX = 430;
// The answer to a refused action, under the detail, just above the buttons.
constexpr int kRefusalY = kTableTop + 6 * kLineHeight + 2;

// The shift is done in 64 bits because n goes up to 39, past the width of an int. Bit 0 stays
// unused, so number 1 is bit 1.
std::uint64_t bitOf(int n) { return std::uint64_t{1} << n; }

// The numbers come out ascending whatever order they were chosen in, since the mask keeps no
// order.
std::vector<int> numbersOfPick(std::uint64_t pick) {
    std::vector<int> numbers;
    for (int n = 1; n <= kNumbers; ++n)
        if ((pick & bitOf(n)) != 0) numbers.push_back(n);
    return numbers;
}

// Empty when ticketNumbersOf does not accept the pick. Callers use this both to get the numbers
// and to test whether an action may go ahead.
std::optional<TicketNumbers> fullPick(std::uint64_t pick) {
    const Outcome<TicketNumbers> numbers = ticketNumbersOf(numbersOfPick(pick));
    if (!numbers) return std::nullopt;
    return *numbers;
}

std::string dateOf(int historyIndex) { return formatIsoDate(drawDateOf(historyIndex)); }

// A label as the canvas can show it: its characters as they are (the canvas draws any
// character the font has), a control or a byte that is not UTF-8 as the font's mark for
// a character it cannot show, one mark each.
std::string canvasText(std::string_view utf8) {
    // The loop relies on nextCharacter moving `at` forward even when it returns nothing; otherwise
    // it would not end. A good character is copied as its original bytes, from `from` up to the
    // new `at`, so nothing is encoded again. For example, a label of A, a tab and B comes out as
    // A, one mark and B.
    std::string shown;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t from = at;
        const std::optional<char32_t> code = nextCharacter(utf8, at);
        const bool marked = !code || *code < 0x20 || (*code >= 0x7F && *code <= 0x9F);
        if (marked)
            shown += kReplacementMark;
        else
            shown += utf8.substr(from, at - from);
    }
    return shown;
}

// A ticket without a last draw is open-ended and reads as its first date followed by "on".
std::string rangeText(const Ticket& t) {
    return dateOf(t.firstDraw) + (t.lastDraw ? " to " + dateOf(*t.lastDraw) : " on");
}

// Text beyond 95 characters is cut off by the buffer. The values go to snprintf unchecked, so each
// must fit its format; a std::string has to be passed as c_str().
std::string printed(const char* format, auto... values) {
    char text[96];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The selected ticket, kept within the list as it changes.
int selectedIndex(TicketBook& book) {
    // The clamped index is written back, so later reads of book.selected in the same paint are in
    // range. An empty list is handled apart because clamp needs an upper bound that is not below
    // the lower one. With 5 tickets and index 4 selected, removing one makes the index 3.
    const int count = static_cast<int>(book.tickets.size());
    book.selected = count == 0 ? 0 : std::clamp(book.selected, 0, count - 1);
    return book.selected;
}

// The first ticket of the rows shown: the selected one stays in sight, a little below
// the top where the list allows.
int firstShownRow(TicketBook& book) {
    // The upper bound stops the list from scrolling past its end, and the max keeps that bound at
    // 0 when the tickets do not fill the rows. If there were 6 rows, 20 tickets and index 10
    // selected, the first row would be 7; with index 19 selected, it would be 14 rather than 16.
    const int count = static_cast<int>(book.tickets.size());
    return std::clamp(selectedIndex(book) - kListRows / 2, 0, std::max(0, count - kListRows));
}

// Whether the ticket plays the newest draw, whose numbers it then marks.
bool playsNewest(const Ticket& t, int newest) {
    // Both ends of the range count as played. An empty archive gives newest as -1, which no ticket
    // plays.
    return newest >= 0 && t.firstDraw <= newest && (!t.lastDraw || *t.lastDraw >= newest);
}

// What one paint, and the screen reader, show: the checks of the tickets in sight and
// of the detail, against the archive as it is now.
struct Figures {
    // -1 while the archive holds no draw; newestMask is then 0.
    int newest = -1;
    std::uint64_t newestMask = 0;
    int firstRow = 0;
    std::vector<TicketCheck> rows;  // the tickets in sight, from firstRow
    // The detail: the look-up of the pick, or the selected ticket.
    const StoredTicket* detailTicket = nullptr;
    // At most one of lookUp and detailTicket is set, and detail is set exactly when one of them
    // is. detailTicket points into book.tickets, so a Figures must not be kept across a change to
    // that list.
    std::optional<TicketNumbers> lookUp;
    std::optional<TicketCheck> detail;
};

Figures figuresOf(Session& session) {
    TicketBook& book = session.tickets();
    const DrawArchive& archive = session.archive();
    const DrawMasks masks(archive.history());
    Figures f;
    f.newest = archive.drawCount() - 1;
    if (f.newest >= 0) {
        // The mask takes the cells ahead of the bonus, so a ticket number equal to the bonus is
        // not marked as a hit. Its bits are tested with bitOf, so both must number them alike.
        const Draw d = archive.historyDraw(f.newest);
        f.newestMask = numbersMask(std::span(d.cells).first<kBonusCell - 1>());
    }
    // When the tickets could not be read, rows stays empty and no ticket becomes the detail, but a
    // look-up of the pick still works, as it needs the archive alone.
    if (book.readFailure.empty()) {
        f.firstRow = firstShownRow(book);
        const int end = std::min(static_cast<int>(book.tickets.size()), f.firstRow + kListRows);
        for (int i = f.firstRow; i < end; ++i) f.rows.push_back(checkTicket(book.tickets[static_cast<std::size_t>(i)].ticket, masks));
    }
    // The flag alone is not enough: if the pick is not a full set of numbers, lookUp stays empty
    // and the selected ticket is shown instead.
    if (book.lookUp) f.lookUp = fullPick(book.pick);
    if (f.lookUp) {
        f.detail = checkCombination(*f.lookUp, masks);
    } else if (book.readFailure.empty() && !book.tickets.empty()) {
        f.detailTicket = &book.tickets[static_cast<std::size_t>(selectedIndex(book))];
        // A ticket in sight has been checked already, so its result is copied from rows; only one
        // outside them is checked here. selectedIndex has just clamped book.selected, which makes
        // the subtraction meaningful.
        const int shown = book.selected - f.firstRow;
        f.detail = shown >= 0 && shown < static_cast<int>(f.rows.size()) ? f.rows[static_cast<std::size_t>(shown)]
                                                                            : checkTicket(f.detailTicket->ticket, masks);
    }
    return f;
}

// ---- the lines of the detail, shared by the paint and the screen reader ----------

struct DetailLines {
    // An empty string means there is nothing to show for that line: a look-up has no label, and a
    // ticket not yet played has no best match.
    std::string title, label, range, best;
};

// Needs f.detail to be set, which both callers test first. Without a look-up it also reads
// detailTicket, which figuresOf sets together with the detail.
DetailLines detailLinesOf(const Figures& f) {
    DetailLines d;
    const TicketCheck& c = *f.detail;
    if (f.lookUp) {
        d.title = "Look-Up of " + numbersText(*f.lookUp) + " in the Whole History";
    } else {
        d.title = "Ticket " + std::to_string(f.detailTicket->id) + ": " + numbersText(f.detailTicket->ticket.numbers);
        d.label = f.detailTicket->ticket.label;
    }
    // Returning here keeps the code below from reading bestMatch, and from working out a last draw
    // that would lie before the first. A ticket just added is in this state, because it starts
    // with the draw after the newest.
    if (c.draws == 0) {
        d.range = "No Draw played yet: the First is " + dateOf(c.firstDraw) + ".";
        return d;
    }
    // The last draw is counted inclusively: 10 draws from index 100 end at index 109.
    const int last = c.firstDraw + c.draws - 1;
    d.range = (f.lookUp ? "Every Draw" : "Played") + std::string(" from ") + dateOf(c.firstDraw) + " to " + dateOf(last) +
              ": " + std::to_string(c.draws) + (c.draws == 1 ? " Draw" : " Draws");
    d.best = "Best Match: " + std::to_string(*c.bestMatch) + (*c.bestMatch == 1 ? " Number" : " Numbers");
    // At most two dates are written out so that the line stays short. Five best draws read as two
    // dates and "and 3 more".
    const std::size_t dates = c.bestDraws.size();
    for (std::size_t k = 0; k < std::min<std::size_t>(dates, 2); ++k) d.best += (k == 0 ? " on " : ", ") + dateOf(c.bestDraws[k]);
    if (dates > 2) d.best += " and " + std::to_string(dates - 2) + " more";
    return d;
}

struct ChanceRow {
    int matched = 0, draws = 0;
    std::string expected, odds;
};

// The rows run from the highest match count down to 0. The loop counter is an int because an
// unsigned one would never fall below 0 and end the loop. The expected figure is draws times
// chance: 200 draws at a chance of 0.1 give "20.00".
std::vector<ChanceRow> chanceRowsOf(const TicketCheck& c) {
    const std::array<double, kMatchLevels> chance = matchChances();
    std::vector<ChanceRow> rows;
    for (int j = kMatchLevels - 1; j >= 0; --j) {
        const auto k = static_cast<std::size_t>(j);
        rows.push_back({j, c.matches[k], printed("%.2f", c.draws * chance[k]), oddsText(chance[k])});
    }
    return rows;
}

// Two numbers chosen give "Choose 3 More". The difference cannot go negative, as toggle never lets
// a pick grow past five.
std::string pickStatus(std::uint64_t pick) {
    const int chosen = std::popcount(pick);
    if (chosen == kTicketNumbers) return "Five Numbers Chosen";
    return "Choose " + std::to_string(kTicketNumbers - chosen) + " More";
}

// ---- drawing --------------------------------------------------------------------

void drawCellFrame(DrawingSurface& s, int n, Colour colour) {
    s.drawFrame(cellLeft(n), cellTop(n), cellLeft(n) + kCell - 1, cellTop(n) + kCell - 1, 2, colour);
}

void drawGrid(Session& session, AnalysisWindow& window, DrawingSurface& s) {
    const TicketBook& book = session.tickets();
    KeyboardState& keys = window.keyboard();
    for (int n = 1; n <= kNumbers; ++n) {
        // The cursor is shown once keys.used is set, so someone working with the mouse alone does
        // not see it.
        const bool cursor = keys.used && keys.cursor.number == n;
        drawCellFrame(s, n, cursor ? kKeyboardCursorColour : colours::navy);
        const bool chosen = (book.pick & bitOf(n)) != 0;
        s.setTextColour(chosen ? colours::red : colours::navy);
        s.drawText(cellLeft(n) + 5, cellTop(n) + 5, numberField(n, 2), 2);
        if (chosen) s.drawFrame(cellLeft(n) + 3, cellTop(n) + 3, cellLeft(n) + kCell - 4, cellTop(n) + kCell - 4, 2, colours::red);
    }
    // Records which cell this paint gave the cursor colour, with 0 for none; it has to be kept in
    // step with what was really drawn.
    keys.drawnCursor = keys.used ? keys.cursor.number : 0;
}

void drawPick(Session& session, DrawingSurface& s) {
    const std::vector<int> chosen = numbersOfPick(session.tickets().pick);
    s.setTextColour(colours::navy);
    s.drawText(12, kHeadingY, "Choose Five Numbers");
    // All five boxes are drawn, the unfilled ones empty, and the numbers fill them from the left
    // in ascending order. Choosing a smaller number therefore shifts the others to the right.
    for (int i = 0; i < kTicketNumbers; ++i) {
        const int left = 12 + 32 * i;
        s.drawFilledBox(left, 26, left + 30, 52, 2, colours::red);
        s.setTextColour(colours::blue);
        const auto k = static_cast<std::size_t>(i);
        if (k < chosen.size()) s.drawText(left + 7, 31, numberField(chosen[k], 2), 2);
    }
    s.setTextColour(std::popcount(session.tickets().pick) == kTicketNumbers ? colours::blue : colours::red);
    s.drawText(12, kStatusY, pickStatus(session.tickets().pick));
}

void drawNewestDraw(Session& session, const Figures& f, DrawingSurface& s) {
    if (f.newest < 0) return;
    const Draw d = session.archive().historyDraw(f.newest);
    s.setTextColour(colours::navy);
    s.drawText(12, kNewestY, "Newest Draw");
    s.setTextColour(colours::darkGreen);
    s.drawText(12, kNewestY + kLineHeight, dateOf(f.newest));
    s.drawText(12, kNewestY + 2 * kLineHeight, numbersText(std::span(d.cells).first<kBonusCell - 1>()));
    s.drawText(12, kNewestY + 3 * kLineHeight, "Bonus " + std::to_string(d.bonus()));
}

void drawRow(const StoredTicket& stored, const TicketCheck& check, const Figures& f, bool selected, int y, DrawingSurface& s) {
    const Ticket& t = stored.ticket;
    s.setTextColour(colours::navy);
    s.drawText(kListLeft, y, numberField(stored.id, kIdDigits));
    // Hits are marked only on a ticket that plays the newest draw. One that starts later or has
    // ended stays unmarked even if its numbers match.
    const bool marks = playsNewest(t, f.newest);
    for (int j = 0; j < kTicketNumbers; ++j) {
        const int n = t.numbers[static_cast<std::size_t>(j)];
        const int x = kNumbersX + kNumberStep * j;
        const bool hit = marks && (f.newestMask & bitOf(n)) != 0;
        s.setTextColour(hit ? colours::red : colours::blue);
        s.drawText(x, y, numberField(n, 2), 2);
        if (hit) s.drawFrame(x - 2, y - 1, x + 17, y + 16, 1, colours::red);
    }
    s.setTextColour(colours::purple);
    s.drawText(kRangeX, y, rangeText(t));
    s.setTextColour(colours::blue);
    for (int k = 0; k < 3; ++k)
        s.drawText(kCountX[k], y, numberField(check.matches[static_cast<std::size_t>(kHitMatches + k)], kCountDigits),
                   kCountDigits);
    if (selected) s.drawFrame(kListLeft - 4, y - 2, kPanelRight + 1, y + kRowHeight - 2, 2, colours::magenta);
}

void drawList(Session& session, const Figures& f, DrawingSurface& s) {
    TicketBook& book = session.tickets();
    s.setTextColour(colours::navy);
    s.drawText(kPanelLeft, kHeadingY, "Your Tickets");
    const int count = static_cast<int>(book.tickets.size());
    if (!book.readFailure.empty()) {
        s.setTextColour(colours::red);
        s.drawText(kPanelLeft, kListTop, "The Tickets could not be read:");
        int y = kListTop + kLineHeight;
        // No legend is drawn in this case, so the message may also use the legend's line. The
        // count gives lines whose tops lie no lower than kLegendY; wrappedText is told to keep to
        // it.
        const auto lines = static_cast<std::size_t>((kLegendY - y) / kLineHeight + 1);
        for (const std::string& line : wrappedText(s, canvasText(book.readFailure), kPanelRight - kPanelLeft, lines)) {
            s.drawText(kPanelLeft, y, line);
            y += kLineHeight;
        }
        return;
    }
    s.setTextColour(colours::maroon);
    std::string heading = count == 0 ? "None yet" : std::to_string(count) + (count == 1 ? " Ticket" : " Tickets");
    // The upper figure cannot exceed the count: firstShownRow holds firstRow at or below count -
    // kListRows whenever there are more tickets than rows.
    if (count > kListRows)
        heading += ", " + std::to_string(f.firstRow + 1) + " to " + std::to_string(f.firstRow + kListRows) + " Shown";
    s.drawText(kPanelLeft + 110, kHeadingY, heading);
    if (count == 0) {
        s.setTextColour(colours::navy);
        s.drawText(kPanelLeft, kListTop, "Choose Five Numbers on the Grid and");
        // Without a store the tickets live in memory alone, and the user is told so before adding
        // one.
        if (session.store() != nullptr) {
            s.drawText(kPanelLeft, kListTop + kLineHeight, "press 'Add Ticket' to keep them.");
        } else {
            s.drawText(kPanelLeft, kListTop + kLineHeight, "press 'Add Ticket': without the saved draws,");
            s.drawText(kPanelLeft, kListTop + 2 * kLineHeight, "tickets last until the window closes.");
        }
        return;
    }
    s.setTextColour(colours::navy);
    s.drawText(kListLeft, kColumnsY, "No.");
    s.drawText(kNumbersX, kColumnsY, "Numbers");
    s.drawText(kRangeX, kColumnsY, "Played");
    // Each count's heading stands over its units, where every count ends.
    for (int k = 0; k < 3; ++k) s.drawText(kCountX[k] + 8 * (kCountDigits - 1), kColumnsY, std::to_string(kHitMatches + k));
    // f.rows[i] belongs to the ticket at firstRow + i, so the book must not change between
    // figuresOf and this loop.
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        const int index = f.firstRow + static_cast<int>(i);
        drawRow(book.tickets[static_cast<std::size_t>(index)], f.rows[i], f, index == book.selected,
                kListTop + kRowHeight * static_cast<int>(i), s);
    }
    s.setTextColour(colours::darkGrey);
    s.drawText(kPanelLeft, kLegendY, "3 4 5: Draws matching so many.  Red: in the Newest Draw.");
}

void drawDetail(const Figures& f, DrawingSurface& s) {
    if (!f.detail) return;
    const DetailLines d = detailLinesOf(f);
    s.setTextColour(colours::maroon);
    s.drawText(kPanelLeft, kDetailTop, d.title);
    s.setTextColour(colours::purple);
    // The width of the two quotation marks is taken off before the label is fitted, so the closing
    // mark stays inside the panel when a long label is cut.
    if (!d.label.empty())
        s.drawText(kPanelLeft, kDetailTop + kLineHeight,
                   "'" + fittedText(s, canvasText(d.label), kPanelRight - kPanelLeft - s.textWidth("''")) + "'");
    s.setTextColour(colours::navy);
    s.drawText(kPanelLeft, kDetailTop + 2 * kLineHeight, d.range);
    if (f.detail->draws == 0) return;
    s.setTextColour(colours::darkGreen);
    s.drawText(kPanelLeft, kDetailTop + 3 * kLineHeight, d.best);
    s.setTextColour(colours::navy);
    const int header = kTableTop - kLineHeight;
    s.drawText(kMatchedX, header, "Matched");
    s.drawText(kDrawsX, header, "Draws");
    s.drawText(kExpectedX, header, "Expected");
    s.drawText(kChanceX, header, "Chance per Draw");
    int y = kTableTop;
    for (const ChanceRow& r : chanceRowsOf(*f.detail)) {
        s.setTextColour(colours::navy);
        s.drawText(kMatchedX + 16, y, std::to_string(r.matched));
        s.setTextColour(colours::blue);
        s.drawText(kDrawsX, y, numberField(r.draws, 5), 5);
        s.setTextColour(colours::darkGrey);
        // Right-aligned in eight characters, then the padding is turned into figure spaces so that
        // the decimal points line up: "12.50" gets three in front.
        s.drawText(kExpectedX, y, withFigureSpaces(printed("%8s", r.expected.c_str())));
        s.setTextColour(colours::purple);
        s.drawText(kChanceX, y, r.odds);
        y += kLineHeight;
    }
}

void drawRefusal(const TicketBook& book, DrawingSurface& s) {
    if (book.refusal.empty()) return;
    s.setTextColour(colours::red);
    s.drawText(kPanelLeft, kRefusalY, fittedText(s, book.refusal, kPanelRight - kPanelLeft));
}

// ---- what the user does --------------------------------------------------------

void repaint(Session& session, AnalysisWindow& window) { session.requestRepaint(window); }

// Nothing is done, and the canvas says why.
void refuse(Session& session, AnalysisWindow& window, std::string why) {
    // Sets the text that drawRefusal shows until forgetRefusal clears it or another refusal
    // replaces it. Handlers end with `return refuse(...)`, so the code after it must be what
    // happens on success.
    session.tickets().refusal = std::move(why);
    repaint(session, window);
}

// The answer to an earlier action goes once the user does something else.
void forgetRefusal(Session& session, AnalysisWindow& window) {
    std::string& refusal = session.tickets().refusal;
    // Without an old refusal there is nothing to take off the canvas, so no repaint is asked for.
    if (refusal.empty()) return;
    refusal.clear();
    repaint(session, window);
}

// What an action that needs the five numbers says when fewer are chosen.
std::string needsFive(std::string_view action, std::uint64_t pick) {
    return "'" + std::string(action) + "' needs five numbers: choose " + std::to_string(kTicketNumbers - std::popcount(pick)) +
           " more on the grid.";
}

// Chooses or drops number n; a sixth number is not taken.
void toggle(Session& session, AnalysisWindow& window, int n) {
    forgetRefusal(session, window);
    TicketBook& book = session.tickets();
    // Dropping a number is tested first, so it still works with five chosen. A refused sixth
    // number returns before the look-up is closed, leaving pick and detail as they were; a change
    // that is taken closes it, since the detail would no longer match the numbers on the grid.
    if ((book.pick & bitOf(n)) != 0) book.pick &= ~bitOf(n);
    else if (std::popcount(book.pick) < kTicketNumbers) book.pick |= bitOf(n);
    else return refuse(session, window, "Five numbers are chosen already: drop one before choosing " + std::to_string(n) + ".");
    book.lookUp = false;
    repaint(session, window);
}

// Goes through the platform's message rather than the canvas, and leaves the book's refusal text
// alone. It carries the longer answers, such as those from the store.
void tell(Session& session, AnalysisWindow& window, const std::string& text) {
    session.platform().showMessage(window, kMessageTitle, text);
}

// Why nothing may be written now, or empty when it may.
std::string writeRefusal(Session& session) {
    // An unread ticket list is reported ahead of unread draws when both hold. Callers put their
    // own first sentence in front, such as "Nothing was added."
    if (!session.tickets().readFailure.empty())
        return "The tickets could not be read, so none is changed:\n\n" + session.tickets().readFailure;
    if (!session.savingOffReason().empty())
        return "The saved draws could not be read, so no ticket is stored this run:\n\n" + session.savingOffReason();
    return {};
}

void selectId(TicketBook& book, int id) {
    // An id is not an index, so the ticket is searched for. If it is not in the list, the
    // selection stays as it was.
    const auto it = std::ranges::find(book.tickets, id, &StoredTicket::id);
    if (it != book.tickets.end()) book.selected = static_cast<int>(it - book.tickets.begin());
}

void addTicket(Session& session, AnalysisWindow& window) {
    TicketBook& book = session.tickets();
    const std::optional<TicketNumbers> numbers = fullPick(book.pick);
    if (!numbers) return refuse(session, window, needsFive("Add Ticket", book.pick));
    if (const std::string refusal = writeRefusal(session); !refusal.empty()) {
        tell(session, window, "Nothing was added. " + refusal);
        return;
    }
    // Draw indices start at 0, so drawCount() is the index of the next draw: with 100 draws held,
    // the newest is 99 and the ticket starts at 100. A new ticket thus never counts draws already
    // in the archive.
    const Ticket ticket{*numbers, session.archive().drawCount(), std::nullopt, {}};
    int id = 0;
    if (DrawStore* store = session.store()) {
        // There are two ways to fail: the call itself gives an error, or it succeeds but adds
        // nothing and gives a refusal. Both return before the pick is cleared, so the user can try
        // again without choosing anew.
        const Outcome<DrawStore::TicketAdd> added = store->addTicket(ticket, true);
        if (!added) {
            tell(session, window, added.error() + "\n\nYour numbers stay chosen.");
            return;
        }
        if (!added->added) {
            tell(session, window, "Nothing was added: " + added->refusal + ".\n\nYour numbers stay chosen.");
            return;
        }
        // The id the store gave is kept, because the list is read anew next and the ticket's place
        // in it is known only afterwards.
        id = added->added->id;
        // Another program's tickets and draws come in too.
        session.readTickets();
        session.catchUpWithStore();
    } else {
        // A ticket needs at least one draw that can still come. Once firstDraw reaches
        // kMaxDrawCount, no index is left for it.
        if (ticket.firstDraw >= kMaxDrawCount) {
            tell(session, window, "Nothing was added: no draw can follow the last one the archive can hold.");
            return;
        }
        // The counter only goes up, so removing a ticket does not free its id for another, and
        // appending keeps the list in id order.
        id = book.nextId++;
        book.tickets.push_back({id, ticket});
    }
    // Runs after the list has its final content in both branches; any earlier and the index could
    // point at another ticket.
    selectId(book, id);
    book.pick = 0;
    book.lookUp = false;
    repaint(session, window);
}

void removeTicket(Session& session, AnalysisWindow& window) {
    TicketBook& book = session.tickets();
    if (!book.readFailure.empty()) return refuse(session, window, "The tickets could not be read, so none is removed.");
    if (book.tickets.empty()) return refuse(session, window, "There is no ticket to remove.");
    // A copy, not a reference: the list may be read anew or have this element erased while the
    // ticket is still needed for the comparison and the messages.
    const StoredTicket chosen = book.tickets[static_cast<std::size_t>(selectedIndex(book))];
    const std::string name = "ticket " + std::to_string(chosen.id) + " (" + numbersText(chosen.ticket.numbers) + ")";
    if (!session.platform().askYesNo(window, kMessageTitle, "Remove " + name + "? It cannot be brought back.")) return;
    // Asked after the question, just before writing, so the answer reflects the session as it is
    // once the user has confirmed.
    if (const std::string refusal = writeRefusal(session); !refusal.empty()) {
        tell(session, window, "Nothing was removed. " + refusal);
        return;
    }
    if (DrawStore* store = session.store()) {
        const std::vector<int> ids{chosen.id};
        // The result lists the ids the store did not find. One that was already gone is not a
        // failure: the user is told, and the list is read anew as after a normal removal.
        const Outcome<std::vector<int>> missing = store->removeTickets(ids);
        if (!missing) {
            tell(session, window, missing.error() + "\n\nThe ticket is kept.");
            return;
        }
        if (!missing->empty()) tell(session, window, "Another program removed " + name + " meanwhile.");
        session.readTickets();
    } else {
        std::erase(book.tickets, chosen);
    }
    // The selected index is left alone. The ticket that followed the removed one moves into its
    // place, and after removing the last one selectedIndex brings the index back at the next
    // paint.
    book.lookUp = false;
    repaint(session, window);
}

void stepTicket(Session& session, AnalysisWindow& window, int step) {
    TicketBook& book = session.tickets();
    const int count = static_cast<int>(book.tickets.size());
    // With no tickets the buttons still have one use, to close a look-up; they are refused only
    // when there is none to close.
    if (count == 0 && !book.lookUp) return refuse(session, window, "There is no ticket to select.");
    // Adding count keeps the sum from going negative, for which % would give a negative index.
    // With 4 tickets and index 0, a step of -1 gives 3, so the list wraps at both ends. This holds
    // for steps no smaller than -count.
    if (count > 0) book.selected = (selectedIndex(book) + step + count) % count;
    book.lookUp = false;
    repaint(session, window);
}

void lookUp(Session& session, AnalysisWindow& window) {
    TicketBook& book = session.tickets();
    if (!fullPick(book.pick)) return refuse(session, window, needsFive("Look Up History", book.pick));
    if (book.lookUp) return refuse(session, window, "The history of these numbers is shown already.");
    // Only the flag is set here; the check against the history is made by figuresOf at the next
    // paint.
    book.lookUp = true;
    repaint(session, window);
}


}  // namespace

void paintTickets(Session& session, AnalysisWindow& window, DrawingSurface& s) {
    // The figures are worked out once, before anything is drawn, so the list and the detail show
    // the same state of archive and book. The filled box then covers the old picture and must come
    // before the other drawing.
    const Figures f = figuresOf(session);
    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);
    s.drawLine(kPanelLeft - 8, 6, kPanelLeft - 8, 390, PenStyle::solid, 1, colours::darkGrey);
    drawPick(session, s);
    drawGrid(session, window, s);
    drawNewestDraw(session, f, s);
    drawList(session, f, s);
    drawDetail(f, s);
    drawRefusal(session.tickets(), s);
}

void ticketsMouseDown(Session& session, AnalysisWindow& window, int x, int y, bool rightButton) {
    if (rightButton) return;
    forgetRefusal(session, window);
    if (const std::optional<int> n = NumberGrid{kGridLeft, kGridTop, kCell, kGridRows}.numberAt(x, y)) {
        toggle(session, window, *n);
        return;
    }
    TicketBook& book = session.tickets();
    // The left and top margins match the frame drawRow puts round the selected ticket, 4 to the
    // left of the text and 2 above it. The grid is handled before this, so numbers can be chosen
    // even when the tickets could not be read.
    if (!book.readFailure.empty() || x < kListLeft - 4 || y < kListTop - 2) return;
    // The 2 added makes a row begin at its frame rather than its text: a click at kListTop - 2
    // falls in row 0, and one at kListTop + kRowHeight - 2 in row 1.
    const int row = (y - kListTop + 2) / kRowHeight;
    // firstShownRow is asked before the selection changes, so it gives the scroll position worked
    // out from the ticket still selected. Setting the new index may scroll the list at the next
    // paint.
    const int index = firstShownRow(book) + row;
    if (row >= kListRows || index >= static_cast<int>(book.tickets.size())) return;
    book.selected = index;
    book.lookUp = false;
    repaint(session, window);
}

void ticketsKeyDown(Session& session, AnalysisWindow& window, const KeyPress& key) {
    KeyboardState& keys = window.keyboard();
    const auto typed = [&](const TypedNumber& t) {
        forgetRefusal(session, window);
        if (t.number < 1 || t.number > kNumbers)
            return refuse(session, window, std::to_string(t.number) + " is no number of the game: they run from 1 to 39.");
        // The cursor moves to the typed number before it is toggled, so further keys go on from
        // there. A number out of range returns earlier and leaves both cursor and pick alone.
        keys.cursor.number = t.number;
        toggle(session, window, t.number);
    };
    if (chooseNumbersByKey(keys, key, kGridRows, false, typed, [&](int n) { toggle(session, window, n); }))
        repaint(session, window);
}

void ticketsButton(Session& session, AnalysisWindow& window, int id) {
    // A button command that arrives while another view is shown must not change the tickets.
    if (session.state().viewState != ViewState::myTickets) return;
    forgetRefusal(session, window);
    switch (id) {
        case commands::kAddTicket: addTicket(session, window); break;
        case commands::kRemoveTicket: removeTicket(session, window); break;
        case commands::kLookUpPick: lookUp(session, window); break;
        case commands::kPreviousTicket: stepTicket(session, window, -1); break;
        case commands::kNextTicket: stepTicket(session, window, 1); break;
        default: break;
    }
}

void openTickets(Session& session) {
    // The list is read anew each time the view opens, while the pick and the selected index are
    // kept from before.
    session.readTickets();
    session.tickets().lookUp = false;
    session.tickets().refusal.clear();
}

std::vector<std::string> describeTickets(Session& session, AnalysisWindow&) {
    // figuresOf comes first here too: the "(selected)" test below compares against the index it
    // has clamped.
    const Figures f = figuresOf(session);
    TicketBook& book = session.tickets();
    const std::vector<int> chosen = numbersOfPick(book.pick);
    std::string pick = "Chosen numbers:";
    for (const int n : chosen) pick += " " + std::to_string(n);
    if (chosen.empty()) pick += " none";
    std::vector<std::string> lines{"My Tickets", pick + ". " + pickStatus(book.pick) + "."};
    if (f.newest >= 0) {
        const Draw d = session.archive().historyDraw(f.newest);
        lines.push_back("Newest draw, " + dateOf(f.newest) + ": " + numbersText(std::span(d.cells).first<kBonusCell - 1>()) +
                        ", bonus " + std::to_string(d.bonus()));
    }
    if (!book.readFailure.empty()) {
        lines.push_back("The tickets could not be read: " + book.readFailure);
    } else if (book.tickets.empty()) {
        lines.push_back("No tickets yet.");
    } else {
        lines.push_back(std::to_string(book.tickets.size()) + (book.tickets.size() == 1 ? " ticket" : " tickets"));
        for (std::size_t i = 0; i < f.rows.size(); ++i) {
            const std::size_t index = static_cast<std::size_t>(f.firstRow) + i;
            const StoredTicket& t = book.tickets[index];
            const TicketCheck& c = f.rows[i];
            std::string line = "Ticket " + std::to_string(t.id) + ": " + numbersText(t.ticket.numbers) + ", " +
                               rangeText(t.ticket) + "; draws matching 3, 4, 5: " + std::to_string(c.matches[3]) + ", " +
                               std::to_string(c.matches[4]) + ", " + std::to_string(c.matches[5]);
            // The same test as for the red marks in the list, so the spoken hits agree with the
            // painted ones. "Hit none" is said only of a ticket that played the newest draw.
            if (playsNewest(t.ticket, f.newest)) {
                std::vector<std::uint8_t> hit;
                for (const std::uint8_t n : t.ticket.numbers)
                    if ((f.newestMask & bitOf(n)) != 0) hit.push_back(n);
                line += hit.empty() ? "; the newest draw hit none" : "; the newest draw hit " + numbersText(hit);
            }
            if (static_cast<int>(index) == book.selected) line += " (selected)";
            lines.push_back(line);
        }
    }
    if (f.detail) {
        const DetailLines d = detailLinesOf(f);
        lines.push_back(d.title);
        // The limit here is a number of characters, whereas the painted label is cut to the width
        // of the panel, so the two may end at different places.
        if (!d.label.empty()) lines.push_back("Label: " + shownText(d.label, kTicketLabelCharacters));
        lines.push_back(d.range);
        if (f.detail->draws > 0) {
            lines.push_back(d.best);
            for (const ChanceRow& r : chanceRowsOf(*f.detail))
                lines.push_back(std::to_string(r.matched) + " matched: " + std::to_string(r.draws) + (r.draws == 1 ? " draw, " : " draws, ") + r.expected +
                                " expected, chance per draw " + r.odds);
        }
    }
    if (!book.refusal.empty()) lines.push_back(book.refusal);
    return lines;
}

}  // namespace kesto5
