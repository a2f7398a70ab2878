#pragma once

#include <optional>
#include <string_view>

#include "archive/draw_archive.h"
#include "archive/selection_state.h"

namespace kesto5 {

inline constexpr std::string_view kEntryValidMessage = "    Data is VALID and CAN be Saved   ";
inline constexpr std::string_view kEntryInvalidMessage = "Data is INVALID and CAN'T be Saved";

// Copies RecentDraws row entryRow into entryBuffer (row 313 gives six zeros).
void startEntry(const DrawArchive& archive, SelectionState& state);
// The number of the grid cell under a client point, if any.
std::optional<int> gridNumberAt(int x, int y);
void chooseBonus(SelectionState& state, int number);
void toggleRegular(SelectionState& state, int number);
void checkEntry(SelectionState& state);
std::string_view entryMessage(const SelectionState& state);

}  // namespace kesto5
