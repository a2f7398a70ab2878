/*
 * Paints the backtest as a chart with a table below it, and words the same figures for a screen
 * reader. One run of runBacktest supplies the band, the strategies' lines, the table rows and the
 * spoken lines, so picture and text agree. Painting goes from back to front: the scale is settled
 * first, then come band, axis, strategy lines and table. The collected lines go to the window
 * through describePainted, and accessibleText gives them back when the layout names no describing
 * function, so before the first paint it has nothing to tell.
 */
#include "views/backtest_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/backtest.h"
#include "analysis/fairness_tests.h"
#include "views/chance_texts.h"
#include "views/number_text.h"

namespace kesto5 {

using namespace backtest_view;

namespace {

// The 95% band of a sum of d independent matches is 1.96 of its standard deviations.
constexpr double kBandWidth = 1.96;
// This is the distance from draw 1 to the last draw, 580 pixels, which makes 581 columns counting
// both ends.
constexpr int kChartWidth = kChartRight - kChartLeft;

// Indexed as kStrategies.
constexpr Colour kStrategyColours[kStrategyCount] = {colours::red, colours::blue, colours::magenta, colours::darkGreen,
                                                     colours::black};

std::string signedText(double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.*f", decimals, v);
    return text;
}

std::string fixedText(double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// What a one-sided p-value of matches at least this many says of a way of picking.
const char* verdictOf(double p) {
    // The stricter level is tested first. The middle verdict covers p from kFairnessLevel up to
    // but not including 0.05, so it relies on kFairnessLevel being the smaller of the two.
    if (p < kFairnessLevel) return "better than chance";
    if (p < 0.05) return "a little lucky, within chance";
    return "no better than chance";
}

constexpr std::string_view kTooFewDraws = "Too few draws: every prediction is made from the 312 draws before it.";

std::string bonusText(Bonus bonus) { return bonus == Bonus::included ? "Included" : "Excluded"; }

}  // namespace

void paintBacktest(Session& session, AnalysisWindow& window, DrawingSurface& s) {
    const Bonus bonus = session.state().bonus;
    const Backtest b = runBacktest(session.archive(), bonus);
    // The first strategy's count stands for all of them: the plotting below reads entries 0 to
    // draws - 1 of each runningExcess, so each must hold at least that many.
    const int draws = b.strategies.empty() ? 0 : b.strategies.front().draws;
    // The backtest is the paint's one costly figure: what a screen reader hears is said
    // here, from the same figures.
    std::vector<std::string> lines{"Backtest of the Ratings", "Ratings count Bonus Numbers: " + bonusText(bonus),
                                   std::to_string(draws) + " Draws"};

    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);
    s.setTextColour(colours::darkGreen);
    s.drawText(10, 5, "Backtest of the Ratings");
    s.setTextColour(colours::navy);
    s.drawText(230, 5, "Ratings count Bonus Numbers:");
    s.setTextColour(colours::blue);
    s.drawText(430, 5, bonusText(bonus), 8);
    s.setTextColour(colours::maroon);
    s.drawText(510, 5, numberField(draws, 5) + " Draws");

    // Leaving here keeps the scale and the plotting from working with no draws. The headings and
    // the message are still handed to the window, so a screen reader hears why there is no chart.
    if (draws == 0) {
        s.setTextColour(colours::black);
        s.drawText(10, kZeroY, kTooFewDraws);
        lines.emplace_back(kTooFewDraws);
        window.describePainted(std::move(lines));
        coverRightEdge(s);
        return;
    }

    // The axis reaches the band at the last draw or the farthest line, whichever is more.
    const auto bandAt = [&](int d) { return kBandWidth * std::sqrt(d * b.matchVariance); };
    double farthest = bandAt(draws);
    for (const StrategyResult& r : b.strategies)
        for (const double e : r.runningExcess) farthest = std::max(farthest, std::abs(e));
    const int step = axisStep(static_cast<int>(std::ceil(farthest)), 4);
    // The top is rounded up to a whole number of steps, and is one step at least. With a step of
    // 10, a farthest value of 23.4 gives ceil(2.34) = 3 steps, so 30.
    const int top = std::max(step, static_cast<int>(std::ceil(farthest / step)) * step);
    // Screen y grows downwards, so gains are subtracted: top lands at 136 - 104 = 32, zero at 136
    // and -top at 240.
    const auto yOf = [&](double v) { return kZeroY - static_cast<int>(v * kHalfHeight / top); };
    // Draw 1 falls on kChartLeft and the last draw on kChartRight. With 291 draws each is 580 /
    // 290 = 2 pixels on from the one before. A single draw stays at the left edge, which avoids
    // dividing by zero.
    const auto xOf = [&](int d) { return kChartLeft + (draws > 1 ? (d - 1) * kChartWidth / (draws - 1) : 0); };

    // The band, a column at a time, behind everything else.
    for (int x = kChartLeft; x <= kChartRight; ++x) {
        // The reverse of xOf, rounded down to a whole draw: with 291 draws, column 340 gives 1 +
        // 290 * 290 / 580 = 146.
        const int d = 1 + (x - kChartLeft) * (draws - 1) / kChartWidth;
        const double half = bandAt(d);
        s.drawLine(x, yOf(half), x, yOf(-half) + 1, PenStyle::solid, 1, colours::yellow);
    }
    s.drawLine(kChartLeft - 4, kZeroY, kChartRight + 1, kZeroY, PenStyle::solid, 1, colours::darkGrey);
    s.drawLine(kChartLeft - 2, kZeroY - kHalfHeight - 2, kChartLeft - 2, kZeroY + kHalfHeight + 3, PenStyle::solid, 3,
               colours::darkGreen);
    s.setTextColour(colours::navy);
    // Because top is a multiple of step, the labels meet both zero and top exactly. The loop needs
    // a step of at least 1 to end.
    for (int v = -top; v <= top; v += step) {
        const int y = yOf(v);
        char label[16];
        // Zero has a format of its own, as the + flag would print it as "+0".
        std::snprintf(label, sizeof label, v == 0 ? "%4d" : "%+4d", v);
        s.drawText(4, y - 8, withFigureSpaces(label), 4);
        s.drawLine(kChartLeft - 8, y, kChartLeft - 3, y, PenStyle::solid, 1, colours::purple);
    }
    s.drawText(kChartLeft, kZeroY + kHalfHeight + 6, "draw 1");
    const std::string last = "draw " + std::to_string(draws);
    // Right-aligned by reckoning 8 pixels a character: "draw 291" has 8 characters and starts at
    // 630 - 64 = 566.
    s.drawText(kChartRight - 8 * static_cast<int>(last.size()), kZeroY + kHalfHeight + 6, last);
    lines.push_back("Chart: each way's matches minus chance's, draw 1 to " + last + ", from " + std::to_string(-top) +
                    " to +" + std::to_string(top) + "; chance's 95% band reaches +-" + fixedText(bandAt(draws), 1) +
                    " at the last draw");

    // Each line at most a point a column: the last draw that falls in it.
    for (std::size_t i = 0; i < b.strategies.size(); ++i) {
        const std::vector<double>& excess = b.strategies[i].runningExcess;
        // The colour goes by position, here and in the table, so the strategies must come in the
        // order of kStrategyColours and be no more than kStrategyCount.
        s.selectPen(PenStyle::solid, 1, kStrategyColours[i]);
        s.moveTo(kChartLeft, yOf(0));
        // A draw is plotted when the next one falls in another column. With 1161 draws, draws 1
        // and 2 both fall on x 50 and only draw 2 is plotted. The last draw is tested first, so
        // the line reaches the right edge and xOf is not asked for a draw past the end.
        for (int d = 1; d <= draws; ++d)
            if (d == draws || xOf(d + 1) != xOf(d)) s.lineTo(xOf(d), yOf(excess[static_cast<std::size_t>(d - 1)]));
    }

    s.setTextColour(colours::maroon);
    s.drawText(kNameX, kTableY, "Picks");
    s.drawText(kMatchesX, kTableY, "Matches");
    s.drawText(kChanceX, kTableY, "Chance");
    s.drawText(kExcessX, kTableY, "More");
    s.drawText(kPValueX, kTableY, "p-value");
    s.drawText(kWordsX, kTableY, "So the picks were");
    int y = kTableY;
    for (std::size_t i = 0; i < b.strategies.size(); ++i) {
        const StrategyResult& r = b.strategies[i];
        y += kRowHeight;
        s.setTextColour(kStrategyColours[i]);
        s.drawText(kNameX, y, r.name);
        s.setTextColour(colours::black);
        s.drawText(kMatchesX, y, numberField(r.matches, 6));
        s.drawText(kChanceX, y, withFigureSpaces(fixedText(r.expected, 1)));
        s.drawText(kExcessX, y, signedText(r.matches - r.expected, 1));
        s.drawText(kPValueX, y, pValueText(r.pValue));
        s.drawText(kWordsX, y, verdictOf(r.pValue));
        lines.push_back(r.name + ": " + std::to_string(r.matches) + " matches, chance " + fixedText(r.expected, 1) +
                        ", more " + signedText(r.matches - r.expected, 1) + ", p-value " + pValueText(r.pValue) + ", " +
                        verdictOf(r.pValue));
    }
    s.setTextColour(colours::black);
    constexpr std::string_view kFootnote = "p-value: how often chance alone matches as many or more. Yellow: chance's 95% band.";
    s.drawText(10, y + kRowHeight + 4, kFootnote);
    lines.emplace_back(kFootnote);
    // This moves lines away, so a line added later would not reach the window.
    window.describePainted(std::move(lines));
    coverRightEdge(s);
}


}  // namespace kesto5
