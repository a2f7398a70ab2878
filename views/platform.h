#pragma once

#include <functional>
#include <string_view>

#include "graphics/drawing_surface.h"
#include "graphics/geometry.h"

namespace kesto5 {

class AnalysisWindow;
struct DialogResource;

// What the windows need of a windowing system. A host (headless for tests and
// rendering, Qt for the desktop) implements it; the windows call it, and the host
// calls back AnalysisWindow::paint, ::command and ::mouseDown.
class Platform {
public:
    virtual ~Platform() = default;

    // Creates and shows the native window of `window`: title, menu (by resource name,
    // any case), push buttons at their client rectangles. A window with a parent opens
    // on top of it.
    virtual void createWindow(AnalysisWindow& window) = 0;
    // Removes the window and its buttons; the window beneath, if any, is uncovered:
    // its client area is erased to light grey and painted whole.
    virtual void destroyWindow(AnalysisWindow& window) = 0;
    virtual void setMenuItemEnabled(AnalysisWindow& window, int commandId, bool enabled) = 0;
    // Marks `rect` for repainting without erasing it; the host calls paint later.
    virtual void invalidate(AnalysisWindow& window, const Rect& rect) = 0;
    // Runs `draw` at once on a surface over the whole client area of `window`.
    virtual void drawNow(AnalysisWindow& window, const std::function<void(DrawingSurface&)>& draw) = 0;
    // Shows a dialog modally, owned by `owner`, and returns when it is closed.
    virtual void showDialog(AnalysisWindow& owner, const DialogResource& dialog) = 0;
    // Tells the user something went wrong, in a message box with an OK button owned by
    // `owner`, and returns when it is closed.
    virtual void showMessage(AnalysisWindow& owner, std::string_view title, std::string_view text) = 0;
    // Asks the user to confirm something in a box with Yes and No buttons owned by
    // `owner`; true for Yes. Closing the box is No.
    virtual bool askYesNo(AnalysisWindow& owner, std::string_view title, std::string_view text) = 0;
    // Ends the message loop once the current command is done.
    virtual void quit() = 0;
    // Runs `task` on the user-interface thread soon, after the command or paint under way.
    // Safe to call from any thread: it is how work done beside the window gets shown.
    virtual void post(std::function<void()> task) = 0;
};

}  // namespace kesto5
