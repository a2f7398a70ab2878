#include "platform/qt/dialog_builder.h"

#include "help/dialogs.h"
#include "resources/pictures.h"
#include "platform/qt/widget_texts.h"

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

namespace kesto5 {

namespace {

// The about box's "System" font: larger and bold.
constexpr int kAboutFontPixels = 13;
constexpr int kOkButtonId = 1;
constexpr int kOkWidth = 40, kOkHeight = 18;  // dialog units
constexpr int kIconSize = 32;

// The icon's see-through pixels stay transparent, so that it stands on whatever is behind it.
QImage imageOf(const Picture& picture) {
    const bool seeThrough = !picture.clear.empty();
    QImage image(picture.width, picture.height, seeThrough ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * picture.width + x);
            const Colour c = picture.pixels[at];
            const bool clear = seeThrough && at < picture.clear.size() && picture.clear[at];
            image.setPixel(x, y, qRgba(c.red(), c.green(), c.blue(), clear ? 0 : 255));
        }
    return image;
}

// The picture as drawn for `scale` device pixels a pixel, marked so that Qt shows it at
// the picture's own size in logical pixels.
QPixmap pixmapOf(const Picture& picture, int scale) {
    const std::size_t k = static_cast<std::size_t>(scale - 2);
    const bool drawn = scale >= 2 && k < picture.larger.size();
    QPixmap pixmap = QPixmap::fromImage(imageOf(drawn ? picture.larger[k] : picture));
    if (drawn) pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

int mulDiv(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// Dialog units of a font, as the dialogs were laid out: horizontally a quarter of the
// average width of the letters, vertically an eighth of the character height.
struct DialogUnits {
    int baseX, baseY;
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics m(font);
        const int letters = m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        baseX = (letters / 26 + 1) / 2;
        baseY = m.height();
    }
    int x(int units) const { return mulDiv(units, baseX, 4); }
    int y(int units) const { return mulDiv(units, baseY, 8); }
    // Edges are converted, not sizes, so that items that meet in units meet in pixels.
    QRect rect(int x0, int y0, int w, int h) const { return QRect(QPoint(x(x0), y(y0)), QPoint(x(x0 + w) - 1, y(y0 + h) - 1)); }
};

}  // namespace

QDialog* buildDialog(const DialogResource& resource, const QFont& uiFont, int scale, QWidget* owner) {
    QFont font = uiFont;
    if (resource.systemFont) {
        font.setPixelSize(kAboutFontPixels);
        font.setBold(true);
    }
    const DialogUnits du(font);
    auto* dialog = new QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setObjectName(plainText(resource.name));
    dialog->setWindowTitle(plainText(resource.caption));
    dialog->setFont(font);
    dialog->setModal(true);
    dialog->setFixedSize(du.x(resource.width), du.y(resource.height));

    for (const DialogItem& item : resource.items) {
        const QRect r = du.rect(item.x, item.y, item.width, item.height);
        switch (item.kind) {
            case DialogItem::Kind::text:
            case DialogItem::Kind::centredText: {
                auto* label = new QLabel(plainText(item.text), dialog);
                label->setFont(font);
                label->setTextFormat(Qt::PlainText);
                label->setWordWrap(true);
                label->setAlignment((item.kind == DialogItem::Kind::centredText ? Qt::AlignHCenter : Qt::AlignLeft) |
                                    Qt::AlignTop);
                label->setGeometry(r);
                break;
            }
            case DialogItem::Kind::blackFrame: {
                auto* frame = new QFrame(dialog);
                frame->setFrameStyle(QFrame::Box | QFrame::Plain);
                frame->setLineWidth(1);
                QPalette p = frame->palette();
                p.setColor(QPalette::WindowText, Qt::black);
                frame->setPalette(p);
                frame->setGeometry(r);
                frame->lower();
                break;
            }
            case DialogItem::Kind::icon: {
                auto* icon = new QLabel(dialog);
                icon->setPixmap(pixmapOf(programIconForScale(scale), scale));
                icon->setGeometry(r.x(), r.y(), kIconSize, kIconSize);
                break;
            }
        }
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setProperty("controlId", kOkButtonId);
    ok->setFont(font);
    ok->setDefault(true);
    ok->setGeometry(du.rect(resource.okX, resource.okY, kOkWidth, kOkHeight));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);

    // Not moved by hand: Qt centres a dialog over the window of its parent, which is
    // also its transient parent, and a Wayland compositor places it by that alone.
    return dialog;
}

}  // namespace kesto5
