#pragma once

// Wheels: the player's numbers put into the places of a committed design, so that
// whenever m of the five drawn numbers are among them (the keys drawn, where there are
// keys), some ticket holds t of them. A wheel is only ever made together with its
// exact check; one that fails it is never handed out.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/design_coverage.h"
#include "archive/ticket.h"
#include "base/outcome.h"

namespace kesto5 {

inline constexpr int kLeastWheelNumbers = 6;  // five would be one ticket
inline constexpr int kMostKeys = kTicketNumbers - 1;
inline constexpr int kMostWheelTickets = 5000;

// "t if m": when m of the five drawn are among the wheel's numbers, a ticket holds t.
struct Guarantee {
    int t = 0;
    int m = 0;
    friend bool operator==(const Guarantee&, const Guarantee&) = default;
};

// "3 if 4".
std::string guaranteeText(Guarantee g);
// "3if4" (or "3 if 4"); empty for anything that is not 1 <= t <= m <= 5.
std::optional<Guarantee> parseGuarantee(std::string_view text);

// What a set of tickets gives on the numbers it is checked on, counted over every
// draw of the game. For j = 0..5 drawn among the v numbers there are
// C(v, j) C(39 - v, 5 - j) draws, and each j-set of the numbers stands for as many.
struct WheelWins {
    int numbers = 0;
    std::array<double, kTicketNumbers + 1> draws{};  // draws with j of the numbers
    // The least best match over those draws: the guarantee "leastBest[j] if j".
    std::array<int, kTicketNumbers + 1> leastBest{-1, -1, -1, -1, -1, -1};
    // share[j][b]: of the draws with j of the numbers, the share whose best ticket holds b.
    std::array<std::array<double, kTicketNumbers + 1>, kTicketNumbers + 1> share{};
};

struct WheelCheck {
    std::vector<std::uint8_t> numbers;  // the numbers checked on, ascending
    std::vector<std::uint8_t> keys;     // ascending; the guarantees below assume them drawn
    WheelWins wins;
    // leastWithKeys[j]: the least best match over the draws with j of the numbers that
    // hold every key (-1 where no draw does); equal to wins.leastBest without keys.
    std::array<int, kTicketNumbers + 1> leastWithKeys{-1, -1, -1, -1, -1, -1};

    bool holds(Guarantee g) const;
};

// The exact check of any tickets on the given numbers (every ticket number among them).
WheelCheck checkWheel(std::span<const std::uint8_t> numbers, std::span<const std::uint8_t> keys,
                      std::span<const TicketNumbers> tickets);
// The tickets on the numbers they use, as a player brings them.
WheelCheck checkTickets(std::span<const TicketNumbers> tickets);

// The chance in one draw of the guarantee's condition: the keys drawn and at least
// m - keys of the other numbers.
double conditionChance(int numbers, int keys, int m);

// A wheel that passed its check; there is no other way to get one.
class CheckedWheel {
public:
    // Checks the tickets; fails unless they give the guarantee on the numbers.
    static Outcome<CheckedWheel> of(std::vector<std::uint8_t> numbers, std::vector<std::uint8_t> keys, Guarantee guarantee,
                                    std::vector<TicketNumbers> tickets);

    // The numbers in the order the player gave them; the keys among them.
    const std::vector<std::uint8_t>& numbers() const { return numbers_; }
    const std::vector<std::uint8_t>& keys() const { return keys_; }
    Guarantee guarantee() const { return guarantee_; }
    const std::vector<TicketNumbers>& tickets() const { return tickets_; }
    const WheelCheck& check() const { return check_; }
    double conditionChance() const;

private:
    CheckedWheel() = default;

    std::vector<std::uint8_t> numbers_;
    std::vector<std::uint8_t> keys_;
    Guarantee guarantee_;
    std::vector<TicketNumbers> tickets_;
    WheelCheck check_;
};

// The tickets of a wheel: the design for v - c numbers, tickets of 5 - c and "t - c if
// m - c", its places taken by the non-key numbers in the order given, and the keys
// added to every ticket. Fails with one line for numbers that are no wheel's, a key
// that is not one of them, or a guarantee the program cannot give, naming the nearest
// one it can.
Outcome<CheckedWheel> makeWheel(std::span<const int> numbers, std::span<const int> keys, Guarantee guarantee);

// How many tickets the wheel takes; empty where the program holds no design.
std::optional<int> wheelSize(int numbers, int keys, Guarantee guarantee);

// The guarantee nearest the one wanted that the program can give on so many numbers
// and keys: the fewest steps of t and m away, the smaller wheel of two as near.
std::optional<Guarantee> nearestGuarantee(int numbers, int keys, Guarantee wanted);

}  // namespace kesto5
