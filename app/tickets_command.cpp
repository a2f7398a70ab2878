/*
 * Carries out the four actions on stored tickets and turns each result into printed text or JSON
 * and an exit status. runTicketsAction is the entry: add goes to runAdd, which checks its options
 * before it constructs a store of its own, while the other three share the DrawStore constructed
 * there. list and check load the draws first and the tickets second, and hand them to runList or
 * runCheckTickets. Bad arguments and unknown ids end through usage, failures of the store through
 * storeFailure, which keeps the two exit codes apart.
 */
#include "app/tickets_command.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ostream>
#include <vector>

#include "analysis/ticket_check.h"
#include "app/argument_values.h"
#include "app/check_command.h"
#include "app/cli.h"
#include "base/json_writer.h"
#include "base/shown_text.h"
#include "store/draw_store.h"

namespace kesto5 {

namespace {

constexpr const char* kNoTickets = "No tickets yet: kesto5 tickets add N1 N2 N3 N4 N5 keeps one.\n";

// The action is part of the line, as in "kesto5: tickets add: ...", and the code is returned so
// that a caller can report and leave in one statement.
int usage(std::ostream& err, const char* action, const std::string& message) {
    err << "kesto5: tickets " << action << ": " << message << '\n';
    return kExitUsage;
}

// For a store call that failed. The store's own message says what went wrong, so no action is
// named.
int storeFailure(std::ostream& err, const std::string& message) {
    err << "kesto5: " << message << '\n';
    return kExitFailure;
}

// A ticket id as the store gives them: 1 to 2147483647, in plain digits.
std::optional<int> ticketIdOf(std::string_view word) {
    // 2147483647 has ten digits, so longer words are refused before the sum could overflow a long
    // long. Leading zeros count towards the ten.
    if (word.empty() || word.size() > 10) return std::nullopt;
    long long value = 0;
    for (const char ch : word) {
        // Signs and blanks fail here too: +5 is no id.
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    // Ten digits can still be too many for an int: 2147483648 passes the loop and is refused here,
    // as is 0. After this test the cast loses nothing.
    if (value < 1 || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// The ids given as operands, in order, each once however often it is given; fails with
// the line naming a word that is none.
Outcome<std::vector<int>> idsOf(const ParsedArguments& parsed) {
    std::vector<int> ids;
    for (const std::string& word : parsed.operands) {
        const std::optional<int> id = ticketIdOf(word);
        if (!id) return Failure{quoted(word) + " is not a ticket id (see kesto5 tickets list)"};
        // The search keeps the ids in the order they were typed: 7 3 7 gives 7, 3.
        if (std::ranges::find(ids, *id) == ids.end()) ids.push_back(*id);
    }
    return ids;
}

std::string idList(const std::vector<int>& ids) {
    std::string text;
    for (const int id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id);
    return text;
}

// Needs at least one id, or the plural would stand with nothing after it; both callers test for
// that first.
std::string noSuchTickets(const std::vector<int>& missing) {
    return (missing.size() == 1 ? "no ticket has the id " : "no tickets have the ids ") + idList(missing);
}

// The one JSON shape of a ticket, used by list and check alike. All five keys are written each
// time, with null for a missing last draw or label, so a reader need not test whether a key is
// there.
void writeTicket(JsonWriter& json, const StoredTicket& stored) {
    const Ticket& t = stored.ticket;
    json.beginObject().key("id").value(stored.id);
    // The bounds are the first and the last index, both included, hence the minus one.
    json.key("numbers").array(t.numbers, 0, kTicketNumbers - 1);
    json.key("from").value(dateOf(t.firstDraw)).key("to");
    if (t.lastDraw)
        json.value(dateOf(*t.lastDraw));
    else
        json.null();
    json.key("label");
    if (t.label.empty())
        json.null();
    else
        json.value(t.label);
    json.endObject();
}

// The label as a terminal may show it: never a control byte of the player's text.
std::string shownLabel(const std::string& label) { return shownText(label, kTicketLabelCharacters); }

std::string rangeText(const Ticket& t) {
    return "from " + dateOf(t.firstDraw) + (t.lastDraw ? " to " + dateOf(*t.lastDraw) : ", every draw on");
}

int runAdd(const DrawArchive& base, const std::string& dataDir, const ParsedArguments& parsed, std::ostream& out,
           std::ostream& err) {
    // Every argument is checked before the store is constructed further down, so an add with a bad
    // option never reaches it.
    const Outcome<TicketNumbers> numbers = ticketNumbersArgument(parsed.operands);
    if (!numbers) return usage(err, "add", numbers.error());
    // The first draw of 0 only holds the place. Without --from, addTicket learns from its second
    // argument that no draw was named, and the ticket starts after the newest draw stored.
    Ticket ticket{*numbers, 0, std::nullopt, {}};
    const std::string context = " for a ticket";
    if (const std::string* from = parsed.find("--from")) {
        // The range ends at kMaxDrawCount - 1 and not at the newest draw held, because a ticket
        // may be for draws still to come.
        const Outcome<int> first = drawDateOption("--from", *from, 0, kMaxDrawCount - 1, context);
        if (!first) return usage(err, "add", first.error());
        ticket.firstDraw = *first;
    }
    if (const std::string* to = parsed.find("--to")) {
        const Outcome<int> last = drawDateOption("--to", *to, 0, kMaxDrawCount - 1, context);
        if (!last) return usage(err, "add", last.error());
        ticket.lastDraw = *last;
    }
    // An empty label is no label.
    if (const std::string* label = parsed.find("--label")) {
        if (const auto fault = ticketLabelFault(*label)) return usage(err, "add", "--label: " + *fault);
        ticket.label = *label;
    }
    DrawStore store(dataDir, base, kCommandLineLockPatience);
    const Outcome<DrawStore::TicketAdd> add = store.addTicket(ticket, !parsed.has("--from"));
    // There are two ways to fail. A failed outcome is the store's trouble and ends with
    // kExitFailure; an outcome without an added ticket is a refusal of the ticket itself and ends
    // with the usage code and the reason.
    if (!add) return storeFailure(err, add.error());
    if (!add->added) return usage(err, "add", add->refusal);
    // The bare id is the whole output, so a script can pass it on to remove or check as it stands.
    out << add->added->id << '\n';
    return kExitOk;
}

int runList(const std::vector<StoredTicket>& tickets, const ParsedArguments& parsed, std::ostream& out) {
    if (parsed.has("--json")) {
        JsonWriter json(out);
        json.beginArray();
        for (const StoredTicket& t : tickets) writeTicket(json, t);
        json.endArray();
        out << '\n';
        return kExitOk;
    }
    if (tickets.empty()) {
        out << kNoTickets;
        return kExitOk;
    }
    // The last ticket sets the width of the id column, which relies on the ids rising through the
    // list: a last id of 1234 gives 4. The minimum of 2 is the heading's own width. back() is
    // allowed because an empty list has returned above.
    const int width = std::max(2, static_cast<int>(std::to_string(tickets.back().id).size()));
    char line[160];
    std::snprintf(line, sizeof line, "%*s  %-14s  %-10s  %-10s  %s\n", width, "id", "numbers", "from", "to", "label");
    out << line;
    for (const StoredTicket& t : tickets) {
        const std::string to = t.ticket.lastDraw ? dateOf(*t.ticket.lastDraw) : "-";
        // The label stays out of the buffer and goes straight to the stream: 40 characters can
        // take many more bytes in UTF-8 or once escaped, and snprintf would cut them off. The
        // columns before it are short.
        std::snprintf(line, sizeof line, "%*d  %-14s  %-10s  %-10s  ", width, t.id, numbersText(t.ticket.numbers).c_str(),
                      dateOf(t.ticket.firstDraw).c_str(), to.c_str());
        out << line << shownLabel(t.ticket.label) << '\n';
    }
    return kExitOk;
}

// The tickets come by value because the chosen ones replace them below. With no id given they stay
// whole, which is how a plain check covers every ticket.
int runCheckTickets(const DrawArchive& archive, std::vector<StoredTicket> tickets, const ParsedArguments& parsed,
                    std::ostream& out, std::ostream& err) {
    // The ids are read only now, after the store was loaded, so a store that cannot be read is
    // reported ahead of a word that is no id.
    const Outcome<std::vector<int>> ids = idsOf(parsed);
    if (!ids) return usage(err, "check", ids.error());
    if (!ids->empty()) {
        std::vector<StoredTicket> chosen;
        std::vector<int> missing;
        // The loop runs to its end even after an unknown id, so that one message names all of
        // them. The chosen tickets follow the operands: check 5 2 shows ticket 5 first.
        for (const int id : *ids) {
            const auto it = std::ranges::find(tickets, id, &StoredTicket::id);
            if (it == tickets.end()) {
                if (std::ranges::find(missing, id) == missing.end()) missing.push_back(id);
            } else {
                chosen.push_back(*it);
            }
        }
        if (!missing.empty()) return usage(err, "check", noSuchTickets(missing));
        tickets = std::move(chosen);
    }
    // Built in the order of the tickets, because both loops below pair checks[k] with tickets[k]
    // by index alone.
    std::vector<Ticket> plain;
    for (const StoredTicket& t : tickets) plain.push_back(t.ticket);
    const std::vector<TicketCheck> checks = checkTickets(plain, archive.history());
    if (parsed.has("--json")) {
        JsonWriter json(out);
        json.beginArray();
        for (std::size_t k = 0; k < tickets.size(); ++k) {
            // The ticket sits under a key of its own, and the keys of the check are written beside
            // it, so the object must still be open when writeCheckKeys is called.
            json.beginObject().key("ticket");
            writeTicket(json, tickets[k]);
            writeCheckKeys(json, checks[k]);
            json.endObject();
        }
        json.endArray();
        out << '\n';
        return kExitOk;
    }
    if (tickets.empty()) out << kNoTickets;
    for (std::size_t k = 0; k < tickets.size(); ++k) {
        const StoredTicket& t = tickets[k];
        // The blank line goes before each block but the first, so none trails after the last.
        out << (k == 0 ? "" : "\n") << "ticket " << t.id << ": " << numbersText(t.ticket.numbers) << ", "
            << rangeText(t.ticket);
        if (!t.ticket.label.empty()) out << ", " << quoted(t.ticket.label);
        out << '\n';
        writeCheckTable(checks[k], out);
    }
    return kExitOk;
}

}  // namespace

int runTicketsAction(TicketsAction action, const DrawArchive& base, const std::string& dataDir,
                     const ParsedArguments& parsed, std::ostream& out, std::ostream& err) {
    // add leaves before the shared store is constructed, as runAdd makes its own.
    if (action == TicketsAction::add) return runAdd(base, dataDir, parsed, out, err);
    DrawStore store(dataDir, base, kCommandLineLockPatience);
    if (action == TicketsAction::remove) {
        const Outcome<std::vector<int>> ids = idsOf(parsed);
        if (!ids) return usage(err, "remove", ids.error());
        // The outcome lists the ids the store does not hold. One such id calls off the whole
        // removal: with 9 unknown, remove 4 9 keeps ticket 4.
        const Outcome<std::vector<int>> missing = store.removeTickets(*ids);
        if (!missing) return storeFailure(err, missing.error());
        if (!missing->empty()) return usage(err, "remove", noSuchTickets(*missing) + "; nothing was removed");
        out << (ids->size() == 1 ? "removed ticket " : "removed tickets ") << idList(*ids) << '\n';
        return kExitOk;
    }
    // The draws first, as every subcommand reads them: a store whose draws cannot be
    // read gives no answer about its tickets either.
    const Outcome<DrawArchive> archive = store.load();
    if (!archive) return storeFailure(err, archive.error());
    Outcome<std::vector<StoredTicket>> tickets = store.loadTickets();
    if (!tickets) return storeFailure(err, tickets.error());
    if (action == TicketsAction::list) return runList(*tickets, parsed, out);
    // The archive passed on is the loaded one, with the saved draws laid over the base, so those
    // draws count in the check.
    return runCheckTickets(*archive, std::move(*tickets), parsed, out, err);
}

std::string ticketsDetails() {
    return "A ticket is five numbers you play, the first draw it is played for, optionally the\n"
           "last (without one it is played every day on), and optionally a label. Tickets are\n"
           "kept in the store of saved draws (--data-dir DIR: DIR/draws.sqlite), each under an\n"
           "id that is never given again, and nowhere else: --builtin, which leaves the store\n"
           "out, is refused here.\n"
           "\n"
           "  kesto5 tickets add N1 N2 N3 N4 N5 [--from DATE] [--to DATE] [--label TEXT]\n"
           "  kesto5 tickets list [--json]\n"
           "  kesto5 tickets remove ID...\n"
           "  kesto5 tickets check [ID...] [--json]\n"
           "\n"
           "kesto5 tickets ACTION --help tells more of each.\n";
}

std::string ticketsAddDetails() {
    return "Prints the new ticket's id. Without --from the ticket is played from the draw after\n"
           "the newest one the store holds when the ticket is stored. The label is any text of\n"
           "at most 40 characters (UTF-8); a terminal is shown it with its control characters\n"
           "escaped.\n";
}

// These keys are the ones writeTicket writes, in its order; the two have to change together.
std::string ticketsListDetails() {
    return "--json writes an array of {id, numbers, from, to, label}: to and label are null\n"
           "when the ticket has none.\n";
}

std::string ticketsCheckDetails() {
    return "Every ticket, or those of the ids given, is checked against each draw of its range\n"
           "that the archive holds, as kesto5 check checks five numbers against every draw:\n"
           "the counts of 0 to 5 numbers matched, with and without the bonus, beside their\n"
           "chance, every draw with 3 or more, and the newest draw of the range. A ticket whose\n"
           "first draw is still to come has no draw checked yet.\n"
           "\n"
           "--json writes an array with one object a ticket: ticket, as tickets list writes it,\n"
           "then the keys of kesto5 check --json (draws, matches, matchesWithBonus, hits,\n"
           "newest, bestMatch, bestDates, chance, chanceWithBonus).\n";
}

}  // namespace kesto5
