#pragma once

#include "views/session.h"

namespace kesto5 {

// The numbers drawn together with the tested number; a click picks the number.
void paintConjunctionAnalyzer(Session& session, AnalysisWindow& window, DrawingSurface& surface);
void conjunctionMouseDown(Session& session, AnalysisWindow& window, int x, int y, bool rightButton);

}  // namespace kesto5
