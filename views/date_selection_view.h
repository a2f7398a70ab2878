#pragma once

#include "views/session.h"

namespace kesto5 {

// The three date views: a month calendar and the selected draw.
void paintDateSelection(Session& session, AnalysisWindow& window, DrawingSurface& surface);
void dateSelectionInternalDraw(Session& session, AnalysisWindow& window, int commandId, DrawingSurface& surface);

}  // namespace kesto5
