#include "views/patterns_view.h"

#include <string>

#include "resources/command_ids.h"
#include "views/keyboard.h"
#include "views/number_text.h"

namespace kesto5 {

namespace {

// The click bands of numbers 1..39 run from y 34 down to y 345, eight pixels each.
constexpr int kBandTop = 34;
constexpr int kBandBottom = 345;
constexpr int kBandHeight = 8;

constexpr int columnOfRow(int row) { return 2 * row + 6; }

// The keyboard's cursor: a short bar at either end of a number's row, in the margins
// left and right of the picture.
void drawRowCursor(DrawingSurface& s, int number, Colour colour) {
    for (const int x : {4, 633}) s.drawLine(x, 8 * number + 26, x, 8 * number + 36, PenStyle::solid, 2, colour);
}

// The indicated number and every mark of the picture. Each cell of the 312 rows is
// drawn again, so the marks of a former indicated number and the bonus marks of an
// earlier setting change without a repaint.
void redrawPatterns(Session& session, AnalysisWindow& window, DrawingSurface& s) {
    SelectionState& state = session.state();
    const DrawArchive& archive = session.archive();

    s.setBackgroundColour(colours::lightGrey);
    if (state.clickY >= kBandTop) {
        state.testedNumber = static_cast<std::int16_t>((state.clickY - kBandTop) / kBandHeight + 1);
        state.clickY = -1;
    }

    s.setTextColour(colours::blue);
    if (state.bonus == Bonus::included) s.drawText(250, 10, "Included ", 9);
    else s.drawText(250, 10, "Excluded", 8);

    s.setTextColour(colours::yellow);
    s.drawText(563, 10, numberField(state.testedNumber, 2) + " ", 3);

    for (int r = 1; r <= kRingSlots; ++r) {
        const Draw& draw = archive.recentDraw(r);
        const int x = columnOfRow(r);
        for (int j = 1; j <= kCellsPerDraw; ++j) {
            const int v = draw.cell(j);
            const int top = 8 * v + 28, bottom = 8 * v + 34;
            // A dashed light-grey pen paints its gaps in the light-grey background too,
            // so the whole mark of a left-out bonus number disappears.
            if (j > cellsCounted(state.bonus)) s.drawLine(x, top, x, bottom, PenStyle::dash, 0, colours::lightGrey);
            else if (v == state.testedNumber) s.drawLine(x, top, x, bottom, PenStyle::solid, 1, colours::yellow);
            else if (v > 0) s.drawLine(x, top, x, bottom, PenStyle::solid, 1, colours::purple);
        }
    }

    KeyboardState& keys = window.keyboard();
    if (keys.used) {
        if (keys.drawnCursor != 0 && keys.drawnCursor != keys.cursor.number)
            drawRowCursor(s, keys.drawnCursor, colours::lightGrey);
        drawRowCursor(s, keys.cursor.number, kKeyboardCursorColour);
        keys.drawnCursor = keys.cursor.number;
    }
}

}  // namespace

void paintPatterns(Session& session, AnalysisWindow& window, DrawingSurface& s) {
    s.setBackgroundColour(colours::lightGrey);
    s.drawFrame(1, 1, 636, 438, 3, colours::violet);
    for (int r = 1; r <= kRingSlots; ++r)
        s.drawLine(columnOfRow(r), 351, columnOfRow(r), 357, PenStyle::solid, 1, colours::maroon);

    s.setTextColour(colours::navy);
    s.drawText(7, 367, "<-312 Draws Back", 16);
    s.drawText(570, 367, "Present->", 9);
    s.drawText(132, 10, "Bonus Numbers:", 14);
    s.setTextColour(colours::blue);
    s.drawText(270, 367, "Past  312  Draws", 16);
    s.setTextColour(colours::maroon);
    s.drawText(440, 10, "Indicated Number:", 17);

    session.platform().drawNow(window, [&](DrawingSurface& now) { redrawPatterns(session, window, now); });
}

void patternsMouseDown(Session& session, AnalysisWindow&, int x, int y, bool rightButton) {
    if (rightButton) return;
    // Clicks above or below the picture leave the indicated number as it is.
    if (y < kBandTop || y > kBandBottom) return;
    SelectionState& state = session.state();
    state.clickX = static_cast<std::int16_t>(x);
    state.clickY = static_cast<std::int16_t>(y);
    session.sendInternalCommand(commands::kRedrawPatterns);
}

void patternsInternalDraw(Session& session, AnalysisWindow& window, int commandId, DrawingSurface& surface) {
    if (commandId == commands::kRedrawPatterns) redrawPatterns(session, window, surface);
}

void patternsKeyDown(Session& session, AnalysisWindow& window, const KeyPress& key) {
    if (!movesOrPresses(key.key)) return;
    KeyboardState& keys = window.keyboard();
    keys.used = true;
    // The cursor first shows on the indicated number.
    if (keys.drawnCursor == 0) keys.cursor = NumberCursor{kNumbers, session.state().testedNumber};
    else if (key.key == Key::space || key.key == Key::enter)
        return patternsMouseDown(session, window, columnOfRow(1), 8 * keys.cursor.number + 30, false);
    else keys.cursor.move(key.key);
    session.sendInternalCommand(commands::kRedrawPatterns);
}

}  // namespace kesto5
