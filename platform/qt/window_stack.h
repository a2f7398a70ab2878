#pragma once

#include <QPointer>
#include <QSize>
#include <map>
#include <memory>
#include <vector>

#include "graphics/framebuffer.h"
#include "graphics/geometry.h"

class QAction;
class QFont;
class QMenuBar;
class QPushButton;
class QStackedLayout;
class QWidget;

namespace kesto5 {

class AnalysisWindow;
class Canvas;
class KeyInput;

// An open window's page in the frame: its menu bar, and the canvas with its buttons on
// it; and what its paints need.
struct Page {
    AnalysisWindow* window = nullptr;
    Framebuffer framebuffer{0, 0};  // the client area at the draw scale
    Rect dirty;                     // waiting for a paint
    QWidget* widget = nullptr;      // menu bar and canvas; owned by the frame
    QMenuBar* menuBar = nullptr;
    Canvas* canvas = nullptr;
    std::vector<QPushButton*> buttons;  // in the order of the window's buttons
    std::map<int, QAction*> actions;    // the menu items by their ids
    QPointer<QWidget> lastFocus;        // where the focus was when a window covered this one
    bool pixelsDropped = false;         // drawn while pixels were not kept
    bool justShown = false;             // shown since its last paint: Qt has its whole page waiting to be drawn
};

// The pages of the open windows, bottom to top, in the frame; the frame shows the top one.
class WindowStack {
public:
    // Pages are laid out in `logicalScale` logical pixels a client pixel; a canvas shows
    // pixels drawn at `drawScale`.
    WindowStack(QWidget& frame, const QFont& uiFont, KeyInput& keys, int drawScale, double logicalScale);
    ~WindowStack();
    WindowStack(const WindowStack&) = delete;
    WindowStack& operator=(const WindowStack&) = delete;

    // Builds the page of a window opening over the others; it is shown by show().
    Page& push(AnalysisWindow& window);
    // Shows the page in the frame, its title in the caption and the focus where it was.
    void show(Page& page);
    // Takes the page away: cut off from its window at once, deleted once control is back
    // in the event loop, since it may be in the middle of a click on its own button.
    void remove(Page& page);

    Page* find(const AnalysisWindow& window) const;
    Page* top() const { return pages_.empty() ? nullptr : pages_.back().get(); }
    bool empty() const { return pages_.empty(); }
    const std::vector<std::unique_ptr<Page>>& pages() const { return pages_; }
    // A canvas's size in logical pixels.
    QSize canvasSize() const;
    QStackedLayout& layout() const { return *layout_; }
    // The canvases show pixels drawn at `drawScale` from now on.
    void setDrawScale(int drawScale);

private:
    void build(Page& page);
    // A command from one of the page's own buttons or menu items.
    void deliver(Page& page, int id);

    QWidget& frame_;
    const QFont& uiFont_;
    KeyInput& keys_;
    int drawScale_;
    double logicalScale_;
    QStackedLayout* layout_;  // owned by the frame
    std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace kesto5
