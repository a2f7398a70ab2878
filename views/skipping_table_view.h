#pragma once

#include "views/session.h"

namespace kesto5 {

// The gaps between the tested number's draws in a 10 x 10 table.
void paintSkippingTable(Session& session, AnalysisWindow& window, DrawingSurface& surface);
void skippingTableInternalDraw(Session& session, AnalysisWindow& window, int commandId, DrawingSurface& surface);

}  // namespace kesto5
