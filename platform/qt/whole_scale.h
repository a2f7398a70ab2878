#pragma once

#include <QByteArray>

#include <optional>

namespace kesto5 {

// The menu bar's height at scale 1, in the interface font: the client area is the canvas
// and the menu bar above it.
inline constexpr int kMenuBarHeight = 19;

// The whole scale the window takes on a screen whose Qt factor (its own, times
// QT_SCALE_FACTOR) is `factor` and whose work area is `availableWidth` x
// `availableHeight` device pixels: the factor rounded to the nearest whole number (1.5
// up), at most kMaxScale, and lowered until the client area, menu bar included, fits.
int wholeScaleFor(double factor, int availableWidth, int availableHeight);

// Whether the application object, made with the host's rounding, learns the screens'
// factors as the whole scale would round them: nothing in the environment names a factor
// or a rounding by hand (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS,
// QT_SCALE_FACTOR_ROUNDING_POLICY). Then the one application the program makes tells the
// scales, and no probe is needed before it.
bool roundedFactorsAreQtsOwn();

// Settles, before the application object exists, one whole scale for each screen, so that
// Qt draws the menus, buttons and dialogs at the scale the canvas is drawn at: a probe
// application reads the screens' factors and work areas, and QT_SCREEN_SCALE_FACTORS
// then names the whole scales (QT_SCALE_FACTOR, already counted in, is dropped). For the
// times roundedFactorsAreQtsOwn() is false.
void settleWholeScale(const char* programName);

// With the application running: the whole scales its screens must take when one of them
// takes another (more than kMaxScale, or more than its work area can hold), as
// QT_SCREEN_SCALE_FACTORS names them; nothing when each already takes its own.
std::optional<QByteArray> otherWholeScales();

// Names `scales` for the next application object.
void useWholeScales(const QByteArray& scales);

}  // namespace kesto5
