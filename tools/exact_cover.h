#pragma once

// Exact cover by dancing links: rows, each a set of columns, chosen so that every column
// is in exactly one chosen row.

#include <vector>

namespace kesto5::wheels {

class ExactCover {
public:
    explicit ExactCover(int columns);

    // Rows are numbered in the order they are added.
    void addRow(const std::vector<int>& columns);

    enum class Outcome { found, none, stopped };

    // A cover in `chosen` when found within `steps` rows tried; `stopped` when the steps
    // ran out before every choice was tried.
    Outcome solve(long steps, std::vector<int>& chosen);

private:
    struct Node {
        int left, right, up, down, column, row;
    };
    void cover(int column);
    void uncover(int column);
    bool search(long& steps, std::vector<int>& chosen);

    std::vector<Node> nodes_;  // 0 the root, 1..columns the column heads
    std::vector<int> size_;
    int rows_ = 0;
};

}  // namespace kesto5::wheels
