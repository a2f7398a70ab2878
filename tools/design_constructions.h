#pragma once

// Wheel designs made by known constructions rather than found by search: designs on the
// projective line invariant under PSL(2, q) and its relatives, Steiner quadruple systems,
// designs put together from smaller ones on two groups of places, and designs on a few
// places more cut down and mended. Each is a candidate only: the caller checks it.

#include <cstddef>
#include <functional>
#include <vector>

#include "tools/wheel_search.h"

namespace kesto5::wheels {

// The smallest design the caller holds for a cell, or null.
using DesignLookup = std::function<const Design*(const Cell&)>;

// The designs the constructions give for a cell, only those under `beat` blocks.
std::vector<Design> constructedDesigns(const Cell& cell, const DesignLookup& best, std::size_t beat);

}  // namespace kesto5::wheels
