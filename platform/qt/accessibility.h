#pragma once

#include <string>
#include <vector>

class QWidget;

namespace kesto5 {

// The object names that tell the accessibility factory the program's own widgets.
inline constexpr const char* kFrameObjectName = "kesto5-frame";
inline constexpr const char* kCanvasObjectName = "kesto5-canvas";

// What the frame and the canvases are to assistive technology: the program's window,
// and a picture of figures that its description tells. Once a process.
void installAccessibleFactory();

// Gives the canvas the lines it shows as its description; a change is told to the
// screen reader.
void describeCanvas(QWidget& canvas, const std::vector<std::string>& lines);

// Gives a keyboard canvas the cell under its cursor ("12: chosen"), empty while no cursor
// shows. A screen reader following the canvas hears the cell as the focus when the
// cursor moves to it, and its new state when it is chosen or let go.
void tellCursorCell(QWidget& canvas, const std::string& cell);

}  // namespace kesto5
