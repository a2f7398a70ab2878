#pragma once

// The search among designs that a group of the places maps onto themselves.

#include <cstdint>
#include <string>

#include "tools/wheel_search.h"

namespace kesto5::wheels {

struct OrbitDesign {
    Design design;      // empty when none was found
    std::string group;  // the group it was found under, for the log
};

// The smallest design of at most `size` blocks found within `seconds`, made of whole
// orbits of blocks under one of a few groups of the places; it stops at `goal`.
OrbitDesign orbitSearch(const Cell& c, int size, int goal, double seconds, std::uint64_t seed);

}  // namespace kesto5::wheels
