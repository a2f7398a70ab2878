/*
 * Scores tickets against a draw history by bit operations on one word per draw, and works out the
 * chance of each score. A DrawMasks is built first; checkTicket clamps the ticket's range to it,
 * tallies that range in one pass and derives the match table and best draws from the tally and the
 * collected hits. Checks of several tickets or of a bare combination go through checkTicket too,
 * while the chance functions read no history.
 */
#include "analysis/ticket_check.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>

namespace kesto5 {

namespace {

constexpr int kBonusShift = 56;  // the bonus number's byte in a draw's word
constexpr std::uint64_t kNumberBits = ((std::uint64_t{1} << kNumbers) - 1) << 1;  // bits 1..39


// The range test also keeps the shift count below 64, beyond which the shift would be undefined.
std::uint64_t bitOf(int n) { return isNumber(n) ? std::uint64_t{1} << n : 0; }

DrawResult resultOf(std::uint64_t ticketMask, std::uint64_t word, int historyIndex) {
    DrawResult r;
    r.historyIndex = historyIndex;
    // A draw without a valid bonus has 0 in its top byte, and numbersMask never sets bit 0, so
    // this is false without a special case.
    r.bonus = ((ticketMask >> (word >> kBonusShift)) & 1) != 0;
    // Each round clears the lowest set bit, which gives ascending order: common bits 4, 17 and 30
    // are stored as 4, 17, 30 with matched at 3.
    for (std::uint64_t common = word & ticketMask & kNumberBits; common != 0; common &= common - 1)
        r.matchedNumbers[static_cast<std::size_t>(r.matched++)] = static_cast<std::uint8_t>(std::countr_zero(common));
    return r;
}

// Counts indexed by 2 * matched + bonus held.
using MatchCounts = std::array<int, 2 * kMatchLevels>;

// The counts of draws first..last, their hits appended to `hits`.
MatchCounts countMatches(const DrawMasks& masks, int first, int last, std::uint64_t ticketMask,
                         std::vector<DrawResult>& hits) {
    const std::span<const std::uint64_t> words = masks.words();
    MatchCounts tally{};
    for (int i = first; i <= last; ++i) {
        const std::uint64_t word = words[static_cast<std::size_t>(i)];
        // The ticket mask has no bit above 39, so the bonus byte drops out of the AND.
        const int matched = std::popcount(word & ticketMask);
        const int bonus = static_cast<int>((ticketMask >> (word >> kBonusShift)) & 1);
        // Three matched with the bonus lands in cell 7, without it in cell 6.
        ++tally[static_cast<std::size_t>(2 * matched + bonus)];
        if (matched >= kHitMatches) hits.push_back(resultOf(ticketMask, word, i));
    }
    return tally;
}

long binomial(int n, int k) {
    long value = 1;
    // After step i the value is C(n - k + i, i), so the division is exact as long as the
    // multiplication comes first: C(5, 2) runs 1, 4, 10.
    for (int i = 1; i <= k; ++i) value = value * (n - k + i) / i;
    return value;
}

}  // namespace

std::uint64_t numbersMask(std::span<const std::uint8_t> numbers) {
    std::uint64_t mask = 0;
    for (const std::uint8_t n : numbers) mask |= bitOf(n);
    return mask;
}

DrawMasks::DrawMasks(std::span<const Draw> history) {
    words_.reserve(history.size());
    for (const Draw& d : history) {
        const std::uint64_t bonus = isNumber(d.bonus()) ? d.bonus() : 0;
        words_.push_back(numbersMask(std::span(d.cells).first<kBonusCell - 1>()) | bonus << kBonusShift);
    }
}

DrawResult drawResultOf(const TicketNumbers& numbers, const DrawMasks& masks, int historyIndex) {
    return resultOf(numbersMask(numbers), masks.word(historyIndex), historyIndex);
}

TicketCheck checkTicket(const Ticket& ticket, const DrawMasks& masks) {
    TicketCheck check;
    check.numbers = ticket.numbers;
    const int first = std::max(ticket.firstDraw, 0);
    const int last = std::min(ticket.lastDraw.value_or(masks.drawCount() - 1), masks.drawCount() - 1);
    check.firstDraw = first;
    // An empty history makes last -1 and also ends here, with newest and bestMatch left empty.
    if (last < first) return check;
    check.draws = last - first + 1;

    const std::uint64_t ticketMask = numbersMask(ticket.numbers);
    const MatchCounts counts = countMatches(masks, first, last, ticketMask, check.hits);
    for (std::size_t j = 0; j < kMatchLevels; ++j) {
        check.matchesWithBonus[j] = counts[2 * j + 1];
        check.matches[j] = counts[2 * j] + counts[2 * j + 1];
    }
    check.newest = resultOf(ticketMask, masks.word(last), last);

    // At least one draw has been tallied by now, so some level is nonzero and the search stops at
    // 0 or above.
    int best = kMatchLevels - 1;
    while (check.matches[static_cast<std::size_t>(best)] == 0) --best;
    check.bestMatch = best;
    if (best >= kHitMatches) {
        for (const DrawResult& hit : check.hits)
            if (hit.matched == best) check.bestDraws.push_back(hit.historyIndex);
    } else {
        // Short histories may hold no hit; the best draws are then found again.
        for (int i = first; i <= last; ++i)
            if (std::popcount(masks.word(i) & ticketMask) == best) check.bestDraws.push_back(i);
    }
    return check;
}

std::vector<TicketCheck> checkTickets(std::span<const Ticket> tickets, std::span<const Draw> history) {
    const DrawMasks masks(history);
    std::vector<TicketCheck> checks;
    checks.reserve(tickets.size());
    for (const Ticket& t : tickets) checks.push_back(checkTicket(t, masks));
    return checks;
}

TicketCheck checkCombination(const TicketNumbers& numbers, const DrawMasks& masks) {
    return checkTicket(Ticket{numbers, 0, std::nullopt, {}}, masks);
}

std::array<double, kMatchLevels> matchChances() {
    // C(39, 5) is 575757, so j = 3 gives 10 * 561 / 575757, about 1 in 103.
    const double all = static_cast<double>(binomial(kNumbers, kTicketNumbers));
    std::array<double, kMatchLevels> chance{};
    for (int j = 0; j < kMatchLevels; ++j)
        chance[static_cast<std::size_t>(j)] =
            static_cast<double>(binomial(kTicketNumbers, j) * binomial(kNumbers - kTicketNumbers, kTicketNumbers - j)) /
            all;
    return chance;
}

std::string oddsText(double chance) {
    if (chance <= 0) return "never";
    const double one = 1 / chance;
    char text[32];
    std::snprintf(text, sizeof text, one >= 100 ? "1 in %.0f" : "1 in %.1f", one);
    return text;
}

std::array<double, kMatchLevels> matchWithBonusChances() {
    std::array<double, kMatchLevels> chance = matchChances();
    const int others = kNumbers - kTicketNumbers;
    // For j = 4 the factor is 1/34; for j = 5 it is 0, which oddsText words as "never".
    for (int j = 0; j < kMatchLevels; ++j) chance[static_cast<std::size_t>(j)] *= static_cast<double>(kTicketNumbers - j) / others;
    return chance;
}

}  // namespace kesto5
