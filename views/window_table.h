#pragma once

#include "archive/selection_state.h"
#include "views/window_layout.h"

namespace kesto5 {

class DrawArchive;

// The window table: every window of the program, one row each, with the paint and
// mouse routines of its view. It stands above the views it names.

// The window of a view state.
const WindowLayout& windowLayoutOf(ViewState viewState);
// The view that a "More Views" item opens, or nullptr.
const WindowLayout* windowOpenedByItem(int commandId);
// The shared state as the window of `viewState` shows it when it has just opened from
// the program's start: the start values, then the openings of its date view, if any,
// and its own.
SelectionState openingState(const DrawArchive& archive, ViewState viewState);

// The date view that `viewState` belongs to: a follow-on view's is the one beneath it;
// any other window stands for itself.
const WindowLayout& dateViewLayoutOf(ViewState viewState);

}  // namespace kesto5
