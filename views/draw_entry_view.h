#pragma once

#include "views/session.h"

namespace kesto5 {

// The entry of a new draw or the change of a recent one, by mouse.
void paintDrawEntry(Session& session, AnalysisWindow& window, DrawingSurface& surface);
// Each entry starts with no refusal shown.
void openDrawEntry(Session& session);
void drawEntryMouseDown(Session& session, AnalysisWindow& window, int x, int y, bool rightButton);
void drawEntryInternalDraw(Session& session, AnalysisWindow& window, int commandId, DrawingSurface& surface);
// The keyboard's way to the same grid: digits, the bonus key, arrows, Space, Enter, Backspace.
void drawEntryKeyDown(Session& session, AnalysisWindow& window, const KeyPress& key);

// The entry is of a new draw, and the archive already holds as many as it can.
bool entryCannotBeAdded(Session& session);

// Shown where the VALID and INVALID messages stand when no draw can be added.
inline constexpr std::string_view kEntryArchiveFullMessage = "     NO More Draws CAN be Added      ";

}  // namespace kesto5
