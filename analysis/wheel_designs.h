#pragma once

// The designs behind the wheels: for n places, tickets of k places and a guarantee
// "t if m", a small set of tickets such that every m of the n places meet some ticket
// in at least t. Made by tools/make_wheels and committed; each is checked again when a
// wheel is made of it, and all of them by a test.

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/design_coverage.h"

namespace kesto5 {

struct WheelDesign {
    std::uint8_t places;      // n
    std::uint8_t ticketSize;  // k: 5 less the key numbers
    std::uint8_t t;
    std::uint8_t m;
    std::uint16_t tickets;
    // The smallest size known for the cell, from the covering records ("t if t") and the
    // sizes a search with splits reached (k = 5, m > t); 0 where neither has it.
    std::uint16_t record;
    const char* blocks;  // tickets * ticketSize characters, place p written as '0' + p
};

// Every committed design, ordered by ticket size, t, m and places; one for each cell.
std::span<const WheelDesign> wheelDesigns();

// The design for the cell, or null where the table holds none (over 5,000 tickets).
const WheelDesign* findWheelDesign(int places, int ticketSize, int t, int m);

// Its tickets as masks of places.
std::vector<PlaceMask> designBlocks(const WheelDesign& design);

}  // namespace kesto5
