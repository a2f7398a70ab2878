#pragma once

#include "views/session.h"

namespace kesto5 {

// Every number's overdue rating as a bar, 0 hot to 10 cold.
void paintOverdueChart(Session& session, AnalysisWindow& window, DrawingSurface& surface);

}  // namespace kesto5
