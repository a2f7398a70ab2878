/*
 * Checks five numbers given as words against a whole history and writes the outcome as JSON or as
 * a text table. Words become TicketNumbers, checkCombination turns them and the draw masks into a
 * TicketCheck, and one of the two writers prints it. The writers take a finished TicketCheck and
 * compute only dates, chances and expected counts, so they serve any check of five numbers. The
 * JSON writer expects its caller to have opened the object and to close it.
 */
#include "app/check_command.h"

#include <cstdio>
#include <ostream>
#include <vector>

#include "app/argument_values.h"
#include "app/cli.h"
#include "archive/draw_dates.h"
#include "base/shown_text.h"

namespace kesto5 {

namespace {

// Cuts the text at 127 characters. The values go through C varargs, so they must match the format
// exactly, and strings must be passed as c_str().
std::string printed(const char* format, auto... values) {
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

void writeDrawResult(JsonWriter& json, const DrawResult& r) {
    json.beginObject().key("date").value(dateOf(r.historyIndex)).key("matched").beginArray();
    for (const std::uint8_t n : r.numbers()) json.value(static_cast<int>(n));
    json.endArray().key("bonus").value(r.bonus).endObject();
}

std::string resultText(const DrawResult& r) {
    std::string text = std::to_string(r.matched) + " matched";
    if (r.matched > 0) text += " (" + numbersText(r.numbers()) + ")";
    return text + (r.bonus ? ", the bonus held" : ", the bonus not held");
}

}  // namespace

std::string dateOf(int historyIndex) { return formatIsoDate(drawDateOf(historyIndex)); }

Outcome<TicketNumbers> ticketNumbersArgument(std::span<const std::string> words) {
    std::vector<int> numbers;
    for (const std::string& word : words) {
        const std::optional<int> n = parseWholeNumber(word);
        // Only words that are not plain digits fail here. A word such as 40 parses, and is left to
        // ticketNumbersOf along with the count and repeats.
        if (!n) return Failure{quoted(word) + " is not a number 1..39"};
        numbers.push_back(*n);
    }
    return ticketNumbersOf(numbers);
}

void writeCheckKeys(JsonWriter& json, const TicketCheck& check) {
    json.key("draws").value(check.draws);
    // The bounds are inclusive, so 0 to kMatchLevels - 1 writes six values, the one at index j
    // standing for j numbers matched.
    json.key("matches").array(check.matches, 0, kMatchLevels - 1);
    json.key("matchesWithBonus").array(check.matchesWithBonus, 0, kMatchLevels - 1);
    json.key("hits").beginArray();
    for (const DrawResult& hit : check.hits) writeDrawResult(json, hit);
    json.endArray().key("newest");
    // With no draw checked the key is still written, with null, so that a reader finds the same
    // keys in every object.
    if (check.newest)
        writeDrawResult(json, *check.newest);
    else
        json.null();
    json.key("bestMatch");
    if (check.bestMatch)
        json.value(*check.bestMatch);
    else
        json.null();
    json.key("bestDates").beginArray();
    for (const int i : check.bestDraws) json.value(dateOf(i));
    json.endArray();
    json.key("chance").array(matchChances(), 0, kMatchLevels - 1);
    json.key("chanceWithBonus").array(matchWithBonusChances(), 0, kMatchLevels - 1);
}

void writeCheckTable(const TicketCheck& check, std::ostream& out) {
    // Must return before the table: with no draws, bestMatch and newest are empty, and both are
    // dereferenced further down without a test.
    if (check.draws == 0) {
        out << "No draw to check yet: the first is " << dateOf(check.firstDraw) << ".\n";
        return;
    }
    // The range is inclusive: firstDraw 100 with 5 draws ends at 104.
    const int last = check.firstDraw + check.draws - 1;
    out << check.draws << (check.draws == 1 ? " draw checked, " : " draws checked, ") << dateOf(check.firstDraw) << " to " << dateOf(last) << "\n\n";
    const std::array<double, kMatchLevels> chance = matchChances();
    const std::array<double, kMatchLevels> withBonus = matchWithBonusChances();
    out << "matched  draws  expected  chance per draw    bonus held  expected  chance per draw\n";
    for (int j = kMatchLevels - 1; j >= 0; --j) {
        const auto k = static_cast<std::size_t>(j);
        // The expected count is the number of draws times the chance in one. For 3 matched the
        // chance is 10 * 561 / 575757, about 0.00974, so 1000 draws give 9.74, shown beside "1 in
        // 103". With all five matched no played number is left to be the bonus, so that chance is
        // 0 and reads "never".
        out << printed("%7d  %5d  %8.2f  %-15s    %10d  %8.2f  %s\n", j, check.matches[k], check.draws * chance[k],
                       oddsText(chance[k]).c_str(), check.matchesWithBonus[k], check.draws * withBonus[k],
                       oddsText(withBonus[k]).c_str());
    }
    out << "\nBest match: " << *check.bestMatch << " numbers, in " << check.bestDraws.size()
        << (check.bestDraws.size() == 1 ? " draw:" : " draws:");
    for (const int i : check.bestDraws) out << ' ' << dateOf(i);
    out << "\n\nDraws with " << kHitMatches << " or more matched: " << check.hits.size() << '\n';
    if (!check.hits.empty()) {
        out << "date        matched         bonus\n";
        for (const DrawResult& hit : check.hits)
            out << printed("%-10s  %-14s  %s\n", dateOf(hit.historyIndex).c_str(), numbersText(hit.numbers()).c_str(),
                           hit.bonus ? "held" : "-");
    }
    out << "\nNewest draw, " << dateOf(check.newest->historyIndex) << ": " << resultText(*check.newest) << '\n';
}

int runCheck(const DrawArchive& archive, const ParsedArguments& parsed, std::ostream& out, std::ostream& err) {
    const Outcome<TicketNumbers> numbers = ticketNumbersArgument(parsed.operands);
    if (!numbers) {
        err << "kesto5: check: " << numbers.error() << '\n';
        return kExitUsage;
    }
    // The masks are a temporary that lives until the end of this statement, which is enough
    // because the TicketCheck holds its own values and vectors.
    const TicketCheck check = checkCombination(*numbers, DrawMasks(archive.history()));
    if (parsed.has("--json")) {
        JsonWriter json(out);
        json.beginObject().key("combination").array(*numbers, 0, kTicketNumbers - 1);
        writeCheckKeys(json, check);
        json.endObject();
        out << '\n';
        return kExitOk;
    }
    out << "check " << numbersText(*numbers) << '\n';
    writeCheckTable(check, out);
    // Success here says nothing about whether the stream took the text. The caller has to flush
    // and test it.
    return kExitOk;
}

std::string checkDetails() {
    return "The five numbers are checked against every draw of the archive: how many of the\n"
           "draw's five regular numbers they hold, 0 to 5, and whether they hold its bonus\n"
           "number. The table gives the draws of each count, those of them whose bonus was\n"
           "held too, and beside them the chance of that outcome in one draw,\n"
           "C(5,j) C(34,5-j) / C(39,5), and the draws it would give on average; then the\n"
           "best match with its dates, every draw with 3 or more, and the newest draw.\n"
           "\n"
           "--json writes one object: combination; draws, how many were checked; matches\n"
           "and matchesWithBonus, six counts for 0 to 5 numbers matched, the second of the\n"
           "draws whose bonus was held too; hits, every draw with 3 or more as {date,\n"
           "matched: the regular numbers held, bonus: true when the bonus was held}; newest,\n"
           "the newest draw in the same form; bestMatch and bestDates; chance and\n"
           "chanceWithBonus, the chance of each count in one draw.\n";
}

}  // namespace kesto5
