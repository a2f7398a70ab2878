// The saved draws as the command line sees them: import, then every subcommand on the
// archive they make, and a store that cannot be read.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/archive_export.h"
#include "app/cli.h"
#include "archive/draw_archive.h"
#include "archive/draw_dates.h"
#include "store/draw_store.h"
#include "cli_test_support.h"
#include "store_test_support.h"

namespace kesto5 {
namespace {

using test::CliResult;
using test::linesOf;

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
    const CliResult imported = test::runCli(with({"import", path}));
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, "imported 3 new draws, replaced 0, unchanged 1\n");
    EXPECT_EQ(imported.err, "");

    const std::vector<std::string> lines = linesOf(test::runCli(with({"export"})).out);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(first + 3 + 1));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(first + 1 + i)], csvLine(first + i, added[static_cast<std::size_t>(i)]));
    // --builtin leaves the saved draws out.
    EXPECT_EQ(linesOf(test::runCli({"export", "--builtin"}).out).size(), static_cast<std::size_t>(first + 1));

    // Importing the same file again changes nothing.
    EXPECT_EQ(test::runCli(with({"import", path})).out, "imported 0 new draws, replaced 0, unchanged 4\n");
}

// After 400 new draws the ring has wrapped past its 312 slots: every report on the
// saved draws is the report of the longer history itself.
TEST_F(SavedDraws, EveryReportCoversTheLongerHistory) {
    const int first = DrawArchive::builtIn().drawCount();
    const std::vector<Draw> added = newDraws(400);
    ASSERT_EQ(test::runCli(with({"import", "-"}), csvOf(added, first)).code, 0);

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
        const CliResult saved = test::runCli(with(args));
        ASSERT_EQ(saved.code, 0) << saved.err;
        std::vector<std::string> builtin = args;
        builtin.push_back("--builtin");
        EXPECT_EQ(saved.out, test::runCli(builtin, "", longer).out);
    }
}

TEST_F(SavedDraws, ImportOfBadRowsStoresNothing) {
    const int first = DrawArchive::builtIn().drawCount();
    std::string file = csvOf(newDraws(2), first);
    file += formatIsoDate(drawDateOf(first + 3)) + ",1,2,3,4,5,6\n";  // a day left out
    file += "1997-02-30,1,2,3,4,5,6\n";
    file += "1997-03-0\xff,1,2,3,4,5,6\n";
    const CliResult r = test::runCli(with({"import", "-"}), file);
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
    EXPECT_EQ(test::runCli(with({"import", "-"}), changed).code, kExitUsage);
    const CliResult replaced = test::runCli(with({"import", "-", "--replace"}), changed);
    EXPECT_EQ(replaced.code, 0) << replaced.err;
    EXPECT_EQ(replaced.out, "imported 0 new draws, replaced 1, unchanged 0\n");

    const CliResult missing = test::runCli(with({"import", dir / "no-such.csv"}));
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
        const CliResult r = test::runCli(with(args), "date,n1,n2,n3,n4,n5,bonus\n");
        EXPECT_EQ(r.code, kExitFailure);
        EXPECT_EQ(r.out, "");
        ASSERT_EQ(linesOf(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(store()), std::string::npos) << r.err;
    }
    const std::vector<char> bytes(garbage.begin(), garbage.end());
    EXPECT_EQ(test::fileBytes(store()), bytes);
    EXPECT_EQ(test::runCli({"report", "overdue", "--builtin"}).code, 0);
}


// Files at the store's place that are not a store of ours to use: every subcommand stops
// with the one line naming it, exit 1, and neither they nor a save change a byte or
// make a file beside it.
TEST_F(SavedDraws, FilesThatAreNotOursAreLeftAsTheyAre) {
    const struct {
        const char* what;
        std::string sql;      // makes the file; empty for a good store of ours
        const char* reason;   // after "PATH: "
    } cases[] = {
        {"another application id", "PRAGMA application_id = 1234; CREATE TABLE t (x); INSERT INTO t VALUES (1)",
         "it is another program's database (its application id is 0x000004D2), so it is left alone"},
        {"no id and tables of its own", "CREATE TABLE notes (x); INSERT INTO notes VALUES ('keep me')",
         "it is another program's database (it has no application id and holds table 'notes'), so it is left alone"},
        {"no id and a table named like ours",
         "PRAGMA user_version = 1; CREATE TABLE saved_draw (history_index INTEGER PRIMARY KEY, note TEXT);"
         "INSERT INTO saved_draw VALUES (529, 'keep me')",
         "it is another program's database (it has no application id and holds table 'saved_draw' in a form this "
         "program does not make), so it is left alone"},
        {"a stray write-ahead log beside a store of ours", "",
         "beside it lies a write-ahead log, DIR/draws.sqlite-wal, which this program neither makes nor reads (it may "
         "hold changes: PRAGMA journal_mode = DELETE in the sqlite3 shell takes them in and removes it)"},
    };
    const std::string row = "date,n1,n2,n3,n4,n5,bonus\n" + csvLine(529, makeDraw(3, 9, 12, 20, 31, 7)) + "\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const std::string dir = tmp.path().string(), path = tmp / "draws.sqlite";
        if (c.sql.empty()) {
            ASSERT_TRUE(DrawStore(dir).save(529, makeDraw(1, 2, 3, 4, 5, 6)).ok());
            test::writeFile(path + "-wal", std::string(4096, '\x5a'));
        } else {
            test::runSql(path, c.sql);
        }
        const std::vector<std::string> before = test::directoryListing(dir);
        const auto bytes = test::fileBytes(path);
        const auto walBytes = test::fileBytes(path + "-wal");
        std::string reason = c.reason;
        if (const auto at = reason.find("DIR"); at != std::string::npos) reason.replace(at, 3, dir);
        const std::vector<std::vector<std::string>> commands = {{"export"},
                                                                {"report", "overdue"},
                                                                {"render", "main", "--output", tmp / "x.png"},
                                                                {"import", "-"},
                                                                {"check", "1", "2", "3", "4", "5"}};
        for (const auto& args : commands) {
            SCOPED_TRACE(args[0]);
            std::vector<std::string> withDir = args;
            withDir.insert(withDir.end(), {"--data-dir", dir});
            const CliResult r = test::runCli(withDir, row);
            EXPECT_EQ(r.code, kExitFailure);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "kesto5: " + path + (args[0] == "import" ? ": nothing was saved: " : ": ") + reason + "\n");
        }
        const Status saved = DrawStore(dir).save(530, makeDraw(1, 2, 3, 4, 5, 6));
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error(), path + ": nothing was saved: " + reason);
        EXPECT_EQ(test::fileBytes(path), bytes);
        EXPECT_EQ(test::fileBytes(path + "-wal"), walBytes);
        EXPECT_EQ(test::directoryListing(dir), before);
    }
}

// No output lands on a store of ours, the one in use or another, whatever the name it
// is reached by; the stores stay as they were. Another program's database is a file
// like any other.
TEST_F(SavedDraws, OutputNeverLandsOnTheStore) {
    ASSERT_TRUE(DrawStore(dir.path().string()).save(529, makeDraw(1, 2, 3, 4, 5, 6)).ok());
    const auto bytes = test::fileBytes(store());
    const std::string other = dir / "other/draws.sqlite";
    ASSERT_TRUE(DrawStore(dir / "other").save(529, makeDraw(1, 2, 3, 4, 5, 6)).ok());
    const auto otherBytes = test::fileBytes(other);
    const std::string foreign = dir / "foreign.sqlite";
    test::runSql(foreign, "CREATE TABLE t (x)");
    ASSERT_EQ(::symlink(store().c_str(), (dir / "link.sqlite").c_str()), 0);
    ASSERT_EQ(::link(store().c_str(), (dir / "hard.sqlite").c_str()), 0);
    ASSERT_EQ(::symlink("draws.sqlite-journal", (dir / "journal-link").c_str()), 0);
    const std::string storeLine = ": it is the store of saved draws, " + store() + "\n";
    const std::string sideLine = ": it is a file SQLite keeps beside the store of saved draws, " + store() + "\n";
    const struct {
        std::string output;
        std::string why;
    } cases[] = {
        {store(), storeLine},
        {dir / "link.sqlite", storeLine},
        {dir / "hard.sqlite", storeLine},
        {dir / "draws.sqlite-journal", sideLine},
        {dir / "journal-link", sideLine},
        {dir.path().string() + "/./draws.sqlite-shm", sideLine},
        {other, ": it is a store of saved draws of this program\n"},
        {other + "-journal", ": it is a file SQLite keeps beside a store of saved draws of this program, " + other + "\n"},
        {foreign, ""},
    };
    for (const auto& c : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"export", "--output", c.output}, {"render", "main", "--output", c.output}}) {
            SCOPED_TRACE(args[0] + " " + c.output);
            const CliResult r = test::runCli(with(args));
            EXPECT_EQ(r.code, c.why.empty() ? kExitOk : kExitFailure);
            EXPECT_EQ(r.err, c.why.empty() ? "" : "kesto5: cannot write " + c.output + c.why);
        }
        EXPECT_EQ(test::fileBytes(store()), bytes);
        EXPECT_FALSE(std::filesystem::exists(store() + "-journal"));
        EXPECT_EQ(test::fileBytes(other), otherBytes);
        EXPECT_FALSE(std::filesystem::exists(other + "-journal"));
    }
    EXPECT_EQ(test::runCli(with({"export", "--output", dir / "draws.csv"})).code, 0);

    // --builtin leaves the saved draws out, but the store in its default place is still
    // the user's.
    test::TempDir home;
    ASSERT_TRUE(DrawStore(home / "kesto5").save(529, makeDraw(1, 2, 3, 4, 5, 6)).ok());
    const auto homeBytes = test::fileBytes(home / "kesto5/draws.sqlite");
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const CliResult builtin = test::runCli({"export", "--builtin", "--output", home / "kesto5/draws.sqlite"});
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(builtin.code, kExitFailure);
    EXPECT_EQ(test::fileBytes(home / "kesto5/draws.sqlite"), homeBytes);
}

// Input that cannot be read is a read error with its reason, exit 1, never a file
// without a header; one past the limit is refused by its size.
TEST_F(SavedDraws, InputThatCannotBeReadIsAReadError) {
    const std::string big = dir / "big.csv";
    test::writeFile(big, "date,n1,n2,n3,n4,n5,bonus\n");
    ASSERT_EQ(::truncate(big.c_str(), (64 << 20) + 1), 0);  // sparse: no disk is used
    const std::string large = dir / "large.csv";
    test::writeFile(large, "date,n1,n2,n3,n4,n5,bonus\n");
    ASSERT_EQ(::truncate(large.c_str(), 60 << 20), 0);
    struct Case {
        const char* what;
        std::string arguments;
        std::string line;
        std::string before = "";  // shell words before the program's name
    };
    std::vector<Case> cases = {
        {"the standard input closed", "import - <&-", "kesto5: cannot read the standard input: Bad file descriptor"},
        {"a directory on the standard input", "import - <'" + dir.path().string() + "'",
         "kesto5: cannot read the standard input: Is a directory"},
        {"a directory named", "import '" + dir.path().string() + "'",
         "kesto5: cannot read " + dir.path().string() + ": Is a directory"},
        {"a file past 64 MiB", "import '" + big + "'", "kesto5: cannot read " + big + ": it is larger than 64 MiB"},
        {"past 64 MiB on the standard input", "import - <'" + big + "'",
         "kesto5: cannot read the standard input: it is larger than 64 MiB"},
        {"an empty name", "import ''", "kesto5: cannot read '': the file name is empty"},
    };
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's own reservations need more than any such limit
    cases.push_back({"no memory for the file", "import '" + large + "'", "kesto5: out of memory", "ulimit -v 50000;"});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string err = dir / "stderr.txt";
        const std::string command = c.before + "'" + std::string(KESTO5_BINARY) + "' " + c.arguments + " --data-dir '" +
                                    dir.path().string() + "' >/dev/null 2>'" + err + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kExitFailure);
        const auto text = test::fileBytes(err);
        ASSERT_TRUE(text);
        EXPECT_EQ(std::string(text->begin(), text->end()), c.line + "\n");
        EXPECT_FALSE(test::fileBytes(store()));
    }
}

// A FIFO where a file is read or written would hold the open until another program
// came to its other end: each is one line at once instead, the program run as itself
// under a generous bound (timeout's 124 is a hang).
TEST_F(SavedDraws, NothingWaitsOnAFifo) {
    const std::string held = dir / "held";
    ASSERT_TRUE(DrawStore(held).save(529, makeDraw(1, 2, 3, 4, 5, 6)).ok());
    const std::string journal = held + "/draws.sqlite-journal";
    ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string beside = held + "/draws.sqlite: beside it lies " + journal + ", which is not a regular file";
    const struct {
        const char* what;
        std::string arguments;
        int code;
        std::string line;
    } cases[] = {
        {"a read of the store", "export --data-dir '" + held + "'", kExitFailure, "kesto5: " + beside},
        {"a write to the store", "tickets add 1 2 3 4 5 --data-dir '" + held + "'", kExitFailure,
         "kesto5: " + held + "/draws.sqlite: nothing was saved: beside it lies " + journal + ", which is not a regular file"},
        {"an import no program writes to", "import '" + fifo + "' --data-dir '" + held + "-2'", kExitUsage,
         fifo + ":1: no header date,n1,n2,n3,n4,n5,bonus"},
        {"an output no program reads", "export --builtin --output '" + fifo + "'", kExitFailure,
         "kesto5: cannot write " + fifo + ": it is a FIFO that no program reads from"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string err = dir / "stderr.txt";
        const std::string command =
            "timeout 10 '" + std::string(KESTO5_BINARY) + "' " + c.arguments + " >/dev/null 2>'" + err + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.code);
        const auto text = test::fileBytes(err);
        ASSERT_TRUE(text);
        EXPECT_EQ(std::string(text->begin(), text->end()), c.line + "\n");
    }
}

// A store's path in a message is escaped as any other file name: control bytes from
// --data-dir (or XDG_DATA_HOME, HOME) never reach the terminal.
TEST_F(SavedDraws, MessagesShowTheStorePathEscaped) {
    const std::string named = dir / "f\x1b]0;T\x07";
    std::filesystem::create_directories(named);
    test::writeFile(named + "/draws.sqlite", std::string(2048, 'x'));
    const std::string shown = dir.path().string() + "/f\\x1b]0;T\\x07/draws.sqlite";
    const CliResult exported = test::runCli({"export", "--data-dir", named});
    EXPECT_EQ(exported.err, "kesto5: " + shown + ": it is not an SQLite database\n");
    const CliResult imported = test::runCli({"import", "-", "--data-dir", named}, "date,n1,n2,n3,n4,n5,bonus\n" +
                                                                        csvLine(529, makeDraw(1, 2, 3, 4, 5, 6)) + "\n");
    EXPECT_EQ(imported.err, "kesto5: " + shown + ": nothing was saved: it is not an SQLite database\n");
    // A directory that cannot be made is named escaped too.
    test::writeFile(dir / "file\x1b", "x");
    const CliResult made = test::runCli({"import", "-", "--data-dir", dir / "file\x1b/sub"}, "date,n1,n2,n3,n4,n5,bonus\n" +
                                                                                 csvLine(529, makeDraw(1, 2, 3, 4, 5, 6)) + "\n");
    EXPECT_EQ(made.code, kExitFailure);
    EXPECT_EQ(made.err.find('\x1b'), std::string::npos) << made.err;
    EXPECT_NE(made.err.find("file\\x1b"), std::string::npos) << made.err;
}

// Two imports of a row for the same new date, either first. Theirs first: the other
// program holds the write lock and has written while ours starts, so ours plans from
// what it left once it commits. Ours first: theirs (an import too) plans from ours.
// Neither replaces the other's row without --replace, and each says what it did.
TEST_F(SavedDraws, ImportsThatMeetTellTheTruth) {
    const Draw ours = makeDraw(3, 9, 12, 20, 31, 7);
    const Draw theirs = makeDraw(1, 2, 3, 4, 5, 6);
    const auto csvOfDraw = [](const Draw& d) { return "date,n1,n2,n3,n4,n5,bonus\n" + csvLine(529, d) + "\n"; };
    const auto differs = [](const std::string& held) {
        return "<stdin>:2: 1997-02-27 differs from the draw the archive holds (" + held +
               "); --replace changes one of the last 312 draws\n";
    };
    const CliResult added{0, "imported 1 new draw, replaced 0, unchanged 0\n", ""};
    const CliResult same{0, "imported 0 new draws, replaced 0, unchanged 1\n", ""};
    const struct {
        const char* what;
        bool theirsFirst;
        Draw theirDraw;
        bool replace;  // ours
        CliResult second;  // what the one that came second says
        Draw stored;
    } cases[] = {
        {"theirs first, the same draw", true, ours, false, same, ours},
        {"theirs first, another draw", true, theirs, false, {kExitUsage, "", differs("1 2 3 4 5, bonus 6")}, theirs},
        {"theirs first, another draw, ours with --replace", true, theirs, true,
         {0, "imported 0 new draws, replaced 1, unchanged 0\n", ""}, ours},
        {"ours first, the same draw", false, ours, false, same, ours},
        {"ours first, another draw", false, theirs, false, {kExitUsage, "", differs("3 9 12 20 31, bonus 7")}, ours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        std::vector<std::string> oursArgs{"import", "-", "--data-dir", tmp.path().string()};
        const std::vector<std::string> theirsArgs = oursArgs;
        if (c.replace) oursArgs.push_back("--replace");
        CliResult second;
        if (c.theirsFirst) {
            // A store to lock: a correction that changes nothing.
            ASSERT_TRUE(DrawStore(tmp.path().string()).save(0, DrawArchive::builtIn().historyDraw(0)).ok());
            std::string insert = "INSERT INTO saved_draw VALUES (529";
            for (const std::uint8_t cell : c.theirDraw.cells) insert += ", " + std::to_string(cell);
            test::OtherWriter other(tmp / "draws.sqlite", insert + ", '2024-01-01T00:00:00Z')");
            other.commitSoon();
            second = test::runCli(oursArgs, csvOfDraw(ours));
            EXPECT_TRUE(other.committed());
        } else {
            const CliResult first = test::runCli(oursArgs, csvOfDraw(ours));
            EXPECT_EQ(first.code, added.code);
            EXPECT_EQ(first.out, added.out);
            second = test::runCli(theirsArgs, csvOfDraw(c.theirDraw));
        }
        EXPECT_EQ(second.code, c.second.code);
        EXPECT_EQ(second.out, c.second.out);
        EXPECT_EQ(second.err, c.second.err);
        const DrawArchive disk = test::loadedArchive(tmp.path().string());
        ASSERT_EQ(disk.drawCount(), 530);
        EXPECT_EQ(disk.historyDraw(529), c.stored);
    }
}

}  // namespace
}  // namespace kesto5
