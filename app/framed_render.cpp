#include "app/framed_render.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <string>

#include "graphics/builtin_glyph_source.h"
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
    void keepPixels(bool keep) override { host_.keepPixels(keep); }

private:
    QtHost& host_;
};

constexpr int kBorder = 1;

// The frame's client (menu bar and canvas) inside a border and under a title bar that
// take up the rest of the 640 x 480.
QImage framed(const QWidget& frame, const QImage& client) {
    const int captionHeight = kFramedHeight - 2 * kBorder - client.height();
    if (client.width() != kFramedWidth - 2 * kBorder || captionHeight <= 0)
        throw std::logic_error("the window's client area does not fit a 640 x 480 frame");
    QImage image(kFramedWidth, kFramedHeight, QImage::Format_RGB32);
    image.fill(frame.palette().color(QPalette::Window));
    QPainter painter(&image);
    const QStyle* style = frame.style();

    QStyleOptionFrame border;
    border.initFrom(&frame);
    border.rect = image.rect();
    border.lineWidth = kBorder;
    style->drawPrimitive(QStyle::PE_FrameWindow, &border, &painter, &frame);

    QStyleOptionTitleBar caption;
    caption.initFrom(&frame);
    caption.rect = QRect(kBorder, kBorder, client.width(), captionHeight);
    caption.text = frame.windowTitle();
    caption.icon = frame.windowIcon();
    caption.titleBarFlags = frame.windowFlags();
    caption.titleBarState = Qt::WindowActive;
    caption.state |= QStyle::State_Active;
    caption.subControls = QStyle::SC_All;
    painter.setFont(frame.font());
    style->drawComplexControl(QStyle::CC_TitleBar, &caption, &painter, &frame);

    painter.drawImage(kBorder, kBorder + captionHeight, client);
    return image;
}

}  // namespace

Outcome<QImage> renderFramed(const DrawArchive& archive, const RenderRequest& request, const TimeOfDay& startTime) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) throw std::logic_error("a framed picture needs a QApplication");
    // The font as the window draws it, drawn at build time.
    const BuiltInGlyphSource glyphs(1);

    DrawArchive ownArchive = archive;  // a draw entered on the way must not reach the caller's
    QtHost host(*app, glyphs);
    // No step on the way opens a dialog; should one, it must not wait for a user.
    host.setDialogObserver([](const DialogResource&, QDialog&) {});
    Session session(host, ownArchive, startTime);
    QtActions user(host);
    reachView(session, user, request);

    QWidget& frame = host.frame();
    if (host.scale() != 1 || frame.devicePixelRatioF() != 1.0)
        return Failure{"a framed picture is drawn one pixel a device pixel, but the screen's scale factor is " +
                       std::to_string(frame.devicePixelRatioF())};
    return framed(frame, frame.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace kesto5
