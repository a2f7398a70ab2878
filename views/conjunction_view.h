#pragma once

#include "views/session.h"

namespace kesto5 {

// The numbers drawn together with the tested number; a click picks the number.
void paintConjunctionAnalyzer(Session& session, AnalysisWindow& window, DrawingSurface& surface);
void conjunctionMouseDown(Session& session, AnalysisWindow& window, int x, int y, bool rightButton);
// Arrows move a cursor over the numbers; Space or Enter clicks the number under it.
void conjunctionKeyDown(Session& session, AnalysisWindow& window, const KeyPress& key);

}  // namespace kesto5
