/*
 * Turns rows of the ticket table into checked tickets, adds a ticket and removes tickets by id, on
 * a connection the caller has opened. Reading trusts no cell: each row goes through ticketOfRow,
 * which tests the stored type and range before it narrows a value to int. Nothing here begins or
 * ends a transaction, so after a failure it is the caller's rollback that undoes rows already
 * added or removed.
 */
#include "store/stored_ticket.h"

#include <climits>

#include "store/store_file.h"

namespace kesto5 {

namespace {

// ticketOfRow reads these columns by position, 0 for id up to 8 for label, so the order here and
// the indices there change together.
constexpr const char* kSelectTickets =
    "SELECT id, n1, n2, n3, n4, n5, first_draw, last_draw, label FROM ticket ORDER BY id";
constexpr const char* kInsertTicket =
    "INSERT INTO ticket (n1, n2, n3, n4, n5, first_draw, last_draw, label, added_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))";
constexpr const char* kDeleteTicket = "DELETE FROM ticket WHERE id = ?";

// SQLite would convert a text cell such as "12abc" to 12 when asked for an integer, so the stored
// type is asked first.
bool isInteger(sqlite3_stmt* row, int column) { return sqlite3_column_type(row, column) == SQLITE_INTEGER; }

// The ticket of the current row; the bare reason when it is none.
Outcome<StoredTicket> ticketOfRow(sqlite3_stmt* row) {
    const long long id = sqlite3_column_int64(row, 0);
    if (id < 1 || id > INT_MAX) return Failure{"a ticket has the id " + std::to_string(id) + ", which this program never gives"};
    const std::string name = "ticket " + std::to_string(id) + ": ";
    std::vector<int> numbers;
    for (int column = 1; column <= kTicketNumbers; ++column) {
        if (!isInteger(row, column)) return Failure{name + sqlite3_column_name(row, column) + " is not a whole number"};
        const long long n = sqlite3_column_int64(row, column);
        // A plain cast could wrap 4294967303 round to 7; -1 keeps such a value from passing as a
        // playable number.
        numbers.push_back(n < 0 || n > INT_MAX ? -1 : static_cast<int>(n));
    }
    const Outcome<TicketNumbers> played = ticketNumbersOf(numbers);
    if (!played) return Failure{name + played.error()};
    if (!isInteger(row, 6)) return Failure{name + "first_draw is not a whole number"};
    if (sqlite3_column_type(row, 7) != SQLITE_NULL && !isInteger(row, 7))
        return Failure{name + "last_draw is neither a whole number nor empty"};
    const long long first = sqlite3_column_int64(row, 6);
    const std::optional<long long> last =
        isInteger(row, 7) ? std::optional<long long>(sqlite3_column_int64(row, 7)) : std::nullopt;
    // Checked on the 64-bit values, before the casts below could cut a large index down to a small
    // one.
    if (const auto fault = ticketRangeFault(first, last)) return Failure{name + *fault};
    if (sqlite3_column_type(row, 8) != SQLITE_TEXT) return Failure{name + "label is not text"};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 8));
    // The text belongs to SQLite and lasts only until the next step, so it is copied, by its byte
    // length.
    std::string label(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 8)));
    if (const auto fault = ticketLabelFault(label)) return Failure{name + *fault};
    StoredTicket stored{static_cast<int>(id), {*played, static_cast<int>(first), std::nullopt, std::move(label)}};
    if (last) stored.ticket.lastDraw = static_cast<int>(*last);
    return stored;
}

}  // namespace

Outcome<std::vector<StoredTicket>> ticketRows(sqlite3* db, int version) {
    std::vector<StoredTicket> tickets;
    if (version < kStoreTicketsVersion) return tickets;
    int rc = SQLITE_OK;
    const Statement rows = prepareStatement(db, kSelectTickets, rc);
    if (!rows) return Failure{"it is damaged (" + std::string(sqlite3_errmsg(db)) + ")"};
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        tickets.push_back(KESTO5_TRY(ticketOfRow(rows.get())));
    }
    // The loop also ends on an error; without this test a list cut short would pass for a complete
    // one.
    if (rc != SQLITE_DONE) return Failure{describeSqliteError(db, rc)};
    return tickets;
}

Outcome<int> insertTicketRow(sqlite3* db, const Ticket& ticket) {
    int rc = SQLITE_OK;
    const Statement insert = prepareStatement(db, kInsertTicket, rc);
    if (!insert) return Failure{describeSqliteError(db, rc)};
    for (int k = 0; k < kTicketNumbers; ++k) sqlite3_bind_int(insert.get(), k + 1, ticket.numbers[static_cast<std::size_t>(k)]);
    sqlite3_bind_int(insert.get(), 6, ticket.firstDraw);
    if (ticket.lastDraw) sqlite3_bind_int(insert.get(), 7, *ticket.lastDraw);
    else sqlite3_bind_null(insert.get(), 7);
    // SQLITE_STATIC makes no copy: the label must stay unchanged until the step below has run.
    sqlite3_bind_text(insert.get(), 8, ticket.label.data(), static_cast<int>(ticket.label.size()), SQLITE_STATIC);
    if ((rc = sqlite3_step(insert.get())) != SQLITE_DONE) return Failure{describeSqliteError(db, rc)};
    const long long id = sqlite3_last_insert_rowid(db);
    // The row is already inserted at this point, so the failure must lead to a rollback.
    if (id > INT_MAX) return Failure{"it has given out every ticket id"};
    return static_cast<int>(id);
}

Status deleteTicketRows(sqlite3* db, std::span<const int> ids) {
    int rc = SQLITE_OK;
    const Statement remove = prepareStatement(db, kDeleteTicket, rc);
    if (!remove) return Failure{describeSqliteError(db, rc)};
    for (const int id : ids) {
        // A statement that has been stepped takes no new binding until it is reset. An id without
        // a row deletes nothing and still counts as success.
        sqlite3_reset(remove.get());
        sqlite3_bind_int(remove.get(), 1, id);
        if ((rc = sqlite3_step(remove.get())) != SQLITE_DONE) return Failure{describeSqliteError(db, rc)};
    }
    return {};
}

}  // namespace kesto5
