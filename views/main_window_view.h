/*
 * Fixes where the main window's picture goes and declares its painter.
 */
#pragma once

#include "views/session.h"

namespace kesto5 {

inline constexpr int kPictureX = 209;
inline constexpr int kPictureY = 45;

void paintMainWindow(Session& session, AnalysisWindow& window, DrawingSurface& surface);

}  // namespace kesto5
