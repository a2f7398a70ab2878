#include "views/skipping_table_view.h"

#include <array>
#include <string>
#include <string_view>

#include "analysis/skipping_habits.h"
#include "resources/command_ids.h"
#include "views/number_text.h"

namespace kesto5 {

namespace {

constexpr int kFigureWidth = 3;

// Indexed by span 1..6; the trailing blanks cover the tail of a longer text.
constexpr std::array<std::string_view, 7> kSpanTexts{
    "",
    "          Past  312  Draws                  ",
    "     Past 6 Months - 182 Draws       ",
    "     Past 3 Months - 91 Draws         ",
    "     Past 4 Weeks - 28 Draws          ",
    "     Past 2 Weeks - 14 Draws          ",
    "  Draws since September 17, 1995",
};

// The figures and the texts that change with the selection, drawn over what is there.
void redrawSkippingTable(Session& session, DrawingSurface& s) {
    const SelectionState& state = session.state();
    const DrawArchive& archive = session.archive();
    const Span span = state.span >= Span::past312 && state.span <= Span::sinceFirstDraw ? state.span : Span::past312;

    s.setBackgroundColour(colours::lightGrey);
    const SkippingHabits habits = computeSkippingHabits(archive, state.testedNumber, state.bonus, span);

    s.setTextColour(colours::yellow);
    s.drawText(610, 7, numberField(state.testedNumber, 2) + "  ", 4);
    if (state.bonus == Bonus::included) s.drawText(350, 372, "Included ", 9);
    else s.drawText(350, 372, "Excluded", 8);

    s.setTextColour(colours::purple);
    for (int r = 0; r <= 9; ++r)
        for (int k = 0; k <= 9; ++k) {
            const int x = 147 + 40 * k, y = 70 + 30 * r;
            // The cell is cleared up to the line on its right and the line mended after
            // the figure: a count of four digits (a long history since the first draw)
            // reaches the line, and a shorter one drawn later must not leave its last digit.
            s.drawFilledBox(x, y, x + 32, y + 16, 1, colours::lightGrey);
            const int count = habits.gapCount[static_cast<std::size_t>(10 * r + k)];
            // A blank field clears the whole text cell an earlier figure took, whatever the font.
            const std::string figure = count > 0 ? numberField(count, kFigureWidth)
                                                 : std::string(kFigureWidth, kFigureSpace);
            s.drawText(x, y, figure, static_cast<int>(figure.size()));
            if (k < 9) s.drawLine(x + 32, y, x + 32, y + 16, PenStyle::solid, 2, colours::blue);
            else s.drawLine(539, y, 539, y + 16, PenStyle::solid, 5, colours::red);
        }

    s.setTextColour(colours::blue);
    // The span texts' trailing blanks do not reach the end of a longer text in every
    // font, so the band of the draw count and the span text is cleared whole first.
    s.drawFilledBox(200, 7, 500, 23, 1, colours::lightGrey);
    s.drawText(200, 7, "          ", 10);
    const std::string_view text = kSpanTexts[static_cast<std::size_t>(spanNumber(span))];
    s.drawText(240, 7, text, static_cast<int>(text.size()));
    if (span == Span::sinceFirstDraw) {
        s.setTextColour(colours::yellow);
        const std::string draws = std::to_string(archive.drawCount());
        s.drawText(200, 7, draws, static_cast<int>(draws.size()));
    }
}

}  // namespace

void paintSkippingTable(Session& session, AnalysisWindow& window, DrawingSurface& s) {
    s.setBackgroundColour(colours::lightGrey);
    s.drawFrame(1, 1, 636, 438, 3, colours::red);
    // Headers and labels are black, the colour a fresh surface starts with; set it
    // anyway so that no host's default can change them.
    s.setTextColour(colours::black);
    for (int i = 0; i <= 9; ++i) {
        s.drawText(40 * i + 156, 40, std::to_string(i), 1);
        if (i == 0) continue;
        s.drawText(111, 30 * i + 70, std::to_string(10 * i), 2);
        s.drawLine(102, 30 * i + 63, 536, 30 * i + 63, PenStyle::solid, 2, colours::blue);
        s.drawLine(40 * i + 139, 36, 40 * i + 139, 360, PenStyle::solid, 2, colours::blue);
    }
    s.drawLine(98, 32, 539, 32, PenStyle::solid, 5, colours::red);
    s.drawLine(98, 62, 539, 62, PenStyle::solid, 5, colours::red);
    s.drawLine(98, 363, 539, 363, PenStyle::solid, 5, colours::red);
    s.drawLine(98, 35, 98, 363, PenStyle::solid, 5, colours::red);
    s.drawLine(138, 35, 138, 363, PenStyle::solid, 5, colours::red);
    s.drawLine(539, 35, 539, 363, PenStyle::solid, 5, colours::red);

    s.setTextColour(colours::navy);
    s.drawText(500, 7, "Tested Number:", 14);
    s.drawText(232, 372, "Bonus Numbers:", 14);

    session.platform().drawNow(window, [&](DrawingSurface& now) { redrawSkippingTable(session, now); });
}

void skippingTableInternalDraw(Session& session, AnalysisWindow&, int commandId, DrawingSurface& surface) {
    if (commandId == commands::kRedrawSkippingTable) redrawSkippingTable(session, surface);
}

}  // namespace kesto5
