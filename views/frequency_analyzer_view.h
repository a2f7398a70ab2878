#pragma once

#include "views/session.h"

namespace kesto5 {

// Bar chart of how often each number was drawn in the chosen span.
void paintFrequencyAnalyzer(Session& session, AnalysisWindow& window, DrawingSurface& surface);

}  // namespace kesto5
