#pragma once

#include <sqlite3.h>

#include <span>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "archive/ticket.h"

namespace kesto5 {

// A ticket as the store keeps it, under the id the store gave it when it was added.
// An id is never given twice, so that one a player wrote down never names another
// ticket once its own is removed.
struct StoredTicket {
    int id = 0;
    Ticket ticket;
    friend bool operator==(const StoredTicket&, const StoredTicket&) = default;
};

// The tickets of an open store of schema `version`, by id: none before the form that
// keeps them. The bare reason when a row is no ticket (it was written by another
// program, or the file is damaged).
Outcome<std::vector<StoredTicket>> ticketRows(sqlite3* db, int version);

// Inside a write transaction on a store of the current form: the ticket under a new
// id, which is returned.
Outcome<int> insertTicketRow(sqlite3* db, const Ticket& ticket);
// Inside a write transaction: takes away the rows of `ids`.
Status deleteTicketRows(sqlite3* db, std::span<const int> ids);

}  // namespace kesto5
