/*
 * Turns a player's numbers into tickets by filling the places of a stored design, and works out
 * exactly what a set of tickets guarantees. makeWheel tests the input, looks up the design for the
 * numbers without the keys, builds the tickets and hands them to CheckedWheel::of, which runs
 * checkWheel and refuses tickets that miss the guarantee. checkWheel turns tickets into bit masks
 * of places among the sorted numbers, which coverageOf counts. Where no design serves,
 * nearestGuarantee supplies the alternative named in the error.
 */
#include "analysis/wheel.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

#include "analysis/wheel_designs.h"
#include "archive/draw.h"

namespace kesto5 {

namespace {

std::string countText(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Where each number stands among the sorted numbers: its place, or -1.
std::array<int, kNumbers + 1> placesOf(std::span<const std::uint8_t> sorted) {
    std::array<int, kNumbers + 1> place;
    place.fill(-1);
    // The number itself is the index, so none may exceed kNumbers. For 3, 7 and 20 the places are
    // 0, 1 and 2.
    for (std::size_t i = 0; i < sorted.size(); ++i) place[sorted[i]] = static_cast<int>(i);
    return place;
}

}  // namespace

std::string guaranteeText(Guarantee g) { return std::to_string(g.t) + " if " + std::to_string(g.m); }

std::optional<Guarantee> parseGuarantee(std::string_view text) {
    std::string compact;
    for (const char c : text)
        if (c != ' ') compact += c;
    if (compact.size() != 4 || compact.substr(1, 2) != "if") return std::nullopt;
    const int t = compact[0] - '0';
    const int m = compact[3] - '0';
    // Characters that are no digits are refused here as well: 'a' gives 49 and '/' gives -1, both
    // outside 1 <= t <= m <= 5.
    if (t < 1 || m > kTicketNumbers || t > m) return std::nullopt;
    return Guarantee{t, m};
}

bool WheelCheck::holds(Guarantee g) const {
    // A t no greater than the number of keys counts as no guarantee. m must lie in 0..5, since it
    // indexes the array below; sizes no draw reaches hold -1 there, which fails any t from 0 up.
    if (g.m > wins.numbers || (!keys.empty() && g.t <= static_cast<int>(keys.size()))) return false;
    return leastWithKeys[static_cast<std::size_t>(g.m)] >= g.t;
}

WheelCheck checkWheel(std::span<const std::uint8_t> numbers, std::span<const std::uint8_t> keys,
                      std::span<const TicketNumbers> tickets) {
    WheelCheck check;
    check.numbers.assign(numbers.begin(), numbers.end());
    std::ranges::sort(check.numbers);
    check.keys.assign(keys.begin(), keys.end());
    std::ranges::sort(check.keys);
    const std::array<int, kNumbers + 1> place = placesOf(check.numbers);
    std::vector<PlaceMask> blocks;
    blocks.reserve(tickets.size());
    for (const TicketNumbers& ticket : tickets) {
        // With the numbers 3, 7 and 20, a ticket holding 3 and 20 becomes places 0 and 2, the mask
        // 101 in binary. Numbers that are not being checked leave no bit, so they cannot add to a
        // match.
        PlaceMask b = 0;
        for (const std::uint8_t n : ticket)
            if (n >= 1 && n <= kNumbers && place[n] >= 0) b |= PlaceMask{1} << place[n];
        blocks.push_back(b);
    }
    PlaceMask required = 0;
    for (const std::uint8_t k : check.keys)
        if (k >= 1 && k <= kNumbers && place[k] >= 0) required |= PlaceMask{1} << place[k];
    const int v = static_cast<int>(check.numbers.size());
    check.wins.numbers = v;
    if (v == 0) return check;
    const DesignCoverage cover = coverageOf(v, blocks, required);
    for (int j = 0; j <= kTicketNumbers; ++j) {
        const auto J = static_cast<std::size_t>(j);
        // For 6 numbers and j = 4 this is C(6, 4) * C(33, 1) = 15 * 33 = 495 draws.
        check.wins.draws[J] = static_cast<double>(choose(v, j)) * static_cast<double>(choose(kNumbers - v, kTicketNumbers - j));
        if (j > cover.mostDrawn) continue;
        check.wins.leastBest[J] = cover.leastBest[J];
        check.leastWithKeys[J] = cover.leastBestWithRequired[J];
        // If 3 of the 6 five-number sets of 6 numbers have a best match of 4, share[5][4] is 3 / 6
        // = 0.5.
        for (int b = 0; b <= kTicketNumbers; ++b)
            check.wins.share[J][static_cast<std::size_t>(b)] =
                static_cast<double>(cover.sets[J][static_cast<std::size_t>(b)]) / static_cast<double>(choose(v, j));
    }
    return check;
}

WheelCheck checkTickets(std::span<const TicketNumbers> tickets) {
    std::vector<std::uint8_t> numbers;
    for (const TicketNumbers& ticket : tickets) numbers.insert(numbers.end(), ticket.begin(), ticket.end());
    std::ranges::sort(numbers);
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return checkWheel(numbers, {}, tickets);
}

double conditionChance(int numbers, int keys, int m) {
    double draws = 0;
    // j counts the drawn numbers of the wheel that are not keys; an m below the number of keys
    // starts it at 0. For 10 numbers, 1 key and m = 3, j runs from 2 to 4: 36 * 406 + 84 * 29 +
    // 126 * 1 = 17178 of 575757 draws, about 0.03.
    for (int j = std::max(m - keys, 0); j <= kTicketNumbers - keys; ++j)
        draws += static_cast<double>(choose(numbers - keys, j)) *
                 static_cast<double>(choose(kNumbers - numbers, kTicketNumbers - keys - j));
    return draws / static_cast<double>(choose(kNumbers, kTicketNumbers));
}

Outcome<CheckedWheel> CheckedWheel::of(std::vector<std::uint8_t> numbers, std::vector<std::uint8_t> keys, Guarantee guarantee,
                                       std::vector<TicketNumbers> tickets) {
    CheckedWheel wheel;
    // Checked before the vectors are moved from. checkWheel sorts its own copies, so numbers_
    // keeps the order given.
    wheel.check_ = checkWheel(numbers, keys, tickets);
    if (!wheel.check_.holds(guarantee))
        return Failure{"the tickets do not give " + guaranteeText(guarantee) + " on their numbers"};
    wheel.numbers_ = std::move(numbers);
    wheel.keys_ = std::move(keys);
    wheel.guarantee_ = guarantee;
    wheel.tickets_ = std::move(tickets);
    return wheel;
}

double CheckedWheel::conditionChance() const {
    // The qualifier is needed: the member of the same name hides the free function here.
    return kesto5::conditionChance(static_cast<int>(numbers_.size()), static_cast<int>(keys_.size()), guarantee_.m);
}

std::optional<int> wheelSize(int numbers, int keys, Guarantee g) {
    if (keys < 0 || keys > kMostKeys || g.t <= keys || g.m > numbers) return std::nullopt;
    // The keys go on every ticket, so the design only has to serve the rest: 10 numbers, 2 keys
    // and 4 if 5 become 8 places, tickets of 3 and 2 if 3.
    const WheelDesign* design = findWheelDesign(numbers - keys, kTicketNumbers - keys, g.t - keys, g.m - keys);
    if (design == nullptr) return std::nullopt;
    return design->tickets;
}

std::optional<Guarantee> nearestGuarantee(int numbers, int keys, Guarantee wanted) {
    std::optional<Guarantee> nearest;
    int nearestSteps = std::numeric_limits<int>::max();
    int nearestSize = 0;
    for (int t = 1; t <= kTicketNumbers; ++t)
        for (int m = t; m <= kTicketNumbers; ++m) {
            const std::optional<int> size = wheelSize(numbers, keys, {t, m});
            if (!size) continue;
            const int steps = std::abs(t - wanted.t) + std::abs(m - wanted.m);
            // When 4 if 4 is wanted, both 3 if 4 and 4 if 5 are one step away, so the smaller
            // wheel wins. At equal sizes the first one found stays, the one with the lower t.
            if (steps < nearestSteps || (steps == nearestSteps && *size < nearestSize)) {
                nearest = Guarantee{t, m};
                nearestSteps = steps;
                nearestSize = *size;
            }
        }
    return nearest;
}

Outcome<CheckedWheel> makeWheel(std::span<const int> numbers, std::span<const int> keys, Guarantee guarantee) {
    const int v = static_cast<int>(numbers.size());
    if (v < kLeastWheelNumbers || v > kNumbers)
        return Failure{"a wheel takes " + std::to_string(kLeastWheelNumbers) + " to " + std::to_string(kNumbers) +
                       " numbers, " + countText(numbers.size(), "is given", "are given")};
    std::array<bool, kNumbers + 1> seen{};
    for (const int n : numbers) {
        if (n < 1 || n > kNumbers) return Failure{std::to_string(n) + " is not a number 1..39"};
        if (seen[static_cast<std::size_t>(n)]) return Failure{std::to_string(n) + " is given more than once"};
        seen[static_cast<std::size_t>(n)] = true;
    }
    std::array<bool, kNumbers + 1> isKey{};
    for (const int k : keys) {
        if (k < 1 || k > kNumbers || !seen[static_cast<std::size_t>(k)])
            return Failure{"the key " + std::to_string(k) + " is not one of the wheel's numbers"};
        if (isKey[static_cast<std::size_t>(k)]) return Failure{"the key " + std::to_string(k) + " is given more than once"};
        isKey[static_cast<std::size_t>(k)] = true;
    }
    const int c = static_cast<int>(keys.size());
    if (c > kMostKeys) return Failure{"a wheel takes at most " + std::to_string(kMostKeys) + " keys, " + std::to_string(c) + " are given"};
    const std::optional<int> size = wheelSize(v, c, guarantee);
    if (!size || *size > kMostWheelTickets) {
        std::string why;
        // wheelSize refuses such a t whatever designs exist, so it gets a reason of its own
        // instead of the ticket limit.
        if (c > 0 && guarantee.t <= c)
            why = "with " + countText(keys.size(), "key", "keys") + " every ticket holds " + std::to_string(c) +
                  " when the keys are drawn, so " + guaranteeText(guarantee) + " says nothing";
        else
            why = guaranteeText(guarantee) + " on " + std::to_string(v) + " numbers" +
                  (c > 0 ? " with " + countText(keys.size(), "key", "keys") : std::string()) + " takes more than " +
                  std::to_string(kMostWheelTickets) + " tickets";
        const std::optional<Guarantee> nearest = nearestGuarantee(v, c, guarantee);
        if (!nearest) return Failure{why};
        return Failure{why + "; the nearest the program gives is " + guaranteeText(*nearest) + " (" +
                       countText(static_cast<std::size_t>(*wheelSize(v, c, *nearest)), "ticket", "tickets") + ")"};
    }
    // No null test is needed: wheelSize found this same cell above.
    const WheelDesign& design = *findWheelDesign(v - c, kTicketNumbers - c, guarantee.t - c, guarantee.m - c);
    std::vector<std::uint8_t> others;
    for (const int n : numbers)
        if (!isKey[static_cast<std::size_t>(n)]) others.push_back(static_cast<std::uint8_t>(n));
    std::vector<TicketNumbers> tickets;
    tickets.reserve(design.tickets);
    for (std::size_t i = 0; i < design.tickets; ++i) {
        TicketNumbers ticket{};
        std::size_t at = 0;
        for (const int k : keys) ticket[at++] = static_cast<std::uint8_t>(k);
        // A character gives its place as the distance from '0', so places run on past '9' and ':'
        // is place 10. With 3 places a ticket, ticket 2 starts at character 6. The c keys and the
        // 5 - c places fill the ticket exactly.
        for (std::size_t j = 0; j < design.ticketSize; ++j)
            ticket[at++] = others[static_cast<std::size_t>(design.blocks[i * design.ticketSize + j] - '0')];
        std::ranges::sort(ticket);
        tickets.push_back(ticket);
    }
    std::vector<std::uint8_t> wheelNumbers(numbers.size());
    std::ranges::transform(numbers, wheelNumbers.begin(), [](int n) { return static_cast<std::uint8_t>(n); });
    std::vector<std::uint8_t> wheelKeys(keys.size());
    std::ranges::transform(keys, wheelKeys.begin(), [](int n) { return static_cast<std::uint8_t>(n); });
    return CheckedWheel::of(std::move(wheelNumbers), std::move(wheelKeys), guarantee, std::move(tickets));
}

}  // namespace kesto5
