#pragma once

#include "views/session.h"

namespace kesto5 {

// The current random pick in large dot-matrix digits.
void paintRandomGenerator(Session& session, AnalysisWindow& window, DrawingSurface& surface);

}  // namespace kesto5
