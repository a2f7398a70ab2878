#pragma once

#include "views/session.h"

namespace kesto5 {

// The regression chart of the tested number over five spans.
void paintRegressionAnalyzer(Session& session, AnalysisWindow& window, DrawingSurface& surface);

}  // namespace kesto5
