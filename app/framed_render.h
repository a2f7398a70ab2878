#pragma once

#include "app/render_scenario.h"
#include "base/outcome.h"
#include "store/draw_store.h"

#include <QImage>

namespace kesto5 {

inline constexpr int kFramedWidth = 640;
inline constexpr int kFramedHeight = 480;

// The whole window as the program shows it, 640 x 480: a title bar with the window's
// title, the menu bar with Help at its right end, the buttons and the canvas, drawn from
// the real widgets of the desktop host after reaching the view as `render` does. The
// title bar (icon, title, minimize and close) and the one-pixel border stand for the
// window manager's. Needs a QApplication (the offscreen platform will do) whose screen has
// one device pixel a pixel. The views read the tickets from `store`, as the window does,
// where there is one.
Outcome<QImage> renderFramed(const DrawArchive& archive, const RenderRequest& request, const TimeOfDay& startTime,
                             DrawStore* store = nullptr);

}  // namespace kesto5
