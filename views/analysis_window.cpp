#include "views/analysis_window.h"

#include "views/session.h"

namespace kesto5 {

AnalysisWindow::AnalysisWindow(Session& session, const WindowLayout& layout, AnalysisWindow* parent)
    : session_(session), layout_(layout), parent_(parent) {}

bool AnalysisWindow::offers(int id) const { return windowOffers(layout_, id); }

void AnalysisWindow::mouseDown(int x, int y, bool rightButton) {
    // A window hears only the clicks on its own client area, as on a real screen.
    if (x < 0 || y < 0 || x >= kClientWidth || y >= kClientHeight) return;
    const bool wanted = layout_.mouse == MouseHandling::leftAndRight || (layout_.mouse == MouseHandling::left && !rightButton);
    if (!wanted) return;
    // A covered date view's follow-on view takes the input; this window only answers
    // while it is the open one.
    if (&session_.topWindow() != this) return;
    if (const auto handler = layout_.mouseDown) handler(session_, *this, x, y, rightButton);
}

void AnalysisWindow::paint(DrawingSurface& surface, const Rect&) {
    if (const auto routine = layout_.paint) routine(session_, *this, surface);
}

void AnalysisWindow::keyDown(const KeyPress& key) {
    // As with the mouse, a covered date view leaves the keys to the view on top.
    if (&session_.topWindow() != this) return;
    if (const auto handler = layout_.keyDown) handler(session_, *this, key);
}

std::string AnalysisWindow::cursorCell() {
    const auto tell = layout_.cursorCell;
    return tell != nullptr && keyboard_.used ? tell(session_, *this) : std::string();
}

std::vector<std::string> AnalysisWindow::accessibleText() {
    if (const auto describe = layout_.accessibleText) return describe(session_, *this);
    return painted_;
}

}  // namespace kesto5
