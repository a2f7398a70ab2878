#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "analysis/ticket_check.h"
#include "base/json_writer.h"
#include "app/options.h"
#include "archive/draw_archive.h"

namespace kesto5 {

// The YYYY-MM-DD date of a draw.
std::string dateOf(int historyIndex);

// Five numbers as the command line gives them, one a word; fails with the line that
// says what is wrong (a word that is no number, too few or too many, out of 1..39, twice).
Outcome<TicketNumbers> ticketNumbersArgument(std::span<const std::string> words);

// The keys every check of five numbers writes after what was checked ("combination",
// or "ticket"): draws, matches, matchesWithBonus, hits, newest, bestMatch, bestDates,
// chance, chanceWithBonus.
void writeCheckKeys(JsonWriter& json, const TicketCheck& check);
// The same as a table, after a first line that says what was checked.
void writeCheckTable(const TicketCheck& check, std::ostream& out);

// `kesto5 check N1 N2 N3 N4 N5 [--json]`: the combination against every draw of the
// archive. `parsed` holds the check subcommand's arguments, the numbers as its operands.
int runCheck(const DrawArchive& archive, const ParsedArguments& parsed, std::ostream& out, std::ostream& err);

// What check --help says after its options.
std::string checkDetails();

}  // namespace kesto5
