#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "archive/draw_archive.h"
#include "store/stored_draw.h"

namespace kesto5 {

// What is wrong with one line of a file; line numbers count from 1.
struct LineProblem {
    int line = 0;
    std::string reason;
    friend bool operator==(const LineProblem&, const LineProblem&) = default;
};

// One draw read from a file: its line, the date as written and the day it falls on,
// counted from the first draw (so the history index it would have; negative before).
struct CsvDraw {
    int line = 0;
    std::string date;
    long dayIndex = 0;
    Draw draw;
};

// A file may hold millions of bad lines: only the first are kept to be told, and the
// others counted, so that reading one costs no more than its first few.
inline constexpr std::size_t kShownProblems = 20;

struct DrawCsv {
    std::vector<CsvDraw> rows;          // the good lines, in file order
    std::vector<LineProblem> problems;  // the first kShownProblems bad lines, in line order
    std::size_t problemCount = 0;       // every bad line
};

// Reads draws in the form the export writes: the header date,n1,n2,n3,n4,n5,bonus,
// then one draw a line with an ISO date (YYYY-MM-DD) and six numbers. Also takes what
// spreadsheets and Python's csv module make of it: CRLF line ends, a UTF-8 byte-order
// mark, fields in double quotes ("" inside them for a quote), blanks around fields,
// and blank or empty-field lines, which are skipped. Each bad line gives one problem; a
// first line that is a draw rather than the header is one, and is still read as a draw.
// A line of more than seven fields, a date already read and a date past the most draws
// an archive holds are bad lines, so that what is kept never outgrows an archive.
DrawCsv readDrawCsv(std::string_view text);

// What an import would store, and why not when it cannot.
struct ImportPlan {
    std::vector<StoredDraw> rows;       // by history index; empty when there are problems
    int added = 0;                      // new draws after the last one
    int replaced = 0;                   // draws of the archive the file changes
    int unchanged = 0;                  // draws the archive already holds as the file has them
    std::vector<LineProblem> problems;  // the first kShownProblems by line; any means nothing is stored
    std::size_t problemCount = 0;       // all of them
};

// Plans the import of the rows of `csv` into `archive`, all or nothing:
// - a row for a date the archive holds must have its numbers (the five in any order,
//   then it is unchanged); with `replace` a different row replaces the draw when it is
//   one of the archive's last 312, the draws the entry view may change;
// - the rows after the last draw may come in any order, but their dates together must
//   run on day by day from the day after the last draw, up to 32,767 draws in all;
// - a date may stand on one line only.
// The problems of the reading come first in line order with those of the plan.
ImportPlan planImport(const DrawArchive& archive, const DrawCsv& csv, bool replace);

// readDrawCsv, then planImport.
ImportPlan planCsvImport(const DrawArchive& archive, std::string_view text, bool replace);

// "FILE:LINE: reason" for the first kShownProblems of `problems`, then one line with
// the count of the rest of the `problemCount`, if any.
std::vector<std::string> problemReport(std::string_view file, const std::vector<LineProblem>& problems,
                                       std::size_t problemCount);

// "imported N new draws, replaced M, unchanged K" ("1 new draw").
std::string importSummary(const ImportPlan& plan);

}  // namespace kesto5
