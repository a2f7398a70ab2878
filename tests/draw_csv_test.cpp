/*
 * Follows draws written as CSV from text to stored archive and back. readDrawCsv turns text into
 * rows and problems tied to line numbers; planCsvImport sets those rows against an archive and
 * decides what is new, replaced or unchanged; DrawStore then saves the planned rows. A single bad
 * line leaves the plan without rows, so a file is taken whole or not at all. Days are counted from
 * the first draw, 1995-09-17, as index 0, which makes the built-in archive's last draw,
 * 1997-02-26, index 528.
 */
#include "store/draw_csv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/archive_export.h"
#include "store/draw_store.h"
#include "store_test_support.h"
#include "test_archives.h"

namespace kesto5 {
namespace {

const std::string kHeader = "date,n1,n2,n3,n4,n5,bonus\n";

// The built-in archive's last draw (1997-02-26) and three new ones.
const std::string kExportForm = kHeader +
                                "1997-02-26,18,19,24,30,31,11\n"
                                "1997-02-27,3,9,12,20,31,7\n"
                                "1997-02-28,15,17,12,38,9,26\n"
                                "1997-03-01,1,2,3,38,39,20\n";

std::string exportOf(const DrawArchive& archive) { return archiveCsv(archive); }

// What spreadsheets and Python's csv module make of the export form reads the same.
TEST(DrawCsv, SpreadsheetFormsReadTheSameRows) {
    // Serves as the yardstick for the other forms below, so it is checked by itself first.
    const DrawCsv plain = readDrawCsv(kExportForm);
    ASSERT_TRUE(plain.problems.empty());
    ASSERT_EQ(plain.rows.size(), 4u);
    EXPECT_EQ(plain.rows[2].draw, makeDraw(15, 17, 12, 38, 9, 26));  // kept in the file's order
    EXPECT_EQ(plain.rows[2].dayIndex, 530);
    EXPECT_EQ(plain.rows[2].line, 4);

    // The last form gathers several liberties at once: a blank line before the header, a row of
    // seven empty fields, a row of blanks, one quoted field, and leading zeros, so that 01 reads
    // as 1.
    const struct {
        const char* what;
        std::string text;
    } forms[] = {
        {"CRLF", "date,n1,n2,n3,n4,n5,bonus\r\n1997-02-26,18,19,24,30,31,11\r\n1997-02-27,3,9,12,20,31,7\r\n"
                 "1997-02-28,15,17,12,38,9,26\r\n1997-03-01,1,2,3,38,39,20\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF" + kExportForm},
        {"every field quoted",
         "\"date\",\"n1\",\"n2\",\"n3\",\"n4\",\"n5\",\"bonus\"\r\n\"1997-02-26\",\"18\",\"19\",\"24\",\"30\",\"31\",\"11\"\r\n"
         "\"1997-02-27\",\"3\",\"9\",\"12\",\"20\",\"31\",\"7\"\r\n\"1997-02-28\",\"15\",\"17\",\"12\",\"38\",\"9\",\"26\"\r\n"
         "\"1997-03-01\",\"1\",\"2\",\"3\",\"38\",\"39\",\"20\"\r\n"},
        {"blank and empty-field lines, blanks round fields, no last line end",
         "\n" + kHeader + "\n 1997-02-26 , 18,19 ,24,30,31,11\n,,,,,,\n\r\n1997-02-27,3,9,12,20,31,7\n"
         "1997-02-28,15,17,12,38,\"9\",26\n  \n1997-03-01,01,02,03,38,39,20"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.what);
        const DrawCsv csv = readDrawCsv(f.text);
        EXPECT_TRUE(csv.problems.empty()) << (csv.problems.empty() ? "" : csv.problems[0].reason);
        ASSERT_EQ(csv.rows.size(), plain.rows.size());
        // Compares day and draw but not the line number, which the skipped lines of the last form
        // shift.
        for (std::size_t i = 0; i < csv.rows.size(); ++i) {
            EXPECT_EQ(csv.rows[i].dayIndex, plain.rows[i].dayIndex);
            EXPECT_EQ(csv.rows[i].draw, plain.rows[i].draw);
        }
    }
}

// Most cases leave replace and archive at their defaults. An empty body is a special mark: the
// test loop then builds a file with no header at all.
struct BadFile {
    const char* what;
    std::string body;  // after the header, which starts line 1
    // The complete list in line order. A problem too many fails the case just as a missing one
    // does.
    std::vector<LineProblem> problems;
    bool replace = false;
    DrawArchive archive = DrawArchive::builtIn();
};

// Each bad file names every bad line, and plans nothing to store.
TEST(DrawCsv, BadFilesNameTheirLines) {
    const std::string good = "1997-02-27,3,9,12,20,31,7\n";
    // Several values sit just past a limit. 4294967301 is 2^32 + 5 and would pass as 5 if it
    // wrapped at 32 bits. The hundred-digit bonus is quoted by its first 60 digits. The 312
    // replaceable draws begin at 529 - 312 = index 217, which is 1996-04-21, so the day before is
    // refused. In the last case the first row becomes draw 32767 and fits, and the second would be
    // draw 32768.
    const BadFile cases[] = {
        {"a gap", good + "1997-03-01,1,2,3,4,5,6\n", {{3, "1997-03-01 leaves a gap: no row for 1997-02-28"}}},
        {"no first new day", "1997-02-28,1,2,3,4,5,6\n", {{2, "1997-02-28 leaves a gap: no row for 1997-02-27"}}},
        {"number 0", good + "1997-02-28,0,2,3,4,5,6\n", {{3, "number 0 is out of 1..39"}}},
        {"number 40 and bonus 40", "1997-02-27,1,2,40,4,5,6\n1997-02-28,1,2,3,4,5,40\n",
         {{2, "number 40 is out of 1..39"}, {3, "bonus 40 is out of 1..39"}}},
        {"a number too big for a byte", "1997-02-27,1,2,300,4,5,6\n", {{2, "number 300 is out of 1..39"}}},
        {"a number past 32 bits", "1997-02-27,1,2,4294967301,4,5,6\n", {{2, "number 4294967301 is out of 1..39"}}},
        {"a bonus of a hundred digits", "1997-02-27,1,2,3,4,5," + std::string(100, '9') + "\n",
         {{2, "bonus " + std::string(60, '9') + "... is out of 1..39"}}},
        {"no header", "", {{1, "the header must be date,n1,n2,n3,n4,n5,bonus"}}},
        {"a repeated number", "1997-02-27,5,2,3,4,5,6\n", {{2, "number 5 is there twice"}}},
        {"the bonus among the numbers", "1997-02-27,1,2,3,4,5,3\n", {{2, "bonus 3 is also one of the five numbers"}}},
        {"five columns", "1997-02-27,1,2,3,4,5\n", {{2, "expected 7 fields (date,n1,n2,n3,n4,n5,bonus), found 6"}}},
        {"a trailing comma", "1997-02-27,1,2,3,4,5,6,\n",
         {{2, "expected 7 fields (date,n1,n2,n3,n4,n5,bonus), found more than 7"}}},
        {"a line of commas, which is no blank line", std::string(100, ',') + "\n",
         {{2, "expected 7 fields (date,n1,n2,n3,n4,n5,bonus), found more than 7"}}},
        {"text in a number", "1997-02-27,1,2,three,4,5,6\n1997-02-28,1,2,3,4,5,-6\n",
         {{2, "n3 'three' is not a whole number"}, {3, "bonus '-6' is not a whole number"}}},
        {"an empty number", "1997-02-27,1,2,3,,5,6\n", {{2, "n4 '' is not a whole number"}}},
        {"no such day", "1997-02-30,1,2,3,4,5,6\n", {{2, "1997-02-30 is not a date"}}},
        {"another date form", "27/02/1997,1,2,3,4,5,6\n", {{2, "date '27/02/1997' is not written YYYY-MM-DD"}}},
        {"before the first draw", "1995-09-16,1,2,3,4,5,6\n", {{2, "1995-09-16 is before the first draw, 1995-09-17"}}},
        {"an unclosed quote", "\"1997-02-27,1,2,3,4,5,6\n", {{2, "a quoted field does not end on its line"}}},
        {"text after a quote", "\"1997-02-27\"x,1,2,3,4,5,6\n", {{2, "text after the closing quote of field 1"}}},
        {"a date twice", good + good, {{3, "1997-02-27 is already on line 2"}}},
        {"a different draw without replace", "1997-02-26,18,19,24,30,31,12\n",
         {{2, "1997-02-26 differs from the draw the archive holds (18 19 24 30 31, bonus 11); --replace changes one of the "
              "last 312 draws"}}},
        {"a replace older than the last 312", "1996-04-20,1,2,3,4,5,6\n",
         {{2, "1996-04-20 is older than the last 312 draws, which alone can be replaced"}},
         true},
        {"past 32,767 draws", "2085-06-02,1,2,3,4,5,6\n2085-06-03,1,2,3,4,5,6\n",
         {{3, "2085-06-03 would be draw 32768; the archive holds at most 32767"}},
         false,
         test::HistoryBuilder(kMaxDrawCount - 1).build()},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        // A file without its header has its first draw read all the same: no gap is told
        // for the row after it.
        const std::string text = c.body.empty() ? good + "1997-02-28,1,2,3,4,5,6\n" : kHeader + c.body;
        const ImportPlan plan = planCsvImport(c.archive, text, c.replace);
        EXPECT_EQ(plan.problems, c.problems);
        EXPECT_TRUE(plan.rows.empty());
    }

    // Asks the reader directly, without a plan. A header one column short and a data row in the
    // header's place give the same message, while an empty text has its own.
    EXPECT_EQ(readDrawCsv("date,n1,n2,n3,n4,n5\n1997-02-27,1,2,3,4,5,6\n").problems,
              (std::vector<LineProblem>{{1, "the header must be date,n1,n2,n3,n4,n5,bonus"}}));
    EXPECT_EQ(readDrawCsv("1997-02-27,1,2,3,4,5,6\n").problems,
              (std::vector<LineProblem>{{1, "the header must be date,n1,n2,n3,n4,n5,bonus"}}));
    EXPECT_EQ(readDrawCsv("").problems, (std::vector<LineProblem>{{1, "no header date,n1,n2,n3,n4,n5,bonus"}}));
}

// Rows the archive holds are unchanged (the five numbers in any order), recent ones are
// replaced with `replace`, and new ones may come in any order as long as no day is
// missing.
TEST(DrawCsv, PlanCountsAndOrdersTheRows) {
    const std::string text = kHeader +
                             "1997-02-28,1,2,3,4,5,6\n"
                             "1995-10-22,9,12,15,17,38,26\n"   // record 35, stored as 15 17 12 38 9
                             "1997-02-27,3,9,12,20,31,7\n"
                             "1996-04-21,1,2,3,4,5,6\n"         // the oldest of the last 312
                             "1997-02-26,18,19,24,30,31,11\n";
    // Replacing is switched on for the changed draw of 1996-04-21. Record 35 is older than the
    // replaceable range, but as its numbers agree with the archive it counts as unchanged and
    // raises no problem.
    const ImportPlan plan = planCsvImport(DrawArchive::builtIn(), text, true);
    // The streamed reason is evaluated just when the assertion fails, so problems[0] is not
    // touched on an empty list.
    ASSERT_TRUE(plan.problems.empty()) << plan.problems[0].reason;
    EXPECT_EQ(plan.added, 2);
    EXPECT_EQ(plan.replaced, 1);
    EXPECT_EQ(plan.unchanged, 2);
    // Sorted by day index, although the file gives 530 before 529 and 217 after both. The two
    // unchanged rows are left out, so they are not written again.
    EXPECT_EQ(plan.rows, (std::vector<StoredDraw>{{217, makeDraw(1, 2, 3, 4, 5, 6)},
                                                  {529, makeDraw(3, 9, 12, 20, 31, 7)},
                                                  {530, makeDraw(1, 2, 3, 4, 5, 6)}}));
    EXPECT_EQ(importSummary(plan), "imported 2 new draws, replaced 1, unchanged 2");
    // Sets one count and leaves the others as they start, at zero, to check the singular "draw".
    ImportPlan one;
    one.added = 1;
    EXPECT_EQ(importSummary(one), "imported 1 new draw, replaced 0, unchanged 0");
}

// A file of many bad lines keeps the first 20 by line, whichever step found them, and
// counts the rest.
TEST(DrawCsv, OnlyTheFirstProblemsAreKept) {
    std::string text = kHeader + "1997-02-28,1,2,3,4,5,6\n";  // line 2: a gap, found by the plan
    for (int i = 0; i < 100000; ++i) text += "x\n";           // lines 3...: found by the reading
    const ImportPlan plan = planCsvImport(DrawArchive::builtIn(), text, false);
    // The count is kept apart from the list: 1 gap and 100000 unreadable lines, though just the
    // first 20 are listed.
    EXPECT_EQ(plan.problemCount, 100001u);
    ASSERT_EQ(plan.problems.size(), kShownProblems);
    EXPECT_EQ(plan.problems.front(), (LineProblem{2, "1997-02-28 leaves a gap: no row for 1997-02-27"}));
    for (std::size_t i = 1; i < kShownProblems; ++i) EXPECT_EQ(plan.problems[i].line, static_cast<int>(i) + 2);
    const std::vector<std::string> report = problemReport("f.csv", plan.problems, plan.problemCount);
    ASSERT_EQ(report.size(), kShownProblems + 1);
    // 100001 problems less the 20 shown.
    EXPECT_EQ(report.back(), "f.csv: 99981 more bad lines");
    EXPECT_TRUE(plan.rows.empty());
}

TEST(DrawCsv, ProblemReportShowsTwentyThenACount) {
    std::vector<LineProblem> problems;
    for (int i = 1; i <= 23; ++i) problems.push_back({i + 1, "bad"});
    const std::vector<std::string> lines = problemReport("f.csv", problems, problems.size());
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], "f.csv:2: bad");
    EXPECT_EQ(lines[19], "f.csv:21: bad");
    EXPECT_EQ(lines[20], "f.csv: 3 more bad lines");
    // The file name is printed as given, even "-", and no closing count follows when nothing was
    // cut.
    EXPECT_EQ(problemReport("-", {{4, "bad"}}, 1), std::vector<std::string>{"-:4: bad"});
}

// The export of a longer archive, imported into the built-in one and stored, loads back
// as that archive and exports as the same file.
TEST(DrawCsv, ExportImportRoundTrip) {
    // Starts from the built-in history, so the longer archive agrees with it over the first 529
    // draws and the import finds them unchanged.
    std::vector<Draw> history = DrawArchive::builtIn().history();
    for (int i = 0; i < 400; ++i) history.push_back(test::patternDraw(i, test::numbersExcept({})));
    const std::string file = exportOf(DrawArchive::fromHistory(history));

    const ImportPlan plan = planCsvImport(DrawArchive::builtIn(), file, false);
    ASSERT_TRUE(plan.problems.empty()) << plan.problems[0].reason;
    EXPECT_EQ(importSummary(plan), "imported 400 new draws, replaced 0, unchanged 529");
    test::TempDir tmp;
    DrawStore store(tmp.path().string());
    // Saves the 400 new draws alone, as the plan leaves out the 529 unchanged ones. The loaded
    // archive must still export all 929.
    ASSERT_TRUE(store.saveAll(plan.rows).ok());
    const DrawArchive loaded = test::loadedArchive(tmp.path().string());
    // Comparing the exported text covers the dates, the order of the draws and the order of
    // numbers within a draw, which the unchanged test ignores for the five numbers.
    EXPECT_EQ(exportOf(loaded), file);

    // The same file again changes nothing.
    const ImportPlan again = planCsvImport(loaded, file, false);
    EXPECT_EQ(importSummary(again), "imported 0 new draws, replaced 0, unchanged 929");
    EXPECT_TRUE(again.rows.empty());
}

}  // namespace
}  // namespace kesto5
