/*
 * Solves exact cover over one pool of nodes joined by index into circular lists, across each row
 * and down each column. The constructor lays out the column heads, addRow hangs rows below them,
 * and solve runs a depth-first search that unlinks columns as rows are picked and relinks them on
 * the way back. Add rows before solving; the search leaves the links as it found them, so solve
 * can run again.
 */
#include "tools/exact_cover.h"

namespace kesto5::wheels {

ExactCover::ExactCover(int columns) : size_(static_cast<std::size_t>(columns) + 1, 0) {
    for (int i = 0; i <= columns; ++i) nodes_.push_back({i - 1, i + 1, i, i, i, -1});
    nodes_.front().left = columns;
    nodes_.back().right = 0;
}

// Columns count from 0 and sit at head c + 1, since node 0 is the root. They must be distinct
// within a row.
void ExactCover::addRow(const std::vector<int>& columns) {
    const int first = static_cast<int>(nodes_.size());
    for (const int c : columns) {
        const int head = c + 1;
        const int at = static_cast<int>(nodes_.size());
        const int up = nodes_[static_cast<std::size_t>(head)].up;
        nodes_.push_back({at - 1, at + 1, up, head, head, rows_});
        nodes_[static_cast<std::size_t>(up)].down = at;
        nodes_[static_cast<std::size_t>(head)].up = at;
        ++size_[static_cast<std::size_t>(head)];
    }
    const int last = static_cast<int>(nodes_.size()) - 1;
    // An empty row makes no nodes but still uses up a row number.
    if (last >= first) {
        nodes_[static_cast<std::size_t>(first)].left = last;
        nodes_[static_cast<std::size_t>(last)].right = first;
    }
    ++rows_;
}

void ExactCover::cover(int column) {
    Node& head = nodes_[static_cast<std::size_t>(column)];
    nodes_[static_cast<std::size_t>(head.left)].right = head.right;
    nodes_[static_cast<std::size_t>(head.right)].left = head.left;
    // Removed nodes keep their own links, which is what lets uncover put them back.
    for (int i = head.down; i != column; i = nodes_[static_cast<std::size_t>(i)].down)
        for (int j = nodes_[static_cast<std::size_t>(i)].right; j != i; j = nodes_[static_cast<std::size_t>(j)].right) {
            const Node& n = nodes_[static_cast<std::size_t>(j)];
            nodes_[static_cast<std::size_t>(n.up)].down = n.down;
            nodes_[static_cast<std::size_t>(n.down)].up = n.up;
            --size_[static_cast<std::size_t>(n.column)];
        }
}

void ExactCover::uncover(int column) {
    Node& head = nodes_[static_cast<std::size_t>(column)];
    // Walks up and left, the exact reverse of cover, so each node returns between the neighbours
    // it had.
    for (int i = head.up; i != column; i = nodes_[static_cast<std::size_t>(i)].up)
        for (int j = nodes_[static_cast<std::size_t>(i)].left; j != i; j = nodes_[static_cast<std::size_t>(j)].left) {
            const Node& n = nodes_[static_cast<std::size_t>(j)];
            ++size_[static_cast<std::size_t>(n.column)];
            nodes_[static_cast<std::size_t>(n.up)].down = j;
            nodes_[static_cast<std::size_t>(n.down)].up = j;
        }
    nodes_[static_cast<std::size_t>(head.left)].right = column;
    nodes_[static_cast<std::size_t>(head.right)].left = column;
}

ExactCover::Outcome ExactCover::solve(long steps, std::vector<int>& chosen) {
    chosen.clear();
    if (search(steps, chosen)) return Outcome::found;
    // Failed picks are popped, so chosen is empty for both outcomes here.
    return steps > 0 ? Outcome::none : Outcome::stopped;
}

// The column with the fewest rows left first, as dancing links always does.
bool ExactCover::search(long& steps, std::vector<int>& chosen) {
    if (nodes_[0].right == 0) return true;
    int column = nodes_[0].right;
    for (int c = column; c != 0; c = nodes_[static_cast<std::size_t>(c)].right)
        if (size_[static_cast<std::size_t>(c)] < size_[static_cast<std::size_t>(column)]) column = c;
    cover(column);
    // A column with no rows left skips the loop and fails at once. With rows {0,1}, {2}, {1,2},
    // column 0 has one row, so row 0 goes first; covering column 1 drops row 2, and row 1
    // completes the cover in two steps.
    for (int i = nodes_[static_cast<std::size_t>(column)].down; i != column && steps > 0;
         i = nodes_[static_cast<std::size_t>(i)].down) {
        --steps;
        chosen.push_back(nodes_[static_cast<std::size_t>(i)].row);
        for (int j = nodes_[static_cast<std::size_t>(i)].right; j != i; j = nodes_[static_cast<std::size_t>(j)].right)
            cover(nodes_[static_cast<std::size_t>(j)].column);
        const bool found = search(steps, chosen);
        // Runs even after success, to restore the links.
        for (int j = nodes_[static_cast<std::size_t>(i)].left; j != i; j = nodes_[static_cast<std::size_t>(j)].left)
            uncover(nodes_[static_cast<std::size_t>(j)].column);
        if (found) {
            uncover(column);
            return true;
        }
        chosen.pop_back();
    }
    uncover(column);
    return false;
}

}  // namespace kesto5::wheels
