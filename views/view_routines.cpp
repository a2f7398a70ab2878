#include "views/view_routines.h"

#include <array>

#include "views/frequency_analyzer_view.h"
#include "views/main_window_view.h"

namespace kesto5 {

const ViewRoutines& viewRoutinesOf(int viewState) {
    static const std::array<ViewRoutines, kWindowCount> table{{
        {paintMainWindow, nullptr, nullptr},        // 0 main window
        {paintFrequencyAnalyzer, nullptr, nullptr},  // 1 frequency analyzer
        {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    }};
    static const ViewRoutines none{};
    if (viewState < 0 || viewState >= kWindowCount) return none;
    return table[static_cast<std::size_t>(viewState)];
}

}  // namespace kesto5
