/*
 * Draws a bar chart of how often the other numbers came up together with a tested number, and lets
 * the mouse or the keyboard change that number. The mouse handler counts nothing itself: it stores
 * the click's column in the session's selection state and asks for a repaint. The paint then turns
 * the column into the tested number, counts over the archive and draws. Space and Enter take the
 * same path as a simulated click. The window's keyboard state links the key handler, which moves
 * the cursor, with the paint, which frames it.
 */
#include "views/conjunction_view.h"

#include <array>
#include <string>
#include <string_view>

#include "analysis/conjunction_counts.h"
#include "views/keyboard.h"
#include "views/number_text.h"

namespace kesto5 {

namespace {

constexpr int kBaseLine = 355;
// A click x at or beyond this is no pending click (the view keeps 1000 for "none").
constexpr int kClickLimit = 635;

struct SpanLabel {
    int x;
    std::string_view text;
};

// Indexed by span 1..5.
constexpr std::array<SpanLabel, 6> kSpanLabels{{
    {0, ""},
    {250, "Past  312  Draws"},
    {210, "Past 6 Months - 182 Draws"},
    {210, "Past 3 Months - 91 Draws"},
    {210, "Past 4 Weeks - 28 Draws"},
    {210, "Past 2 Weeks - 14 Draws"},
}};


}  // namespace

void paintConjunctionAnalyzer(Session& session, AnalysisWindow& view, DrawingSurface& s) {
    SelectionState& state = session.state();
    // Any span outside past312 to past14 is treated as past312, which keeps the index into
    // kSpanLabels within 1..5. The label and the count both use this value, so they agree.
    const Span span = state.span >= Span::past312 && state.span <= Span::past14 ? state.span : Span::past312;

    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);
    s.drawLine(38, 357, 630, 357, PenStyle::solid, 3, colours::darkGreen);

    // The click stays recorded, so every later paint picks the same number again.
    if (state.conjunctionClickX < kClickLimit) state.testedNumber = static_cast<std::int16_t>(numberAtColumn(state.conjunctionClickX));
    // Read only after the click is applied, or the chart would still show the number tested
    // before.
    const int n = state.testedNumber;

    // Each number's label stands in two rows, tens digit above units digit.
    for (int m = 1; m <= kNumbers; ++m) {
        s.setTextColour(m == n ? colours::yellow : colours::maroon);
        drawStackedNumber(s, m);
    }

    s.setTextColour(colours::blue);
    s.drawText(125, 5, state.bonus == Bonus::included ? "Included" : "Excluded");
    s.drawLine(40, 5, 40, 356, PenStyle::solid, 3, colours::darkGreen);

    s.setTextColour(colours::maroon);
    const SpanLabel& label = kSpanLabels[static_cast<std::size_t>(spanNumber(span))];
    s.drawText(label.x, 5, label.text);

    const ConjunctionCounts c = countConjunctions(session.archive(), n, state.bonus, span);

    s.setTextColour(colours::yellow);
    s.drawText(480, 5, numberField(n, 2), 2);
    s.drawText(558, 5, numberField(c.timesDrawn, 3), 3);

    s.setTextColour(colours::purple);
    s.drawText(420, 5, "Number:");
    s.drawText(510, 5, "Drawn:");
    s.drawText(60, 5, "Bonus #:");
    s.drawText(590, 5, c.timesDrawn == 1 ? "Time" : "Times");

    const ConjunctionScale scale = conjunctionScaleOf(c, n);
    const int minCount = scale.minCount;
    // Count minCount + k stands k * scale.scale pixels above the base line and is marked when it
    // is a multiple of scale.step. With minCount 7, scale 10 and step 5, k = 3 marks count 10 at y
    // 325. minCount is labelled after the loop, whatever the step.
    for (int k = 1; k * scale.scale < 360; ++k) {
        const int offset = k * scale.scale;
        if ((minCount + k) % scale.step != 0 || offset >= 340) continue;
        s.drawText(8, 347 - offset, numberField(minCount + k, 3), 3);
        s.drawLine(36, kBaseLine - offset, 40, kBaseLine - offset, PenStyle::solid, 1, colours::purple);
    }
    s.drawText(8, 348, numberField(minCount, 3), 3);

    // From 39 down, so that a lower number's bar covers the guides of higher ones.
    for (int m = kNumbers; m >= 1; --m) {
        if (m == n) continue;
        const int count = c.count[static_cast<std::size_t>(m)];
        const int x = 15 * m + 39;
        const int h = (count - minCount) * scale.scale;
        // A count equal to minCount has height 0, so its line runs one pixel down to 356 to leave
        // a mark.
        const int top = h == 0 ? kBaseLine + 1 : kBaseLine - h;
        s.drawLine(x, kBaseLine, x, top, PenStyle::solid, 3, colours::navy);
        if (count != minCount) s.drawLine(44, top, x, top, PenStyle::dot, 1, colours::magenta);
    }

    // The keyboard's cursor frames a number's label; every paint wipes the one before.
    KeyboardState& keys = view.keyboard();
    if (keys.used) {
        const int m = keys.cursor.number;
        s.drawFrame(15 * m + 32, 361, 15 * m + 46, 393, 2, kKeyboardCursorColour);
        // conjunctionKeyDown takes 0 here to mean that no cursor has been painted yet.
        keys.drawnCursor = m;
    }
}

// A miss clears the stored click without a repaint, and testedNumber keeps its value.
void conjunctionMouseDown(Session& session, AnalysisWindow& window, int x, int y, bool) {
    SelectionState& state = session.state();
    if (conjunctionHitTest(x, y)) {
        state.conjunctionClickX = static_cast<std::int16_t>(x);
        session.requestRepaint(window);
    } else {
        state.conjunctionClickX = kNoConjunctionClick;
    }
}

// The first accepted key only shows the cursor, whichever key it is. After that, Space or Enter
// hands the middle of the number's column to the mouse handler: number 10 gives x 189, y 255. That
// branch returns early because the mouse handler asks for its own repaint.
void conjunctionKeyDown(Session& session, AnalysisWindow& window, const KeyPress& key) {
    if (!movesOrPresses(key.key)) return;
    KeyboardState& keys = window.keyboard();
    keys.used = true;
    // The cursor first shows on the tested number.
    if (keys.drawnCursor == 0) keys.cursor = NumberCursor{1, session.state().testedNumber};
    else if (key.key == Key::space || key.key == Key::enter)
        return conjunctionMouseDown(session, window, 15 * keys.cursor.number + 39, kBaseLine - 100, false);
    else keys.cursor.move(key.key);
    session.requestRepaint(window);
}

}  // namespace kesto5
