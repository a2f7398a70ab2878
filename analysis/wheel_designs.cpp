/*
 * Finds a committed design by binary search in the ordered table and unpacks its text of places
 * into bit masks.
 */
#include "analysis/wheel_designs.h"

#include <algorithm>
#include <tuple>

namespace kesto5 {

const WheelDesign* findWheelDesign(int places, int ticketSize, int t, int m) {
    // These fields must stand in the table's own sort order, ticket size, t, m and places, or
    // lower_bound can miss a cell that is there.
    const auto key = [](const WheelDesign& d) { return std::tuple<int, int, int, int>(d.ticketSize, d.t, d.m, d.places); };
    const std::span<const WheelDesign> all = wheelDesigns();
    const auto wanted = std::tuple(ticketSize, t, m, places);
    const auto it = std::ranges::lower_bound(all, wanted, {}, key);
    return it != all.end() && key(*it) == wanted ? &*it : nullptr;
}

std::vector<PlaceMask> designBlocks(const WheelDesign& design) {
    std::vector<PlaceMask> blocks(design.tickets, 0);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t j = 0; j < design.ticketSize; ++j)
            blocks[i] |= PlaceMask{1} << (design.blocks[i * design.ticketSize + j] - '0');
    return blocks;
}

}  // namespace kesto5
