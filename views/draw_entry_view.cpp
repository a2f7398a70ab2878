#include "views/draw_entry_view.h"

#include <array>
#include <string>
#include <string_view>

#include "analysis/draw_entry.h"
#include "resources/command_ids.h"
#include "views/fitted_text.h"
#include "views/keyboard.h"
#include "views/number_text.h"

namespace kesto5 {

namespace {

constexpr int kRegularCells = 5;

struct Rectangle {
    int left, top, right, bottom;
};

struct Placed {
    int x, y;
    std::string_view text;
};

constexpr std::array<Placed, 7> kFixedTexts{{
    {373, 174, "Use  Left Mouse Button  to  Select  or"},
    {373, 194, "Deselect  Numbers.    Unwanted  Old"},
    {373, 214, "Numbers Should be First Deselected."},
    {373, 273, "Use  Right  Mouse  Button  to  Select"},
    {373, 293, "New  Bonus  Number.    Deselecting"},
    {373, 313, "Old Bonus Number is  Unnecessary."},
    {41, 7, "Enter New Data for:"},
}};

// Value box and text place of cell 1..6; the bonus box stands one pixel right of the
// regular boxes' spacing.
Rectangle valueBox(int cell) {
    if (cell == kBonusCell) return {267, 67, 305, 103};
    return {41 * cell + 20, 67, 41 * cell + 58, 103};
}
int valueTextX(int cell) { return cell == kBonusCell ? 273 : 41 * cell + 26; }

Rectangle markerOf(int number) {
    const int k = (number - 1) / 7, r = (number - 1) % 7;
    return {41 * k + 66, 39 * r + 145, 41 * k + 94, 39 * r + 173};
}

void drawMarker(DrawingSurface& s, int number, Colour colour) {
    const Rectangle m = markerOf(number);
    s.drawFrame(m.left, m.top, m.right, m.bottom, 4, colour);
}

void drawCellFrame(DrawingSurface& s, int number, Colour colour) {
    const int k = (number - 1) / 7, r = (number - 1) % 7;
    s.drawFrame(41 * k + 61, 39 * r + 141, 41 * k + 98, 39 * r + 176, 3, colour);
}

// The keyboard's cursor is its cell's frame in another colour; the cell it leaves gets
// its navy frame back.
void drawEntryCursor(KeyboardState& keys, DrawingSurface& s) {
    if (!keys.used) return;
    if (keys.drawnCursor != 0 && keys.drawnCursor != keys.cursor.number) drawCellFrame(s, keys.drawnCursor, colours::navy);
    drawCellFrame(s, keys.cursor.number, kKeyboardCursorColour);
    keys.drawnCursor = keys.cursor.number;
}

// The trailing blanks of a text drawn at x 62 are there to wipe the end of the longer
// INVALID text drawn a little to the right of it; blanks as wide as digits do that in
// any font.
std::string withFigureSpacesAtTheEnd(std::string_view message) {
    std::string text(message);
    for (auto it = text.rbegin(); it != text.rend() && *it == ' '; ++it) *it = kFigureSpace;
    return text;
}

// The answer to a refused click or number: one line under the grid, left of the buttons.
constexpr Rectangle kRefusalBox{8, 413, 348, 433};

// Why a click on `number` changes nothing; empty when it changes the entry.
std::string refusalOfClick(const Draw& buffer, int number, bool rightButton) {
    const std::string n = std::to_string(number);
    if (rightButton) return buffer.contains(number, kRegularCells) ? n + " is chosen: it cannot be the bonus too." : "";
    if (buffer.bonus() == number) return n + " is the bonus: it cannot be chosen too.";
    if (!buffer.contains(number, kRegularCells) && !buffer.contains(0, kRegularCells))
        return "Five are chosen: deselect one to choose " + n + ".";
    return "";
}

// redrawEntry: applies a waiting click, then draws the six values, the markers, the
// message and the answer to a refused click over what the last drawing left.
void redrawEntry(Session& session, AnalysisWindow& window, DrawingSurface& s) {
    SelectionState& state = session.state();
    Draw& buffer = state.entryBuffer;
    const Draw before = buffer;
    s.setBackgroundColour(colours::lightGrey);

    if (state.clickIsRight == 1) {
        if (const auto n = gridNumberAt(state.clickX, state.clickY)) {
            session.entryRefusal = refusalOfClick(buffer, *n, true);
            if (!buffer.contains(*n, kRegularCells)) {
                if (buffer.bonus() != 0) drawMarker(s, buffer.bonus(), colours::lightGrey);
                chooseBonus(state, *n);
            }
        }
        state.clickX = -1;
        state.clickY = -1;
    }

    if (const auto n = gridNumberAt(state.clickX, state.clickY)) {
        session.entryRefusal = refusalOfClick(buffer, *n, false);
        if (buffer.contains(*n, kRegularCells)) drawMarker(s, *n, colours::lightGrey);
        toggleRegular(state, *n);
        // A click is applied once.
        state.clickX = -1;
        state.clickY = -1;
    }

    // Whichever way a change came, Backspace takes it back.
    if (buffer != before) window.keyboard().undo.push_back(before);

    for (int i = 1; i <= kCellsPerDraw; ++i) {
        s.setTextColour(i == kBonusCell ? colours::yellow : colours::blue);
        s.drawText(valueTextX(i), 77, ' ' + numberField(buffer.cell(i), 2) + ' ', 4);
    }
    for (int i = 1; i <= kCellsPerDraw; ++i)
        if (const int v = buffer.cell(i); v > 0) drawMarker(s, v, i == kBonusCell ? colours::magenta : colours::red);

    checkEntry(state);
    if (entryCannotBeAdded(session)) {
        s.setTextColour(colours::red);
        s.drawText(62, 114, withFigureSpacesAtTheEnd(kEntryArchiveFullMessage), 37);
    } else if (state.entryIncomplete == 0) {
        s.setTextColour(colours::blue);
        s.drawText(62, 114, withFigureSpacesAtTheEnd(kEntryValidMessage), 37);
    } else {
        s.setTextColour(colours::red);
        s.drawText(65, 114, kEntryInvalidMessage, 34);
    }
    const Rectangle& r = kRefusalBox;
    s.drawFilledBox(r.left, r.top, r.right, r.bottom, 1, colours::lightGrey);
    if (!session.entryRefusal.empty()) {
        s.setTextColour(colours::red);
        s.drawText(r.left + 2, r.top + 3, fittedText(s, session.entryRefusal, r.right - r.left - 4));
    }
    drawEntryCursor(window.keyboard(), s);
}

// A number typed, or Space on the cursor, does what a click on its cell would.
void pressCell(Session& session, int number, bool rightButton) {
    SelectionState& state = session.state();
    state.clickX = static_cast<std::int16_t>(41 * ((number - 1) / 7) + 79);
    state.clickY = static_cast<std::int16_t>(39 * ((number - 1) % 7) + 158);
    state.clickIsRight = rightButton ? 1 : 0;
    session.sendInternalCommand(commands::kRedrawEntry);
}

// 0 and 40 to 99 are no cell of the grid: typing them changes nothing, and says why.
bool typeNumber(Session& session, AnalysisWindow& window, const std::optional<TypedNumber>& typed) {
    if (!typed) return false;
    if (typed->number < 1 || typed->number > kNumbers) {
        session.entryRefusal = std::to_string(typed->number) + " is no number: they run from 1 to 39.";
        session.sendInternalCommand(commands::kRedrawEntry);
        return true;
    }
    window.keyboard().cursor.number = typed->number;
    pressCell(session, typed->number, typed->bonus);
    return true;
}

// Backspace: the buffer before the last change. The markers of the buffer left behind
// are wiped first, since the redraw only draws those of the buffer it is given.
void undoEntryChange(Session& session, AnalysisWindow& window) {
    std::vector<Draw>& undo = window.keyboard().undo;
    if (undo.empty()) return;
    const Draw previous = undo.back();
    undo.pop_back();
    SelectionState& state = session.state();
    session.platform().drawNow(window, [&](DrawingSurface& s) {
        for (int i = 1; i <= kCellsPerDraw; ++i)
            if (const int v = state.entryBuffer.cell(i); v > 0) drawMarker(s, v, colours::lightGrey);
    });
    state.entryBuffer = previous;
    state.clickX = -1;
    state.clickY = -1;
    session.sendInternalCommand(commands::kRedrawEntry);
}

}  // namespace

void paintDrawEntry(Session& session, AnalysisWindow& window, DrawingSurface& s) {
    s.setBackgroundColour(colours::lightGrey);
    s.drawFrame(1, 1, 636, 438, 3, colours::red);
    s.setTextColour(colours::navy);
    s.drawFilledBox(355, 158, 630, 246, 5, colours::red);
    s.drawFilledBox(355, 257, 630, 345, 5, colours::magenta);
    // A point right of the grid, so that the redraw below applies no click.
    session.state().clickX = 1000;
    for (const Placed& t : kFixedTexts) s.drawText(t.x, t.y, t.text);

    s.setTextColour(colours::yellow);
    s.drawText(80, 33, session.cursorDateText);

    for (int i = 1; i <= kCellsPerDraw; ++i) {
        const Rectangle b = valueBox(i);
        s.drawFilledBox(b.left, b.top, b.right, b.bottom, 3, i == kBonusCell ? colours::magenta : colours::red);
    }

    s.setTextColour(colours::navy);
    for (int r = 0; r <= 6; ++r)
        for (int k = 0; k <= 5 && 7 * k + r < kNumbers; ++k) {
            s.drawFrame(41 * k + 61, 39 * r + 141, 41 * k + 98, 39 * r + 176, 3, colours::navy);
            s.drawText(41 * k + 72, 39 * r + 151, numberField(7 * k + r + 1, 2), 2);
        }

    // The frames drawn above cover the cursor; the redraw draws it again.
    window.keyboard().drawnCursor = 0;
    session.platform().drawNow(window, [&](DrawingSurface& now) { redrawEntry(session, window, now); });
}

void openDrawEntry(Session& session) { session.entryRefusal.clear(); }

void drawEntryMouseDown(Session& session, AnalysisWindow&, int x, int y, bool rightButton) {
    SelectionState& state = session.state();
    state.clickX = static_cast<std::int16_t>(x);
    state.clickY = static_cast<std::int16_t>(y);
    state.clickIsRight = rightButton ? 1 : 0;
    if (x > 62 && x < 304 && y > 142 && y < 411) session.sendInternalCommand(commands::kRedrawEntry);
}

bool entryCannotBeAdded(Session& session) {
    return session.state().entryRow == kNewDrawRow && session.archive().drawCount() >= kMaxDrawCount;
}

void drawEntryInternalDraw(Session& session, AnalysisWindow& window, int commandId, DrawingSurface& surface) {
    if (commandId == commands::kRedrawEntry) redrawEntry(session, window, surface);
}

void drawEntryKeyDown(Session& session, AnalysisWindow& window, const KeyPress& key) {
    KeyboardState& keys = window.keyboard();
    keys.used = keys.used || (key.key != Key::pause && key.key != Key::focusMoved);
    keys.cursor.rows = 7;
    NumberTyping& typing = keys.typing;
    const bool cursorShown = keys.drawnCursor != 0;
    // A burst its pause has ended is told first, though no timer has told it yet.
    bool drawn = key.key != Key::digit && typeNumber(session, window, typing.pause(key.time));
    switch (key.key) {
        case Key::digit:
            for (const TypedNumber& t : typing.digit(key.digit, key.time)) drawn = typeNumber(session, window, t) || drawn;
            break;
        case Key::bonus: drawn = typeNumber(session, window, typing.bonusKey(key.time)) || drawn; break;
        case Key::pause:
            if (!drawn) return;  // nothing happened
            break;
        case Key::focusMoved:
            drawn = typeNumber(session, window, typing.end()) || drawn;
            if (!drawn) return;
            break;
        case Key::space:
        case Key::enter:
            // Space and Enter end what is being typed, or separate what was; only
            // otherwise do they choose the cell under the cursor: after the bonus key,
            // as the bonus.
            if (typing.digits() > 0 || typing.afterDigit()) {
                drawn = typeNumber(session, window, typing.end()) || drawn;
            } else if (cursorShown) {
                const bool bonus = typing.bonusMarked();
                typing.cancel();
                pressCell(session, keys.cursor.number, bonus);
                drawn = true;
            }
            break;
        case Key::left:
        case Key::right:
        case Key::up:
        case Key::down:
            drawn = typeNumber(session, window, typing.end()) || drawn;
            // The first arrow only shows where the cursor is.
            if (cursorShown) keys.cursor.move(key.key);
            break;
        case Key::backspace:
            if (typing.typing()) typing.cancel();
            else undoEntryChange(session, window);
            drawn = true;
            break;
        case Key::focus: drawn = typeNumber(session, window, typing.end()) || drawn; break;
    }
    if (!drawn || keys.drawnCursor != keys.cursor.number) session.sendInternalCommand(commands::kRedrawEntry);
}

}  // namespace kesto5
