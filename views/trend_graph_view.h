#pragma once

#include "views/session.h"

namespace kesto5 {

// The running trend of the tested number from the selected draw.
void paintTrendGraph(Session& session, AnalysisWindow& window, DrawingSurface& surface);

}  // namespace kesto5
