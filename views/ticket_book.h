#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/stored_ticket.h"

namespace kesto5 {

// The player's tickets as the window holds them, and what the "My Tickets" view has
// chosen: kept for the whole run, so that a view opened again shows the same choice.
struct TicketBook {
    std::vector<StoredTicket> tickets;  // by id, as the store held them when last read or written
    // Why the store's tickets could not be read; empty when they were. While it is set,
    // nothing is written, so that tickets the window could not read are never lost.
    std::string readFailure;
    std::uint64_t pick = 0;  // the numbers chosen on the grid, bits 1..39
    int selected = 0;        // index of the selected ticket, when there is one
    bool lookUp = false;     // the history look-up of the pick is shown, not the ticket
    // Why the last thing asked of the view was not done, shown until the next is.
    std::string refusal;
    int nextId = 1;          // the next id given without a store
};

}  // namespace kesto5
