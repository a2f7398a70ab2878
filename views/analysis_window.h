#pragma once

#include "archive/selection_state.h"
#include "graphics/drawing_surface.h"
#include "graphics/geometry.h"
#include "views/keyboard.h"
#include "views/window_layout.h"

namespace kesto5 {

class Session;

// One window of the program: the main window or a view. All of them share one
// command table; they differ by their WindowLayout and paint routine.
class AnalysisWindow {
public:
    AnalysisWindow(Session& session, const WindowLayout& layout, AnalysisWindow* parent);

    const WindowLayout& layout() const { return layout_; }
    ViewState viewState() const { return layout_.viewState; }
    AnalysisWindow* parent() const { return parent_; }
    Session& session() const { return session_; }

    // A button click or menu choice, or one of the internal drawing commands, which
    // only the main window takes. Ids the window offers in neither are ignored.
    void command(int id);
    bool offers(int id) const;
    // A mouse button going down at client coordinates.
    void mouseDown(int x, int y, bool rightButton);
    // Repaints `area` (the surface clips to it).
    void paint(DrawingSurface& surface, const Rect& area);
    // A key on the canvas; only the views with a keyboard grid answer.
    bool takesKeys() const { return kesto5::takesKeys(layout_); }
    void keyDown(const KeyPress& key);
    KeyboardState& keyboard() { return keyboard_; }
    // What the canvas shows, line by line in reading order, for a screen reader.
    std::vector<std::string> accessibleText();
    // The cell under the keyboard's cursor, for a screen reader; empty while no cursor
    // shows.
    std::string cursorCell();
    // For a view whose figures cost too much to work out twice: what its last paint
    // drew, told by the paint itself, is what accessibleText gives.
    void describePainted(std::vector<std::string> lines) { painted_ = std::move(lines); }

private:
    Session& session_;
    const WindowLayout& layout_;
    AnalysisWindow* parent_;
    KeyboardState keyboard_;
    std::vector<std::string> painted_;
};

}  // namespace kesto5
