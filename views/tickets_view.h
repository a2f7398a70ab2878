#pragma once

#include <string>
#include <vector>

#include "views/session.h"

namespace kesto5 {

// "My Tickets": a grid to choose five numbers, the player's tickets with what the
// draws did to them, and the look-up of the chosen numbers in the whole history.
void paintTickets(Session& session, AnalysisWindow& window, DrawingSurface& surface);
// A click on the grid chooses or drops a number; a click on the list selects a ticket.
void ticketsMouseDown(Session& session, AnalysisWindow& window, int x, int y, bool rightButton);
// Digits choose numbers as clicks would; the arrows move a cursor over the grid, and
// Space or Enter chooses under it.
void ticketsKeyDown(Session& session, AnalysisWindow& window, const KeyPress& key);
// The view's own buttons: add, remove, look up, previous and next ticket.
void ticketsButton(Session& session, AnalysisWindow& window, int id);
// Reads the tickets as the view opens.
void openTickets(Session& session);
// What the canvas shows, as lines of text in reading order, for a screen reader.
std::vector<std::string> describeTickets(Session& session, AnalysisWindow& window);

// Where the view puts its parts, for the tests and the keyboard.
namespace tickets_view {
inline constexpr int kGridLeft = 12, kGridTop = 62, kCell = 27;  // column k, row r at (left + 27k, top + 27r)
inline constexpr int kGridRows = 7;
// A row holds the widest it can: a four-digit id, a range of two dates, and counts of
// as many digits as the largest archive has draws.
inline constexpr int kListLeft = 184, kListTop = 46, kRowHeight = 18, kListRows = 7;
inline constexpr int kNumbersX = 228, kNumberStep = 20;  // the numbers of a row
// Ids run to five digits: a few of the largest wheels kept take ids past 9,999.
inline constexpr int kIdDigits = 5;
inline constexpr int kRangeX = 330;
inline constexpr int kCountX[] = {500, 545, 590};  // draws matching 3, 4, 5
inline constexpr int kCountDigits = 5;
inline constexpr int kDetailTop = 196, kLineHeight = 16;
inline constexpr int kTableTop = 280;  // the first row of the counts against chance
// The grid cell of number n: its frame's top-left corner.
constexpr int cellLeft(int n) { return kGridLeft + kCell * ((n - 1) / kGridRows); }
constexpr int cellTop(int n) { return kGridTop + kCell * ((n - 1) % kGridRows); }
}  // namespace tickets_view

}  // namespace kesto5
