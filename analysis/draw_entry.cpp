/*
 * Edits one draw held in the entry buffer of SelectionState. startEntry fills the buffer from an
 * archive row, grid clicks become numbers, and these go in as regulars or as the bonus, never
 * both. Edits leave entryIncomplete alone, so checkEntry must run before entryMessage reads it.
 */
#include "analysis/draw_entry.h"

namespace kesto5 {

namespace {

constexpr int kRegularCells = 5;


int regularCellOf(const Draw& d, int number) {
    for (int k = 1; k <= kRegularCells; ++k)
        if (d.cell(k) == number) return k;
    return 0;
}

// Ascending with the empty cells first, so the chosen numbers read left to right.
void sortRegulars(Draw& d) {
    for (int i = 1; i <= kRegularCells - 1; ++i)
        for (int j = i + 1; j <= kRegularCells; ++j)
            if (d.cell(i) > d.cell(j)) {
                const std::uint8_t held = d.cell(i);
                d.setCell(i, d.cell(j));
                d.setCell(j, held);
            }
}

}  // namespace

void startEntry(const DrawArchive& archive, SelectionState& state) {
    state.entryBuffer = archive.recentDraw(state.entryRow);
}

std::optional<int> gridNumberAt(int x, int y) {
    if (!(x > 62 && x < 304 && y > 142 && y < 411)) return std::nullopt;
    const int column = (x - 58) / 41;
    const int row = (y - 140) / 39;
    // Cells run down columns of seven: x = 100, y = 200 gives column 1, row 1, cell 8 and so
    // number 9. The bounds above keep column within 0..5 and row within 0..6.
    const int cell = 7 * column + row;
    if (cell >= kNumbers) return std::nullopt;  // 40, 41 and 42 have no cell
    return cell + 1;
}

void chooseBonus(SelectionState& state, int number) {
    if (!isNumber(number)) return;
    if (regularCellOf(state.entryBuffer, number) != 0) return;  // a regular number cannot be the bonus too
    state.entryBuffer.setCell(kBonusCell, static_cast<std::uint8_t>(number));
}

void toggleRegular(SelectionState& state, int number) {
    Draw& d = state.entryBuffer;
    if (isNumber(number) && d.bonus() != number) {
        // A number already present is removed, otherwise it takes the first empty cell, found by
        // searching for 0. With five regulars chosen, a sixth changes nothing.
        if (const int k = regularCellOf(d, number); k != 0) {
            d.setCell(k, 0);
        } else if (const int empty = regularCellOf(d, 0); empty != 0) {
            d.setCell(empty, static_cast<std::uint8_t>(number));
        }
    }
    sortRegulars(d);
}

void checkEntry(SelectionState& state) {
    state.entryIncomplete = 0;
    for (int k = 1; k <= kCellsPerDraw; ++k)
        if (state.entryBuffer.cell(k) == 0) state.entryIncomplete = 1;
}

std::string_view entryMessage(const SelectionState& state) {
    return state.entryIncomplete != 0 ? kEntryInvalidMessage : kEntryValidMessage;
}

}  // namespace kesto5
