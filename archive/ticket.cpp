/*
 * Checks the parts of a ticket: its five numbers, its label and its range of draws. The numbers
 * come back as a sorted array or a failure; the label and range checks return the reason for
 * refusal, or nothing when the input is acceptable. Each check stops at the first fault it finds.
 */
#include "archive/ticket.h"

#include <algorithm>

#include "archive/draw_archive.h"
#include "archive/draw_dates.h"
#include "base/shown_text.h"

namespace kesto5 {

Outcome<TicketNumbers> ticketNumbersOf(std::span<const int> numbers) {
    if (numbers.size() != kTicketNumbers)
        return Failure{"five numbers are needed, " + std::to_string(numbers.size()) +
                       (numbers.size() == 1 ? " is given" : " are given")};
    std::array<bool, kNumbers + 1> seen{};
    for (const int n : numbers) {
        // The range test must come first, as n indexes seen on the next line; 40 would fall past
        // its entries 0..39.
        if (n < 1 || n > kNumbers) return Failure{std::to_string(n) + " is not a number 1..39"};
        if (seen[static_cast<std::size_t>(n)]) return Failure{std::to_string(n) + " is given more than once"};
        seen[static_cast<std::size_t>(n)] = true;
    }
    TicketNumbers sorted{};
    std::ranges::transform(numbers, sorted.begin(), [](int n) { return static_cast<std::uint8_t>(n); });
    std::ranges::sort(sorted);
    return sorted;
}

std::string numbersText(std::span<const std::uint8_t> numbers) {
    std::string text;
    for (const std::uint8_t n : numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
    return text;
}

std::optional<std::string> ticketLabelFault(std::string_view label) {
    // Characters are counted, not bytes, so forty two-byte letters still fit the limit.
    const std::optional<std::size_t> characters = utf8Characters(label);
    if (!characters) return "the label is not UTF-8 text";
    if (*characters > kTicketLabelCharacters)
        return "the label has " + std::to_string(*characters) + " characters; at most " +
               std::to_string(kTicketLabelCharacters) + " are allowed";
    return std::nullopt;
}

std::optional<std::string> ticketRangeFault(long long firstDraw, std::optional<long long> lastDraw) {
    const auto dateOf = [](long long i) { return formatIsoDate(drawDateOf(static_cast<int>(i))); };
    // The last index allowed is 32766, since kMaxDrawCount draws are numbered from 0.
    const auto within = [](long long i) { return i >= 0 && i < kMaxDrawCount; };
    const std::string span = "the draws run from " + dateOf(0) + " to " + dateOf(kMaxDrawCount - 1);
    if (!within(firstDraw)) return "its first draw is outside the days of the game: " + span;
    if (lastDraw && !within(*lastDraw)) return "its last draw is outside the days of the game: " + span;
    // Both indexes have passed within by now, so dateOf's narrowing to int loses nothing.
    if (lastDraw && *lastDraw < firstDraw)
        return "its last draw, " + dateOf(*lastDraw) + ", comes before its first, " + dateOf(firstDraw);
    return std::nullopt;
}

}  // namespace kesto5
