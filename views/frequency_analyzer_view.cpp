/*
 * Draws the bar chart in layers: frame and axes, number labels and captions, then the scale and
 * the bars. The counts are computed from the session's archive at each paint, for the chosen span
 * and bonus setting. That one result feeds both the axis marks and the bars, so the two share a
 * scale.
 */
#include "views/frequency_analyzer_view.h"

#include <array>
#include <string_view>

#include "analysis/frequency_counts.h"
#include "views/number_text.h"

namespace kesto5 {

namespace {

// Heights grow upward from here, so they are subtracted from it.
constexpr int kBaseLine = 355;

struct SpanLabel {
    int x;
    std::string_view text;
};

// Indexed by span 1..5.
constexpr std::array<SpanLabel, 6> kSpanLabels{{
    {0, ""},
    {500, "Past 312 Draws"},
    {450, "Past 6 Months - 182 Draws"},
    {450, "Past 3 Months - 91 Draws"},
    {450, "Past 4 Weeks - 28 Draws"},
    {450, "Past 2 Weeks - 14 Draws"},
}};

}  // namespace

void paintFrequencyAnalyzer(Session& session, AnalysisWindow&, DrawingSurface& s) {
    const SelectionState& state = session.state();
    // A span outside past312..past14 is charted as past312, which also keeps the label lookup
    // below on an entry with text.
    const Span span = state.span >= Span::past312 && state.span <= Span::past14 ? state.span : Span::past312;

    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);
    s.drawLine(38, 357, 630, 357, PenStyle::solid, 3, colours::darkGreen);

    // Each number's label stands in two rows, tens digit above units digit.
    s.setTextColour(colours::yellow);
    for (int n = 1; n <= kNumbers; ++n) drawStackedNumber(s, n);

    s.setTextColour(colours::blue);
    s.drawText(265, 5, state.bonus == Bonus::included ? "Included" : "Excluded", 8);
    s.drawLine(40, 5, 40, 356, PenStyle::solid, 3, colours::darkGreen);

    s.setTextColour(colours::maroon);
    const SpanLabel& label = kSpanLabels[static_cast<std::size_t>(spanNumber(span))];
    s.drawText(label.x, 5, label.text, static_cast<int>(label.text.size()));

    const FrequencyCounts f = computeFrequencyCounts(session.archive(), span, state.bonus);

    s.setTextColour(colours::navy);
    s.drawText(150, 5, "Bonus Numbers:", 14);
    for (const AxisMark& mark : frequencyAxisMarks(f)) {
        const int y = mark.offset;
        if (mark.labelled) {
            s.drawText(8, 347 - y, numberField(mark.value, 3), 3);
            s.drawLine(35, kBaseLine - y, 39, kBaseLine - y, PenStyle::solid, 1, colours::purple);
        } else {
            s.drawLine(37, kBaseLine - y, 39, kBaseLine - y, PenStyle::solid, 1, colours::purple);
        }
    }
    // The foot of the axis carries the smallest count, which need not be 0.
    s.drawText(8, 350, numberField(f.minCount, 3), 3);

    // From 39 down, so that a lower number's bar covers the guides of higher ones.
    for (int n = kNumbers; n >= 1; --n) {
        const int x = 15 * n + 39;
        const int h = frequencyBarHeight(f, n);
        // A bar of height 0 runs one pixel down instead, so that its line still has a length: h =
        // 0 gives top 356, h = 20 gives 335.
        const int top = h == 0 ? kBaseLine + 1 : kBaseLine - h;
        s.drawLine(x, kBaseLine, x, top, PenStyle::solid, 3, colours::purple);
        // Numbers at the smallest count get no guide, as that value is labelled at the foot.
        if (f.counts[static_cast<std::size_t>(n)] != f.minCount)
            s.drawLine(41, top, x, top, PenStyle::dot, 1, colours::magenta);
    }
}

}  // namespace kesto5
