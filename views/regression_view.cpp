#include "views/regression_view.h"

#include <array>
#include <string>
#include <string_view>

#include "analysis/regression.h"
#include "views/number_text.h"

namespace kesto5 {

namespace {

struct SpanStyle {
    std::string_view label;
    Colour colour;
};

// Indexed by test window 1..5.
constexpr std::array<SpanStyle, 6> kSpanStyles{{
    {"", colours::black},
    {"Past 312 Draws", colours::blue},
    {"Past 182 Draws", colours::darkGreen},
    {"Past 91 Draws", colours::darkGrey},
    {"Past 28 Draws", colours::red},
    {"Past 14 Draws", colours::magenta},
}};

// The percent text is "{", a right-aligned number field, then "%}"; its padding sits
// behind the brace, where withFigureSpaces alone would not reach it.
std::string percentField(const std::string& text) {
    if (text.empty() || text.front() != '{') return withFigureSpaces(text);
    return "{" + withFigureSpaces(text.substr(1));
}

}  // namespace

void paintRegressionAnalyzer(Session& session, AnalysisWindow&, DrawingSurface& s) {
    const SelectionState& state = session.state();
    const DrawArchive& archive = session.archive();
    const Bonus bonus = state.bonus;
    const int number = state.testedNumber;

    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);

    s.setTextColour(colours::maroon);
    s.drawText(230, 375, "Frequency and Regression Chart");

    s.setTextColour(colours::navy);
    s.drawText(10, 3, "Tested Draws");
    s.drawText(7, 375, "<-312 Draws Back");
    s.drawText(570, 375, "Present->");
    s.drawText(500, 3, "Tested Number:");
    s.drawText(232, 3, "Bonus Numbers:");

    for (int i = 1; i <= kRingSlots; ++i) s.drawLine(2 * i + 6, 368, 2 * i + 6, 371, PenStyle::solid, 1, colours::navy);

    s.setTextColour(colours::yellow);
    s.drawText(350, 3, bonus == Bonus::included ? "Included" : "Excluded");
    s.drawText(610, 3, numberField(number, 2), 2);

    // A well-formed draw holds a number at most once, so one line per marked row is one
    // line per cell that holds it.
    const OccurrenceSeries series = buildOccurrenceSeries(archive, number, bonus);
    for (int i = 1; i <= kRingSlots; ++i)
        if (series.y[static_cast<std::size_t>(i)] != 0)
            s.drawLine(2 * i + 6, 365, 2 * i + 6, 95, PenStyle::solid, 1, colours::purple);

    for (int w = 1; w <= 5; ++w) {
        const SpanStyle& style = kSpanStyles[static_cast<std::size_t>(w)];
        const Span span = spanOfNumber(w);
        const int y = 15 * w + 3;
        s.setTextColour(style.colour);
        s.drawText(10, y, style.label);

        const RegressionResult result = regressWindow(series, span);
        const RegressionTexts texts = formatRegressionTexts(result, span, bonus);

        s.drawText(280, y, "Cor=");
        s.drawText(310, y, withFigureSpaces(texts.correlation), 8);
        s.drawText(370, y, percentField(texts.correlationPercent), 9);
        s.drawText(130, y, "Reg.Factor=");
        s.drawText(205, y, withFigureSpaces(texts.regressionFactor), 7);
        s.drawText(470, y, "Freq=");
        // 100.00% is seven characters; the field keeps six and drops the "%".
        s.drawText(510, y, withFigureSpaces(texts.frequency), 6);
        s.drawText(570, y, texts.expectedFrequency, 8);

        const RegressionLine line = regressionLineOf(result, span);
        s.drawLine(line.x0, line.y0, line.x1, line.y1, PenStyle::solid, 3, style.colour);
    }
}

}  // namespace kesto5
