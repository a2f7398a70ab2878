#pragma once

#include <array>
#include <string>

#include "archive/draw.h"
#include "base/outcome.h"

namespace kesto5 {

// A draw saved for one history record: a correction of a record that is there, or a
// new draw after the last one.
struct StoredDraw {
    int historyIndex = 0;
    Draw draw;
    friend bool operator==(const StoredDraw&, const StoredDraw&) = default;
};

// The six cells of a draw as a file holds them, not yet checked; wide enough that a
// 300 read from a file is not taken for a 44.
using DrawCells = std::array<long long, kCellsPerDraw>;

// The draw of cells that are five distinct numbers 1..39 and a bonus 1..39 that is not
// one of them; failing, what makes them no draw, in plain words ("number 40 is out of
// 1..39").
Outcome<Draw> drawOfCells(const DrawCells& cells);

// The same draw: the five numbers in any order, and the same bonus.
bool sameDraw(const Draw& a, const Draw& b);

// "2085-06-02 (index 32766)", or "index 40000" where no 16-bit index reaches.
std::string describeHistoryIndex(long long historyIndex);

}  // namespace kesto5
