#include "app/framed_render.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/window_glyphs.h"
#include "platform/qt/qt_host.h"

namespace kesto5 {

namespace {

class QtActions : public UserActions {
public:
    explicit QtActions(QtHost& host) : host_(host) {}
    bool pressButton(int id) override { return host_.pressButton(id); }
    bool chooseMenuItem(int id) override { return host_.chooseMenuItem(id); }
    void click(int x, int y, bool rightButton) override { host_.click(x, y, rightButton); }
    void settle() override { host_.settle(); }
    void settleWork() override {
        host_.settleWork();
        host_.settle();
    }
    void keepPixels(bool keep) override { host_.keepPixels(keep); }

private:
    QtHost& host_;
};

constexpr int kBorder = 1;
constexpr int kIconPixels = 16;
constexpr int kButtonGap = 2;

// A button of the title bar: a raised square with its sign drawn in 2-pixel lines.
void drawTitleButton(QPainter& painter, const QPalette& palette, const QRect& box, bool close) {
    painter.fillRect(box, palette.color(QPalette::Button));
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect sign = box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4);
    painter.setPen(QPen(palette.color(QPalette::ButtonText), 2, Qt::SolidLine, Qt::SquareCap));
    if (close) {
        painter.drawLine(sign.topLeft(), sign.bottomRight());
        painter.drawLine(sign.bottomLeft(), sign.topRight());
    } else {
        painter.drawLine(sign.bottomLeft(), sign.bottomRight());
    }
}

// A plain title bar as a desktop's frame shows it: the icon, the title in the middle,
// and at the right end the two buttons the window has, minimize and close (no maximize:
// it has one size).
void drawTitleBar(QPainter& painter, const QWidget& frame, const QRect& bar) {
    const QPalette& palette = frame.palette();
    painter.fillRect(bar, palette.color(QPalette::Highlight));
    const int middle = bar.top() + bar.height() / 2;
    painter.drawPixmap(bar.left() + kButtonGap, middle - kIconPixels / 2, frame.windowIcon().pixmap(kIconPixels, kIconPixels));
    const int side = bar.height() - 2 * kButtonGap;
    const QRect close(bar.right() + 1 - kButtonGap - side, bar.top() + kButtonGap, side, side);
    const QRect minimize = close.translated(-side - kButtonGap, 0);
    drawTitleButton(painter, palette, minimize, false);
    drawTitleButton(painter, palette, close, true);
    painter.setFont(frame.font());
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawText(bar.adjusted(kIconPixels + 2 * kButtonGap, 0, minimize.left() - bar.right() - kButtonGap, 0),
                     Qt::AlignCenter, frame.windowTitle());
}

// The frame's client (menu bar and canvas) inside a border and under a title bar that
// take up the rest of the 640 x 480. The widgets are drawn straight into the picture,
// as grab() would draw them into a picture of their own.
QImage framed(QWidget& frame) {
    const QSize client = frame.size();
    const int captionHeight = kFramedHeight - 2 * kBorder - client.height();
    if (client.width() != kFramedWidth - 2 * kBorder || captionHeight <= 0)
        throw std::logic_error("the window's client area does not fit a 640 x 480 frame");
    QImage image(kFramedWidth, kFramedHeight, QImage::Format_RGB32);
    image.fill(frame.palette().color(QPalette::Window));
    {
        QPainter painter(&image);
        const QStyle* style = frame.style();

        QStyleOptionFrame border;
        border.initFrom(&frame);
        border.rect = image.rect();
        border.lineWidth = kBorder;
        style->drawPrimitive(QStyle::PE_FrameWindow, &border, &painter, &frame);

        drawTitleBar(painter, frame, QRect(kBorder, kBorder, client.width(), captionHeight));
    }
    frame.render(&image, QPoint(kBorder, kBorder + captionHeight), QRegion(),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    return image;
}

}  // namespace

Outcome<QImage> renderFramed(const DrawArchive& archive, const RenderRequest& request, const TimeOfDay& startTime,
                             DrawStore* store) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) throw std::logic_error("a framed picture needs a QApplication");
    // The font as the window draws it.
    const std::unique_ptr<GlyphSource> glyphs = windowGlyphs(1);

    DrawArchive ownArchive = archive;  // a draw entered on the way must not reach the caller's
    QtHost host(*app, *glyphs);
    // No step on the way opens a dialog; should one, it must not wait for a user.
    host.setDialogObserver([](const DialogResource&, QDialog&) {});
    Session session(host, ownArchive, startTime);
    if (store != nullptr) session.useStore(*store, {});
    QtActions user(host);
    QWidget& frame = host.frame();
    // The picture is taken from the widgets once, at the end: with updates on, every step
    // on the way would have Qt paint all the widgets into a backing store no one sees.
    frame.setUpdatesEnabled(false);
    reachView(session, user, request);
    frame.setUpdatesEnabled(true);

    if (host.scale() != 1 || frame.devicePixelRatioF() != 1.0)
        return Failure{"a framed picture is drawn one pixel a device pixel, but the screen's scale factor is " +
                       std::to_string(frame.devicePixelRatioF())};
    return framed(frame);
}

}  // namespace kesto5
