#pragma once

#include "views/analysis_window.h"

namespace kesto5 {

// The running trend of the tested number from the selected draw.
void paintTrendGraph(Session& session, AnalysisWindow& window, DrawingSurface& surface);

}  // namespace kesto5
