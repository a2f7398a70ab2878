/*
 * Writes the analyses as plain text tables or as JSON, one writer for each kind of report.
 * writeReport is the common way in: it calls the writer stored in the view's row. Each writer
 * first computes its results from the archive and the request, then prints them in one of the two
 * forms, so both show the same figures. The settings that lead a report come from questionOf in
 * both forms. The request's view must be set, because it is dereferenced without a test.
 */
#include "views/view_reports.h"

#include <optional>
#include <ostream>
#include <string>

#include "analysis/conjunction_counts.h"
#include "analysis/cumulative_frequency.h"
#include "analysis/frequency_counts.h"
#include "analysis/overdue_ratings.h"
#include "analysis/regression.h"
#include "analysis/skipping_habits.h"
#include "archive/draw_dates.h"
#include "archive/selection_state.h"

namespace kesto5 {

std::string bonusText(Bonus bonus) { return bonus == Bonus::included ? "bonus included" : "bonus excluded"; }

// The span since the first draw grows with the archive, so its size is read from the archive; the
// other spans have a size that depends on the span alone.
std::string spanText(const DrawArchive& archive, Span span) {
    if (span == Span::sinceFirstDraw)
        return printed("every draw since September 17, 1995 (%d draws)", archive.drawCount());
    return printed("the past %d draws", spanSize(span));
}

// Records count from 0, so the last one is drawCount() - 1. The archive needs at least one draw:
// with a count of 0 the second date would be asked for record -1. The line ends with a blank line
// that sets off the table.
void writeArchiveLine(const DrawArchive& archive, std::ostream& out) {
    out << "Archive: " << archive.drawCount() << " draws, " << formatIsoDate(drawDateOf(0)) << " to "
        << formatIsoDate(drawDateOf(archive.drawCount() - 1)) << "\n\n";
}

namespace {

// The question a report answers: every setting the analysis uses.
struct Question {
    // A view of the name in the view table, which outlives the question.
    std::string_view analysis;
    // Empty when the view has no such setting, which is different from a setting of 0.
    std::optional<int> window;
    std::string_view bonus;
    std::optional<int> number;
    std::optional<std::string> date;
};

// Window, number and date start empty and are filled only if the view's row offers them, so a
// report does not claim a setting that its analysis ignores. For the overdue report all three stay
// empty; for the trend report number and date are filled.
Question questionOf(const ReportRequest& request) {
    const ViewDescription& view = *request.view;
    Question q{view.report.name, {}, request.bonus == Bonus::included ? "included" : "excluded", {}, {}};
    if (view.hasSpans()) q.window = spanNumber(request.span);
    if (view.number) q.number = request.testedNumber;
    if (view.date != DateChoice::none) q.date = formatIsoDate(drawDateOf(request.dateCursor));
    return q;
}

}  // namespace

// Writes the keys common to the reports and leaves the object open: the caller adds its own keys
// and must close it with endObject(). A setting the view lacks is left out rather than written as
// null.
JsonWriter& startJson(JsonWriter& json, const DrawArchive& archive, const ReportRequest& request) {
    const Question q = questionOf(request);
    json.beginObject().key("analysis").value(q.analysis);
    if (q.window) json.key("window").value(*q.window);
    json.key("bonus").value(q.bonus);
    if (q.number) json.key("number").value(*q.number);
    if (q.date) json.key("date").value(*q.date);
    return json.key("drawCount").value(archive.drawCount());
}

namespace {

// The same question as the first line of a table.
void writeQuestionLine(const ReportRequest& request, std::ostream& out) {
    // Keeps the key order of startJson. A skipping request for window 6 and number 7 gives
    // "analysis skipping, window 6, bonus included, number 7".
    const Question q = questionOf(request);
    out << "analysis " << q.analysis;
    if (q.window) out << ", window " << *q.window;
    out << ", bonus " << q.bonus;
    if (q.number) out << ", number " << *q.number;
    if (q.date) out << ", date " << *q.date;
    out << '\n';
}

}  // namespace

void writeFrequencyReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out) {
    const FrequencyCounts f = computeFrequencyCounts(archive, request.span, request.bonus);
    if (request.json) {
        JsonWriter json(out);
        // The counts are indexed by the number itself, so the array starts at element 1 and
        // element 0 is left out.
        startJson(json, archive, request).key("counts").array(f.counts, 1, kNumbers);
        json.key("minCount").value(f.minCount).key("maxCount").value(f.maxCount);
        json.key("scale").value(f.scale).key("labelStep").value(f.labelStep).endObject();
        out << '\n';
        return;
    }
    out << "Frequency counts over " << spanText(archive, request.span) << ", " << bonusText(request.bonus)
        << '\n';
    writeArchiveLine(archive, out);
    out << "number  count\n";
    for (int n = 1; n <= kNumbers; ++n) out << printed("%6d  %5d\n", n, f.counts[static_cast<std::size_t>(n)]);
    out << printed("\nmin count %d, max count %d, scale %d, label step %d\n", f.minCount, f.maxCount, f.scale,
                   f.labelStep);
}

namespace {

// Draws of the span in which the tested number is counted.
int timesDrawnIn(const OccurrenceSeries& series, Span span) {
    // The spans differ only in their first row and run to kRingSlots, that row included. The sum
    // is a count of draws as long as y is 1 for a draw with the number and 0 for one without.
    int drawn = 0;
    for (int row = spanStartRow(span); row <= kRingSlots; ++row)
        drawn += series.y[static_cast<std::size_t>(row)];
    return drawn;
}

}  // namespace

// Reports the five spans together, so request.span plays no part. The series is built once and
// each span is fitted to its own stretch of it.
void writeRegressionReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out) {
    const OccurrenceSeries series = buildOccurrenceSeries(archive, request.testedNumber, request.bonus);
    // Keeps the raw results beside the formatted texts, since both output forms need both.
    struct Row {
        RegressionResult result;
        RegressionTexts texts;
        RegressionLine line;
        int drawn;
    };
    // One element more than there are spans, so that the window number is the index; element 0
    // stays unused.
    std::array<Row, kSpanCount + 1> rows{};
    for (int w = 1; w <= kSpanCount; ++w) {
        Row& row = rows[static_cast<std::size_t>(w)];
        const Span span = spanOfNumber(w);
        // This must come first, since the texts and the line are both derived from the result.
        row.result = regressWindow(series, span);
        row.texts = formatRegressionTexts(row.result, span, request.bonus);
        row.line = regressionLineOf(row.result, span);
        row.drawn = timesDrawnIn(series, span);
    }

    if (request.json) {
        JsonWriter json(out);
        startJson(json, archive, request).key("windows").beginArray();
        for (int w = 1; w <= kSpanCount; ++w) {
            const Row& row = rows[static_cast<std::size_t>(w)];
            const RegressionResult& r = row.result;
            json.beginObject().key("window").value(w).key("timesDrawn").value(row.drawn);
            json.key("meanX").value(r.meanX).key("meanY").value(r.meanY);
            json.key("slope").value(r.slope).key("intercept").value(r.intercept).key("endValue").value(r.endValue);
            json.key("correlation");
            // The correlation can be undefined. The key is written all the same, with null, so
            // each window has the same keys.
            if (r.correlationDefined)
                json.value(r.correlation);
            else
                json.null();
            json.key("regressionFactorText").value(row.texts.regressionFactor);
            json.key("correlationText").value(row.texts.correlation);
            json.key("correlationPercentText").value(row.texts.correlationPercent);
            json.key("frequencyText").value(row.texts.frequency);
            json.key("expectedFrequencyText").value(row.texts.expectedFrequency);
            // The end points as one flat array: x0, y0, x1, y1.
            json.key("line").beginArray().value(row.line.x0).value(row.line.y0).value(row.line.x1).value(row.line.y1);
            json.endArray().endObject();
        }
        json.endArray().endObject();
        out << '\n';
        return;
    }
    out << "Regression of number " << request.testedNumber << " over the five spans, " << bonusText(request.bonus)
        << '\n';
    writeArchiveLine(archive, out);
    out << "window  draws  drawn  factor   correlation  r squared  frequency  expected  line\n";
    for (int w = 1; w <= kSpanCount; ++w) {
        const Row& row = rows[static_cast<std::size_t>(w)];
        // Only the frequency text is padded here, to nine characters. The other texts go in at
        // their own length, so the columns line up only while formatRegressionTexts keeps those
        // lengths constant.
        out << printed("%6d  %5d  %5d  %s  %s     %s  %-9s  %s  (%d, %d)-(%d, %d)\n", w,
                       spanSize(spanOfNumber(w)), row.drawn, row.texts.regressionFactor.c_str(),
                       row.texts.correlation.c_str(), row.texts.correlationPercent.c_str(),
                       row.texts.frequency.c_str(), row.texts.expectedFrequency.c_str(), row.line.x0, row.line.y0,
                       row.line.x1, row.line.y1);
    }
    // The second table gives the unformatted values behind the texts of the first.
    out << "\nwindow  mean x      mean y         slope     intercept     end value   correlation\n";
    for (int w = 1; w <= kSpanCount; ++w) {
        const RegressionResult& r = rows[static_cast<std::size_t>(w)].result;
        // Made a string first, so that the word "undefined" and a value with ten decimals fit the
        // same 13-character column.
        const std::string correlation = r.correlationDefined ? printed("%.10f", r.correlation) : "undefined";
        out << printed("%6d  %6.1f  %10.8f  %12.9f  %12.9f  %12.9f  %13s\n", w, r.meanX, r.meanY, r.slope,
                       r.intercept, r.endValue, correlation.c_str());
    }
}

void writeConjunctionReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out) {
    const ConjunctionCounts c =
        countConjunctions(archive, request.testedNumber, request.bonus, request.span);
    if (request.json) {
        JsonWriter json(out);
        startJson(json, archive, request).key("counts").array(c.count, 1, kNumbers);
        json.key("timesDrawn").value(c.timesDrawn).endObject();
        out << '\n';
        return;
    }
    out << "Numbers drawn together with " << request.testedNumber << " over " << spanText(archive, request.span)
        << ", " << bonusText(request.bonus) << '\n';
    writeArchiveLine(archive, out);
    out << request.testedNumber << " was drawn in " << c.timesDrawn << " of these draws.\n\n";
    out << "number  count\n";
    for (int n = 1; n <= kNumbers; ++n) {
        // The tested number's own row says "tested" in place of a count. The JSON array has no
        // such mark and includes that number's element as it is.
        if (n == request.testedNumber)
            out << printed("%6d  tested\n", n);
        else
            out << printed("%6d  %5d\n", n, c.count[static_cast<std::size_t>(n)]);
    }
}

void writeOverdueReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out) {
    const OverdueRatings o = computeOverdueRatings(archive, request.bonus);
    if (request.json) {
        JsonWriter json(out);
        startJson(json, archive, request).key("rawRating").array(o.rawRating, 1, kNumbers);
        json.key("topRating").value(o.topRating).key("barScale").value(o.barScale);
        json.key("barHeight").array(o.barHeight, 1, kNumbers).endObject();
        out << '\n';
        return;
    }
    // The 312 is fixed text: computeOverdueRatings is given no span, so the heading cannot follow
    // the request.
    out << "Overdue ratings over the past 312 draws, " << bonusText(request.bonus)
        << " (0 = hot, 10 = cold)\n";
    writeArchiveLine(archive, out);
    // The chart gives 33 units to a rating point.
    out << "number  raw rating    bar height  rating\n";
    for (int n = 1; n <= kNumbers; ++n) {
        const auto i = static_cast<std::size_t>(n);
        // Dividing by 33.0 and not 33 keeps the fraction: a bar height of 330 prints as 10.00 and
        // one of 50 as 1.52.
        out << printed("%6d  %12.6f  %10d  %6.2f\n", n, o.rawRating[i], o.barHeight[i], o.barHeight[i] / 33.0);
    }
    out << printed("\ntop rating %.6f, bar scale %d\n", o.topRating, o.barScale);
}

void writeSkippingReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out) {
    const SkippingHabits s =
        computeSkippingHabits(archive, request.testedNumber, request.bonus, request.span);
    if (request.json) {
        JsonWriter json(out);
        // Unlike the arrays indexed by number, this one starts at 0, because a gap of 0 has a cell
        // of its own.
        startJson(json, archive, request).key("gapCount").array(s.gapCount, 0, kGapCells - 1).endObject();
        out << '\n';
        return;
    }
    out << "Skipping habits of number " << request.testedNumber << " over " << spanText(archive, request.span)
        << ", " << bonusText(request.bonus) << '\n';
    writeArchiveLine(archive, out);
    out << "Times each gap occurred; the gap is the row plus the column, the last cell pools 99 and more.\n\n";
    out << " gap";
    for (int c = 0; c < 10; ++c) out << printed("    +%d", c);
    out << '\n';
    // Ten rows of ten cells: the row labelled 30 and the column +7 show gapCount[37]. The loops
    // read elements 0 to 99, so the array must hold at least 100.
    for (int r = 0; r < 10; ++r) {
        out << printed("%4d", 10 * r);
        for (int c = 0; c < 10; ++c) out << printed("  %4d", s.gapCount[static_cast<std::size_t>(10 * r + c)]);
        out << '\n';
    }
}

void writeCumulativeReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out) {
    const NumberCounts counts = cumulativeCounts(archive, request.dateCursor, request.bonus);
    // The scale is worked out from the counts just made, so minimum, maximum and bar heights
    // belong to this date and this bonus setting.
    const ChartScale scale = chartScaleOf(counts);
    const std::string dateCount = cursorDateCountText(request.dateCursor);
    if (request.json) {
        JsonWriter json(out);
        startJson(json, archive, request).key("counts").array(counts, 1, kNumbers);
        json.key("minCount").value(scale.minCount).key("maxCount").value(scale.maxCount);
        json.key("pixelsPerCount").value(scale.pixelsPerCount).key("labelStep").value(scale.labelStep);
        json.key("barHeight").array(scale.barHeight, 1, kNumbers);
        json.key("ticks").beginArray();
        // Each tick becomes a small array of value, offset and whether it is labelled, in the
        // column order of the text table.
        for (const AxisMark& tick : scale.ticks)
            json.beginArray().value(tick.value).value(tick.offset).value(tick.labelled).endArray();
        json.endArray().key("cursorDateCountText").value(dateCount).endObject();
        out << '\n';
        return;
    }
    out << "Counts from the first draw up to " << formatDrawDate(drawDateOf(request.dateCursor)) << ", "
        << bonusText(request.bonus) << '\n';
    writeArchiveLine(archive, out);
    out << dateCount << "\n\n";
    out << "number  count  bar height\n";
    for (int n = 1; n <= kNumbers; ++n) {
        const auto i = static_cast<std::size_t>(n);
        out << printed("%6d  %5d  %10d\n", n, counts[i], scale.barHeight[i]);
    }
    out << printed("\nmin count %d, max count %d, pixels per count %.6f, label step %d\n", scale.minCount,
                   scale.maxCount, scale.pixelsPerCount, scale.labelStep);
    out << "\nticks:\nvalue  offset  labelled\n";
    for (const AxisMark& tick : scale.ticks)
        out << printed("%5d  %6d  %s\n", tick.value, tick.offset, tick.labelled ? "yes" : "no");
}

void writeTrendReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out) {
    // The trend runs from the chosen draw with the archive's draw count as its limit, whereas
    // paintTrendGraph passes the limit held in the session's state.
    const int start = request.dateCursor;
    const TrendSeries t =
        trendSeriesOf(archive, start, archive.drawCount(), request.testedNumber, request.bonus);
    const std::string label = trendSpanLabel(t.span);
    if (request.json) {
        JsonWriter json(out);
        startJson(json, archive, request).key("span").value(t.span).key("spanLabel").value(label);
        json.key("trendEndIndex").value(t.trendEndIndex).key("hitStep").value(t.hitStep);
        json.key("points").beginArray();
        for (const TrendPoint& p : t.points) json.beginArray().value(p.x).value(p.y).endArray();
        json.endArray().endObject();
        out << '\n';
        return;
    }
    out << "Trend of number " << request.testedNumber << " from " << formatDrawDate(drawDateOf(start)) << ", "
        << bonusText(request.bonus) << '\n';
    writeArchiveLine(archive, out);
    out << label << " from record " << start << " to record " << t.trendEndIndex << " ("
        << formatDrawDate(drawDateOf(t.trendEndIndex)) << ")\n";
    // %g drops trailing zeros, so a whole step prints without a decimal point.
    out << "hit step " << printed("%g", t.hitStep)
        << ": y changes by this in a draw with the number and by 1 in a draw without it\n\n";
    out << "record  date          x    y\n";
    // The first point is the starting position, before a draw has been applied, so it has no
    // record or date. The blank text padded to ten characters keeps x and y in their columns.
    for (std::size_t k = 0; k < t.points.size(); ++k) {
        const TrendPoint& p = t.points[k];
        if (k == 0) {
            out << printed("start   %-10s  %3d  %3d\n", "", p.x, p.y);
            continue;
        }
        // Point k shows the trend after record start + k - 1: with start 100, point 1 belongs to
        // record 100 and point 2 to record 101.
        const int record = start + static_cast<int>(k) - 1;
        out << printed("%6d  %s  %3d  %3d\n", record, formatIsoDate(drawDateOf(record)).c_str(), p.x, p.y);
    }
}

void writeReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out) {
    // The question line is for text only. In JSON startJson writes the same settings as keys, and
    // a line ahead of the object would make the output invalid.
    if (!request.json) writeQuestionLine(request, out);
    // The writer is a null pointer in rows without a report, so the request must carry a view for
    // which hasReport() is true, such as one from findReport.
    request.view->report.write(archive, request, out);
}

}  // namespace kesto5
