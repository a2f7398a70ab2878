#include "views/trend_graph_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "analysis/cumulative_frequency.h"
#include "archive/draw_dates.h"
#include "views/number_text.h"

namespace kesto5 {

namespace {

constexpr int kBaseY = 220;
constexpr int kGridStep = 18;

}  // namespace

void paintTrendGraph(Session& session, AnalysisWindow&, DrawingSurface& s) {
    const SelectionState& state = session.state();

    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);

    s.setTextColour(colours::navy);
    s.drawText(500, 5, "Tested Number:");
    s.drawText(94, 5, "From:");
    s.drawText(111, 20, "To:");
    s.drawText(22, 35, "Bonus Numbers:");

    const TrendSeries series =
        trendSeriesOf(session.archive(), state.dateCursor, state.dateLimit, state.testedNumber, state.bonus);

    s.setTextColour(colours::purple);
    s.drawText(10, 5, trendSpanLabel(series.span));
    // The trend graph always opens from its date view, whose calendar drawing leaves the
    // selected date's text behind; the same text is made here should it not be there.
    const std::string from = session.cursorDateText.empty() ? cursorDateText(state.dateCursor) : session.cursorDateText;
    s.drawText(140, 5, from);
    s.drawText(140, 20, formatTrendEndDate(drawDateOf(series.trendEndIndex)));

    s.setTextColour(colours::blue);
    s.drawText(610, 5, numberField(state.testedNumber, 2));
    s.drawText(140, 35, state.bonus == Bonus::included ? "Included" : "Excluded");

    s.drawLine(10, kBaseY, 610, kBaseY, PenStyle::solid, 1, colours::blue);
    s.drawText(624, 212, "0");

    for (int k = 1; k <= 9; ++k) {
        const int offset = kGridStep * k;
        s.drawLine(8, kBaseY + offset, 610, kBaseY + offset, PenStyle::dot, 1, colours::yellow);
        s.drawLine(8, kBaseY - offset, 610, kBaseY - offset, PenStyle::dot, 1, colours::yellow);
        // Fixed one-digit labels with a plain blank: a figure space would push "+ 9"
        // three pixels into the frame.
        const std::string digit = std::to_string(k);
        s.drawText(613, 212 - offset, "+ " + digit);
        s.drawText(616, 212 + offset, "- " + digit);
    }

    s.moveTo(7, kBaseY);
    s.selectPen(PenStyle::solid, 4, colours::red);
    for (std::size_t i = 1; i < series.points.size(); ++i) s.lineTo(series.points[i].x, series.points[i].y);
}

}  // namespace kesto5
