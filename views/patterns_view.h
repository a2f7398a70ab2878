#pragma once

#include "views/session.h"

namespace kesto5 {

// The last 312 draws as a picture, one row per number.
void paintPatterns(Session& session, AnalysisWindow& window, DrawingSurface& surface);
void patternsMouseDown(Session& session, AnalysisWindow& window, int x, int y, bool rightButton);
void patternsInternalDraw(Session& session, AnalysisWindow& window, int commandId, DrawingSurface& surface);
// Arrows move a cursor over the rows; Space or Enter clicks the row under it.
void patternsKeyDown(Session& session, AnalysisWindow& window, const KeyPress& key);

}  // namespace kesto5
