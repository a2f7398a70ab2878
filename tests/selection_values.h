#pragma once

#include "archive/selection_state.h"

namespace kesto5 {

// The tables of known figures count the bonus choice as the cells of a draw it counts.
inline constexpr int kBonusIncluded = 6;
inline constexpr int kBonusExcluded = 5;

// The bonus choice by the cells of a draw it counts, 5 or 6, as the tables of known
// figures write it.
inline Bonus bonusOfCells(int cells) { return cells == 6 ? Bonus::included : Bonus::excluded; }

// A view state by its number 0..13, as the tables of the windows count them.
constexpr ViewState viewStateOf(int number) { return static_cast<ViewState>(number); }
constexpr int numberOf(ViewState viewState) { return static_cast<int>(viewState); }

}  // namespace kesto5
