#include "views/date_selection_view.h"

#include <string>

#include "archive/draw_dates.h"
#include "resources/command_ids.h"
#include "views/number_text.h"

namespace kesto5 {

namespace {

// A day is " 17 " or " 7 " with a figure space before the 7. An empty cell keeps its
// five characters, with figure spaces where the digits would stand, so that it covers
// whichever day this cell held in the month shown before.
std::string cellText(int day) {
    if (day == 0) return std::string(" ") + kFigureSpace + kFigureSpace + "  ";
    return ' ' + numberField(day, 2) + ' ';
}

std::string drawNumberText(int number) { return ' ' + numberField(number, 2) + ' '; }

// The date view in force: the open view, or the one beneath the open follow-on view.
const WindowLayout& dateViewInForce(Session& session) {
    const AnalysisWindow& top = session.topWindow();
    return top.layout().dateView && top.parent() != nullptr ? top.parent()->layout() : top.layout();
}

// The month heading, the 42 day cells with the selected day framed, the date line and
// the six numbers. Also leaves the date texts for the view opened on top.
void drawCalendarContents(Session& session, DrawingSurface& s) {
    const SelectionState& state = session.state();
    s.setBackgroundColour(colours::lightGrey);

    const DrawDate d = drawDateOf(state.dateCursor);
    session.cursorDateText = cursorDateText(state.dateCursor);
    s.setTextColour(colours::yellow);
    s.drawText(320, 96, dateLineText(d));

    session.cursorDateCountText = cursorDateCountText(state.dateCursor);

    s.setTextColour(colours::black);
    s.drawText(82, 24, monthHeadingText(d.year, d.month));

    const CalendarMonth month = calendarMonthOf(d.year, d.month);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c) {
            const int day = calendarCellDay(month, r, c);
            // Light grey wipes the frame of a day selected before.
            s.drawFrame(40 * c - 15, 36 * r + 55, 40 * c + 14, 36 * r + 80, 3,
                        day == d.day ? colours::red : colours::lightGrey);
            s.drawText(40 * c - 12, 36 * r + 60, cellText(day));
        }

    const Draw draw = selectedDraw(session);
    for (int j = 1; j <= kCellsPerDraw; ++j) {
        const std::string text = drawNumberText(draw.cell(j));
        if (j < kBonusCell) {
            s.setTextColour(colours::blue);
            s.drawText(48 * j + 286, 168, text);
        } else {
            s.setTextColour(colours::yellow);
            s.drawText(586, 168, text);
        }
    }
}

}  // namespace

// The entry's date view (and the entry above it) selects a RecentDraws row, which may be
// the empty row of the next draw; the others a history record.
Draw selectedDraw(Session& session) {
    const SelectionState& s = session.state();
    const DrawArchive& a = session.archive();
    if (dateViewInForce(session).dateSteps == DateSteps::recentRows)
        return s.entryRow >= 1 && s.entryRow <= kNewDrawRow ? a.recentDraw(s.entryRow) : Draw{};
    return s.dateCursor >= 0 && s.dateCursor < a.drawCount() ? a.historyDraw(s.dateCursor) : Draw{};
}

// drawCalendarPicture: the frames, grid and fixed texts, then the contents.
void paintDateSelection(Session& session, AnalysisWindow& window, DrawingSurface& s) {
    s.setBackgroundColour(colours::lightGrey);
    s.drawFrame(1, 1, 636, 438, 3, colours::red);
    s.drawFrame(5, 5, 313, 434, 3, colours::magenta);
    s.drawFrame(313, 5, 632, 434, 3, colours::magenta);

    s.setTextColour(colours::navy);
    s.drawText(345, 60, "Corvessa 'Kesto 5' Numbers Drawn on:");
    // The prompt follows the view in force, which is the follow-on view while one is
    // open: the date view beneath may be uncovered and painted then.
    DatePrompt prompt = dateViewInForce(session).prompt;
    if (prompt.text.empty()) prompt = window.layout().prompt;
    s.drawText(prompt.x, 276, prompt.text);

    // The heading band (y 14..50) is not crossed by the inner vertical lines.
    for (int a = -1; a <= 7; ++a) {
        if (a >= 0) {
            const int x = 40 * a + 20;
            if (a == 0 || a == 7) s.drawLine(x, 14, x, 301, PenStyle::solid, 2, colours::blue);
            else s.drawLine(x, 50, x, 300, PenStyle::solid, 2, colours::blue);
        }
        if (a == 6) s.drawFrame(580, 158, 615, 194, 3, colours::blue);
        else if (a >= 1 && a <= 5) s.drawFrame(48 * a + 280, 158, 48 * a + 315, 194, 3, colours::magenta);
        s.drawLine(21, 36 * a + 50, 300, 36 * a + 50, PenStyle::solid, 2, colours::blue);
    }

    s.setTextColour(colours::yellow);
    for (int k = 0; k <= 6; ++k) s.drawText(40 * k + 27, 60, shortWeekdayName(k));

    session.platform().drawNow(window, [&](DrawingSurface& now) { drawCalendarContents(session, now); });
}

void dateSelectionInternalDraw(Session& session, AnalysisWindow&, int commandId, DrawingSurface& surface) {
    if (commandId == commands::kDrawCalendarContents) drawCalendarContents(session, surface);
}

}  // namespace kesto5
