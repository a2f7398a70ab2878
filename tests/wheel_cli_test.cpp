// kesto5 wheel: a wheel's tickets and JSON, any wheel's check, the table of sizes,
// the tickets kept in a store of the test's own, and the command line's mistakes.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>
#include <string>
#include <vector>

#include "analysis/wheel.h"
#include "app/cli.h"
#include "store/draw_store.h"
#include "cli_test_support.h"
#include "store_test_support.h"

namespace kesto5 {
namespace {

using test::CliResult;
using test::runCli;

// The checks here are EXPECTs because a function that returns a value can't use ASSERT. A failed
// parse is thus recorded and a null document handed back, and the caller runs on with an empty
// object or array. Parsing takes the whole of stdout, so stray text around the JSON also fails.
QJsonDocument jsonOf(const CliResult& r) {
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out;
    return doc;
}

// Compared with ==, the set catches a surplus key as well as a missing one, whatever order they
// come in.
std::set<std::string> keysOf(const QJsonObject& o) {
    std::set<std::string> keys;
    for (const QString& k : o.keys()) keys.insert(k.toStdString());
    return keys;
}

// A ready start of a command line, which tests copy before adding options. The numbers are
// unsorted, so output in the given order (30 first) differs from sorted output (2 first).
const std::vector<std::string> kTwelve = {"wheel", "30", "2", "17", "9", "39", "11", "25", "4", "13", "8", "21", "33"};

TEST(WheelCli, AWheelIsItsTicketsTheGuaranteeAndTheTableOfWins) {
    std::vector<std::string> args = kTwelve;
    args.insert(args.end(), {"--guarantee", "3if4", "--keys", "21", "--json"});
    const QJsonObject o = jsonOf(runCli(args)).object();
    EXPECT_EQ(keysOf(o), (std::set<std::string>{"numbers", "keys", "guarantee", "tickets", "wins", "conditionChance"}));
    EXPECT_EQ(o["numbers"].toArray().size(), 12);
    EXPECT_EQ(o["numbers"].toArray()[0].toInt(), 30);  // in the order given
    EXPECT_EQ(o["keys"].toArray(), QJsonArray({21}));
    // "3if4" splits into t = 3 and m = 4, the same pair makeWheel gets below as {3, 4}.
    EXPECT_EQ(o["guarantee"].toObject()["t"].toInt(), 3);
    EXPECT_EQ(o["guarantee"].toObject()["m"].toInt(), 4);
    // The same tickets as the wheel made here, each holding the key.
    const Outcome<CheckedWheel> wheel = makeWheel(std::vector<int>{30, 2, 17, 9, 39, 11, 25, 4, 13, 8, 21, 33},
                                                  std::vector<int>{21}, {3, 4});
    // Must stop the test on failure, since the wheel is dereferenced from here on.
    ASSERT_TRUE(wheel);
    const QJsonArray tickets = o["tickets"].toArray();
    ASSERT_EQ(tickets.size(), static_cast<qsizetype>(wheel->tickets().size()));
    // Compared place by place, so the order of the tickets and of the numbers on each must agree
    // too, not just the sets.
    for (qsizetype i = 0; i < tickets.size(); ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(tickets[i].toArray()[j].toInt(), wheel->tickets()[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    const QJsonArray wins = o["wins"].toArray();
    // One row for each count of wheel numbers a draw can hold, 0 to 5, with the count as the
    // index.
    ASSERT_EQ(wins.size(), 6);
    // Draws with 4 of the 12: C(12,4) C(27,1).
    EXPECT_EQ(wins[4].toObject()["draws"].toDouble(), 495.0 * 27);
    // A draw with none of the twelve leaves even the best ticket with no match.
    EXPECT_EQ(wins[0].toObject()["leastBest"].toInt(), 0);
    EXPECT_DOUBLE_EQ(o["conditionChance"].toDouble(), conditionChance(12, 1, 4));
}

TEST(WheelCli, AnyWheelIsCheckedForEveryGuarantee) {
    // The input mixes a comment, commas, a CRLF ending, an empty line and spaces; two tickets must
    // come out of it. They share the 5, hence nine numbers.
    const CliResult r = runCli({"wheel", "check", "-", "--json"}, "# mine\n1,2,3,4,5\r\n\n5 6 7 8 9\n");
    const QJsonObject o = jsonOf(r).object();
    EXPECT_EQ(keysOf(o), (std::set<std::string>{"numbers", "tickets", "guarantees", "wins"}));
    EXPECT_EQ(o["numbers"].toArray().size(), 9);
    const QJsonArray guarantees = o["guarantees"].toArray();
    // The pairs with 1 <= t <= m <= 5: 1 + 2 + 3 + 4 + 5.
    ASSERT_EQ(guarantees.size(), 15);
    std::set<std::pair<int, int>> held;
    for (const auto& g : guarantees)
        if (g.toObject()["holds"].toBool()) held.insert({g.toObject()["t"].toInt(), g.toObject()["m"].toInt()});
    // The worst draw decides. Four numbers may split 2 and 2, as 1, 2, 6, 7 do, so 2 if 4 holds
    // and 3 if 4 doesn't. Five must put three on one ticket: without the 5 they split at least 3
    // to 1 side, and with it 2 and 2 become 3 and 3.
    EXPECT_EQ(held, (std::set<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 3}, {1, 4}, {2, 4}, {1, 5}, {2, 5}, {3, 5}}));
}

TEST(WheelCli, TheTableOfSizesHasTheRecordsWhereTheyAreKnown) {
    const QJsonArray rows = jsonOf(runCli({"wheel", "list", "--json"})).array();
    ASSERT_FALSE(rows.isEmpty());
    bool sawPlane = false;
    for (const auto& row : rows) {
        const QJsonObject o = row.toObject();
        ASSERT_EQ(keysOf(o), (std::set<std::string>{"numbers", "keys", "t", "m", "tickets", "record"}));
        EXPECT_LE(o["tickets"].toInt(), 5000);
        // 21 numbers make 210 pairs and a ticket covers 10, so 21 tickets is the least possible,
        // and the record must equal it.
        if (o["numbers"].toInt() == 21 && o["keys"].toInt() == 0 && o["t"].toInt() == 2 && o["m"].toInt() == 2) {
            EXPECT_EQ(o["tickets"].toInt(), 21);
            EXPECT_EQ(o["record"].toInt(), 21);
            sawPlane = true;
        }
        // The key stays in the row with a null value; the key check above would fail if it were
        // left out.
        if (o["t"].toInt() == 1) {
            EXPECT_TRUE(o["record"].isNull());
        }
    }
    // Without this the test would pass if the row for 21 numbers were absent.
    EXPECT_TRUE(sawPlane);
}

TEST(WheelCli, TheTicketsAreKeptInOneWrite) {
    test::TempDir dir;
    std::vector<std::string> args = kTwelve;
    // The store lives in the temporary directory, so the run leaves the user's own tickets alone.
    args.insert(args.end(), {"--guarantee", "2if3", "--add-tickets", "--label", "syndicate", "--data-dir", dir.path().string()});
    const CliResult r = runCli(args);
    ASSERT_EQ(r.code, kExitOk) << r.err;
    // A second store opened on the same directory reads the tickets back, which shows they outlast
    // the command.
    const Outcome<std::vector<StoredTicket>> kept = DrawStore(dir.path().string(), DrawArchive::builtIn()).loadTickets();
    ASSERT_TRUE(kept);
    // No --keys was given, hence the 0; the expected size is computed, so a better design doesn't
    // break the test.
    EXPECT_EQ(static_cast<int>(kept->size()), *wheelSize(12, 0, {2, 3}));
    for (const StoredTicket& t : *kept) {
        EXPECT_EQ(t.ticket.label, "syndicate");
        EXPECT_EQ(t.ticket.firstDraw, DrawArchive::builtIn().drawCount());
    }
    EXPECT_NE(r.out.find("Kept in My Tickets: "), std::string::npos) << r.out;
}

TEST(WheelCli, MistakesAreOneLineAndStatusTwo) {
    const std::vector<std::string> six = {"wheel", "1", "2", "3", "4", "5", "6"};
    // Works on a copy, so one case's options don't leak into the next.
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> a = six;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    // An empty `error` means the wording is left open and just the number of lines on stderr is
    // checked.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string error;
    };
    // The message for two keys takes its ticket count from wheelSize, so it follows the designs.
    // In the stdin cases the error names the line at fault, here the second, with its four
    // numbers.
    const Case cases[] = {
        {six, "", "kesto5: wheel: --guarantee is required, e.g. --guarantee 3if4\n"},
        {with({"--guarantee", "4if3"}), "", "kesto5: wheel: --guarantee: '4if3' is not TifM with 1 <= T <= M <= 5, e.g. 3if4\n"},
        {{"wheel", "1", "2", "x", "--guarantee", "3if4"}, "", "kesto5: wheel: 'x' is not a number 1..39\n"},
        {{"wheel", "1", "2", "3", "--guarantee", "3if4"}, "", "kesto5: wheel: a wheel takes 6 to 39 numbers, 3 are given\n"},
        {with({"--guarantee", "3if4", "--keys", "7"}), "", "kesto5: wheel: the key 7 is not one of the wheel's numbers\n"},
        {with({"--guarantee", "3if4", "--keys", "1,b"}), "", "kesto5: wheel: --keys: 'b' is not a key number 1..39\n"},
        {with({"--guarantee", "3if4", "--label", "x"}), "", "kesto5: wheel: --label is only for --add-tickets\n"},
        {{"wheel", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "--guarantee", "2if4", "--keys", "1,2"}, "",
         "kesto5: wheel: with 2 keys every ticket holds 2 when the keys are drawn, so 2 if 4 says nothing; the nearest "
         "the program gives is 3 if 4 (" + std::to_string(*wheelSize(12, 2, {3, 4})) + " tickets)\n"},
        {{"wheel", "check", "-"}, "1 2 3 4 5\n1 2 3 4\n", "kesto5: <stdin>:2: five numbers are needed, 4 are given\n"},
        {{"wheel", "check", "-"}, "# nothing\n", "kesto5: <stdin>: no tickets: one ticket of five numbers a line is needed\n"},
        {{"wheel", "list", "extra"}, "", ""},
        {{"wheel", "--shape", "x"}, "", ""},
    };
    for (const Case& c : cases) {
        const CliResult r = runCli(c.args, c.input);
        // The last argument tells the cases apart in a failure, so `args` must not be empty.
        EXPECT_EQ(r.code, kExitUsage) << c.args.back();
        EXPECT_EQ(r.out, "");
        if (c.error.empty()) {
            EXPECT_EQ(test::linesOf(r.err).size(), 1u) << r.err;
        } else {
            // An exact match, final newline included.
            EXPECT_EQ(r.err, c.error);
        }
    }
}

TEST(WheelCli, HelpTellsEveryForm) {
    // The first list names its type because the loop deduces the element type from it; the bare
    // braces after it convert to that type.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"wheel", "--help"}, {"wheel", "check", "--help"},
                                                 {"wheel", "list", "-h"}, {"--help", "wheel"}}) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.code, kExitOk);
        EXPECT_NE(r.out.find("usage: kesto5 wheel"), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace kesto5
