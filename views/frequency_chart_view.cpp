#include "views/frequency_chart_view.h"

#include <string>
#include <string_view>

#include "analysis/cumulative_frequency.h"
#include "archive/draw_dates.h"
#include "views/number_text.h"

namespace kesto5 {

namespace {

constexpr int kBaseLine = 355;

}  // namespace

void paintFrequencyChart(Session& session, AnalysisWindow&, DrawingSurface& s) {
    const SelectionState& state = session.state();

    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);
    s.drawLine(38, 357, 630, 357, PenStyle::solid, 3, colours::darkGreen);

    // Each number's label stands in two rows, tens digit above units digit.
    s.setTextColour(colours::yellow);
    for (int n = 1; n <= kNumbers; ++n) drawStackedNumber(s, n);

    s.setTextColour(colours::navy);
    s.drawText(50, 5, "Number of Times Numbers Drawn");
    s.drawText(400, 5, "Bonus Numbers:");
    s.drawText(5, 395, "From:");
    s.drawText(22, 415, "To:");

    s.setTextColour(colours::blue);
    s.drawText(520, 5, state.bonus == Bonus::excluded ? "Excluded" : "Included");
    s.drawText(51, 395, formatDrawDate(firstDrawDate));
    // The chart always opens from its date view, whose calendar drawing leaves this
    // text behind; a chart painted without one names its date from the cursor itself.
    const std::string dateCount =
        session.cursorDateCountText.empty() ? cursorDateCountText(state.dateCursor) : session.cursorDateCountText;
    s.drawText(51, 415, dateCount);

    s.drawLine(40, 5, 40, 356, PenStyle::solid, 3, colours::darkGreen);
    s.setTextColour(colours::purple);

    const NumberCounts counts = cumulativeCounts(session.archive(), state.dateCursor, state.bonus);
    const ChartScale scale = chartScaleOf(counts);

    for (const AxisMark& tick : scale.ticks) {
        const int y = tick.offset;
        if (tick.labelled) {
            s.drawText(3, 347 - y, numberField(tick.value, 4), 4);
            s.drawLine(35, kBaseLine - y, 39, kBaseLine - y, PenStyle::solid, 1, colours::purple);
        } else {
            s.drawLine(37, kBaseLine - y, 39, kBaseLine - y, PenStyle::solid, 1, colours::purple);
        }
    }
    s.drawText(3, 355, numberField(scale.minCount, 4), 4);

    // From 39 down, so that a lower number's bar covers the guides of higher ones.
    for (int n = kNumbers; n >= 1; --n) {
        const auto i = static_cast<std::size_t>(n);
        const int x = 15 * n + 39;
        const int h = scale.barHeight[i];
        const int top = h == 0 ? kBaseLine + 1 : kBaseLine - h;
        s.drawLine(x, kBaseLine, x, top, PenStyle::solid, 3, colours::purple);
        if (counts[i] != scale.minCount) s.drawLine(41, top, x, top, PenStyle::dot, 1, colours::magenta);
    }
}

}  // namespace kesto5
