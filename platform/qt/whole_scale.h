#pragma once

namespace kesto5 {

// The whole scale the window takes on a screen whose Qt factor (its own, times
// QT_SCALE_FACTOR) is `factor` and whose work area is `availableWidth` x
// `availableHeight` device pixels: the factor rounded to the nearest whole number (1.5
// up), at most kMaxScale, and lowered until the client area, menu bar included, fits.
int wholeScaleFor(double factor, int availableWidth, int availableHeight);

// Settles, before the application object exists, one whole scale for each screen, so that
// Qt draws the menus, buttons and dialogs at the scale the canvas is drawn at: a probe
// application reads the screens' factors and work areas, and QT_SCREEN_SCALE_FACTORS
// then names the whole scales (QT_SCALE_FACTOR, already counted in, is dropped).
void settleWholeScale(const char* programName);

}  // namespace kesto5
