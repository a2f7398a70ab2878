// kesto5 tickets: the four actions on a store of the test's own, their mistakes, their
// JSON, and two programs adding tickets at once.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ticket_check.h"
#include "app/cli.h"
#include "archive/draw_dates.h"
#include "store/draw_store.h"
#include "cli_test_support.h"
#include "store_test_support.h"
#include "test_archives.h"

namespace kesto5 {
namespace {

using test::CliResult;

// Runs the tickets commands through test::runCli against a store in a temporary directory, and
// compares exit status, output and often the store's bytes. run() completes the argument list,
// ok() adds the expectation of success, and json() parses what ok() returns. Several tests prepare
// the store behind the commands' back, with DrawStore, raw bytes or a copied fixture, and then let
// the commands read it. The last test starts the built program from a shell instead, because it
// needs two processes writing at once. Dates build on the built-in archive: 529 draws, the last on
// 1997-02-26, so the next draw is 1997-02-27.
class TicketsCli : public testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so each starts in a directory of its
    // own, with no store until something writes one.
    test::TempDir dir;
    // Must name the same file that the commands derive from --data-dir. The tests write, copy and
    // compare bytes at this path, so another name here would make them look at a file the program
    // does not use.
    std::string store() const { return dir / "draws.sqlite"; }

    // Takes the arguments by value because it extends them: {"list"} becomes tickets list
    // --data-dir=DIR. The base archive stands for the draws that come with the program; draws
    // saved in the store follow after it.
    CliResult run(std::vector<std::string> args, const DrawArchive& base = DrawArchive::builtIn()) const {
        args.insert(args.begin(), "tickets");
        // Added last, also behind an option that lacks its value. In the case ending in --label
        // this argument comes next, and the expected message shows that it is not taken as the
        // label.
        args.push_back("--data-dir=" + dir.path().string());
        return test::runCli(args, "", base);
    }
    // Runs and expects success; its output.
    std::string ok(const std::vector<std::string>& args) const {
        const CliResult r = run(args);
        // EXPECT rather than ASSERT, since GoogleTest's fatal assertions work only in functions
        // returning void. After a failure the output is still returned, so the caller's own checks
        // run too.
        EXPECT_EQ(r.code, kExitOk) << r.err;
        EXPECT_EQ(r.err, "");
        return r.out;
    }
    // Goes through ok(), so a failed command is reported as such before its output is parsed.
    // Output that is no JSON gives a null document and a failure showing the text.
    QJsonDocument json(const std::vector<std::string>& args) const {
        QJsonParseError error{};
        const std::string text = ok(args);
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
        return doc;
    }
};

// A set, so the order of the keys does not matter. Comparing it whole finds a missing key as well
// as an extra one.
std::set<std::string> keysOf(const QJsonObject& o) {
    std::set<std::string> keys;
    for (const QString& k : o.keys()) keys.insert(k.toStdString());
    return keys;
}

// A value that is no array gives an empty list, and an element that is no number gives 0, so a
// wrong type shows up as a mismatch in the caller's comparison.
std::vector<int> numbersOf(const QJsonValue& v) {
    std::vector<int> numbers;
    for (const QJsonValue& n : v.toArray()) numbers.push_back(n.toInt());
    return numbers;
}

// History index 0 is 1995-09-17 and each draw is one day later, so index 471 is 1996-12-31.
std::string dateText(int historyIndex) { return formatIsoDate(drawDateOf(historyIndex)); }

// Each mistake is one line and exit status 2, and stores nothing.
TEST_F(TicketsCli, MistakesAreOneLineAndStoreNothing) {
    // Stores ticket 1 first, so there is a file whose bytes can be compared, and so that remove 1
    // 2 3 mixes a known id with unknown ones: the message names just 2 and 3, and ticket 1 must
    // stay.
    ASSERT_EQ(ok({"add", "1", "2", "3", "4", "5"}), "1\n");
    const auto before = test::fileBytes(store());
    // An archive of the greatest length has no next draw, so an add without --from finds no day to
    // start on. It is built once, outside the table, and the case points to it.
    const DrawArchive full = test::HistoryBuilder(kMaxDrawCount).build();
    // The id cases test both sides of the int range: 2147483647 is a possible id that no ticket
    // has, while 2147483648 is no id at all. An unknown id given twice is named once in the
    // message.
    const struct {
        std::vector<std::string> args;
        std::string message;  // the line after "kesto5: "
        const DrawArchive* base = nullptr;  // the built-in archive unless named
    } cases[] = {
        {{"add", "1", "2", "3", "4", "4"}, "tickets add: 4 is given more than once"},
        {{"add", "0", "2", "3", "4", "5"}, "tickets add: 0 is not a number 1..39"},
        {{"add", "1", "2", "3", "4", "40"}, "tickets add: 40 is not a number 1..39"},
        {{"add", "1", "2", "3", "4"}, "tickets add: five numbers are needed, 4 are given"},
        {{"add", "1", "2", "3", "4", "5", "6"}, "tickets add: five numbers are needed, 6 are given"},
        {{"add"}, "tickets add needs N1 N2 N3 N4 N5; allowed: five different numbers, each 1..39"},
        {{"add", "1", "2", "3", "4", "x"}, "tickets add: 'x' is not a number 1..39"},
        {{"add", "1", "2", "3", "4", "5", "--from", "1997-2-27"},
         "tickets add: --from: '1997-2-27' is not a calendar date in the form YYYY-MM-DD"},
        {{"add", "1", "2", "3", "4", "5", "--to", "1997-02-30"},
         "tickets add: --to: '1997-02-30' is not a calendar date in the form YYYY-MM-DD"},
        {{"add", "1", "2", "3", "4", "5", "--from", "1995-09-16"},
         "tickets add: --from: 1995-09-16 is not a selectable draw for a ticket; allowed: 1995-09-17 to 2085-06-02"},
        {{"add", "1", "2", "3", "4", "5", "--from", "1997-03-01", "--to", "1997-02-28"},
         "tickets add: its last draw, 1997-02-28, comes before its first, 1997-03-01"},
        {{"add", "1", "2", "3", "4", "5", "--to", "1997-02-26"},
         "tickets add: its last draw, 1997-02-26, comes before its first, 1997-02-27"},
        {{"add", "1", "2", "3", "4", "5", "--label", std::string(41, 'a')},
         "tickets add: --label: the label has 41 characters; at most 40 are allowed"},
        {{"add", "1", "2", "3", "4", "5", "--label", "\xc3"}, "tickets add: --label: the label is not UTF-8 text"},
        {{"add", "1", "2", "3", "4", "5", "--label"}, "--label needs a value: --label TEXT"},
        {{"add", "1", "2", "3", "4", "5"},
         "tickets add: the archive holds its last possible draw, 2085-06-02: no draw is left to play for", &full},
        {{"add", "1", "2", "3", "4", "5", "--json"},
         "unknown option '--json' for tickets add; allowed: --from, --to, --label, --data-dir, --help"},
        {{"add", "1", "2", "3", "4", "5", "--builtin"},
         "--builtin: tickets add: tickets are kept only in the store of saved draws, which --builtin leaves out"},
        {{"list", "--builtin"},
         "--builtin: tickets list: tickets are kept only in the store of saved draws, which --builtin leaves out"},
        {{"list", "1"}, "unexpected argument '1': tickets list takes no arguments besides --json, --data-dir, --help"},
        {{"remove"}, "tickets remove needs ID..."},
        {{"remove", "one"}, "tickets remove: 'one' is not a ticket id (see kesto5 tickets list)"},
        {{"remove", "0"}, "tickets remove: '0' is not a ticket id (see kesto5 tickets list)"},
        {{"remove", "1", "2", "3"}, "tickets remove: no tickets have the ids 2, 3; nothing was removed"},
        {{"remove", "2147483647"}, "tickets remove: no ticket has the id 2147483647; nothing was removed"},
        {{"remove", "2147483648"}, "tickets remove: '2147483648' is not a ticket id (see kesto5 tickets list)"},
        {{"check", "7"}, "tickets check: no ticket has the id 7"},
        {{"check", "1234567890", "1234567890"}, "tickets check: no ticket has the id 1234567890"},
        {{"check", "1", "-2"}, "unknown option '-2' for tickets check; allowed: --json, --data-dir, --help"},
        {{}, "tickets needs an ACTION; allowed: add, list, remove, check"},
        {{"undo"}, "unknown action 'undo' for tickets; allowed: add, list, remove, check"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        // The default argument of run() cannot be chosen from inside the conditional, so the
        // built-in archive is named again here.
        const CliResult r = run(c.args, c.base ? *c.base : DrawArchive::builtIn());
        EXPECT_EQ(r.code, kExitUsage);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "kesto5: " + c.message + "\n");
        // The bytes were taken once, before the loop, so a case that writes also makes the later
        // cases fail. The first failing trace is the one to look at.
        EXPECT_EQ(test::fileBytes(store()), before);
    }
}

// A store that cannot be read stops every action with status 1 and is left as it is.
TEST_F(TicketsCli, AStoreThatCannotBeReadIsStatus1) {
    // 2048 bytes without an SQLite header: the file exists, so the commands cannot take it for a
    // store not yet made and must report it.
    test::writeFile(store(), std::string(2048, 'x'));
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"add", "1", "2", "3", "4", "5"}, {"list"}, {"remove", "1"}, {"check"}}) {
        SCOPED_TRACE(args.front());
        const CliResult r = run(args);
        EXPECT_EQ(r.code, kExitFailure);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("kesto5: " + store() + ": ")) << r.err;
        EXPECT_TRUE(r.err.ends_with("it is not an SQLite database\n")) << r.err;
        EXPECT_EQ(test::fileBytes(store()), std::vector<char>(2048, 'x'));
    }
}

// Tickets added, listed, checked and removed, as JSON: the keys, and the figures of the
// check against the draws the store holds (a saved draw after the built-in ones
// included; a ticket from the next draw starts after it).
TEST_F(TicketsCli, AddListCheckRemove) {
    // Index 529 is the first after the built-in draws, dated 1997-02-27. Its first five numbers
    // are those of ticket 1 below, so that ticket has exactly one draw to check and matches it
    // fully.
    ASSERT_TRUE(DrawStore(dir.path().string()).save(529, makeDraw(3, 9, 12, 20, 31, 7)).ok());
    EXPECT_EQ(json({"list", "--json"}).array(), QJsonArray());
    EXPECT_EQ(ok({"list"}), "No tickets yet: kesto5 tickets add N1 N2 N3 N4 N5 keeps one.\n");
    // The numbers are given in descending order to show that they are kept ascending. The label
    // carries an escape character, which JSON must give back unchanged and the text output must
    // show as \x1b.
    EXPECT_EQ(ok({"add", "31", "20", "12", "9", "3", "--label", "office \x1b[2Jpool", "--from", "1997-02-27"}), "1\n");
    EXPECT_EQ(ok({"add", "1", "2", "3", "4", "5", "--from=1995-09-17", "--to", "1996-12-31", "--label", ""}), "2\n");
    // Without --from the ticket starts at the next draw. The store's saved draw has index 529, so
    // this one starts at 530, which is 1997-02-28.
    EXPECT_EQ(ok({"add", "7", "8", "9", "10", "11"}), "3\n");

    const QJsonArray list = json({"list", "--json"}).array();
    ASSERT_EQ(list.size(), 3);
    for (const QJsonValue& t : list)
        EXPECT_EQ(keysOf(t.toObject()), (std::set<std::string>{"id", "numbers", "from", "to", "label"}));
    EXPECT_EQ(numbersOf(list[0]["numbers"]), (std::vector<int>{3, 9, 12, 20, 31}));
    EXPECT_EQ(list[0]["from"].toString().toStdString(), "1997-02-27");
    EXPECT_TRUE(list[0]["to"].isNull());
    EXPECT_EQ(list[0]["label"].toString().toStdString(), "office \x1b[2Jpool");
    EXPECT_EQ(list[1]["to"].toString().toStdString(), "1996-12-31");
    EXPECT_TRUE(list[1]["label"].isNull());
    EXPECT_EQ(list[2]["from"].toString().toStdString(), "1997-02-28") << "the draw after the saved one";
    const std::string table = ok({"list"});
    EXPECT_EQ(table.find('\x1b'), std::string::npos) << "the label reaches the terminal escaped";
    EXPECT_NE(table.find(" 1  3 9 12 20 31    1997-02-27  -           office \\x1b[2Jpool\n"), std::string::npos) << table;

    const QJsonArray checks = json({"check", "--json"}).array();
    ASSERT_EQ(checks.size(), 3);
    // Loaded from the store, so it holds the saved draw too, and the expected figures come from
    // the same history that the command checks.
    const DrawArchive archive = test::loadedArchive(dir.path().string());
    const QJsonObject first = checks[0].toObject();
    EXPECT_EQ(keysOf(first), (std::set<std::string>{"ticket", "draws", "matches", "matchesWithBonus", "hits", "newest",
                                                    "bestMatch", "bestDates", "chance", "chanceWithBonus"}));
    EXPECT_EQ(first["ticket"].toObject(), list[0].toObject());
    EXPECT_EQ(first["draws"].toInt(), 1) << "one draw from 1997-02-27 on";
    // The position is the count of numbers matched, 0 to 5. The single draw matched all five, so
    // the 1 stands last and the other counts are 0.
    EXPECT_EQ(numbersOf(first["matches"]), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(first["newest"]["date"].toString().toStdString(), "1997-02-27");
    const QJsonObject second = checks[1].toObject();
    // Ticket 2 written with history indexes instead of dates: 1995-09-17 is 0 and 1996-12-31 is
    // 471. Both ends count, which gives the 472 draws expected below.
    const Ticket played{{1, 2, 3, 4, 5}, 0, 471, {}};
    const TicketCheck expected = checkTicket(played, DrawMasks(archive.history()));
    EXPECT_EQ(second["draws"].toInt(), 472);
    EXPECT_EQ(numbersOf(second["matches"]), std::vector<int>(expected.matches.begin(), expected.matches.end()));
    EXPECT_EQ(numbersOf(second["matchesWithBonus"]),
              std::vector<int>(expected.matchesWithBonus.begin(), expected.matchesWithBonus.end()));
    ASSERT_EQ(second["hits"].toArray().size(), static_cast<int>(expected.hits.size()));
    EXPECT_EQ(second["newest"]["date"].toString().toStdString(), dateText(471));
    // It starts at index 530 while the history ends at 529, so no draw is checked and there is no
    // newest one to report.
    EXPECT_EQ(checks[2]["draws"].toInt(), 0) << "a ticket from a draw still to come";
    EXPECT_TRUE(checks[2]["newest"].isNull());
    // Ids choose the tickets, in the order given.
    const QJsonArray chosen = json({"check", "3", "1", "3", "--json"}).array();
    // Id 3 was given twice but is checked once, at the place where it first came.
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[0]["ticket"]["id"].toInt(), 3);
    EXPECT_EQ(chosen[1]["ticket"]["id"].toInt(), 1);
    const std::string checked = ok({"check", "1"});
    EXPECT_TRUE(checked.starts_with("ticket 1: 3 9 12 20 31, from 1997-02-27, every draw on, 'office \\x1b[2Jpool'\n"
                                    "1 draw checked, 1997-02-27 to 1997-02-27\n"))
        << checked;

    // The repeated 3 is neither an error nor a second removal, and the answer keeps the order in
    // which the ids were first given.
    EXPECT_EQ(ok({"remove", "3", "1", "3"}), "removed tickets 3, 1\n");
    const QJsonArray left = json({"list", "--json"}).array();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0]["id"].toInt(), 2);
}

// A store of the previous release's form is read as holding no tickets, unchanged.
TEST_F(TicketsCli, AStoreOfThePreviousFormHoldsNoTickets) {
    // The fixture holds 531 draws, at indexes 0 to 530. The ticket added below therefore starts at
    // index 531, which is 1997-03-01.
    std::filesystem::copy_file(std::string(KESTO5_TEST_DATA) + "/schema1_draws.sqlite", store());
    const auto bytes = test::fileBytes(store());
    EXPECT_EQ(json({"list", "--json"}).array(), QJsonArray());
    EXPECT_EQ(json({"check", "--json"}).array(), QJsonArray());
    // Compared before the add, because the first write moves the store to the current form and
    // changes the file.
    EXPECT_EQ(test::fileBytes(store()), bytes);
    EXPECT_EQ(ok({"add", "1", "2", "3", "4", "5"}), "1\n");
    EXPECT_EQ(json({"list", "--json"}).array()[0].toObject()["from"].toString().toStdString(), "1997-03-01");
}

// render tickets draws the store's tickets, and leaves the store as it was.
TEST_F(TicketsCli, RenderShowsTheStoresTickets) {
    // Calls runCli directly, since run() would put tickets first and always add the data
    // directory. The result is optional: it is empty if the output file could not be read.
    const auto render = [&](const std::string& where, const std::string& output) {
        const CliResult r = test::runCli({"render", "tickets", where, "--output", output});
        EXPECT_EQ(r.code, kExitOk) << r.err;
        return test::fileBytes(output);
    };
    // Drawn before the first add, so this picture shows the empty list of a program that does have
    // a store.
    const auto none = render("--data-dir=" + dir.path().string(), dir / "none.png");
    ASSERT_EQ(ok({"add", "1", "2", "3", "4", "5", "--from", "1997-01-01"}), "1\n");
    // Taken after the add and compared at the end, so the two renderings that follow are covered
    // by the check that the store is unchanged.
    const auto bytes = test::fileBytes(store());
    const auto one = render("--data-dir=" + dir.path().string(), dir / "one.png");
    // Both pictures must exist before they are dereferenced below.
    ASSERT_TRUE(none && one);
    EXPECT_NE(*none, *one);
    // Without the store the list is empty, and says that its tickets would not be kept.
    const auto builtin = render("--builtin", dir / "builtin.png");
    EXPECT_NE(builtin, one) << "--builtin leaves the tickets out";
    EXPECT_NE(builtin, none);
    EXPECT_EQ(test::fileBytes(store()), bytes);
}

// Two programs adding tickets at the same moment, twenty each: every one is kept, each
// under an id of its own.
TEST_F(TicketsCli, TwoWritersAddingAtOnceLoseNothing) {
    const std::string add = "'" + std::string(KESTO5_BINARY) + "' tickets add --data-dir '" + dir.path().string() + "' ";
    // Builds a shell loop of twenty adds whose last number runs from 11 to 30, as in 1 2 3 4 11 or
    // 5 2 3 4 11. All are valid tickets, so the numbers give no reason for a refusal. An add that
    // fails writes the word failed into the output, where an id would stand.
    const auto loop = [&](int low) {
        return "(for i in $(seq 20); do " + add + std::to_string(low) + " 2 3 4 $((i + 10)) || echo failed; done)";
    };
    // Both loops run in the background, each with an output file of its own so that their lines
    // cannot mix. A plain wait returns 0 whatever the loops returned, so the status checked next
    // does not tell of failed adds; the files do.
    const std::string command = loop(1) + " > '" + (dir / "a.out") + "' & " + loop(5) + " > '" + (dir / "b.out") +
                                "' & wait";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::set<int> ids;
    for (const char* name : {"a.out", "b.out"}) {
        const auto bytes = test::fileBytes(dir / name);
        ASSERT_TRUE(bytes);
        std::istringstream lines(std::string(bytes->begin(), bytes->end()));
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            // Stops before std::stoi, which would throw on this word.
            ASSERT_NE(line, "failed");
            ids.insert(std::stoi(line));
        }
        EXPECT_EQ(count, 20) << name;
    }
    // Two adds given the same id would fall together in the set and leave fewer than 40.
    EXPECT_EQ(ids.size(), 40u);
    const QJsonArray list = json({"list", "--json"}).array();
    ASSERT_EQ(list.size(), 40);
    std::set<int> listed;
    for (const QJsonValue& t : list) listed.insert(t["id"].toInt());
    // The ids printed must be the ids stored: a ticket reported as added but then overwritten by
    // the other process would be missing here.
    EXPECT_EQ(listed, ids);
}

}  // namespace
}  // namespace kesto5
