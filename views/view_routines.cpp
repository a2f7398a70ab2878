/*
 * Turns a view state number into the functions that paint the view, answer its mouse and run its
 * internal drawing commands; a pointer is null where the row names no routine, so a caller must
 * test it before calling through it.
 */
#include "views/view_routines.h"

#include <array>

#include "views/conjunction_view.h"
#include "views/date_selection_view.h"
#include "views/draw_entry_view.h"
#include "views/frequency_analyzer_view.h"
#include "views/frequency_chart_view.h"
#include "views/main_window_view.h"
#include "views/overdue_chart_view.h"
#include "views/patterns_view.h"
#include "views/random_generator_view.h"
#include "views/regression_view.h"
#include "views/skipping_table_view.h"
#include "views/trend_graph_view.h"

namespace kesto5 {

const ViewRoutines& viewRoutinesOf(int viewState) {
    // The view state is the index, so the order of the rows is the mapping: states 5, 7 and 8
    // share the date selection routines, and swapping two rows would give a view another's painter
    // with no error at compile time.
    static const std::array<ViewRoutines, kWindowCount> table{{
        {paintMainWindow, nullptr, nullptr},                                  // 0 main window
        {paintFrequencyAnalyzer, nullptr, nullptr},                           // 1
        {paintRegressionAnalyzer, nullptr, nullptr},                          // 2
        {paintConjunctionAnalyzer, conjunctionMouseDown, nullptr},            // 3
        {paintOverdueChart, nullptr, nullptr},                                // 4
        {paintDateSelection, nullptr, dateSelectionInternalDraw},             // 5
        {paintPatterns, patternsMouseDown, patternsInternalDraw},             // 6
        {paintDateSelection, nullptr, dateSelectionInternalDraw},             // 7
        {paintDateSelection, nullptr, dateSelectionInternalDraw},             // 8
        {paintSkippingTable, nullptr, skippingTableInternalDraw},             // 9
        {paintRandomGenerator, nullptr, nullptr},                             // 10
        {paintFrequencyChart, nullptr, nullptr},                              // 11
        {paintTrendGraph, nullptr, nullptr},                                  // 12
        {paintDrawEntry, drawEntryMouseDown, drawEntryInternalDraw},          // 13
    }};
    // Static because the function returns a reference, which must outlive the call. States -1 and
    // 17 both end here and get three null pointers.
    static const ViewRoutines none{};
    if (viewState < 0 || viewState >= kWindowCount) return none;
    return table[static_cast<std::size_t>(viewState)];
}

}  // namespace kesto5
