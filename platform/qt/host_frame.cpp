#include "platform/qt/host_frame.h"

#include "platform/qt/accessibility.h"

#include <QCloseEvent>
#include <QEvent>
#include <utility>

namespace kesto5 {

HostFrame::HostFrame(std::function<void()> closed)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      closed_(std::move(closed)) {
    setObjectName(QLatin1String(kFrameObjectName));
}

void HostFrame::closeEvent(QCloseEvent* event) {
    closed_();
    event->accept();
}

// The window has one size; a desktop that maximizes it anyway (a title bar drawn by the
// toolkit itself offers it regardless of the flags) gets it back as it was.
void HostFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

}  // namespace kesto5
