#include "archive/draw.h"

namespace kesto5 {

bool isValidDraw(const Draw& draw) {
    for (int k = 1; k <= kCellsPerDraw; ++k) {
        const int n = draw.cell(k);
        if (n < 1 || n > kNumbers) return false;
        for (int j = 1; j < k; ++j)
            if (draw.cell(j) == n) return false;
    }
    return true;
}

}  // namespace kesto5
