/*
 * Alt's state travels from the application's key events through the watcher into the style, which
 * answers from it when Qt asks, while painting, whether to underline shortcuts.
 */
#include "platform/qt/host_style.h"

#include <QEvent>
#include <QKeyEvent>
#include <QStyleFactory>
#include <utility>

namespace kesto5 {

// The proxy takes ownership of the Fusion style created here.
HostStyle::HostStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int HostStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == SH_DrawMenuBarSeparator) return 1;
    if (hint == SH_UnderlineShortcut) return altHeld_ ? 1 : 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

AltWatcher::AltWatcher(HostStyle& style, std::function<void()> redraw) : style_(style), redraw_(std::move(redraw)) {}

bool AltWatcher::eventFilter(QObject*, QEvent* event) {
    bool held = held_;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) held = event->type() == QEvent::KeyPress;
    } else if (event->type() == QEvent::ApplicationDeactivate) {
        held = false;
    }
    // Auto-repeated presses of a held Alt change nothing here, so they cause no redraw.
    if (held != held_) {
        held_ = held;
        // Set before the redraw, which would otherwise paint the old state.
        style_.setAltHeld(held);
        redraw_();
    }
    return false;  // the menu bar has its own use for Alt
}

}  // namespace kesto5
