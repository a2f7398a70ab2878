/*
 * Makes a set of five-number tickets that keeps a stated guarantee, checks such a set read from a
 * file, or lists the designs the program holds. runWheel picks the Subcommand by the first
 * argument, parses the rest against its options and calls runMake, runCheckFile or runList. The
 * first two both obtain a WheelCheck, whose table of wins goes out through writeWinsJson or
 * writeWinsTable. Once the arguments are parsed, the exit code passes through finished, which
 * turns a failed write of the output into an error.
 */
#include "app/wheel_command.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <vector>

#include "analysis/wheel.h"
#include "analysis/wheel_designs.h"
#include "app/argument_values.h"
#include "app/check_command.h"
#include "app/input_file.h"
#include "base/json_writer.h"
#include "base/shown_text.h"
#include "store/draw_store.h"

namespace kesto5 {

namespace {

constexpr Option kDataDir{"--data-dir", "DIR",
                          "the store of saved draws and tickets is DIR/draws.sqlite (default\n"
                          "$XDG_DATA_HOME/kesto5, or ~/.local/share/kesto5)"};

// The table only says which options exist. What they demand of each other, such as --from needing
// --add-tickets, is tested in runMake.
constexpr Option kWheelOptions[] = {
    {"--guarantee", "TifM",
     "the guarantee, 1 <= T <= M <= 5: whenever M of the five drawn numbers\n"
     "are among yours, some ticket holds T of them (required; e.g. 3if4)"},
    {"--keys", "K1,K2",
     "key numbers, among yours: on every ticket, and the guarantee holds when\n"
     "they are drawn (at most 4, each fewer than T)"},
    {"--json", "", "one JSON object instead of a table"},
    {"--add-tickets", "", "keep every ticket of the wheel in My Tickets, all in one write"},
    {"--from", "YYYY-MM-DD", "with --add-tickets: the first draw played (default the draw after the newest)"},
    {"--to", "YYYY-MM-DD", "with --add-tickets: the last draw played (default none: every draw on)"},
    {"--label", "TEXT", "with --add-tickets: a reminder of at most 40 characters on each ticket"},
    kDataDir,
};
constexpr Option kCheckOptions[] = {{"--json", "", "one JSON object instead of a table"}};
constexpr Option kListOptions[] = {{"--json", "", "one JSON array instead of a table"}};

std::string wheelOperandValues() { return "6 to 39 different numbers, each 1..39, or check or list"; }

std::string wheelDetails() {
    return "The numbers take the places of a design the program holds, in the order given, and\n"
           "the tickets are checked against every draw of the game before they are shown: for\n"
           "every count of the five drawn among your numbers, 0 to 5, the least best match of\n"
           "any ticket and the share of the draws in which the best ticket holds 0 to 5 of\n"
           "them (the table of wins). Beside it, the chance in one draw of the guarantee's\n"
           "condition and the cost in tickets: a wheel changes which combinations are played,\n"
           "never the odds of any ticket.\n"
           "\n"
           "  kesto5 wheel check FILE [--json]   any wheel: every guarantee it gives, checked\n"
           "  kesto5 wheel list [--json]         the sizes of the wheels the program holds\n"
           "\n"
           "--json writes {numbers, keys, guarantee: {t, m}, tickets: [[n1..n5], ...], wins,\n"
           "conditionChance}; wins holds for drawn = 0..5 {drawn, draws, leastBest, share},\n"
           "share the six shares of best match 0..5. With --add-tickets, ids too.\n";
}

std::string checkDetails() {
    return "FILE (- is the standard input) holds one ticket a line: five numbers 1..39, apart\n"
           "by commas as export writes numbers or by blanks; blank lines and lines starting\n"
           "with # are skipped. The wheel's numbers are those its tickets use. Every guarantee\n"
           "\"t if m\", 1 <= t <= m <= 5, is checked against every draw, with the table of wins.\n"
           "\n"
           "--json writes {numbers, tickets, guarantees: [{t, m, holds}, ...], wins}.\n";
}

// The ranges in this text mirror the loops of runList and have to change with kLeastWheelNumbers,
// kNumbers and kMostKeys.
std::string listDetails() {
    return "For 6 to 39 numbers, 0 to 4 keys and every guarantee, the tickets the program's\n"
           "wheel takes and the smallest size known for its design (the covering records and\n"
           "the sizes a search reached for five-number wheels), where there is one.\n"
           "\n"
           "--json writes [{numbers, keys, t, m, tickets, record}], record null where none is known.\n";
}

const Subcommand kWheelCheck{"wheel check", "FILE", true, "any wheel's tickets: every guarantee they give", "kesto5 wheel check mine.csv",
                             kCheckOptions, nullptr, checkDetails};
const Subcommand kWheelList{"wheel list", "", false, "the sizes of the wheels the program holds", "kesto5 wheel list --json",
                            kListOptions, nullptr, listDetails};

// The callers put "wheel: " into the message themselves, because a fault in a checked file begins
// with the file's name and line instead.
int usage(std::ostream& err, const std::string& message) {
    err << "kesto5: " << message << '\n';
    return kExitUsage;
}

std::string percent(double share) {
    if (share == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", 100 * share);
    return text;
}

void writeWinsJson(JsonWriter& json, const WheelWins& wins) {
    json.beginArray();
    for (int j = 0; j <= kTicketNumbers; ++j) {
        const auto J = static_cast<std::size_t>(j);
        json.beginObject().key("drawn").value(j).key("draws").value(wins.draws[J]).key("leastBest");
        // A negative leastBest marks a row without a value, and null keeps that marker out of the
        // JSON.
        if (wins.leastBest[J] < 0)
            json.null();
        else
            json.value(wins.leastBest[J]);
        // Both bounds are included, so these are six shares, for a best match of 0 to 5.
        json.key("share").array(wins.share[J], 0, kTicketNumbers).endObject();
    }
    json.endArray();
}

// The rows run from five drawn down to none, the reverse of the JSON. The column widths of 16, 8,
// 10 and then 7 for each share, with two blanks between, match the heading and have to change with
// it.
void writeWinsTable(const WheelWins& wins, std::ostream& out) {
    out << "drawn among them     draws  least best   best 0   best 1   best 2   best 3   best 4   best 5\n";
    for (int j = kTicketNumbers; j >= 0; --j) {
        const auto J = static_cast<std::size_t>(j);
        char line[200];
        // The counts of draws are floating-point values; the format prints them without a
        // fraction.
        std::snprintf(line, sizeof line, "%16d  %8.0f  %10d", j, wins.draws[J], wins.leastBest[J]);
        out << line;
        for (int b = 0; b <= kTicketNumbers; ++b) {
            std::snprintf(line, sizeof line, "  %7s", percent(wins.share[J][static_cast<std::size_t>(b)]).c_str());
            out << line;
        }
        out << '\n';
    }
}

// Tests only that each word is a whole number. The range named in the message is not looked at
// here: 40 passes and goes on to makeWheel.
Outcome<std::vector<int>> numbersOf(std::span<const std::string> words, const char* what) {
    std::vector<int> numbers;
    for (const std::string& word : words) {
        const std::optional<int> n = parseWholeNumber(word);
        if (!n) return Failure{quoted(word) + " is not " + what};
        numbers.push_back(*n);
    }
    return numbers;
}

// Begins with one empty part and opens another at each separator, so empty parts are kept: 3,,7
// gives three. runCheckFile relies on this for its line count and drops the empty words of a line
// itself.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::string ticketsText(std::size_t n) { return std::to_string(n) + (n == 1 ? " ticket" : " tickets"); }

// Works in three stages: all options are checked, then the wheel is made, and only then are its
// tickets stored. Printing comes last, because the output includes the ids the store gave. A
// failure at one stage leaves the later ones undone.
int runMake(const DrawArchive& base, const ParsedArguments& parsed, const CommandLineIo& io) {
    const Outcome<std::vector<int>> numbers = numbersOf(parsed.operands, "a number 1..39");
    if (!numbers) return usage(io.err, "wheel: " + numbers.error());
    const std::string* guaranteeWord = parsed.find("--guarantee");
    if (guaranteeWord == nullptr) return usage(io.err, "wheel: --guarantee is required, e.g. --guarantee 3if4");
    const std::optional<Guarantee> guarantee = parseGuarantee(*guaranteeWord);
    if (!guarantee)
        return usage(io.err, "wheel: --guarantee: " + quoted(*guaranteeWord) + " is not TifM with 1 <= T <= M <= 5, e.g. 3if4");
    std::vector<int> keys;
    if (const std::string* keyWords = parsed.find("--keys")) {
        const Outcome<std::vector<int>> k = numbersOf(splitAt(*keyWords, ','), "a key number 1..39");
        if (!k) return usage(io.err, "wheel: --keys: " + k.error());
        keys = *k;
    }
    const bool add = parsed.has("--add-tickets");
    // These three say something only about stored tickets, so without --add-tickets they are
    // refused instead of being dropped in silence.
    for (const char* option : {"--from", "--to", "--label"})
        if (!add && parsed.has(option)) return usage(io.err, "wheel: " + std::string(option) + " is only for --add-tickets");
    // Holds the dates and the label that all tickets of the wheel share; its own numbers are not
    // used.
    Ticket model{};
    if (const std::string* from = parsed.find("--from")) {
        const Outcome<int> first = drawDateOption("--from", *from, 0, kMaxDrawCount - 1, " for a ticket");
        if (!first) return usage(io.err, "wheel: " + first.error());
        model.firstDraw = *first;
    }
    if (const std::string* to = parsed.find("--to")) {
        const Outcome<int> last = drawDateOption("--to", *to, 0, kMaxDrawCount - 1, " for a ticket");
        if (!last) return usage(io.err, "wheel: " + last.error());
        model.lastDraw = *last;
    }
    if (const std::string* label = parsed.find("--label")) {
        if (const auto fault = ticketLabelFault(*label)) return usage(io.err, "wheel: --label: " + *fault);
        model.label = *label;
    }
    // A combination for which no wheel can be given counts as a usage error, with makeWheel's
    // reason.
    const Outcome<CheckedWheel> wheel = makeWheel(*numbers, keys, *guarantee);
    if (!wheel) return usage(io.err, "wheel: " + wheel.error());

    std::vector<StoredTicket> added;
    if (add) {
        const std::string* dir = parsed.find("--data-dir");
        const Outcome<std::string> dataDir = dir ? Outcome<std::string>(*dir) : DrawStore::defaultDataDir();
        if (!dataDir) {
            io.err << "kesto5: " << dataDir.error() << '\n';
            return kExitFailure;
        }
        std::vector<Ticket> tickets;
        for (const TicketNumbers& t : wheel->tickets()) tickets.push_back(Ticket{t, model.firstDraw, model.lastDraw, model.label});
        DrawStore store(*dataDir, base);
        // The whole wheel goes to the store in one call, for one write. The second argument tells
        // that no first draw was named, so the 0 in the model is not to be taken as one.
        const Outcome<DrawStore::TicketsAdd> stored = store.addTickets(std::move(tickets), !parsed.has("--from"));
        if (!stored) {
            io.err << "kesto5: " << stored.error() << '\n';
            return kExitFailure;
        }
        // No ticket back means a refusal, with its reason beside it. From here on added holds at
        // least one ticket when add is set, which front() and back() at the end depend on.
        if (stored->added.empty()) return usage(io.err, "wheel: " + stored->refusal);
        added = stored->added;
    }

    const WheelCheck& check = wheel->check();
    const Guarantee g = wheel->guarantee();
    if (parsed.has("--json")) {
        JsonWriter json(io.out);
        json.beginObject().key("numbers").array(wheel->numbers(), 0, wheel->numbers().size() - 1);
        json.key("keys").beginArray();
        // The keys are 8-bit values, and the widening to int has them written as numbers and not
        // as characters.
        for (const std::uint8_t k : wheel->keys()) json.value(int{k});
        json.endArray();
        json.key("guarantee").beginObject().key("t").value(g.t).key("m").value(g.m).endObject();
        json.key("tickets").beginArray();
        for (const TicketNumbers& t : wheel->tickets()) json.array(t, 0, kTicketNumbers - 1);
        json.endArray().key("wins");
        writeWinsJson(json, check.wins);
        json.key("conditionChance").value(wheel->conditionChance());
        // The key is there only with --add-tickets; otherwise it is left out, not written as an
        // empty array.
        if (add) {
            json.key("ids").beginArray();
            for (const StoredTicket& t : added) json.value(t.id);
            json.endArray();
        }
        json.endObject();
        io.out << '\n';
        return kExitOk;
    }
    io.out << "wheel " << numbersText(wheel->numbers());
    if (!wheel->keys().empty()) io.out << ", keys " << numbersText(wheel->keys());
    io.out << ": " << guaranteeText(g) << ", " << ticketsText(wheel->tickets().size())
           << ", checked against every draw\n\n";
    for (std::size_t i = 0; i < wheel->tickets().size(); ++i) {
        char line[64];
        // The count from 1 is the ticket's place in the wheel, not its id in the store.
        std::snprintf(line, sizeof line, "%5zu  %s\n", i + 1, numbersText(wheel->tickets()[i]).c_str());
        io.out << line;
    }
    const double chance = wheel->conditionChance();
    // With keys the condition is narrower, since they must be drawn too; the sentence names them
    // so that it fits the chance printed after it.
    io.out << "\nThe guarantee's condition, " << (wheel->keys().empty() ? "" : "the keys and ") << g.m << " of the five drawn among the "
           << wheel->numbers().size() << " numbers, has a chance of " << oddsText(chance) << " a draw (" << percent(chance)
           << "); the wheel costs " << ticketsText(wheel->tickets().size())
           << " a draw.\nA wheel changes which combinations are played, never the odds of any ticket.\n\n";
    writeWinsTable(check.wins, io.out);
    if (add)
        io.out << "\nKept in My Tickets: " << ticketsText(added.size()) << ", ids " << added.front().id << " to "
               << added.back().id << ".\n";
    return kExitOk;
}

int runCheckFile(const ParsedArguments& parsed, const CommandLineIo& io) {
    const std::string& file = *parsed.operand;
    // Input that cannot be read ends with kExitFailure, while a bad line in it ends with the usage
    // code.
    const Outcome<std::string> text = readInputFile(file, io.in, io.inFd);
    if (!text) {
        io.err << "kesto5: " << text.error() << '\n';
        return kExitFailure;
    }
    const std::string shown = file == "-" ? "<stdin>" : shownPath(file);
    std::vector<TicketNumbers> tickets;
    int lineNumber = 0;
    // Empty lines come through the split as well, so lineNumber agrees with the file. Each line is
    // a copy, because the steps below edit it.
    for (std::string line : splitAt(*text, '\n')) {
        ++lineNumber;
        // Splitting at the line feed leaves the carriage return of a CRLF ending on the line,
        // where it would cling to the last number.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A UTF-8 byte order mark can stand at the very start of the text. Left there, it would
        // spoil the first number or hide a leading #.
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        // With commas and tabs turned into blanks, one split serves every layout: "3, 7,12" gives
        // the words 3, 7 and 12 once the empty ones are dropped.
        std::ranges::replace(line, ',', ' ');
        std::ranges::replace(line, '\t', ' ');
        std::vector<std::string> words;
        for (const std::string& w : splitAt(line, ' '))
            if (!w.empty()) words.push_back(w);
        // The test for no words has to come first, as front() needs one. A # counts only at the
        // start of the first word; further on it reaches the number parser.
        if (words.empty() || words.front().starts_with("#")) continue;
        const Outcome<TicketNumbers> numbers = ticketNumbersArgument(words);
        // The first bad line ends the run, reported as file:line: and the reason, as in
        // "mine.csv:3: ...".
        if (!numbers) return usage(io.err, shown + ":" + std::to_string(lineNumber) + ": " + numbers.error());
        tickets.push_back(*numbers);
    }
    // Besides the message, this keeps the set from being empty below, where size() - 1 would wrap
    // round to a huge index if there were no numbers.
    if (tickets.empty()) return usage(io.err, shown + ": no tickets: one ticket of five numbers a line is needed");
    // No history is passed, unlike in the check of stored tickets: this one runs over every draw
    // the game can have.
    const WheelCheck check = checkTickets(tickets);
    if (parsed.has("--json")) {
        JsonWriter json(io.out);
        json.beginObject().key("numbers").array(check.numbers, 0, check.numbers.size() - 1);
        json.key("tickets").beginArray();
        for (const TicketNumbers& t : tickets) json.array(t, 0, kTicketNumbers - 1);
        json.endArray().key("guarantees").beginArray();
        // t stops at m, because no ticket can be sure of more matches than there are numbers drawn
        // from the set; that leaves 15 pairs.
        for (int m = 1; m <= kTicketNumbers; ++m)
            for (int t = 1; t <= m; ++t)
                json.beginObject().key("t").value(t).key("m").value(m).key("holds").value(check.holds({t, m})).endObject();
        json.endArray().key("wins");
        writeWinsJson(json, check.wins);
        json.endObject();
        io.out << '\n';
        return kExitOk;
    }
    io.out << ticketsText(tickets.size()) << " on " << check.numbers.size() << " numbers: " << numbersText(check.numbers)
           << "\n\nGuarantees, checked against every draw (t if m: when m of the five drawn are among\n"
              "the numbers, some ticket holds t of them):\n";
    for (int m = 1; m <= kTicketNumbers; ++m) {
        io.out << "  ";
        // The blank after "no" makes it as wide as "yes", so the columns stay in line.
        for (int t = 1; t <= m; ++t) io.out << guaranteeText({t, m}) << (check.holds({t, m}) ? " yes" : " no ") << "   ";
        io.out << '\n';
    }
    io.out << '\n';
    writeWinsTable(check.wins, io.out);
    return kExitOk;
}

int runList(const ParsedArguments& parsed, const CommandLineIo& io) {
    const bool json = parsed.has("--json");
    JsonWriter writer(io.out);
    if (json)
        writer.beginArray();
    else
        io.out << "numbers  keys  guarantee  tickets  record\n";
    // t starts at c + 1: the keys are on every ticket, so when they are drawn they alone already
    // give c matches.
    for (int v = kLeastWheelNumbers; v <= kNumbers; ++v)
        for (int c = 0; c <= kMostKeys; ++c)
            for (int m = 1; m <= kTicketNumbers; ++m)
                for (int t = c + 1; t <= m; ++t) {
                    // The keys fill c places on each ticket and count as drawn, so the design has
                    // to cover only the rest. For 10 numbers with 1 key and 3if4 it is one of 9
                    // numbers, 4 a ticket, 2 if 3. Combinations without a design are passed over.
                    const WheelDesign* d = findWheelDesign(v - c, kTicketNumbers - c, t - c, m - c);
                    if (d == nullptr) continue;
                    if (json) {
                        writer.beginObject().key("numbers").value(v).key("keys").value(c).key("t").value(t).key("m").value(m);
                        writer.key("tickets").value(int{d->tickets}).key("record");
                        // A record of 0 means that none is known: null here, a dash in the table.
                        if (d->record == 0)
                            writer.null();
                        else
                            writer.value(int{d->record});
                        writer.endObject();
                    } else {
                        char line[80];
                        // The temporary strings behind c_str() live until this statement ends,
                        // long enough for snprintf to copy them.
                        std::snprintf(line, sizeof line, "%7d  %4d  %9s  %7d  %6s\n", v, c, guaranteeText({t, m}).c_str(),
                                      int{d->tickets}, d->record == 0 ? "-" : std::to_string(d->record).c_str());
                        io.out << line;
                    }
                }
    if (json) {
        writer.endArray();
        io.out << '\n';
    }
    return kExitOk;
}

// Output is buffered, so a full disk or a closed pipe may show only at the flush; without this
// test a cut-off table would end with success. Any other code passes unchanged.
int finished(int code, const CommandLineIo& io) {
    if (code != kExitOk) return code;
    io.out.flush();
    if (io.out) return kExitOk;
    io.err << "kesto5: cannot write the standard output\n";
    return kExitFailure;
}

}  // namespace

const Subcommand kWheelSubcommand{"wheel", "N1 ... Nv", true,
                                  "the fewest tickets that guarantee a win when enough of your numbers are drawn",
                                  "kesto5 wheel 3 7 12 18 21 25 30 33 36 39 --guarantee 3if4", kWheelOptions,
                                  wheelOperandValues, wheelDetails, true};

int runWheel(const DrawArchive& base, std::span<const std::string> args, const CommandLineIo& io) {
    const Subcommand* subcommand = &kWheelSubcommand;
    // check and list count only as the first word; anywhere else they are parsed like any other
    // argument.
    if (!args.empty() && args.front() == "check") subcommand = &kWheelCheck;
    if (!args.empty() && args.front() == "list") subcommand = &kWheelList;
    // The word that chose the subcommand is taken off, or it would be parsed as an operand. For a
    // plain wheel the first argument may already be a number and stays.
    if (subcommand != &kWheelSubcommand) args = args.subspan(1);
    const Outcome<ParsedArguments> parsed = parseArguments(*subcommand, args);
    if (!parsed) return usage(io.err, parsed.error());
    if (parsed->help) {
        io.out << subcommandHelp(*subcommand);
        return finished(kExitOk, io);
    }
    if (subcommand == &kWheelCheck) return finished(runCheckFile(*parsed, io), io);
    if (subcommand == &kWheelList) return finished(runList(*parsed, io), io);
    return finished(runMake(base, *parsed, io), io);
}

}  // namespace kesto5
