/*
 * Draws each number's overdue rating as a bar over a fixed axis of 0 to 10. The ratings are
 * computed from the session's archive at each paint, for the current bonus setting, and come as
 * bar heights in pixels. Frame, labels and axis go first, the bars last.
 */
#include "views/overdue_chart_view.h"

#include <string>
#include <string_view>

#include "analysis/overdue_ratings.h"
#include "views/number_text.h"

namespace kesto5 {

namespace {

constexpr int kBaseLine = 355;
// Pixels between two points of the axis: 10 stands at y 355 - 330 = 25, below the captions at y 5.
constexpr int kUnitsPerPoint = 33;

}  // namespace

void paintOverdueChart(Session& session, AnalysisWindow&, DrawingSurface& s) {
    const SelectionState& state = session.state();

    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);
    s.drawLine(38, 357, 630, 357, PenStyle::solid, 3, colours::darkGreen);

    // Each number's label stands in two rows, tens digit above units digit.
    s.setTextColour(colours::yellow);
    for (int n = 1; n <= kNumbers; ++n) drawStackedNumber(s, n);

    s.setTextColour(colours::blue);
    s.drawText(330, 5, state.bonus == Bonus::included ? "Included" : "Excluded", 8);
    s.drawLine(40, 5, 40, 356, PenStyle::solid, 3, colours::darkGreen);

    const OverdueRatings ratings = computeOverdueRatings(session.archive(), state.bonus);

    s.setTextColour(colours::navy);
    s.drawText(212, 5, "Bonus Numbers:", 14);
    for (int i = 0; i <= 10; ++i) {
        const int y = kBaseLine - kUnitsPerPoint * i;
        if (i >= 1) s.drawLine(36, y, 39, y, PenStyle::solid, 1, colours::blue);
        s.drawText(18, y - 8, numberField(i, 2), 2);
    }

    // From 39 down, so that a lower number's bar covers the guides of higher ones.
    for (int n = kNumbers; n >= 1; --n) {
        const int x = 15 * n + 39;
        int top = kBaseLine - ratings.barHeight[static_cast<std::size_t>(n)];
        // A height of 0 still gets a one-pixel stub, down to 356. That also puts top below the
        // base line, so the test further down draws no guide for it.
        if (top == kBaseLine) top = kBaseLine + 1;
        s.drawLine(x, kBaseLine, x, top, PenStyle::solid, 3, colours::maroon);
        if (top < kBaseLine) s.drawLine(45, top - 1, x, top - 1, PenStyle::dot, 1, colours::magenta);
    }
}

}  // namespace kesto5
