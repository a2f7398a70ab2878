#include "views/trend_graph_view.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "analysis/cumulative_frequency.h"
#include "archive/draw_dates.h"
#include "views/number_text.h"

namespace kesto5 {

namespace {

constexpr int kBaseY = 220;
constexpr int kGridStep = 18;

// The graph between the outer grid lines. The trend line is cut at its edges: above it
// stand the texts, and below it a first paint (over the whole client area) would leave
// a line that the later repaints, which stop above the buttons, never wipe.
struct GraphArea {
    int left, top, right, bottom;  // all inclusive
};
constexpr GraphArea kGraphArea{7, kBaseY - 9 * kGridStep, 610, kBaseY + 9 * kGridStep};

struct Point {
    int x, y;
    friend bool operator==(const Point&, const Point&) = default;
};

// The part of the segment a-b inside the graph area, ends rounded to whole pixels, or
// nothing (Liang-Barsky).
std::optional<std::pair<Point, Point>> clippedSegment(Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {static_cast<double>(a.x - kGraphArea.left), static_cast<double>(kGraphArea.right - a.x),
                         static_cast<double>(a.y - kGraphArea.top), static_cast<double>(kGraphArea.bottom - a.y)};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (t0 > t1) return std::nullopt;
    auto at = [&](double t) {
        return Point{static_cast<int>(std::lround(a.x + t * dx)), static_cast<int>(std::lround(a.y + t * dy))};
    };
    return std::pair{t0 == 0.0 ? a : at(t0), t1 == 1.0 ? b : at(t1)};
}

// The series as one path with the current pen, lifted wherever it leaves the graph.
void drawTrendLine(DrawingSurface& s, const TrendSeries& series) {
    Point previous{series.points.front().x, series.points.front().y};
    Point penAt = previous;
    for (std::size_t i = 1; i < series.points.size(); ++i) {
        const Point next{series.points[i].x, series.points[i].y};
        const auto part = clippedSegment(previous, next);
        // A step that only touches the edge leaves a single point: the next step draws it.
        if (part && part->first != part->second) {
            if (penAt != part->first) s.moveTo(part->first.x, part->first.y);
            s.lineTo(part->second.x, part->second.y);
            penAt = part->second;
        }
        previous = next;
    }
}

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
        trendSeriesOf(session.archive(), state.dateCursor, state.dateLimit, state.testedNumber, state.bonusCount);

    s.setTextColour(colours::purple);
    s.drawText(10, 5, trendSpanLabel(series.span));
    // The trend graph always opens from its date view, whose calendar drawing leaves the
    // selected date's text behind; the same text is made here should it not be there.
    const std::string from = session.cursorDateText.empty() ? cursorDateText(state.dateCursor) : session.cursorDateText;
    s.drawText(140, 5, from);
    s.drawText(140, 20, formatTrendEndDate(drawDateOf(series.trendEndIndex)));

    s.setTextColour(colours::blue);
    s.drawText(610, 5, numberField(state.testedNumber, 2));
    s.drawText(140, 35, state.bonusCount == kBonusIncluded ? "Included" : "Excluded");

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
    drawTrendLine(s, series);
}

}  // namespace kesto5
