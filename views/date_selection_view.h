#pragma once

#include "views/session.h"

namespace kesto5 {

// The three date views: a month calendar and the selected draw.
void paintDateSelection(Session& session, AnalysisWindow& window, DrawingSurface& surface);
void dateSelectionInternalDraw(Session& session, AnalysisWindow& window, int commandId, DrawingSurface& surface);
// The draw of the selected date, as the calendar shows its numbers.
Draw selectedDraw(Session& session);

}  // namespace kesto5
