// The tickets in the store: the move to the form that keeps them, their rows, and a
// second writer meeting ours.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/draw_store.h"
#include "store_test_support.h"

namespace kesto5 {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

Ticket ticketOf(std::vector<int> numbers, int first, std::optional<int> last = std::nullopt, std::string label = {}) {
    const Outcome<TicketNumbers> played = ticketNumbersOf(numbers);
    if (!played) throw std::logic_error(played.error());
    return {*played, first, last, std::move(label)};
}

// Adds and expects it stored; its id.
int added(DrawStore& store, const Ticket& ticket, bool fromNextDraw = false) {
    const Outcome<DrawStore::TicketAdd> add = store.addTicket(ticket, fromNextDraw);
    EXPECT_TRUE(add.ok()) << (add.ok() ? add->refusal : add.error());
    return add.ok() && add->added ? add->added->id : -1;
}

std::vector<StoredTicket> ticketsIn(DrawStore& store) {
    const Outcome<std::vector<StoredTicket>> tickets = store.loadTickets();
    EXPECT_TRUE(tickets.ok()) << (tickets.ok() ? "" : tickets.error());
    return tickets ? *tickets : std::vector<StoredTicket>{};
}

bool hasTicketTable(const std::string& path) {
    return test::queryInteger(path, "SELECT count(*) FROM sqlite_master WHERE name = 'ticket'") == 1;
}

// A store of the form before tickets, as this program's previous release and its first
// one wrote them: read as holding no tickets without a byte changed, also by a write
// that stores nothing; the first write of a ticket or of a draw moves it to the current
// form, its draws kept.
TEST(TicketStore, AStoreOfTheFormBeforeTicketsMovesOnAtItsFirstWrite) {
    const struct {
        const char* fixture;
        int drawCount;
        bool withTicket;  // the first write adds a ticket, else a draw
    } cases[] = {
        {"schema1_draws.sqlite", 531, true},
        {"schema1_draws.sqlite", 531, false},
        {"release1_draws.sqlite", 532, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + (c.withTicket ? ", a ticket" : ", a draw"));
        TempDir tmp;
        const std::string path = tmp / "draws.sqlite";
        fs::copy_file(std::string(KESTO5_TEST_DATA) + "/" + c.fixture, path);
        ASSERT_EQ(test::queryInteger(path, "PRAGMA user_version"), 1);
        const auto bytes = test::fileBytes(path);
        DrawStore store(tmp.path().string());
        const Outcome<DrawArchive> draws = store.load();
        ASSERT_TRUE(draws.ok()) << draws.error();
        ASSERT_EQ(draws->drawCount(), c.drawCount);
        EXPECT_TRUE(ticketsIn(store).empty());
        const Outcome<std::vector<int>> removed = store.removeTickets(std::vector<int>{1});
        ASSERT_TRUE(removed.ok()) << removed.error();
        EXPECT_EQ(*removed, std::vector<int>{1});
        EXPECT_EQ(test::fileBytes(path), bytes);

        if (c.withTicket) {
            EXPECT_EQ(added(store, ticketOf({3, 9, 12, 20, 31}, 0), true), 1);
        } else {
            ASSERT_TRUE(store.save(c.drawCount, makeDraw(1, 2, 3, 4, 5, 6)).ok());
        }
        EXPECT_EQ(test::queryInteger(path, "PRAGMA user_version"), kStoreSchemaVersion);
        EXPECT_EQ(test::queryInteger(path, "PRAGMA application_id"), kStoreApplicationId);
        EXPECT_TRUE(hasTicketTable(path));
        const DrawArchive after = test::loadedArchive(tmp.path().string());
        EXPECT_EQ(after.drawCount(), c.drawCount + (c.withTicket ? 0 : 1));
        EXPECT_EQ(std::vector<Draw>(after.history().begin(), after.history().begin() + c.drawCount),
                  std::vector<Draw>(draws->history().begin(), draws->history().end()));
        const std::vector<StoredTicket> tickets = ticketsIn(store);
        ASSERT_EQ(tickets.size(), c.withTicket ? 1u : 0u);
        // A ticket from the next draw starts after the store's newest draw.
        if (c.withTicket) {
            EXPECT_EQ(tickets[0].ticket.firstDraw, c.drawCount);
        }
    }
}

// Tickets as they were added, by id; a removal takes all its ids or none, and an id is
// never given again once its ticket is gone.
TEST(TicketStore, AddListRemove) {
    TempDir tmp;
    DrawStore store(tmp.path().string());
    EXPECT_TRUE(ticketsIn(store).empty());
    EXPECT_FALSE(fs::exists(store.path())) << "looking makes no store";
    const Ticket open = ticketOf({39, 1, 20, 7, 12}, 100);
    const Ticket closed = ticketOf({2, 4, 6, 8, 10}, 0, 528, "Caf\xc3\xa9 \x1b[31mpool\n");
    const Ticket next = ticketOf({5, 6, 7, 8, 9}, 0, std::nullopt, std::string(40, 'x'));
    EXPECT_EQ(added(store, open), 1);
    EXPECT_EQ(added(store, closed), 2);
    EXPECT_EQ(added(store, next, true), 3);
    Ticket nextAsStored = next;
    nextAsStored.firstDraw = 529;
    EXPECT_EQ(ticketsIn(store), (std::vector<StoredTicket>{{1, open}, {2, closed}, {3, nextAsStored}}));
    EXPECT_EQ(ticketsIn(store)[0].ticket.numbers, (TicketNumbers{1, 7, 12, 20, 39}));

    const auto bytes = test::fileBytes(store.path());
    const Outcome<std::vector<int>> unknown = store.removeTickets(std::vector<int>{2, 7, 3, 7, 9});
    ASSERT_TRUE(unknown.ok()) << unknown.error();
    EXPECT_EQ(*unknown, (std::vector<int>{7, 9}));
    EXPECT_EQ(test::fileBytes(store.path()), bytes) << "nothing removed when one id is unknown";
    const Outcome<std::vector<int>> removed = store.removeTickets(std::vector<int>{3, 1});
    ASSERT_TRUE(removed.ok() && removed->empty());
    EXPECT_EQ(ticketsIn(store), (std::vector<StoredTicket>{{2, closed}}));
    EXPECT_EQ(added(store, open), 4) << "the ids of removed tickets are not given again";
}

// A ticket that is none is refused before the store is made; a first draw taken from the
// store is checked against the ticket's last once it is known.
TEST(TicketStore, RefusedTicketsStoreNothing) {
    const struct {
        const char* what;
        Ticket ticket;
        bool fromNextDraw;
        const char* refusal;
    } cases[] = {
        {"a label of 41 characters", ticketOf({1, 2, 3, 4, 5}, 529, std::nullopt, std::string(41, 'y')), false,
         "the label has 41 characters; at most 40 are allowed"},
        {"a label that is not UTF-8", ticketOf({1, 2, 3, 4, 5}, 529, std::nullopt, "\xff"), false,
         "the label is not UTF-8 text"},
        {"the last draw before the first", ticketOf({1, 2, 3, 4, 5}, 529, 528), false,
         "its last draw, 1997-02-26, comes before its first, 1997-02-27"},
        {"the last draw before the next draw", ticketOf({1, 2, 3, 4, 5}, 0, 528), true,
         "its last draw, 1997-02-26, comes before its first, 1997-02-27"},
        {"a first draw before the game", ticketOf({1, 2, 3, 4, 5}, -1), false,
         "its first draw is outside the days of the game: the draws run from 1995-09-17 to 2085-06-02"},
        {"a last draw past the last possible one", ticketOf({1, 2, 3, 4, 5}, 0, kMaxDrawCount), false,
         "its last draw is outside the days of the game: the draws run from 1995-09-17 to 2085-06-02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        DrawStore store(tmp.path().string());
        const Outcome<DrawStore::TicketAdd> add = store.addTicket(c.ticket, c.fromNextDraw);
        ASSERT_TRUE(add.ok()) << add.error();
        EXPECT_FALSE(add->added);
        EXPECT_EQ(add->refusal, c.refusal);
        EXPECT_FALSE(fs::exists(store.path()));
    }
    TempDir tmp;
    EXPECT_THROW((void)DrawStore(tmp.path().string()).addTicket(Ticket{{1, 1, 2, 3, 4}, 0, std::nullopt, {}}, false),
                 std::logic_error);
}

// Rows another program wrote that are no tickets: reading the tickets fails with the
// one line that names the row, the draws are still read, and the file is not touched.
TEST(TicketStore, BadTicketRowsAreReported) {
    const struct {
        const char* sql;
        const char* reason;
    } cases[] = {
        {"UPDATE ticket SET n3 = 40", "ticket 1: 40 is not a number 1..39"},
        {"UPDATE ticket SET n3 = n1", "ticket 1: 3 is given more than once"},
        {"UPDATE ticket SET n2 = 'x'", "ticket 1: n2 is not a whole number"},
        {"UPDATE ticket SET last_draw = 10", "ticket 1: its last draw, 1995-09-27, comes before its first, 1997-02-27"},
        {"UPDATE ticket SET first_draw = 99999", "ticket 1: its first draw is outside the days of the game: the draws run "
                                                 "from 1995-09-17 to 2085-06-02"},
        {"UPDATE ticket SET label = x'ff'", "ticket 1: label is not text"},
        {"UPDATE ticket SET label = replace(printf('%41s', ''), ' ', 'z')", "ticket 1: the label has 41 characters; at most 40 are allowed"},
        {"DROP TABLE ticket", "it is damaged (no such table: ticket)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TempDir tmp;
        DrawStore store(tmp.path().string());
        ASSERT_EQ(added(store, ticketOf({3, 9, 12, 20, 31}, 529)), 1);
        test::runSql(store.path(), c.sql);
        const auto bytes = test::fileBytes(store.path());
        const Outcome<std::vector<StoredTicket>> tickets = store.loadTickets();
        ASSERT_FALSE(tickets.ok());
        EXPECT_EQ(tickets.error(), store.path() + ": " + c.reason);
        EXPECT_TRUE(store.load().ok());
        EXPECT_EQ(test::fileBytes(store.path()), bytes);
    }
}

// Another program holds the write lock and has added a ticket and a new draw when ours
// starts: ours waits, then plans from what it left, so both tickets are kept and ours,
// from the next draw, starts after the draw the other saved.
TEST(TicketStore, ASecondWriterNeverLosesATicket) {
    TempDir tmp;
    DrawStore store(tmp.path().string());
    ASSERT_EQ(added(store, ticketOf({1, 2, 3, 4, 5}, 0)), 1);
    test::OtherWriter other(store.path(),
                            "INSERT INTO ticket (n1, n2, n3, n4, n5, first_draw, last_draw, label, added_at) "
                            "VALUES (6, 7, 8, 9, 10, 529, NULL, 'theirs', '2024-01-01T00:00:00Z');"
                            "INSERT INTO saved_draw VALUES (529, 11, 12, 13, 14, 15, 16, '2024-01-01T00:00:00Z')");
    other.commitSoon();
    EXPECT_EQ(added(store, ticketOf({20, 21, 22, 23, 24}, 0, std::nullopt, "ours"), true), 3);
    EXPECT_TRUE(other.committed());
    const std::vector<StoredTicket> tickets = ticketsIn(store);
    ASSERT_EQ(tickets.size(), 3u);
    EXPECT_EQ(tickets[1].ticket.label, "theirs");
    EXPECT_EQ(tickets[2].ticket.label, "ours");
    EXPECT_EQ(tickets[2].ticket.firstDraw, 530);
}

}  // namespace
}  // namespace kesto5
