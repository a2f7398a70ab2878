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

}  // namespace kesto5
