/*
 * Puts what a canvas shows into words: the describe functions turn the session's selection and
 * archive into lines, and the cursorCell functions tell the state of one grid cell. An
 * AnalysisWindow calls them through its layout, so each of the two families shares one signature,
 * and a function that needs no window leaves that parameter unnamed. Figures are worked out again
 * on each call and nothing is kept between calls, so the text follows the selection at the moment
 * of asking. The helpers at the top build the heading lines, so that the same selection reads
 * alike in different views.
 */
#include "views/accessible_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "analysis/conjunction_counts.h"
#include "analysis/cumulative_frequency.h"
#include "analysis/draw_entry.h"
#include "analysis/frequency_counts.h"
#include "analysis/overdue_ratings.h"
#include "analysis/regression.h"
#include "analysis/skipping_habits.h"
#include "archive/draw_dates.h"
#include "graphics/drawing_surface.h"
#include "resources/command_ids.h"
#include "resources/menus.h"
#include "views/session.h"
#include "views/date_selection_view.h"
#include "views/draw_entry_view.h"

namespace kesto5 {

namespace {

const char* bonusText(const SelectionState& s) { return s.bonus == Bonus::included ? "Included" : "Excluded"; }

std::string bonusLine(const SelectionState& s) { return std::string("Bonus Numbers: ") + bonusText(s); }

std::string testedLine(std::string_view heading, int number) { return std::string(heading) + " " + std::to_string(number); }

// The text of a menu item, found anywhere in the menu.
std::string itemText(std::string_view menuName, int id) {
    // A lambda has no name to call itself by, so it is handed itself as self. The search goes
    // depth first and ends at the first non-empty text; an id that is not in the menu gives an
    // empty string.
    const auto find = [id](auto& self, const std::vector<MenuItem>& items) -> std::string {
        for (const MenuItem& item : items) {
            // An entry that holds further items is a popup, so an equal id there does not count;
            // the search goes on inside it.
            if (item.id == id && item.items.empty()) return std::string(item.text);
            if (std::string t = self(self, item.items); !t.empty()) return t;
        }
        return {};
    };
    const MenuResource* menu = findMenu(menuName);
    // An unknown menu name also gives an empty text, so the caller gets a blank line and not a
    // null dereference.
    return menu != nullptr ? find(find, menu->popups) : std::string();
}

// The span of draws as its "Draws to Test" item names it.
std::string spanText(Span span) { return itemText("menu9", commands::spanItem(spanNumber(span))); }

// The selection is shared by views that accept different ranges, so a span outside past312 to last
// falls back to past312. This relies on the order of the Span enumerators. Callers use the result
// for both the analysis and the heading; with the raw s.span in one of them, the two could
// disagree.
Span spanOf(const SelectionState& s, Span last) { return s.span >= Span::past312 && s.span <= last ? s.span : Span::past312; }

std::string oneDecimal(double v) {
    char text[32];
    // The + flag writes the sign of gains too: 2.0 gives "+2.0" and -0.54 gives "-0.5".
    std::snprintf(text, sizeof text, "%+.1f", v);
    return text;
}

std::string drawNumbersLine(const Draw& d) {
    std::string line = "Numbers:";
    // Cells count from 1, and the loop stops short of kBonusCell because the bonus is named apart
    // at the end of the line.
    for (int i = 1; i < kBonusCell; ++i) line += " " + std::to_string(d.cell(i));
    return line + ", Bonus: " + std::to_string(d.bonus());
}

}  // namespace

std::string countLine(int number, int count) {
    // Exactly 1 takes the singular, so a number that was not drawn reads "7: 0 draws".
    return std::to_string(number) + ": " + std::to_string(count) + (count == 1 ? " draw" : " draws");
}

std::string trimmed(std::string text) {
    // Figure spaces pad fields just as ordinary blanks do, so both are stripped, from the two ends
    // but not from inside the text. A text of blanks alone is emptied by the loop from the back,
    // and the erase then has an empty range and does nothing.
    const auto blank = [](char c) { return c == ' ' || c == kFigureSpace; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    text.erase(text.begin(), first);
    return text;
}

AccessibleLines describeFrequencyAnalyzer(Session& session, AnalysisWindow&) {
    const SelectionState& s = session.state();
    const Span span = spanOf(s, Span::past14);
    const FrequencyCounts f = computeFrequencyCounts(session.archive(), span, s.bonus);
    AccessibleLines lines{bonusLine(s), spanText(span)};
    // The counts are indexed by the number itself, so the loop starts at 1 and entry 0 is not
    // read.
    for (int n = 1; n <= kNumbers; ++n) lines.push_back(countLine(n, f.counts[static_cast<std::size_t>(n)]));
    return lines;
}

AccessibleLines describeRegressionAnalyzer(Session& session, AnalysisWindow&) {
    const SelectionState& s = session.state();
    AccessibleLines lines{"Frequency and Regression Chart", testedLine("Tested Number:", s.testedNumber), bonusLine(s)};
    // The series of the tested number is built once, and each pass of the loop below fits its own
    // window of it.
    const OccurrenceSeries series = buildOccurrenceSeries(session.archive(), s.testedNumber, s.bonus);
    for (int w = 1; w <= kSpanCount; ++w) {
        const RegressionTexts t =
            formatRegressionTexts(regressWindow(series, spanOfNumber(w)), spanOfNumber(w), s.bonus);
        // Trimming takes off any field padding, so that the pieces join with one blank between
        // them.
        lines.push_back("Past " + std::to_string(spanSize(spanOfNumber(w))) +
                        " Draws: Reg.Factor= " + trimmed(t.regressionFactor) + " Cor= " + trimmed(t.correlation) + " " +
                        trimmed(t.correlationPercent) + " Freq= " + trimmed(t.frequency) + " " + t.expectedFrequency);
    }
    return lines;
}

AccessibleLines describeConjunctionAnalyzer(Session& session, AnalysisWindow& window) {
    const SelectionState& s = session.state();
    const Span span = spanOf(s, Span::past14);
    const int n = s.testedNumber;
    const ConjunctionCounts c = countConjunctions(session.archive(), n, s.bonus, span);
    AccessibleLines lines{bonusLine(s), spanText(span),
                          "Number: " + std::to_string(n) + " Drawn: " + std::to_string(c.timesDrawn) +
                              (c.timesDrawn == 1 ? " Time" : " Times")};
    // The tested number is skipped here, as its own figure, timesDrawn, already stands in the
    // heading.
    for (int m = 1; m <= kNumbers; ++m)
        if (m != n) lines.push_back(countLine(m, c.count[static_cast<std::size_t>(m)]));
    // Until the keyboard has been used no cursor shows on the canvas, so none is told.
    if (window.keyboard().used) lines.push_back("Cursor on " + std::to_string(window.keyboard().cursor.number));
    return lines;
}

AccessibleLines describeOverdueChart(Session& session, AnalysisWindow&) {
    const SelectionState& s = session.state();
    const OverdueRatings r = computeOverdueRatings(session.archive(), s.bonus);
    AccessibleLines lines{"'OVERDUE' ratings from 0 (hot) to 10 (cold)", bonusLine(s)};
    // The chart's axis gives a rating point 33 units.
    for (int n = 1; n <= kNumbers; ++n) {
        char text[48];
        // A bar height of 165 reads as "rating 5.0". Dividing by 33.0 and not 33 keeps the
        // fraction whatever type the height has.
        std::snprintf(text, sizeof text, "%d: rating %.1f", n, r.barHeight[static_cast<std::size_t>(n)] / 33.0);
        lines.emplace_back(text);
    }
    return lines;
}

AccessibleLines describeDateSelection(Session& session, AnalysisWindow& window) {
    const SelectionState& s = session.state();
    const DrawDate d = drawDateOf(s.dateCursor);
    return {trimmed(std::string(window.layout().prompt.text)), trimmed(monthHeadingText(d.year, d.month)),
            "Corvessa 'Kesto 5' Numbers Drawn on: " + cursorDateText(s.dateCursor), drawNumbersLine(selectedDraw(session))};
}

AccessibleLines describePatterns(Session& session, AnalysisWindow& window) {
    const SelectionState& s = session.state();
    const DrawArchive& a = session.archive();
    AccessibleLines lines{"Past 312 Draws", bonusLine(s), testedLine("Indicated Number:", s.testedNumber)};
    // Each row of the picture: the draws that number was drawn in, as its marks show them.
    std::array<int, kNumbers + 1> marks{};
    // Counts over the ring of recent draws, slot 1 to kRingSlots. The cell index is held to both
    // cellsCounted, which depends on the bonus choice, and kCellsPerDraw. A value outside 1 to
    // kNumbers is passed over, since as an index it could fall outside marks.
    for (int r = 1; r <= kRingSlots; ++r)
        for (int j = 1; j <= cellsCounted(s.bonus) && j <= kCellsPerDraw; ++j)
            if (const int v = a.recentDraw(r).cell(j); v >= 1 && v <= kNumbers) ++marks[static_cast<std::size_t>(v)];
    for (int n = 1; n <= kNumbers; ++n) lines.push_back(countLine(n, marks[static_cast<std::size_t>(n)]));
    if (window.keyboard().used) lines.push_back("Cursor on " + std::to_string(window.keyboard().cursor.number));
    return lines;
}

AccessibleLines describeSkippingTable(Session& session, AnalysisWindow&) {
    const SelectionState& s = session.state();
    // This view accepts spans up to sinceFirstDraw, where the frequency and conjunction views pass
    // past14 as their last.
    const Span span = spanOf(s, Span::sinceFirstDraw);
    // The result's gapCount is indexed by the number of draws skipped: a 2 in entry 3 becomes
    // "skipped 3: 2 times".
    const SkippingHabits h = computeSkippingHabits(session.archive(), s.testedNumber, s.bonus, span);
    AccessibleLines lines{testedLine("Tested Number:", s.testedNumber), spanText(span), bonusLine(s)};
    // The table's cells in reading order, the blank ones left out as the table shows none.
    for (int gap = 0; gap < static_cast<int>(h.gapCount.size()); ++gap)
        if (const int count = h.gapCount[static_cast<std::size_t>(gap)]; count > 0)
            lines.push_back("skipped " + std::to_string(gap) + ": " + std::to_string(count) + (count == 1 ? " time" : " times"));
    return lines;
}

AccessibleLines describeRandomGenerator(Session& session, AnalysisWindow&) {
    // Sorting works on a copy, so the pick in the session keeps its own order.
    std::array<std::uint8_t, 5> pick = session.state().randomPick;
    std::sort(pick.begin(), pick.end());
    std::string line = "Random Numbers:";
    for (const int n : pick) line += " " + std::to_string(n);
    return {line};
}

AccessibleLines describeFrequencyChart(Session& session, AnalysisWindow&) {
    const SelectionState& s = session.state();
    // No start is passed, only the date under the cursor; the other end is the first draw, as the
    // fixed "From" line says.
    const NumberCounts counts = cumulativeCounts(session.archive(), s.dateCursor, s.bonus);
    AccessibleLines lines{"Number of Times Numbers Drawn", bonusLine(s), "From: " + formatDrawDate(firstDrawDate),
                          "To: " + trimmed(cursorDateCountText(s.dateCursor))};
    for (int n = 1; n <= kNumbers; ++n) lines.push_back(countLine(n, counts[static_cast<std::size_t>(n)]));
    return lines;
}

AccessibleLines describeTrendGraph(Session& session, AnalysisWindow&) {
    const SelectionState& s = session.state();
    // The "To" line below is taken from the result's trendEndIndex and not from dateLimit, so it
    // names the end that the series itself reports.
    const TrendSeries t = trendSeriesOf(session.archive(), s.dateCursor, s.dateLimit, s.testedNumber, s.bonus);
    AccessibleLines lines{trimmed(trendSpanLabel(t.span)), "From: " + cursorDateText(s.dateCursor),
                          "To: " + formatTrendEndDate(drawDateOf(t.trendEndIndex)),
                          testedLine("Tested Number:", s.testedNumber), bonusLine(s)};
    // The graph's grid lines stand 18 pixels a step above and below its base line at 220.
    if (t.points.size() > 1) {
        // Screen y grows downwards, so a point at y 184 gives (220 - 184) / 18 = +2.0 and one at
        // 238 gives -1.0.
        const auto level = [](const TrendPoint& p) { return (220 - p.y) / 18.0; };
        // The comparison is turned round: a larger y counts as less, so the minimum is the lowest
        // point on the screen and the maximum the highest. The first point is left out of the
        // range, and the size check above makes sure that one point at least remains to
        // dereference.
        const auto [low, high] = std::minmax_element(t.points.begin() + 1, t.points.end(),
                                                     [](const TrendPoint& a, const TrendPoint& b) { return a.y > b.y; });
        lines.push_back("Trend at the end: " + oneDecimal(level(t.points.back())));
        lines.push_back("Highest: " + oneDecimal(level(*high)) + ", lowest: " + oneDecimal(level(*low)));
    }
    return lines;
}

AccessibleLines describeDrawEntry(Session& session, AnalysisWindow& window) {
    const SelectionState& s = session.state();
    AccessibleLines lines{"Enter New Data for: " + session.cursorDateText};
    for (int i = 1; i < kBonusCell; ++i) lines.push_back("Number " + std::to_string(i) + ": " + std::to_string(s.entryBuffer.cell(i)));
    lines.push_back("Bonus: " + std::to_string(s.entryBuffer.bonus()));
    // An entry that cannot be added is told first, whatever its numbers are; only otherwise does
    // entryIncomplete choose between the valid and the invalid message.
    if (entryCannotBeAdded(session)) lines.push_back(trimmed(std::string(kEntryArchiveFullMessage)));
    else lines.push_back(trimmed(std::string(s.entryIncomplete == 0 ? kEntryValidMessage : kEntryInvalidMessage)));
    // A refusal is read after the message above, not in its place.
    if (!session.entryRefusal.empty()) lines.push_back(session.entryRefusal);
    if (window.keyboard().used) lines.push_back("Cursor on " + std::to_string(window.keyboard().cursor.number));
    return lines;
}

AccessibleLines describeMainWindow(Session&, AnalysisWindow&) {
    // The picture is fixed, so neither the session nor the window is asked.
    return {"The program's picture: KESTO 5 over five lottery balls, 7 12 19 26 38, and LOTTERY ANALYZER"};
}

namespace {

std::string cellText(int number, std::string_view chosen) { return std::to_string(number) + ": " + std::string(chosen); }

}  // namespace

std::string cursorCellOfEntry(Session& session, AnalysisWindow& window) {
    const Draw& entry = session.state().entryBuffer;
    const int n = window.keyboard().cursor.number;
    // The bonus is compared first, so a number found in both places reads as the bonus. Whether a
    // cursor shows at all is not tested here: AnalysisWindow::cursorCell does that before it
    // calls.
    if (entry.bonus() == n) return cellText(n, "the bonus");
    for (int i = 1; i < kBonusCell; ++i)
        if (entry.cell(i) == n) return cellText(n, "chosen");
    return cellText(n, "not chosen");
}

std::string cursorCellOfTickets(Session& session, AnalysisWindow& window) {
    const int n = window.keyboard().cursor.number;
    // Bit n of pick stands for number n, so number 5 tests 1 << 5, or 32. The one is made 64 bits
    // wide before the shift because numbers from 32 up would not fit a 32-bit value.
    return cellText(n, (session.tickets().pick & (std::uint64_t{1} << n)) != 0 ? "chosen" : "not chosen");
}

std::string cursorCellOfWheels(Session& session, AnalysisWindow& window) {
    const WheelChoice& c = session.wheelChoice();
    const int n = window.keyboard().cursor.number;
    const auto has = [n](const std::vector<int>& list) { return std::find(list.begin(), list.end(), n) != list.end(); };
    // Keys are looked up before the other numbers, so a number in both lists is told as a key.
    return cellText(n, has(c.keys) ? "a key" : has(c.numbers) ? "chosen" : "not chosen");
}

std::string cursorCellOfTested(Session& session, AnalysisWindow& window) {
    const int n = window.keyboard().cursor.number;
    return cellText(n, session.state().testedNumber == n ? "chosen" : "not chosen");
}

}  // namespace kesto5
