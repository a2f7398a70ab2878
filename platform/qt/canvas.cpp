#include "platform/qt/canvas.h"

#include "graphics/framebuffer.h"
#include "views/analysis_window.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/key_input.h"

#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace kesto5 {

Canvas::Canvas(AnalysisWindow& window, const Framebuffer& pixels, KeyInput& keys, int drawScale, double logicalScale,
               QWidget* parent)
    : QWidget(parent), window_(&window), pixels_(pixels), keys_(keys), drawScale_(drawScale), logicalScale_(logicalScale) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QLatin1String(kCanvasObjectName));
    // A canvas that answers the keyboard is one more stop of Tab.
    setFocusPolicy(window.takesKeys() ? Qt::StrongFocus : Qt::NoFocus);
}

void Canvas::setDrawScale(int drawScale) {
    drawScale_ = drawScale;
    update();
}

void Canvas::paintEvent(QPaintEvent* event) {
    if (window_ == nullptr) return;
    const Framebuffer& fb = pixels_;
    const QImage image(reinterpret_cast<const uchar*>(fb.words().data()), fb.width(), fb.height(), fb.width() * 4,
                       QImage::Format_RGB32);
    QPainter painter(this);
    // Framebuffer pixels per logical pixel.
    const double density = drawScale_ / logicalScale_;
    const QRectF target(event->rect());
    painter.drawImage(target, image,
                      QRectF(target.x() * density, target.y() * density, target.width() * density, target.height() * density));
    // The grid's cursor looks the same whether the keys come here or to a button; the
    // frame tells them apart. It lies over the view's pixels on the screen only, two
    // client pixels wide at its edge, outside the frame that the views draw.
    if (hasFocus()) {
        const double width = 2 * logicalScale_;
        painter.setPen(QPen(palette().color(QPalette::Highlight), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2));
    }
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    if (window_ == nullptr) return;
    const bool right = event->button() == Qt::RightButton;
    if (!right && event->button() != Qt::LeftButton) return;
    const int x = static_cast<int>(std::floor(event->position().x() / logicalScale_));
    const int y = static_cast<int>(std::floor(event->position().y() / logicalScale_));
    if (!kClientRect.contains(x, y)) return;
    window_->mouseDown(x, y, right);
}

void Canvas::keyPressEvent(QKeyEvent* event) {
    if (window_ != nullptr && keys_.deliver(*window_, *event)) return;
    QWidget::keyPressEvent(event);
}

void Canvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (window_ != nullptr && byKeyboard) window_->keyDown(KeyPress{Key::focus, 0, keys_.now()});
}

void Canvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace kesto5
