#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "archive/draw.h"
#include "base/outcome.h"

namespace kesto5 {

inline constexpr int kTicketNumbers = 5;  // a ticket plays five numbers
// A label is a reminder ("office pool"), short enough for one line of a list.
inline constexpr std::size_t kTicketLabelCharacters = 40;

// Five different numbers 1..39, ascending.
using TicketNumbers = std::array<std::uint8_t, kTicketNumbers>;

// Five numbers as a ticket takes them, ascending; fails with a one-line reason for
// a count other than five, a number outside 1..39 or a number given twice.
Outcome<TicketNumbers> ticketNumbersOf(std::span<const int> numbers);

// "3 12 19 27 38".
std::string numbersText(std::span<const std::uint8_t> numbers);

// A ticket: its numbers, played for every draw from history index firstDraw to
// lastDraw, or to the newest draw and on while lastDraw is empty.
struct Ticket {
    TicketNumbers numbers{};
    int firstDraw = 0;
    std::optional<int> lastDraw;
    std::string label;  // empty when the player gave none
    friend bool operator==(const Ticket&, const Ticket&) = default;
};

// What makes a label no ticket's, in plain words: more than 40 characters, or bytes
// that are not UTF-8 text (which no list or JSON could show as the player wrote it).
std::optional<std::string> ticketLabelFault(std::string_view label);

// What makes a range no ticket's: a first draw before the first draw of the game or
// past the last the archive can hold, or a last draw before the first.
std::optional<std::string> ticketRangeFault(long long firstDraw, std::optional<long long> lastDraw);

}  // namespace kesto5
