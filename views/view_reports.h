#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>

#include "archive/draw_archive.h"
#include "base/json_writer.h"
#include "views/view_description.h"

namespace kesto5 {

// What a report is asked: the view and its question, every choice at the value the
// view opens with unless the command line chose it.
struct ReportRequest {
    const ViewDescription* view = nullptr;  // one with a report
    Span span = Span::past312;  // for the views with a span menu
    Bonus bonus = Bonus::included;
    int testedNumber = 1;
    int dateCursor = 0;    // history index of the selected draw
    bool json = false;
};

// Writes the report as one JSON object or as a readable table. The request must
// already be within what the view offers.
void writeReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out);

// The reports of the views, as their descriptions name them. Each writes its JSON
// object (begun by startJson) or its table (after the question line writeReport wrote).
void writeFrequencyReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out);
void writeRegressionReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out);
void writeConjunctionReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out);
void writeOverdueReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out);
void writeSkippingReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out);
void writeCumulativeReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out);
void writeTrendReport(const DrawArchive& archive, const ReportRequest& request, std::ostream& out);

// What every report shares.
// The report's question and the archive it was asked of, the first keys of its object.
JsonWriter& startJson(JsonWriter& json, const DrawArchive& archive, const ReportRequest& request);
// "Archive: 529 draws, 1995-09-17 to 1997-02-26", and a blank line.
void writeArchiveLine(const DrawArchive& archive, std::ostream& out);
// "bonus included" or "bonus excluded".
std::string bonusText(Bonus bonus);
// "the past 312 draws", or every draw since the first for span 6.
std::string spanText(const DrawArchive& archive, Span span);

// printf into a string, for the columns of a table.
template <typename... Values>
std::string printed(const char* format, Values... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace kesto5
