#pragma once

#include <string>
#include <vector>

#include "views/session.h"

namespace kesto5 {

// "Wheels": a grid to choose the wheel's numbers and keys, the guarantee from the menu,
// the checked wheel's tickets a page at a time, its table of wins and what it costs.
void paintWheels(Session& session, AnalysisWindow& window, DrawingSurface& surface);
// A left click chooses or drops a number, a right click makes it a key or a plain number.
void wheelsMouseDown(Session& session, AnalysisWindow& window, int x, int y, bool rightButton);
// Digits choose numbers as left clicks would, B and a number as a right click; the arrows
// move a cursor over the grid, Space or Enter chooses under it.
void wheelsKeyDown(Session& session, AnalysisWindow& window, const KeyPress& key);
// The buttons (pages, clear, add to My Tickets) and the guarantee items of the menu.
void wheelsCommand(Session& session, AnalysisWindow& window, int id);
// Makes the wheel of the choice as the view opens.
void openWheels(Session& session);
// What the canvas shows, as lines of text in reading order, for a screen reader.
std::vector<std::string> describeWheels(Session& session, AnalysisWindow& window);

namespace wheels_view {
inline constexpr int kGridLeft = 12, kGridTop = 46, kCell = 27, kGridRows = 7;
inline constexpr int kTicketsLeft = 190, kTicketsTop = 46, kTicketColumns = 3, kTicketRows = 9;
inline constexpr int kRowHeight = 16, kColumnWidth = 148;
inline constexpr int kTicketsPerPage = kTicketColumns * kTicketRows;
constexpr int cellLeft(int n) { return kGridLeft + kCell * ((n - 1) / kGridRows); }
constexpr int cellTop(int n) { return kGridTop + kCell * ((n - 1) % kGridRows); }
}  // namespace wheels_view

}  // namespace kesto5
