#pragma once

#include "views/session.h"

namespace kesto5 {

// The counts of every number from the first draw to the selected one.
void paintFrequencyChart(Session& session, AnalysisWindow& window, DrawingSurface& surface);

}  // namespace kesto5
