#pragma once

// Wheel designs made by known constructions rather than found by search: designs on the
// projective line invariant under PSL(2, q) and its relatives, Steiner quadruple systems,
// designs put together from smaller ones on two groups of places, and designs on a few
// places more cut down and mended. Each is a candidate only: the caller checks it.

#include <cstddef>
#include <functional>
#include <vector>

#include "analysis/design_coverage.h"

namespace kesto5::wheels {

using Design = std::vector<PlaceMask>;

// n places, blocks of k, every m places meet some block in t or more.
struct Shape {
    int n, k, t, m;
};

// The smallest design the caller holds for a shape, or null.
using DesignLookup = std::function<const Design*(const Shape&)>;

// The designs the constructions give for a shape, only those under `beat` blocks.
std::vector<Design> constructedDesigns(const Shape& shape, const DesignLookup& best, std::size_t beat);

}  // namespace kesto5::wheels
