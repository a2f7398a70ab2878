#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/draw.h"
#include "archive/ticket.h"

namespace kesto5 {

inline constexpr int kMatchLevels = kTicketNumbers + 1;  // 0..5 regular numbers matched
inline constexpr int kHitMatches = 3;  // a draw matching this many or more is a hit

// Bits 1..39 for the numbers 1..39; 0 and anything above 39 set no bit.
std::uint64_t numbersMask(std::span<const std::uint8_t> numbers);

// A history as one 64-bit word per draw, made once for checking many tickets: the
// regular numbers as bits 1..39, the bonus number in the top byte, so that a match is
// one AND and one population count.
class DrawMasks {
public:
    explicit DrawMasks(std::span<const Draw> history);

    int drawCount() const { return static_cast<int>(words_.size()); }
    std::uint64_t word(int historyIndex) const { return words_[static_cast<std::size_t>(historyIndex)]; }
    std::span<const std::uint64_t> words() const { return words_; }

private:
    std::vector<std::uint64_t> words_;
};

// What one draw did to a ticket.
struct DrawResult {
    int historyIndex = 0;
    int matched = 0;     // how many of the draw's five regular numbers the ticket holds
    bool bonus = false;  // the ticket holds the draw's bonus number
    std::array<std::uint8_t, kTicketNumbers> matchedNumbers{};  // the first `matched`, ascending

    std::span<const std::uint8_t> numbers() const {
        return {matchedNumbers.data(), static_cast<std::size_t>(matched)};
    }
    friend bool operator==(const DrawResult&, const DrawResult&) = default;
};

// Draw historyIndex (0 <= historyIndex < masks.drawCount()) against five numbers.
DrawResult drawResultOf(const TicketNumbers& numbers, const DrawMasks& masks, int historyIndex);

// A ticket against the draws of its range that the history holds: from
// max(firstDraw, 0) to the newest draw or lastDraw, whichever comes first.
struct TicketCheck {
    TicketNumbers numbers{};
    int firstDraw = 0;  // the draws checked are firstDraw .. firstDraw + draws - 1
    int draws = 0;      // 0 for a ticket whose range holds no draw yet
    std::array<int, kMatchLevels> matches{};           // draws with j regular numbers matched
    std::array<int, kMatchLevels> matchesWithBonus{};  // of those, the draws whose bonus it also holds
    std::vector<DrawResult> hits;       // every draw of kHitMatches or more, oldest first
    std::optional<DrawResult> newest;   // the newest draw checked (the last of an ended ticket); empty when none
    std::optional<int> bestMatch;       // the most regular numbers any draw matched; empty when none
    std::vector<int> bestDraws;         // the history indices of the draws that matched bestMatch
};

TicketCheck checkTicket(const Ticket& ticket, const DrawMasks& masks);
// Many tickets against one history, its masks made once.
std::vector<TicketCheck> checkTickets(std::span<const Ticket> tickets, std::span<const Draw> history);
// A combination against every draw of the history.
TicketCheck checkCombination(const TicketNumbers& numbers, const DrawMasks& masks);

// The chance in one draw that five played numbers hold exactly j of the five regular
// numbers: C(5,j) C(34,5-j) / C(39,5).
std::array<double, kMatchLevels> matchChances();
// A chance as "1 in 103" ("1 in 9.6" below 100), or "never" for one that cannot happen.
std::string oddsText(double chance);
// The chance that they hold exactly j and the bonus too: the bonus is one of the 34
// numbers that are not regular, and 5 - j of those are played.
std::array<double, kMatchLevels> matchWithBonusChances();

}  // namespace kesto5
