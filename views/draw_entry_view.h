#pragma once

#include "views/analysis_window.h"

namespace kesto5 {

// The entry of a new draw or the change of a recent one, by mouse.
void paintDrawEntry(Session& session, AnalysisWindow& window, DrawingSurface& surface);
void drawEntryMouseDown(Session& session, AnalysisWindow& window, int x, int y, bool rightButton);
void drawEntryInternalDraw(Session& session, AnalysisWindow& window, int commandId, DrawingSurface& surface);

}  // namespace kesto5
