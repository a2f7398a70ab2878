#include "views/draw_entry_view.h"

#include <array>
#include <string>
#include <string_view>

#include "analysis/draw_entry.h"
#include "resources/command_ids.h"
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

// The trailing blanks of a text drawn at x 62 are there to wipe the end of the longer
// INVALID text drawn a little to the right of it; blanks as wide as digits do that in
// any font.
std::string withFigureSpacesAtTheEnd(std::string_view message) {
    std::string text(message);
    for (auto it = text.rbegin(); it != text.rend() && *it == ' '; ++it) *it = kFigureSpace;
    return text;
}

// redrawEntry: applies a waiting click, then draws the six values, the markers and the
// message over what the last drawing left.
void redrawEntry(Session& session, DrawingSurface& s) {
    SelectionState& state = session.state();
    Draw& buffer = state.entryBuffer;
    s.setBackgroundColour(colours::lightGrey);

    if (state.clickIsRight == 1) {
        if (const auto n = gridNumberAt(state.clickX, state.clickY); n && !buffer.contains(*n, kRegularCells)) {
            if (buffer.bonus() != 0) drawMarker(s, buffer.bonus(), colours::lightGrey);
            chooseBonus(state, *n);
        }
        state.clickX = -1;
        state.clickY = -1;
    }

    if (const auto n = gridNumberAt(state.clickX, state.clickY)) {
        if (buffer.contains(*n, kRegularCells)) drawMarker(s, *n, colours::lightGrey);
        toggleRegular(state, *n);
        // A click is applied once.
        state.clickX = -1;
        state.clickY = -1;
    }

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

    session.platform().drawNow(window, [&](DrawingSurface& now) { redrawEntry(session, now); });
}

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

void drawEntryInternalDraw(Session& session, AnalysisWindow&, int commandId, DrawingSurface& surface) {
    if (commandId == commands::kRedrawEntry) redrawEntry(session, surface);
}

}  // namespace kesto5
