/*
 * Runs the kesto5 command line with argument lists and checks its exit code, stdout and stderr.
 * Expected report figures come mostly from calling the analysis functions directly on the archive
 * the command reads, so a report test shows that the command passes its options on and prints the
 * results unchanged; a few rows are pinned as literals. JSON output goes through runJson and
 * parseJson into the Json wrapper, whose lookups throw when a key or element is absent. The export
 * tests work in a temporary directory of their own, and the last tests start the built program
 * through the shell to see what a script would see.
 */
#include "app/cli.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/backtest.h"
#include "analysis/conjunction_counts.h"
#include "analysis/cumulative_frequency.h"
#include "analysis/fairness_tests.h"
#include "analysis/frequency_counts.h"
#include "analysis/overdue_ratings.h"
#include "analysis/regression.h"
#include "analysis/skipping_habits.h"
#include "analysis/ticket_check.h"
#include "app/archive_export.h"
#include "base/json_writer.h"
#include "archive/draw_archive.h"
#include "archive/draw_dates.h"
#include "archive/selection_state.h"
#include "selection_values.h"
#include "cli_test_support.h"

namespace kesto5 {
namespace {

// ---- JSON as Qt reads it, with the few accessors the checks use ----

struct Json {
    QJsonValue value;

    bool isNull() const { return value.isNull(); }
    bool isNumber() const { return value.isDouble(); }
    bool isBool() const { return value.isBool(); }
    bool isArray() const { return value.isArray(); }
    double number() const { return value.toDouble(); }
    bool boolean() const { return value.toBool(); }
    std::string string() const { return value.toString().toStdString(); }
    // A value that is no array converts to an empty one, so its size is 0 and the indexed lookup
    // below throws for whatever index is asked.
    std::size_t size() const { return static_cast<std::size_t>(value.toArray().size()); }
    // A value that is no object converts to an empty one and so has no keys.
    bool has(const std::string& key) const { return value.toObject().contains(QString::fromStdString(key)); }
    // A set leaves the order of keys out of the comparison, while an equality check still shows
    // both a missing key and an extra one.
    std::set<std::string> keys() const {
        std::set<std::string> names;
        for (const QString& k : value.toObject().keys()) names.insert(k.toStdString());
        return names;
    }
    // A missing key or element is a failed check, not a silent zero.
    Json operator[](const std::string& key) const {
        // Google Test reports an exception that leaves a test body as a failure of that test, so
        // callers can chain lookups without testing each step.
        if (!has(key)) throw std::out_of_range("no key " + key);
        return {value.toObject().value(QString::fromStdString(key))};
    }
    Json operator[](std::size_t i) const {
        if (i >= size()) throw std::out_of_range("no element " + std::to_string(i));
        return {value.toArray().at(static_cast<qsizetype>(i))};
    }
};

// Throws std::runtime_error unless the whole text is one JSON value. The value goes into
// an array first, since a document holds only objects and arrays.
Json parseJson(const std::string& text) {
    // The added brackets turn the size check into the test for exactly one value: empty text gives
    // an array of 0 elements, and "1,2" gives 2. Both parse without an error, so the error code
    // alone would let them through. Two objects with no comma between them are a parse error, and
    // a newline at the end is plain whitespace.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString("[" + text + "]"), &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        throw std::runtime_error("not one JSON value: " + error.errorString().toStdString());
    return {document.array().at(0)};
}

// ---- Running the command line ----

std::string isoDateText(int historyIndex) { return formatIsoDate(drawDateOf(historyIndex)); }

using test::CliResult;
using test::linesOf;
using test::runCli;

// EXPECT is used because the ASSERT macros need a function returning void. After a failed run the
// function still goes on to parse, so a throw from parseJson may follow the recorded exit code and
// stderr text.
Json runJson(const std::vector<std::string>& args) {
    const CliResult r = runCli(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return parseJson(r.out);
}

std::set<std::string> keysOf(const Json& object) { return object.keys(); }

// The keys of a report's answer, without those of its question.
std::set<std::string> answerKeysOf(const Json& object) {
    // The question's keys are erased whether or not they are there, so a caller of this function
    // does not notice a missing or surplus one. CarriesItsQuestion checks those.
    std::set<std::string> keys = keysOf(object);
    for (const char* question : {"analysis", "window", "bonus", "number", "date"}) keys.erase(question);
    return keys;
}

// Every element a number equal to the analysis's own value, elements first..last.
template <typename Container>
void expectNumbers(const Json& array, const Container& expected, std::size_t first, std::size_t last) {
    // Container index i is compared with JSON element i - first. Containers indexed by the numbers
    // 1..39 are passed with first 1 and last 39: the JSON array must hold 39 elements, its element
    // 0 is the figure of number 1, and the container's slot 0 is never read. A failed ASSERT
    // leaves this helper but not the test that called it.
    ASSERT_TRUE(array.isArray());
    ASSERT_EQ(array.size(), last - first + 1);
    for (std::size_t i = first; i <= last; ++i) {
        ASSERT_TRUE(array[i - first].isNumber()) << "element " << i - first;
        // The comparison is exact, without a tolerance: a real must be printed with enough digits
        // to read back to the same double. The cast lets one helper serve containers of int and of
        // double.
        EXPECT_EQ(array[i - first].number(), static_cast<double>(expected[i])) << "element " << i - first;
    }
}

// ---- Bad input ----

struct BadInput {
    std::vector<std::string> args;
    std::vector<std::string> messageParts;  // the argument named, and what is allowed
};

// A usage error must give kExitUsage, leave stdout empty and put one line starting with "kesto5: "
// on stderr. The listed parts are searched for as substrings, so the wording between them may
// change as long as the argument and the allowed values stay named.
TEST(CommandLineErrors, BadInputNamesTheArgumentAndExitsWith2) {
    // Many rows sit just outside a limit. Windows run 1..5 for frequency and conjunction but 1..6
    // for skipping and fairness, and regression, overdue, cumulative, trend and backtest take
    // none. 1996-02-30 has the right form but is no day even in a leap year, and
    // 99999999999999999999 does not fit in 64 bits. For check, "-5" is read as an unknown option,
    // but after "--" it is an operand and the message changes to "is not a number 1..39".
    const BadInput cases[] = {
        {{"--data-dir"}, {"--data-dir", "needs a value"}},
        {{"--builtin", "--data-dir", "x"}, {"--builtin", "--data-dir"}},
        {{"--builtin", "report"}, {"'report'", "takes no arguments"}},
        {{"report", "overdue", "--builtin", "--data-dir=x"}, {"--builtin", "--data-dir"}},
        {{"import"}, {"import needs a FILE"}},
        {{"import", "a.csv", "--builtin"}, {"'--builtin'", "--replace", "--data-dir"}},
        {{"frobnicate"}, {"'frobnicate'", "export, report"}},
        {{"--frob"}, {"'--frob'", "--help", "--version"}},
        {{"--version", "now"}, {"'now'", "--version"}},
        {{"report"}, {"ANALYSIS", "frequency", "trend"}},
        {{"report", "nonsense"}, {"'nonsense'", "frequency, regression, conjunction, overdue, skipping"}},
        {{"report", "frequency", "overdue"}, {"'overdue'", "one ANALYSIS"}},
        {{"report", "frequency", "--frob", "1"}, {"'--frob'", "--window", "--json"}},
        {{"report", "frequency", "--output", "x.csv"}, {"'--output'", "report"}},
        {{"report", "frequency", "--window"}, {"--window", "needs a value"}},
        {{"report", "frequency", "--window", "--json"}, {"--window", "needs a value"}},
        {{"report", "frequency", "--window="}, {"--window", "needs a value"}},
        {{"report", "frequency", "--window", "6"}, {"--window", "'6'", "1..5"}},
        {{"report", "frequency", "--window", "0"}, {"--window", "'0'", "1..5"}},
        {{"report", "conjunction", "--window", "6"}, {"--window", "1..5"}},
        {{"report", "skipping", "--window", "7"}, {"--window", "1..6"}},
        {{"report", "skipping", "--window", "-1"}, {"--window", "1..6"}},
        {{"report", "frequency", "--window", "two"}, {"--window", "'two'"}},
        {{"report", "frequency", "--window", "1", "--window", "2"}, {"--window", "more than once"}},
        {{"report", "regression", "--window", "1"}, {"--window", "regression takes no window"}},
        {{"report", "overdue", "--window", "1"}, {"--window", "overdue"}},
        {{"report", "cumulative", "--window", "1"}, {"--window", "cumulative"}},
        {{"report", "trend", "--window", "1"}, {"--window", "trend"}},
        {{"report", "fairness", "--window", "7"}, {"--window", "1..6"}},
        {{"report", "backtest", "--window", "1"}, {"--window", "backtest takes no window"}},
        {{"report", "fairness", "--number", "7"}, {"--number", "fairness"}},
        {{"report", "regression", "--number", "40"}, {"--number", "'40'", "1..39"}},
        {{"report", "regression", "--number", "0"}, {"--number", "1..39"}},
        {{"report", "regression", "--number", "7.5"}, {"--number", "'7.5'"}},
        {{"report", "regression", "--number", "99999999999999999999"}, {"--number", "1..39"}},
        {{"report", "regression", "--number=+7"}, {"--number", "'+7'"}},
        {{"report", "frequency", "--number", "7"}, {"--number", "frequency"}},
        {{"report", "overdue", "--bonus", "maybe"}, {"--bonus", "'maybe'", "included, excluded"}},
        {{"report", "overdue", "--bonus", "Included"}, {"--bonus", "included, excluded"}},
        {{"report", "cumulative", "--date", "1995-9-17"}, {"--date", "'1995-9-17'", "YYYY-MM-DD"}},
        {{"report", "cumulative", "--date", "19950917"}, {"--date", "YYYY-MM-DD"}},
        {{"report", "cumulative", "--date", "1996-02-30"}, {"--date", "YYYY-MM-DD"}},
        {{"report", "cumulative", "--date", "1995-13-01"}, {"--date", "YYYY-MM-DD"}},
        {{"report", "trend", "--date", "1995-09-16"}, {"--date", "1995-09-16", "1995-09-17 to"}},
        {{"report", "trend", "--date", "2000-01-01"}, {"--date", "2000-01-01", "1995-09-17 to"}},
        {{"report", "frequency", "--date", "1995-09-17"}, {"--date", "frequency", "cumulative and trend"}},
        {{"report", "frequency", "--json", "--json"}, {"--json", "more than once"}},
        {{"report", "frequency", "--json=yes"}, {"--json", "no value"}},
        {{"export", "--json"}, {"'--json'", "--output"}},
        {{"export", "--output"}, {"--output", "needs a value"}},
        {{"export", "archive.csv"}, {"'archive.csv'", "--output"}},
        {{"--help", "nonsense"}, {"'nonsense'", "export, report, render"}},
        {{"--help", "report", "frequency"}, {"'frequency'", "--help"}},
        {{"report", "frequency", "-x"}, {"'-x'", "--window"}},
        {{"report", "--", "--json"}, {"'--json'", "frequency"}},
        {{"render"}, {"VIEW", "frequency", "entry"}},
        {{"render", "nowhere", "--output", "x.png"}, {"'nowhere'", "frequency"}},
        {{"render", "frequency"}, {"--output"}},
        {{"render", "frequency", "extra", "--output", "x.png"}, {"'extra'", "one VIEW"}},
        {{"render", "frequency", "--output=x.png", "--output", "y.png"}, {"--output", "more than once"}},
        {{"render", "frequency", "--output"}, {"--output", "needs a value"}},
        {{"render", "frequency", "--window", "6", "--output", "x.png"}, {"--window", "'6'", "1..5"}},
        {{"render", "frequency", "--number", "7", "--output", "x.png"}, {"--number", "frequency view"}},
        {{"render", "main", "--bonus", "excluded", "--output", "x.png"}, {"--bonus", "main view"}},
        {{"render", "frequency", "--colour", "red", "--output", "x.png"}, {"'--colour'", "--click"}},
        {{"render", "entry", "--click", "1,2,", "--output", "x.png"}, {"--click", "'1,2,'", "X,Y"}},
        {{"render", "entry", "--click", "638,2", "--output", "x.png"}, {"--click", "0..637"}},
        {{"render", "entry", "--click", "1,2,middle", "--output", "x.png"}, {"--click", "right"}},
        {{"render", "random", "--seed", "1000000", "--output", "x.png"}, {"--seed", "0..999999"}},
        {{"render", "trend", "--date", "1997-02-27", "--output", "x.png"}, {"--date", "1997-02-26"}},
        {{"render", "entry", "--date", "1997-02-28", "--output", "x.png"}, {"--date", "1997-02-27"}},
        {{"render", "entry", "--date", "1996-04-20", "--output", "x.png"}, {"--date", "1996-04-21 to"}},
        {{"check"}, {"check needs N1 N2 N3 N4 N5", "1..39"}},
        {{"check", "1", "2", "3", "4"}, {"check: five numbers are needed, 4 are given"}},
        {{"check", "1", "2", "3", "4", "5", "6"}, {"check: five numbers are needed, 6 are given"}},
        {{"check", "0", "1", "2", "3", "4"}, {"check: 0 is not a number 1..39"}},
        {{"check", "1", "2", "3", "4", "40"}, {"check: 40 is not a number 1..39"}},
        {{"check", "7", "1", "2", "7", "3"}, {"check: 7 is given more than once"}},
        {{"check", "1", "2", "3", "4", "five"}, {"check: 'five' is not a number 1..39"}},
        {{"check", "1", "2", "3", "4", "5.0"}, {"'5.0' is not a number"}},
        {{"check", "1", "2", "3", "4", "-5"}, {"'-5'", "--json"}},
        {{"check", "--", "1", "2", "3", "4", "-5"}, {"check: '-5' is not a number 1..39"}},
        {{"check", "1", "2", "3", "4", "99999999999"}, {"'99999999999' is not a number 1..39"}},
        {{"check", "1", "2", "3", "4", "two\nlines"}, {"'two\\nlines'"}},
        {{"check", "1", "2", "3", "4", "5", "--json=yes"}, {"--json", "no value"}},
        {{"check", "1", "2", "3", "4", "5", "--window", "1"}, {"'--window'", "--json", "--builtin"}},
        {{"check", "1", "2", "3", "4", "5", "--builtin", "--data-dir", "x"}, {"--builtin", "--data-dir"}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "] ";
        // The label shows the arguments in brackets, so an empty argument or one holding a space
        // can be told apart when a row fails.
        SCOPED_TRACE(shown);
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.code, kExitUsage);
        EXPECT_EQ(r.out, "");
        // ASSERT leaves the whole test here, so the rows after a message of several lines or none
        // are not run. The EXPECT checks around it let the loop go on.
        ASSERT_EQ(linesOf(r.err).size(), 1u) << r.err;
        EXPECT_TRUE(r.err.starts_with("kesto5: ")) << r.err;
        for (const auto& part : c.messageParts) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
    }
}

TEST(CommandLineErrors, LastDateOfArchiveIsTheUpperBound) {
    // Draws are indexed from 0, so drawCount() - 1 is the newest draw and drawCount() is the first
    // day without one. Taking both dates from the archive keeps the test valid when the built-in
    // archive grows.
    const DrawArchive& archive = DrawArchive::builtIn();
    const std::string last = isoDateText(archive.drawCount() - 1);
    const std::string next = isoDateText(archive.drawCount());
    EXPECT_EQ(runCli({"report", "cumulative", "--date", last}).code, 0);
    const CliResult r = runCli({"report", "cumulative", "--date", next});
    EXPECT_EQ(r.code, kExitUsage);
    // The message must name the last accepted day, not the first refused one.
    EXPECT_NE(r.err.find("to " + last), std::string::npos) << r.err;
}

TEST(CommandLine, HelpAndVersion) {
    const CliResult program = runCli({"--help"});
    EXPECT_EQ(program.code, 0);
    EXPECT_EQ(program.err, "");
    EXPECT_EQ(runCli({"-h"}).out, program.out);
    // Every subcommand with an example, and what no arguments do.
    for (const char* word : {"kesto5 export --output", "kesto5 report regression", "kesto5 render frequency",
                             "kesto5 check 3 12 19 27 38", "no arguments", "window", "--version"})
        EXPECT_NE(program.out.find(word), std::string::npos) << word;

    struct Help {
        std::vector<std::string> args;
        std::vector<std::string> words;
    };
    // Shared by the rows that reach the report help in different ways, so "report --help" and
    // "--help report" are held to the same content.
    const std::vector<std::string> reportWords{"usage: kesto5 report ANALYSIS", "--window N", "--bonus", "--number",
                                               "--date", "--json", "frequency", "trend", "--help"};
    const std::vector<std::string> renderWords{"usage: kesto5 render VIEW", "--output FILE.png", "--click X,Y[,right]",
                                               "--seed", "0..637", "entry-date", "the day"};
    // A help option wins over other mistakes on the same line: a window of 9, a number given
    // twice, an --output without its value or an unknown view still give exit code 0 and an empty
    // stderr. The opposite order, "--help" followed by a name that is no subcommand, is an error
    // and is covered by the bad input table.
    const Help helps[] = {
        {{"export", "--help"}, {"usage: kesto5 export", "--output FILE"}},
        {{"check", "--help"}, {"usage: kesto5 check N1 N2 N3 N4 N5", "--json", "C(5,j) C(34,5-j) / C(39,5)"}},
        {{"check", "1", "1", "--help"}, {"usage: kesto5 check N1 N2 N3 N4 N5"}},
        {{"export", "-h", "--output"}, {"usage: kesto5 export"}},
        {{"report", "--help"}, reportWords},
        {{"report", "frequency", "--window", "9", "--help"}, reportWords},
        {{"--help", "report"}, reportWords},
        {{"render", "--help"}, renderWords},
        {{"render", "frequency", "--help"}, renderWords},
        {{"render", "nowhere", "--bogus", "-h"}, renderWords},
    };
    for (const Help& h : helps) {
        SCOPED_TRACE(h.args.front() + " " + h.args.back());
        const CliResult r = runCli(h.args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, "");
        for (const std::string& word : h.words) EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
    const CliResult version = runCli({"--version"});
    EXPECT_EQ(version.code, 0);
    // The whole output is compared, so the version has to stay a single line with the program's
    // name in front.
    EXPECT_EQ(version.out, std::string("kesto5 ") + KESTO5_VERSION + "\n");
}

// No subcommand opens the window, told where the saved draws are.
TEST(CommandLine, WindowOptions) {
    struct Case {
        std::vector<std::string> args;
        bool builtinOnly;
        std::string dataDir;
    };
    // The directory is handed on as typed: "rel" stays relative, and both ways of writing the
    // value give the same kind of result. Without the option the text is empty.
    const Case cases[] = {{{}, false, ""}, {{"--builtin"}, true, ""}, {{"--data-dir", "/some/dir"}, false, "/some/dir"},
                          {{"--data-dir=rel"}, false, "rel"}};
    for (const Case& c : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        std::vector<WindowOptions> opened;
        // This callback stands in for the window. It records the options it is given and returns
        // 7, a value that differs from the codes 0, 1 and 2 the program uses itself, so a 7 coming
        // back from runCommandLine can only be the callback's result passed through.
        const CommandLineIo io{in, out, err, [&](const WindowOptions& o) {
                                   opened.push_back(o);
                                   return 7;
                               }};
        EXPECT_EQ(runCommandLine(DrawArchive::builtIn(), c.args, io), 7) << "the window's own exit code";
        // Exactly one entry means the window was opened, and opened once. It has to be an ASSERT,
        // because the next checks read opened[0].
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].builtinOnly, c.builtinOnly);
        EXPECT_EQ(opened[0].dataDir, c.dataDir);
        EXPECT_EQ(err.str(), "");
    }
}

// Both forms of a value, and `--` before an operand that looks like an option.
TEST(CommandLine, ValuesWithOrWithoutEqualsSign) {
    // The output of the form with spaces is the reference. The other calls change the spelling and
    // the position of the options and must print exactly the same text.
    const std::string spaced = runCli({"report", "skipping", "--window", "2", "--number", "7"}).out;
    EXPECT_EQ(runCli({"report", "skipping", "--window=2", "--number=7"}).out, spaced);
    EXPECT_EQ(runCli({"report", "--number", "7", "skipping", "--window=2"}).out, spaced);
    EXPECT_EQ(runCli({"report", "--window=2", "--number=7", "--", "skipping"}).out, spaced);
    // Guards the comparisons above: if all four calls failed, their empty outputs would be equal
    // too. Finding "window 2" shows that the reference is the report asked for.
    EXPECT_NE(spaced.find("window 2"), std::string::npos);

    // The numbers of a check are a set, so 5 4 3 2 1 must give the same JSON as 1 2 3 4 5. Options
    // may stand between the operands, and "--" may come before just the last of them.
    const std::string check = runCli({"check", "1", "2", "3", "4", "5", "--json"}).out;
    EXPECT_EQ(runCli({"check", "--json", "5", "4", "3", "2", "1"}).out, check);
    EXPECT_EQ(runCli({"check", "1", "2", "--json", "3", "4", "--", "5"}).out, check);
}

// Whatever an argument holds, a message is one line of UTF-8 and stays short.
TEST(CommandLineErrors, ArgumentsAreShownSafely) {
    struct Case {
        std::string argument;
        std::string shown;
    };
    const Case cases[] = {
        {"two\nlines", "'two\\nlines'"},
        {"tab\there\r", "'tab\\there\\r'"},
        {"bell\x07", "'bell\\x07'"},
        {"\x9f\xff", "'\\x9f\\xff'"},
        {"caf\xc3\xa9 \xe2\x82\xac", "'caf\xc3\xa9 \xe2\x82\xac'"},  // valid UTF-8 stays
        {"\xc3(", "'\\xc3('"},                                     // a cut sequence does not
        {"\xc2\x85", "'\\u0085'"},                                  // a C1 control
        {"a\xe2\x80\x8b\xe2\x80\x8f\xe2\x80\xaa\xe2\x80\xae\xe2\x81\xa6\xe2\x81\xa9z",  // zero-width, direction
         "'a\\u200b\\u200f\\u202a\\u202e\\u2066\\u2069z'"},
        {"back\\slash", "'back\\\\slash'"},
        {std::string(60, 'a'), "'" + std::string(60, 'a') + "'"},
        {std::string(61, 'a'), "'" + std::string(60, 'a') + "...'"},
        {std::string(128 * 1024, 'b'), "'" + std::string(60, 'b') + "...'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const CliResult r = runCli({"report", c.argument});
        EXPECT_EQ(r.code, kExitUsage);
        ASSERT_EQ(linesOf(r.err).size(), 1u) << r.err;
        // The full message is compared, so the names of the analyses and their order are pinned
        // here. Adding an analysis means extending this list.
        EXPECT_EQ(r.err, "kesto5: unknown analysis " + c.shown +
                             "; allowed: frequency, regression, conjunction, overdue, skipping, cumulative, trend, fairness, backtest\n");
    }
}

// ---- Reports as JSON: the keys, the lengths, and the figures of the analysis asked for ----

TEST(ReportJson, Frequency) {
    const Json j = runJson({"report", "frequency", "--window", "3", "--bonus", "excluded", "--json"});
    EXPECT_EQ(answerKeysOf(j), (std::set<std::string>{"drawCount", "counts", "minCount", "maxCount", "scale", "labelStep"}));
    // Window 3 on the command line is Span::past91. Elsewhere in these tests window 1 is matched
    // with past312, 2 with past182, 4 with past28 and 6 with sinceFirstDraw, so a change in the
    // numbering shows up as wrong figures.
    const FrequencyCounts f = computeFrequencyCounts(DrawArchive::builtIn(), Span::past91, Bonus::excluded);
    EXPECT_EQ(j["drawCount"].number(), DrawArchive::builtIn().drawCount());
    expectNumbers(j["counts"], f.counts, 1, kNumbers);
    EXPECT_EQ(j["minCount"].number(), f.minCount);
    EXPECT_EQ(j["maxCount"].number(), f.maxCount);
    EXPECT_EQ(j["scale"].number(), f.scale);
    EXPECT_EQ(j["labelStep"].number(), f.labelStep);
}

// The fairness tests under the names scripts rely on: counts of the numbers 1..39,
// p-values as plain numbers with the law each is read from, the gaps' p-value always
// simulated; at 28 draws the bonus number's law is exact, the counts' and pairs' simulated.
TEST(ReportJson, Fairness) {
    const Json j = runJson({"report", "fairness", "--window", "4", "--bonus", "excluded", "--json"});
    EXPECT_EQ(answerKeysOf(j), (std::set<std::string>{"drawCount", "draws", "singles", "bonusNumber", "pairs", "repeats",
                                                      "gaps", "verdict"}));
    const FairnessTests t = testFairness(DrawArchive::builtIn(), Span::past28, Bonus::excluded);
    EXPECT_EQ(j["draws"].number(), 28);
    // One row for each test in the report, with its exact set of keys. A "simulations" key goes
    // with a simulated law and is absent from the exact ones. The gaps' p-value is optional in the
    // analysis; -1 replaces a missing one and can never equal a reported value, since those are
    // checked to lie in 0..1.
    const struct {
        const char* test;
        std::set<std::string> keys;
        double pValue;
        const char* law;
    } tests[] = {
        {"singles",
         {"counts", "expected", "chiSquare", "statistic", "degreesOfFreedom", "pValue", "law", "pValueIsBound", "simulations"},
         t.singles.pValue, "simulated"},
        {"bonusNumber", {"counts", "expected", "chiSquare", "degreesOfFreedom", "pValue", "law", "pValueIsBound"},
         t.bonusNumber.pValue, "exact"},
        {"pairs",
         {"expected", "chiSquare", "weights", "degreesOfFreedom", "pValue", "law", "pValueIsBound", "simulations",
          "mostFrequent"},
         t.pairs.pValue, "simulated"},
        {"repeats", {"total", "pairsOfDraws", "expected", "pValue", "law", "pValueIsBound"}, t.repeats.pValue, "exact"},
        {"gaps", {"observed", "expected", "chiSquare", "pValue", "law", "pValueIsBound", "simulations"},
         t.gaps.pValue.value_or(-1), "simulated"},
    };
    for (const auto& c : tests) {
        SCOPED_TRACE(c.test);
        EXPECT_EQ(keysOf(j[c.test]), c.keys);
        EXPECT_EQ(j[c.test]["law"].string(), c.law);
        ASSERT_TRUE(j[c.test]["pValueIsBound"].isBool());
        // No p-value in this question may be marked as a mere bound, so the figure can be compared
        // directly with the analysis's own.
        EXPECT_FALSE(j[c.test]["pValueIsBound"].boolean());
        ASSERT_TRUE(j[c.test]["pValue"].isNumber());
        EXPECT_GE(j[c.test]["pValue"].number(), 0.0);
        EXPECT_LE(j[c.test]["pValue"].number(), 1.0);
        EXPECT_EQ(j[c.test]["pValue"].number(), c.pValue);
    }
    expectNumbers(j["singles"]["counts"], t.singles.counts, 1, kNumbers);
    expectNumbers(j["bonusNumber"]["counts"], t.bonusNumber.counts, 1, kNumbers);
    // The gap classes are indexed from 0, unlike the two count arrays above, which are indexed by
    // the numbers 1..39.
    expectNumbers(j["gaps"]["observed"], t.gaps.observed, 0, kGapClasses - 1);
    expectNumbers(j["pairs"]["degreesOfFreedom"], t.pairs.degreesOfFreedom, 0, 1);
    EXPECT_EQ(j["repeats"]["total"].number(), t.repeats.total);
    // The length is asserted before element 0 is read, both here and in the analysis's own list.
    ASSERT_EQ(j["pairs"]["mostFrequent"].size(), 5u);
    EXPECT_EQ(keysOf(j["pairs"]["mostFrequent"][0]), (std::set<std::string>{"first", "second", "count"}));
    EXPECT_EQ(j["pairs"]["mostFrequent"][0]["count"].number(), t.pairs.mostFrequent[0].count);
    EXPECT_EQ(j["verdict"].string(), t.verdict);
}

TEST(ReportJson, Backtest) {
    const Json j = runJson({"report", "backtest", "--bonus", "excluded", "--json"});
    EXPECT_EQ(answerKeysOf(j), (std::set<std::string>{"drawCount", "strategies"}));
    const Backtest b = runBacktest(DrawArchive::builtIn(), Bonus::excluded);
    ASSERT_EQ(j["strategies"].size(), 5u);
    // Strategies are compared by position, so the report must keep the order in which runBacktest
    // returns them.
    for (std::size_t i = 0; i < 5; ++i) {
        const Json s = j["strategies"][i];
        const StrategyResult& r = b.strategies[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(keysOf(s), (std::set<std::string>{"name", "draws", "matches", "expected", "distribution", "pValue"}));
        EXPECT_EQ(s["name"].string(), r.name);
        // The reported number of draws is 312 less than the archive holds, and it is the same for
        // each of the five strategies.
        EXPECT_EQ(s["draws"].number(), DrawArchive::builtIn().drawCount() - 312);
        EXPECT_EQ(s["matches"].number(), r.matches);
        // Six classes, for 0 to 5 matches, with the index being the number of matches.
        expectNumbers(s["distribution"], r.distribution, 0, 5);
        ASSERT_TRUE(s["pValue"].isNumber());
        EXPECT_EQ(s["pValue"].number(), r.pValue);
    }
    // The name is also pinned as a literal, so that a reordering inside runBacktest, which the
    // loop above would follow, is noticed.
    EXPECT_EQ(j["strategies"][4]["name"].string(), "random");
}

TEST(ReportJson, FrequencyDefaultsToWindow1WithBonus) {
    const Json j = runJson({"report", "frequency", "--json"});
    // With neither --window nor --bonus given, the figures must be those of window 1 with the
    // bonus number counted in.
    expectNumbers(j["counts"], computeFrequencyCounts(DrawArchive::builtIn(), Span::past312, Bonus::included).counts, 1, kNumbers);
}

TEST(ReportJson, Regression) {
    const Json j = runJson({"report", "regression", "--number", "7", "--bonus", "excluded", "--json"});
    EXPECT_EQ(answerKeysOf(j), (std::set<std::string>{"drawCount", "windows"}));
    ASSERT_EQ(j["windows"].size(), 5u);
    // The series of number 7 is built once, and regressWindow then takes the five windows from it,
    // the same calls whose results the report has to show.
    const OccurrenceSeries series = buildOccurrenceSeries(DrawArchive::builtIn(), 7, Bonus::excluded);
    for (int w = 1; w <= 5; ++w) {
        SCOPED_TRACE(w);
        // Indexing returns a new Json by value. Binding it to a const reference keeps that
        // temporary alive until the end of the loop body.
        const Json& o = j["windows"][static_cast<std::size_t>(w - 1)];
        EXPECT_EQ(keysOf(o), (std::set<std::string>{"window", "timesDrawn", "meanX", "meanY", "slope", "intercept",
                                                    "endValue", "correlation", "regressionFactorText",
                                                    "correlationText", "correlationPercentText", "frequencyText",
                                                    "expectedFrequencyText", "line"}));
        const RegressionResult r = regressWindow(series, spanOfNumber(w));
        const RegressionTexts t = formatRegressionTexts(r, spanOfNumber(w), Bonus::excluded);
        const RegressionLine line = regressionLineOf(r, spanOfNumber(w));
        EXPECT_EQ(o["window"].number(), w);
        // Reals must read back to the very same doubles.
        EXPECT_EQ(o["meanX"].number(), r.meanX);
        EXPECT_EQ(o["meanY"].number(), r.meanY);
        EXPECT_EQ(o["slope"].number(), r.slope);
        EXPECT_EQ(o["intercept"].number(), r.intercept);
        EXPECT_EQ(o["endValue"].number(), r.endValue);
        // The count is recovered from the mean: 4 hits in a window of 28 draws give a mean of
        // 4/28, and multiplying by 28 gives back 4. Rounding removes the small error that the
        // division and multiplication can leave.
        EXPECT_EQ(o["timesDrawn"].number(), std::round(r.meanY * spanSize(spanOfNumber(w))));
        // An undefined correlation must be JSON null. Comparing number() alone would not do,
        // because null reads as 0 and would look like a real correlation of 0.
        if (r.correlationDefined)
            EXPECT_EQ(o["correlation"].number(), r.correlation);
        else
            EXPECT_TRUE(o["correlation"].isNull());
        EXPECT_EQ(o["regressionFactorText"].string(), t.regressionFactor);
        EXPECT_EQ(o["correlationText"].string(), t.correlation);
        EXPECT_EQ(o["correlationPercentText"].string(), t.correlationPercent);
        EXPECT_EQ(o["frequencyText"].string(), t.frequency);
        EXPECT_EQ(o["expectedFrequencyText"].string(), "{11.11%}");
        // The four pixel coordinates are put in the order in which the report writes them: start
        // x, start y, end x, end y.
        const std::array<int, 4> ends{line.x0, line.y0, line.x1, line.y1};
        expectNumbers(o["line"], ends, 0, 3);
    }
}

TEST(ReportJson, Conjunction) {
    const Json j = runJson({"report", "conjunction", "--number", "12", "--window", "2", "--json"});
    EXPECT_EQ(answerKeysOf(j), (std::set<std::string>{"drawCount", "counts", "timesDrawn"}));
    // Window 2 is Span::past182, and no --bonus means that the bonus number is included.
    const ConjunctionCounts c = countConjunctions(DrawArchive::builtIn(), 12, Bonus::included, Span::past182);
    // The array covers the numbers 1..39 without a gap, so the asked number 12 keeps its own
    // element and the others do not shift.
    expectNumbers(j["counts"], c.count, 1, kNumbers);
    EXPECT_EQ(j["timesDrawn"].number(), c.timesDrawn);
}

TEST(ReportJson, Overdue) {
    const Json j = runJson({"report", "overdue", "--bonus", "excluded", "--json"});
    EXPECT_EQ(answerKeysOf(j), (std::set<std::string>{"drawCount", "rawRating", "topRating", "barScale", "barHeight"}));
    const OverdueRatings o = computeOverdueRatings(DrawArchive::builtIn(), Bonus::excluded);
    expectNumbers(j["rawRating"], o.rawRating, 1, kNumbers);
    EXPECT_EQ(j["topRating"].number(), o.topRating);
    EXPECT_EQ(j["barScale"].number(), o.barScale);
    expectNumbers(j["barHeight"], o.barHeight, 1, kNumbers);
}

TEST(ReportJson, Skipping) {
    const Json j = runJson({"report", "skipping", "--number", "2", "--window", "6", "--json"});
    EXPECT_EQ(answerKeysOf(j), (std::set<std::string>{"drawCount", "gapCount"}));
    // Window 6 is accepted for this analysis and stands for the whole archive,
    // Span::sinceFirstDraw.
    const SkippingHabits s = computeSkippingHabits(DrawArchive::builtIn(), 2, Bonus::included, Span::sinceFirstDraw);
    // The gap cells count from 0, so JSON element k is cell k and nothing is skipped at the front.
    expectNumbers(j["gapCount"], s.gapCount, 0, kGapCells - 1);
}

// dateCursor is the index of the draw that ends the count, not a number of draws. The expected
// chart is rebuilt in the same two steps for each caller: the counts up to the cursor, then the
// scale derived from those counts.
void expectCumulative(const Json& j, int dateCursor, int bonusCount) {
    EXPECT_EQ(answerKeysOf(j), (std::set<std::string>{"drawCount", "counts", "minCount", "maxCount", "pixelsPerCount",
                                                "labelStep", "barHeight", "ticks", "cursorDateCountText"}));
    const NumberCounts counts = cumulativeCounts(DrawArchive::builtIn(), dateCursor, bonusOfCells(bonusCount));
    const ChartScale scale = chartScaleOf(counts);
    expectNumbers(j["counts"], counts, 1, kNumbers);
    EXPECT_EQ(j["minCount"].number(), scale.minCount);
    EXPECT_EQ(j["maxCount"].number(), scale.maxCount);
    EXPECT_EQ(j["pixelsPerCount"].number(), scale.pixelsPerCount);
    EXPECT_EQ(j["labelStep"].number(), scale.labelStep);
    expectNumbers(j["barHeight"], scale.barHeight, 1, kNumbers);
    ASSERT_EQ(j["ticks"].size(), scale.ticks.size());
    for (std::size_t k = 0; k < scale.ticks.size(); ++k) {
        // A tick is an array of three: value, offset and whether it is labelled. The last must be
        // a JSON boolean, not 0 or 1, hence the type check before it is read.
        const Json& tick = j["ticks"][k];
        ASSERT_EQ(tick.size(), 3u);
        EXPECT_EQ(tick[0].number(), scale.ticks[k].value);
        EXPECT_EQ(tick[1].number(), scale.ticks[k].offset);
        ASSERT_TRUE(tick[2].isBool());
        EXPECT_EQ(tick[2].boolean(), scale.ticks[k].labelled);
    }
    EXPECT_EQ(j["cursorDateCountText"].string(), cursorDateCountText(dateCursor));
}

TEST(ReportJson, CumulativeDefaultsToNewestDraw) {
    const Json j = runJson({"report", "cumulative", "--json"});
    // The newest draw has index drawCount() - 1, and the bonus number is included by default.
    expectCumulative(j, DrawArchive::builtIn().drawCount() - 1, kBonusIncluded);
}

TEST(ReportJson, CumulativeAtFirstDrawCountsItsNumbers) {
    // Record 0 is 2 15 17 19 36 with bonus 24.
    const Json j = runJson({"report", "cumulative", "--date", "1995-09-17", "--bonus", "excluded", "--json"});
    expectCumulative(j, 0, kBonusExcluded);
    // The expected numbers are written out here instead of computed, so a mistake shared by the
    // report and by cumulativeCounts would still be seen. The bonus 24 must have a count of 0,
    // since it is excluded.
    const std::set<int> drawn{2, 15, 17, 19, 36};
    for (int n = 1; n <= kNumbers; ++n)
        EXPECT_EQ(j["counts"][static_cast<std::size_t>(n - 1)].number(), drawn.count(n) ? 1 : 0) << n;
    // Cursor 0 covers one draw, which is the case for the singular "Draw".
    EXPECT_TRUE(j["cursorDateCountText"].string().ends_with(" (1 Draw)"));
}

TEST(ReportJson, CumulativeAtAChosenDate) {
    const Json j = runJson({"report", "cumulative", "--date", "1996-02-29", "--json"});
    // Draws are daily, so the index is the number of days since 1995-09-17: 30 September is 13, 31
    // October 44, 30 November 74, 31 December 105, 31 January 136 and 29 February 165. The leap
    // day itself is chosen as the date.
    expectCumulative(j, 165, kBonusIncluded);
}

// start is the index of the first draw in the trend, and the series runs from there to the newest
// draw, so its span is drawCount() - start: the whole archive for start 0, and 1 for the newest
// draw.
void expectTrend(const Json& j, int start, int number, int bonusCount) {
    const DrawArchive& archive = DrawArchive::builtIn();
    EXPECT_EQ(answerKeysOf(j), (std::set<std::string>{"drawCount", "span", "spanLabel", "trendEndIndex", "hitStep",
                                                "points"}));
    const TrendSeries t = trendSeriesOf(archive, start, archive.drawCount(), number, bonusOfCells(bonusCount));
    EXPECT_EQ(j["span"].number(), archive.drawCount() - start);
    EXPECT_EQ(j["spanLabel"].string(), trendSpanLabel(t.span));
    EXPECT_EQ(j["trendEndIndex"].number(), t.trendEndIndex);
    EXPECT_EQ(j["hitStep"].number(), t.hitStep);
    ASSERT_EQ(j["points"].size(), t.points.size());
    for (std::size_t k = 0; k < t.points.size(); ++k) {
        // A point is an array of two, x and then y.
        ASSERT_EQ(j["points"][k].size(), 2u);
        EXPECT_EQ(j["points"][k][0].number(), t.points[k].x) << k;
        EXPECT_EQ(j["points"][k][1].number(), t.points[k].y) << k;
    }
}

TEST(ReportJson, TrendFromFirstDrawByDefault) {
    const Json j = runJson({"report", "trend", "--number", "24", "--json"});
    expectTrend(j, 0, 24, kBonusIncluded);
    // The literal points below need two elements. They also pin the start of the line without
    // relying on trendSeriesOf.
    ASSERT_GE(j["points"].size(), 2u);
    // 24 is the bonus of the first draw.
    EXPECT_EQ(j["points"][0][0].number(), 7);
    // The line begins at (7, 220). The first draw holds 24 as its bonus, which counts here, so the
    // next point is one step to the right with y changed from 220 to 214.
    EXPECT_EQ(j["points"][0][1].number(), 220);
    EXPECT_EQ(j["points"][1][0].number(), 8);
    EXPECT_EQ(j["points"][1][1].number(), 214);
}

TEST(ReportJson, TrendFromNewestDrawHasOnePoint) {
    const int last = DrawArchive::builtIn().drawCount() - 1;
    const Json j = runJson({"report", "trend", "--date", isoDateText(last), "--bonus", "excluded", "--json"});
    // No --number was given, so the report has to fall back to number 1.
    expectTrend(j, last, 1, kBonusExcluded);
    EXPECT_EQ(j["spanLabel"].string(), "1 Draw");
    // The starting point is part of the list, so a trend of a single draw has two points: the
    // start and the position after that draw.
    EXPECT_EQ(j["points"].size(), 2u);
}

// Every report says what it answers, with each setting its analysis takes and no other.
TEST(ReportJson, CarriesItsQuestion) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> question;  // numbers written as text
    };
    // The default date of cumulative is the newest draw, and the report must state it even though
    // the user did not.
    const std::string last = isoDateText(DrawArchive::builtIn().drawCount() - 1);
    const Case cases[] = {
        {{"frequency", "--window", "3"}, {{"analysis", "frequency"}, {"window", "3"}, {"bonus", "included"}}},
        {{"regression", "--number", "7", "--bonus", "excluded"},
         {{"analysis", "regression"}, {"bonus", "excluded"}, {"number", "7"}}},
        {{"conjunction"}, {{"analysis", "conjunction"}, {"window", "1"}, {"bonus", "included"}, {"number", "1"}}},
        {{"overdue"}, {{"analysis", "overdue"}, {"bonus", "included"}}},
        {{"skipping", "--window", "6", "--number", "2"},
         {{"analysis", "skipping"}, {"window", "6"}, {"bonus", "included"}, {"number", "2"}}},
        {{"cumulative"}, {{"analysis", "cumulative"}, {"bonus", "included"}, {"date", last}}},
        {{"trend", "--date", "1996-02-29", "--number", "24"},
         {{"analysis", "trend"}, {"bonus", "included"}, {"number", "24"}, {"date", "1996-02-29"}}},
        {{"fairness", "--window", "5", "--bonus", "excluded"},
         {{"analysis", "fairness"}, {"window", "5"}, {"bonus", "excluded"}}},
        {{"backtest"}, {{"analysis", "backtest"}, {"bonus", "included"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"report"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.front());
        // The same arguments are run twice, once with --json for the keys and once without it for
        // the table's heading.
        std::vector<std::string> jsonArgs = args;
        jsonArgs.push_back("--json");
        const Json j = runJson(jsonArgs);
        std::map<std::string, std::string> question;
        for (const char* key : {"analysis", "window", "bonus", "number", "date"}) {
            // Absent keys are skipped instead of being stored as empty text. The comparison of the
            // two maps then fails both for a setting that is missing and for one the analysis does
            // not take, such as a window in the overdue report.
            if (!j.has(key)) continue;
            const Json& v = j[key];
            question[key] = v.isNumber() ? std::to_string(static_cast<int>(v.number())) : v.string();
        }
        EXPECT_EQ(question, c.question);

        // The table's first line asks the same.
        std::string line = "analysis " + c.question.at("analysis");
        // The heading lists the settings in this fixed order and leaves out those that do not
        // apply. For the trend case it reads "analysis trend, bonus included, number 24, date
        // 1996-02-29".
        for (const char* key : {"window", "bonus", "number", "date"})
            if (c.question.count(key)) line += std::string(", ") + key + " " + c.question.at(key);
        EXPECT_EQ(linesOf(runCli(args).out).at(0), line);
    }
}

// ---- Checks of five numbers ----

// The JSON of a combination: its keys, and the figures of the check itself.
TEST(CheckJson, CombinationAgainstTheWholeArchive) {
    const DrawArchive& archive = DrawArchive::builtIn();
    // These are the numbers in ascending order, while the command gets them as 38 3 27 19 12. The
    // combination in the JSON must therefore come back sorted.
    const TicketNumbers numbers{3, 12, 19, 27, 38};
    const Json j = runJson({"check", "38", "3", "27", "19", "12", "--json"});
    EXPECT_EQ(keysOf(j), (std::set<std::string>{"combination", "draws", "matches", "matchesWithBonus", "hits", "newest",
                                                "bestMatch", "bestDates", "chance", "chanceWithBonus"}));
    const TicketCheck c = checkCombination(numbers, DrawMasks(archive.history()));
    // The five numbers sit at indexes 0..4, whereas the match arrays below have six entries, for 0
    // to 5 numbers matched.
    expectNumbers(j["combination"], numbers, 0, 4);
    EXPECT_EQ(j["draws"].number(), archive.drawCount());
    expectNumbers(j["matches"], c.matches, 0, 5);
    expectNumbers(j["matchesWithBonus"], c.matchesWithBonus, 0, 5);
    const std::array<double, kMatchLevels> chance = matchChances(), withBonus = matchWithBonusChances();
    expectNumbers(j["chance"], chance, 0, 5);
    expectNumbers(j["chanceWithBonus"], withBonus, 0, 5);

    auto expectResult = [](const Json& r, const DrawResult& expected) {
        EXPECT_EQ(keysOf(r), (std::set<std::string>{"date", "matched", "bonus"}));
        EXPECT_EQ(r["date"].string(), isoDateText(expected.historyIndex));
        // Needs at least one matched number: for 0 the last index would wrap around to the largest
        // size_t. The hits meet this, as they have three or more. The newest draw may match
        // nothing, so it is checked separately below without this helper.
        expectNumbers(r["matched"], expected.numbers(), 0, static_cast<std::size_t>(expected.matched) - 1);
        ASSERT_TRUE(r["bonus"].isBool());
        EXPECT_EQ(r["bonus"].boolean(), expected.bonus);
    };
    // Without a hit the loop below would check nothing and still pass.
    ASSERT_FALSE(c.hits.empty()) << "the combination was chosen for its hits";
    ASSERT_EQ(j["hits"].size(), c.hits.size());
    for (std::size_t k = 0; k < c.hits.size(); ++k) {
        SCOPED_TRACE(k);
        expectResult(j["hits"][k], c.hits[k]);
        // A draw counts as a hit from three matched numbers upwards.
        EXPECT_GE(j["hits"][k]["matched"].size(), 3u);
    }
    const Json newest = j["newest"];
    EXPECT_EQ(newest["date"].string(), isoDateText(archive.drawCount() - 1));
    EXPECT_EQ(newest["matched"].size(), static_cast<std::size_t>(c.newest->matched));
    // The best match is optional in the result and is read here without a test, which relies on
    // the archive holding draws.
    EXPECT_EQ(j["bestMatch"].number(), *c.bestMatch);
    ASSERT_EQ(j["bestDates"].size(), c.bestDraws.size());
    for (std::size_t k = 0; k < c.bestDraws.size(); ++k) EXPECT_EQ(j["bestDates"][k].string(), isoDateText(c.bestDraws[k]));
}

// A combination drawn as the newest draw: five matched, its date the best and the newest.
TEST(CheckJson, TheNewestDrawItself) {
    // 399 draws share nothing with the ticket 1 3 5 7 9, neither in their numbers nor in their
    // bonus 25. The last one is exactly the ticket, stored out of order and with bonus 2, so the
    // expected figures can be written down by hand.
    std::vector<Draw> history(400, makeDraw(20, 21, 22, 23, 24, 25));
    history.back() = makeDraw(9, 1, 5, 3, 7, 2);
    const DrawArchive archive = DrawArchive::fromHistory(history);
    const CliResult r = runCli({"check", "1", "3", "5", "7", "9", "--json"}, "", archive);
    ASSERT_EQ(r.code, 0) << r.err;
    const Json j = parseJson(r.out);
    // Indexed by the number of matches: 399 draws with none and one draw with five.
    const std::array<int, kMatchLevels> matches{399, 0, 0, 0, 0, 1};
    expectNumbers(j["matches"], matches, 0, 5);
    // All six are zero, because neither 25 nor 2 is on the ticket.
    expectNumbers(j["matchesWithBonus"], std::array<int, kMatchLevels>{}, 0, 5);
    const std::string last = isoDateText(399);
    ASSERT_EQ(j["hits"].size(), 1u);
    EXPECT_EQ(j["hits"][0]["date"].string(), last);
    // The matched numbers are listed in ascending order although the draw was stored as 9 1 5 3 7.
    expectNumbers(j["newest"]["matched"], std::array<int, 5>{1, 3, 5, 7, 9}, 0, 4);
    EXPECT_FALSE(j["newest"]["bonus"].boolean());
    EXPECT_EQ(j["bestMatch"].number(), 5);
    ASSERT_EQ(j["bestDates"].size(), 1u);
    EXPECT_EQ(j["bestDates"][0].string(), last);

    // The table says the same.
    const CliResult table = runCli({"check", "1", "3", "5", "7", "9"}, "", archive);
    ASSERT_EQ(table.code, 0) << table.err;
    const std::vector<std::string> lines = linesOf(table.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "check 1 3 5 7 9");
    EXPECT_EQ(lines[1], "400 draws checked, 1995-09-17 to " + last);
    // There are C(39,5) = 575757 ways to choose five numbers, and one of them matches all five.
    // Over 400 draws that makes about 0.0007 expected draws, which prints as 0.00. The leading
    // newline ties the text to the start of a table row.
    EXPECT_NE(table.out.find("\n      5      1      0.00  1 in 575757 "), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("Best match: 5 numbers, in 1 draw: " + last + "\n"), std::string::npos) << table.out;
    // In the row of a hit, "-" in the last column means that the ticket does not hold the bonus
    // number.
    EXPECT_NE(table.out.find("\n" + last + "  1 3 5 7 9       -\n"), std::string::npos) << table.out;
    EXPECT_TRUE(table.out.ends_with("Newest draw, " + last + ": 5 matched (1 3 5 7 9), the bonus not held\n"))
        << table.out;
}

// ---- Tables: every analysis prints one without failing ----

TEST(ReportTable, EveryAnalysisPrintsATable) {
    // One call for each analysis. The options vary some of them towards the upper end of their
    // range, such as number 39 or window 6.
    const std::vector<std::vector<std::string>> cases = {
        {"report", "frequency"}, {"report", "regression", "--number", "39"}, {"report", "conjunction"},
        {"report", "overdue"},   {"report", "skipping", "--window", "6"},    {"report", "cumulative"},
        {"report", "trend"},     {"report", "fairness", "--window", "5"}, {"report", "backtest"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[1]);
        const CliResult r = runCli(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("Archive: " + std::to_string(DrawArchive::builtIn().drawCount()) + " draws"),
                  std::string::npos);
        // More than six lines means that rows follow the heading, without pinning the layout of
        // the table.
        EXPECT_GT(linesOf(r.out).size(), 6u);
    }
}

TEST(ReportTable, RegressionShowsTheViewTexts) {
    const CliResult r = runCli({"report", "regression", "--number", "7"});
    // The command gets no --bonus, so the expected texts are built with the bonus number included.
    const OccurrenceSeries series = buildOccurrenceSeries(DrawArchive::builtIn(), 7, Bonus::included);
    for (int w = 1; w <= 5; ++w) {
        const RegressionTexts t =
            formatRegressionTexts(regressWindow(series, spanOfNumber(w)), spanOfNumber(w), Bonus::included);
        // The texts are searched for anywhere in the output, so this shows that they are printed
        // in the same form as formatRegressionTexts gives, not in which row they stand.
        for (const std::string& text : {t.regressionFactor, t.correlation, t.correlationPercent, t.frequency})
            EXPECT_NE(r.out.find(text), std::string::npos) << "window " << w << ": " << text;
    }
}

// ---- JSON writer ----

TEST(JsonWriter, StringsAreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"line\nfeed\ttab\rret", "\"line\\nfeed\\ttab\\rret\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("nul\0here", 8), "\"nul\\u0000here\""},
        {"  7 ", "\"  7 \""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(jsonString(text), expected);
        // Reading the text back with Qt's parser shows that the escapes are valid JSON, and not
        // just what this table says they are.
        EXPECT_EQ(parseJson(jsonString(text)).string(), text);
    }
}

TEST(JsonWriter, NumbersRoundTripAndNonFiniteBecomesNull) {
    // The list includes the smallest positive double, 5e-324, the largest finite one, and values
    // such as 0.1 and 1/3 that have no exact binary form. These need the most digits to read back
    // unchanged.
    for (const double v : {0.0, 1.0, -2.5, 0.1, 1.0 / 3.0, -0.07000000000000001, 1e-300, 5e-324, 1.7976931348623157e308,
                           123456789.123456789}) {
        const std::string text = jsonNumber(v);
        EXPECT_EQ(parseJson(text).number(), v) << text;
    }
    // JSON has no notation for NaN or infinity, so null takes their place and the output stays
    // parseable.
    EXPECT_EQ(jsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(jsonNumber(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(jsonNumber(-std::numeric_limits<double>::infinity()), "null");
}

TEST(JsonWriter, PlacesCommasInNestedValues) {
    std::ostringstream out;
    JsonWriter json(out);
    // Covers the places where a separator is easily lost or doubled: after a null, around an empty
    // array, before an object inside an array, and before a key that follows a closed array. No
    // comma may come between a key and its value.
    json.beginObject().key("a").value(1).key("b").beginArray().value(true).null().beginArray().endArray();
    json.beginObject().key("c").value("x").endObject().endArray().key("d").value(0.5).endObject();
    EXPECT_EQ(out.str(), R"({"a":1,"b":[true,null,[],{"c":"x"}],"d":0.5})");
}

// ---- Export ----

class ExportTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs and tests that go on at the same time out
        // of each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("kesto5_cli_test_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was cut short may have left a directory of this
        // name. filesInDir would then list its old files.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string readFile(const std::filesystem::path& path) {
        // Binary mode, so that the bytes are compared as they are in the file.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        // The order of a directory listing is unspecified. The tests compare it with lists of at
        // most one name; a test that expects more has to sort first.
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
        return names;
    }

    std::filesystem::path dir_;
};

TEST_F(ExportTest, PrintsEveryRecordInDateOrder) {
    const CliResult r = runCli({"export"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = linesOf(r.out);
    const int count = DrawArchive::builtIn().drawCount();
    // One header line and one line for each record, so lines[k] is the record with index k - 1.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(count) + 1);
    EXPECT_EQ(lines[0], "date,n1,n2,n3,n4,n5,bonus");
    EXPECT_EQ(lines[1], "1995-09-17,2,15,17,19,36,24");
    EXPECT_EQ(lines[2], "1995-09-18,4,6,14,18,32,19");
    EXPECT_EQ(lines[36], "1995-10-22,15,17,12,38,9,26");  // stored unsorted
    // Index 217, which is 217 days after 1995-09-17: 31 March 1996 is day 196, and 21 days more
    // make 21 April.
    EXPECT_EQ(lines[218], "1996-04-21,3,5,6,16,25,33");
    EXPECT_EQ(lines[static_cast<std::size_t>(count)], isoDateText(count - 1) + ",18,19,24,30,31,11");
    EXPECT_TRUE(r.out.ends_with("\n"));
}

TEST_F(ExportTest, CoversALargerArchive) {
    std::vector<Draw> history(1000, makeDraw(1, 2, 3, 4, 5, 6));
    // The numbers of the last draw are in descending order, so the export has to keep the stored
    // order instead of sorting.
    history.back() = makeDraw(39, 38, 37, 36, 35, 34);
    const DrawArchive archive = DrawArchive::fromHistory(history);
    const CliResult r = runCli({"export"}, "", archive);
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 1001u);
    // Record 999 is 999 days after 1995-09-17: 31 December 1996 is day 471, 31 December 1997 day
    // 836, 31 May 1998 day 987, and 12 June day 999.
    EXPECT_EQ(lines[1000], "1998-06-12,39,38,37,36,35,34");
    // Dates past the built-in archive's end are draws of this one.
    EXPECT_EQ(runCli({"report", "cumulative", "--date", "1998-06-12", "--json"}, "", archive).code, 0);
    // One day after this archive's newest draw is refused, so the limit comes from the archive
    // passed in and not from the built-in one.
    EXPECT_EQ(runCli({"report", "cumulative", "--date", "1998-06-13", "--json"}, "", archive).code, kExitUsage);
}

TEST_F(ExportTest, WritesFileWithSameTextAndLeavesNoTemporaryFile) {
    const std::filesystem::path file = dir_ / "archive.csv";
    {
        // The braces around these two lines close the stream, which writes its buffered text to
        // the file before the export runs.
        std::ofstream old(file);
        old << "an older and much longer text that must disappear entirely\n";
    }
    const CliResult r = runCli({"export", "--output", file.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The file must hold the same bytes as the export to stdout, with nothing of the older text
    // left behind.
    EXPECT_EQ(readFile(file), runCli({"export"}).out);
    // The target must be the sole entry: a temporary file used while writing may not remain beside
    // it.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"archive.csv"});
}

TEST_F(ExportTest, FailureToWriteIsReportedWithExitCode1) {
    const std::filesystem::path file = dir_ / "missing" / "archive.csv";
    const CliResult r = runCli({"export", "--output=" + file.string()});
    EXPECT_EQ(r.code, kExitFailure);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
    // The missing parent directory may not have been created on the way to the failure.
    EXPECT_TRUE(filesInDir().empty());

    // A directory in the file's place cannot be replaced by a file.
    std::filesystem::create_directories(dir_ / "taken");
    const CliResult taken = runCli({"export", "--output", (dir_ / "taken").string()});
    EXPECT_EQ(taken.code, kExitFailure);
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "taken"));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"taken"});
}

// ---- The built program ----

int exitCodeOf(const std::string& command) {
    // std::system returns a wait status, not the exit code, so the code has to be taken out with
    // WEXITSTATUS. A shell that did not exit normally gives -1, which equals none of the codes the
    // tests expect.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a script sees: the exit code, and stderr empty exactly when a command succeeds,
// whatever the environment lacks.
TEST(Binary, ExitCodesAndQuietSuccess) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kesto5-binary-test-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so it needs a writable buffer, and
    // the directory's real name can be read from pattern only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    struct Case {
        std::string arguments;
        int code;
    };
    // Exit code 0 is success, 1 a failure to write the output and 2 a usage error. The paths are
    // put in single quotes because the commands go through the shell.
    const Case cases[] = {
        {"--version", 0},
        {"export --output '" + (dir / "a.csv").string() + "'", 0},
        {"export --output -", 0},
        {"report frequency --window=2 --json", 0},
        {"render main --output '" + (dir / "main.png").string() + "'", 0},
        {"render trend --number 7 --output - ", 0},
        {"render entry --frame --output '" + (dir / "framed.png").string() + "'", 0},
        {"export --output '" + (dir / "missing" / "a.csv").string() + "'", 1},
        {"render main --output '" + dir.string() + "'", 1},
        {"report frequency --window 9", 2},
        {"check 1 2 3 4 5 --builtin --json", 0},
        {"check 1 2 3 4 --builtin", 2},
        {"--no-such-option", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::filesystem::path err = dir / "stderr.txt";
        // Qt programs are known to warn on stderr when XDG_RUNTIME_DIR is not set. Removing it
        // shows that a successful command stays quiet even then. stdout is discarded, since some
        // cases write a CSV or an image there, and the redirection empties stderr.txt again for
        // each case.
        const std::string command =
            "env -u XDG_RUNTIME_DIR '" + std::string(KESTO5_BINARY) + "' " + c.arguments + " >/dev/null 2>'" + err.string() + "'";
        EXPECT_EQ(exitCodeOf(command), c.code);
        std::ifstream in(err);
        std::ostringstream text;
        text << in.rdbuf();
        // A script may treat any text on stderr as a failure, so success allows none, and a
        // failure gives exactly one line with the program's name in front.
        if (c.code == 0) {
            EXPECT_EQ(text.str(), "");
        } else {
            EXPECT_EQ(linesOf(text.str()).size(), 1u) << text.str();
            EXPECT_TRUE(text.str().starts_with("kesto5: ")) << text.str();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(Binary, VersionAndBadOptionExitCodes) {
    const std::string binary = KESTO5_BINARY;
    EXPECT_EQ(exitCodeOf("'" + binary + "' --version >/dev/null"), 0);
    EXPECT_EQ(exitCodeOf("'" + binary + "' report frequency --window 9 2>/dev/null"), 2);
    EXPECT_EQ(exitCodeOf("'" + binary + "' --no-such-option 2>/dev/null"), 2);

    // popen is used here because the output itself is wanted, while exitCodeOf gives back just the
    // exit code.
    FILE* pipe = ::popen(("'" + binary + "' --version").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    // pclose waits for the program to end and returns its wait status; 0 means a normal exit with
    // code 0. The line has to be read before this, as the pipe is closed afterwards.
    EXPECT_EQ(::pclose(pipe), 0);
    // fgets keeps the newline, so the expected text ends with one.
    EXPECT_EQ(std::string(line), std::string("kesto5 ") + KESTO5_VERSION + "\n");
}

}  // namespace
}  // namespace kesto5
