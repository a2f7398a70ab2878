// The saved draws as the command line sees them: import, then every subcommand on the
// archive they make, and a store that cannot be read.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/archive_export.h"
#include "app/cli.h"
#include "archive/draw_archive.h"
#include "archive/draw_dates.h"
#include "store_test_support.h"

namespace kesto5 {
namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

Result run(std::vector<std::string> args, const std::string& input = "",
           const DrawArchive& base = DrawArchive::builtIn()) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const CommandLineIo io{in, out, err, [](const WindowOptions&) { return 99; }};
    const int code = runCommandLine(base, args, io);
    return {code, out.str(), err.str()};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A CSV line of the history record `index` holding `draw`.
std::string csvLine(int index, const Draw& draw) {
    std::string line = formatIsoDate(drawDateOf(index));
    for (const std::uint8_t cell : draw.cells) line += "," + std::to_string(cell);
    return line;
}

// `count` new draws after the built-in ones, all valid and different from each other.
std::vector<Draw> newDraws(int count) {
    std::vector<Draw> draws;
    for (int i = 0; i < count; ++i) {
        const int a = 1 + i % 30;
        draws.push_back(makeDraw(a, a + 1, a + 3, a + 6, a + 8, a + 9 > 39 ? 1 : a + 9));
    }
    return draws;
}

std::string csvOf(const std::vector<Draw>& draws, int firstIndex) {
    std::string text = "date,n1,n2,n3,n4,n5,bonus\n";
    for (std::size_t i = 0; i < draws.size(); ++i) text += csvLine(firstIndex + static_cast<int>(i), draws[i]) + "\n";
    return text;
}

class SavedDraws : public testing::Test {
protected:
    test::TempDir dir;
    std::vector<std::string> with(std::vector<std::string> args) const {
        args.push_back("--data-dir");
        args.push_back(dir.path().string());
        return args;
    }
    std::string store() const { return dir / "draws.sqlite"; }
};

TEST_F(SavedDraws, ImportThenExportGivesBackTheRows) {
    const int first = DrawArchive::builtIn().drawCount();
    const std::vector<Draw> added = newDraws(3);
    // The last built-in draw, as the archive has it, is left as it is.
    const std::string lastKnown = csvLine(first - 1, DrawArchive::builtIn().historyDraw(first - 1));
    std::string file = csvOf(added, first);
    file.insert(file.find('\n') + 1, lastKnown + "\n");

    const std::string path = dir / "results.csv";
    test::writeFile(path, file);
    const Result imported = run(with({"import", path}));
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, "imported 3 new draws, replaced 0, unchanged 1\n");
    EXPECT_EQ(imported.err, "");

    const std::vector<std::string> lines = linesOf(run(with({"export"})).out);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(first + 3 + 1));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(first + 1 + i)], csvLine(first + i, added[static_cast<std::size_t>(i)]));
    // --builtin leaves the saved draws out.
    EXPECT_EQ(linesOf(run({"export", "--builtin"}).out).size(), static_cast<std::size_t>(first + 1));

    // Importing the same file again changes nothing.
    EXPECT_EQ(run(with({"import", path})).out, "imported 0 new draws, replaced 0, unchanged 4\n");
}

// After 400 new draws the ring has wrapped past its 312 slots: every report on the
// saved draws is the report of the longer history itself.
TEST_F(SavedDraws, EveryReportCoversTheLongerHistory) {
    const int first = DrawArchive::builtIn().drawCount();
    const std::vector<Draw> added = newDraws(400);
    ASSERT_EQ(run(with({"import", "-"}), csvOf(added, first)).code, 0);

    std::vector<Draw> history = DrawArchive::builtIn().history();
    history.insert(history.end(), added.begin(), added.end());
    const DrawArchive longer = DrawArchive::fromHistory(history);
    const std::string lastDate = formatIsoDate(drawDateOf(longer.drawCount() - 1));
    const std::vector<std::vector<std::string>> reports = {
        {"report", "frequency", "--window", "5", "--json"},
        {"report", "regression", "--number", "7", "--json"},
        {"report", "conjunction", "--number", "12", "--json"},
        {"report", "overdue", "--bonus", "excluded", "--json"},
        {"report", "skipping", "--window", "6", "--number", "2", "--json"},
        {"report", "cumulative", "--date", lastDate, "--json"},
        {"report", "trend", "--number", "9", "--date", "1997-01-01", "--json"},
        {"check", "1", "2", "4", "7", "9", "--json"},
        {"export"},
    };
    for (const auto& args : reports) {
        SCOPED_TRACE(args.front() + " " + args.back());
        const Result saved = run(with(args));
        ASSERT_EQ(saved.code, 0) << saved.err;
        std::vector<std::string> builtin = args;
        builtin.push_back("--builtin");
        EXPECT_EQ(saved.out, run(builtin, "", longer).out);
    }
}

TEST_F(SavedDraws, ImportOfBadRowsStoresNothing) {
    const int first = DrawArchive::builtIn().drawCount();
    std::string file = csvOf(newDraws(2), first);
    file += formatIsoDate(drawDateOf(first + 3)) + ",1,2,3,4,5,6\n";  // a day left out
    file += "1997-02-30,1,2,3,4,5,6\n";
    file += "1997-03-0\xff,1,2,3,4,5,6\n";
    const Result r = run(with({"import", "-"}), file);
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = linesOf(r.err);
    ASSERT_EQ(lines.size(), 3u) << r.err;
    EXPECT_TRUE(lines[0].starts_with("<stdin>:4: ")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("<stdin>:5: ")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("<stdin>:6: ")) << lines[2];
    EXPECT_EQ(lines[2].find('\xff'), std::string::npos) << "a file's bytes are shown escaped";
    EXPECT_FALSE(test::fileBytes(store())) << "nothing stored, not even an empty store";

    // A row that differs from one of the last 312 draws needs --replace.
    const Draw last = DrawArchive::builtIn().historyDraw(first - 1);
    const std::string changed = "date,n1,n2,n3,n4,n5,bonus\n" + formatIsoDate(drawDateOf(first - 1)) + ",1,2,3,4,5," +
                                std::to_string(last.cell(6) == 6 ? 7 : 6) + "\n";
    EXPECT_EQ(run(with({"import", "-"}), changed).code, kExitUsage);
    const Result replaced = run(with({"import", "-", "--replace"}), changed);
    EXPECT_EQ(replaced.code, 0) << replaced.err;
    EXPECT_EQ(replaced.out, "imported 0 new draws, replaced 1, unchanged 0\n");

    const Result missing = run(with({"import", dir / "no-such.csv"}));
    EXPECT_EQ(missing.code, kExitFailure);
    EXPECT_EQ(linesOf(missing.err).size(), 1u);
}

// A store that cannot be read ends every subcommand with its one line, and is left as
// it was; --builtin still answers from the built-in draws.
TEST_F(SavedDraws, AnUnreadableStoreStopsEverySubcommand) {
    const std::string garbage = "this is not an SQLite database, not at all, and it is long enough\n";
    test::writeFile(store(), garbage);
    const std::vector<std::vector<std::string>> commands = {
        {"export"}, {"report", "overdue"}, {"render", "main", "--output", dir / "x.png"}, {"import", "-"},
        {"check", "1", "2", "3", "4", "5"}};
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        const Result r = run(with(args), "date,n1,n2,n3,n4,n5,bonus\n");
        EXPECT_EQ(r.code, kExitFailure);
        EXPECT_EQ(r.out, "");
        ASSERT_EQ(linesOf(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(store()), std::string::npos) << r.err;
    }
    const std::vector<char> bytes(garbage.begin(), garbage.end());
    EXPECT_EQ(test::fileBytes(store()), bytes);
    EXPECT_EQ(run({"report", "overdue", "--builtin"}).code, 0);
}

}  // namespace
}  // namespace kesto5
