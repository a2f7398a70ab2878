#include "platform/qt/key_input.h"

#include "views/analysis_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <optional>
#include <utility>

namespace kesto5 {

namespace {

// X keycodes, the same on X11 and Wayland and under every layout: the digit row from 1 to
// 9 and then 0, and the key that carries B on a Latin layout.
constexpr quint32 kDigitRowFirst = 10, kDigitRowLast = 19, kBonusKeyCode = 56;

bool scanCodesAreXKeycodes() {
    const QString platform = QGuiApplication::platformName();
    return platform == QStringLiteral("xcb") || platform.startsWith(QStringLiteral("wayland"));
}

// A key as the canvases know it. The digits and B are taken by where they sit, so that a
// layout that needs Shift for the digits (French) or has no B (Cyrillic) types them too.
std::optional<KeyPress> keyPressOf(const QKeyEvent& event, KeyTime time) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    switch (event.key()) {
        case Qt::Key_Left: return KeyPress{Key::left, 0, time};
        case Qt::Key_Right: return KeyPress{Key::right, 0, time};
        case Qt::Key_Up: return KeyPress{Key::up, 0, time};
        case Qt::Key_Down: return KeyPress{Key::down, 0, time};
        case Qt::Key_Space: return KeyPress{Key::space, 0, time};
        case Qt::Key_Return:
        case Qt::Key_Enter: return KeyPress{Key::enter, 0, time};
        case Qt::Key_Backspace: return KeyPress{Key::backspace, 0, time};
        default: break;
    }
    if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9) return KeyPress{Key::digit, event.key() - Qt::Key_0, time};
    if (event.key() == Qt::Key_B) return KeyPress{Key::bonus, 0, time};
    if (scanCodesAreXKeycodes()) {
        const quint32 code = event.nativeScanCode();
        if (code >= kDigitRowFirst && code <= kDigitRowLast)
            return KeyPress{Key::digit, static_cast<int>((code - kDigitRowFirst + 1) % 10), time};
        if (code == kBonusKeyCode) return KeyPress{Key::bonus, 0, time};
    }
    return std::nullopt;
}

}  // namespace

KeyInput::KeyInput(std::function<AnalysisWindow*()> topWindow) : topWindow_(std::move(topWindow)) {
    clock_.start();
    burstTimer_.setSingleShot(true);
    // A coarse timer may fire early, before the burst has waited its pause.
    burstTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&burstTimer_, &QTimer::timeout, this, [this] {
        if (AnalysisWindow* top = topWindow_()) top->keyDown(KeyPress{Key::pause, 0, now()});
    });
    // A Tab or a click that moves the focus ends a burst, as its pause would.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        // Only a move within the window: the focus leaving it (a window that closes, the
        // desktop's own) is no step of the user's on the page.
        if (from == nullptr || to == nullptr || from->window() != to->window()) return;
        AnalysisWindow* top = topWindow_();
        if (top != nullptr && top->takesKeys() && top->keyboard().typing.typing()) top->keyDown(KeyPress{Key::focusMoved, 0, now()});
    });
}

bool KeyInput::deliver(AnalysisWindow& window, const QKeyEvent& event, bool typingOnly) {
    if (!window.takesKeys()) return false;
    const std::optional<KeyPress> key = keyPressOf(event, now());
    // On a button the typing takes only its own keys; Enter and Space press the button
    // once what was typed no longer waits for them.
    if (!key || (typingOnly && !window.keyboard().typing.claims(*key))) return false;
    window.keyDown(*key);
    // A burst of digits ends when it has waited long enough for the next one.
    // A millisecond on top, since the clock counts whole milliseconds.
    if (key->key == Key::digit) burstTimer_.start(static_cast<int>(kBurstPause) + 1);
    return true;
}

void KeyInput::routeTypingFrom(QWidget& button) { button.installEventFilter(this); }

bool KeyInput::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    AnalysisWindow* top = topWindow_();
    return top != nullptr && deliver(*top, *static_cast<QKeyEvent*>(event), true);
}

}  // namespace kesto5
