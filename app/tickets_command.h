#pragma once

#include <iosfwd>
#include <string>

#include "app/options.h"
#include "archive/draw_archive.h"

namespace kesto5 {

// What `kesto5 tickets ACTION` does; each action has its own table of options.
enum class TicketsAction { add, list, remove, check };

// Runs one action on the tickets of the store in `dataDir`, whose draws are laid over
// `base`; `parsed` holds the action's own arguments. Exit status 2 for a ticket that
// is none or an id the store does not hold, 1 when the store cannot be read or written.
int runTicketsAction(TicketsAction action, const DrawArchive& base, const std::string& dataDir,
                     const ParsedArguments& parsed, std::ostream& out, std::ostream& err);

// What each action's --help says after its options.
std::string ticketsDetails();
std::string ticketsAddDetails();
std::string ticketsListDetails();
std::string ticketsCheckDetails();

}  // namespace kesto5
