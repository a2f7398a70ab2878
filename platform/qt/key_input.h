#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "views/keyboard.h"

class QKeyEvent;
class QWidget;

namespace kesto5 {

class AnalysisWindow;

// Hands Qt's keys to the windows: a keyboard canvas's own keys, the typing keys pressed
// on its buttons, and the pause that ends a burst of digits.
class KeyInput : public QObject {
public:
    explicit KeyInput(std::function<AnalysisWindow*()> topWindow);

    // The time the keys are told with, in milliseconds since the input began.
    KeyTime now() const { return clock_.elapsed(); }
    // Hands a key to `window`, or only a typing key when `typingOnly`; true when taken.
    bool deliver(AnalysisWindow& window, const QKeyEvent& event, bool typingOnly = false);
    // The typing keys pressed on `button` go to the window on top.
    void routeTypingFrom(QWidget& button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<AnalysisWindow*()> topWindow_;
    QElapsedTimer clock_;
    QTimer burstTimer_;
};

}  // namespace kesto5
