#include "platform/qt/host_style.h"

#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <cmath>
#include <utility>

namespace kesto5 {

HostStyle::HostStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int HostStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == SH_DrawMenuBarSeparator) return 1;
    if (hint == SH_UnderlineShortcut) return altHeld_ ? 1 : 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// Everything the picture of a button depends on: its option and the painter's state.
// Numbers go in as raw 16-bit units, which keeps the key cheap to make at every paint.
QString HostStyle::buttonKey(const QStyleOptionButton& option, const QPainter& painter, qreal ratio) const {
    if (!(painter.font() == keyedFont_)) {
        keyedFont_ = painter.font();
        fontKey_ = keyedFont_.key();
    }
    QString key;
    key.reserve(option.text.size() + fontKey_.size() + 48);
    key += QLatin1String("kesto5-button");
    const auto put = [&key](quint64 value) {
        for (int i = 0; i < 4; ++i) key += QChar(static_cast<char16_t>(value >> (16 * i)));
    };
    put(static_cast<quint64>(option.rect.width()) << 32 | static_cast<quint32>(option.rect.height()));
    put(static_cast<quint64>(static_cast<quint32>(option.state)) << 32 | static_cast<quint32>(option.features));
    put(static_cast<quint64>(option.direction) << 32 | static_cast<quint32>(painter.renderHints()));
    put(option.palette.cacheKey());
    put(painter.pen().color().rgba64());
    put(static_cast<quint64>(std::llround(ratio * 1000)));
    put(static_cast<quint64>(option.text.size()));
    key += option.text;
    key += fontKey_;
    return key;
}

void HostStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // Only what a picture reproduces exactly: a plain button, drawn unrotated and
    // unscaled, opaque, over what is beneath it.
    if (element != CE_PushButton || button == nullptr || !button->icon.isNull() || button->rect.isEmpty() ||
        painter->device() == nullptr || painter->transform().type() > QTransform::TxTranslate ||
        painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter->brush().style() != Qt::NoBrush || painter->hasClipping()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (painter->device() == widget) widgetHints_ = painter->renderHints();
    const qreal ratio = painter->device()->devicePixelRatio();
    const QString key = buttonKey(*button, *painter, ratio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        QImage image(button->rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setFont(painter->font());
        p.setPen(painter->pen());
        p.setRenderHints(painter->renderHints());
        p.setLayoutDirection(painter->layoutDirection());
        QStyleOptionButton atOrigin = *button;
        atOrigin.rect.moveTo(0, 0);
        QProxyStyle::drawControl(element, &atOrigin, &p, widget);
        p.end();
        picture = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(button->rect.topLeft(), picture);
}

void HostStyle::prepareButton(const QWidget& button, const QStyleOptionButton& option,
                              std::initializer_list<State> looks) const {
    const qreal ratio = button.devicePixelRatio();
    QImage scratch(option.rect.size() * ratio, QImage::Format_RGB32);
    scratch.setDevicePixelRatio(ratio);
    // The painter a widget's paint begins with: its font, a pen of its text colour and
    // the hints Qt gave the last one.
    QPainter painter(&scratch);
    painter.setFont(button.font());
    painter.setPen(QPen(button.palette().brush(button.foregroundRole()), 1));
    painter.setRenderHints(widgetHints_);
    for (const State extra : looks) {
        QStyleOptionButton look = option;
        look.rect.moveTo(0, 0);
        look.state |= extra;
        if (extra & State_Sunken) look.state &= ~State_Raised;
        drawControl(CE_PushButton, &look, &painter, &button);
    }
}

AltWatcher::AltWatcher(HostStyle& style, std::function<void()> redraw) : style_(style), redraw_(std::move(redraw)) {}

bool AltWatcher::eventFilter(QObject*, QEvent* event) {
    bool held = held_;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) held = event->type() == QEvent::KeyPress;
    } else if (event->type() == QEvent::ApplicationDeactivate) {
        held = false;
    }
    if (held != held_) {
        held_ = held;
        style_.setAltHeld(held);
        redraw_();
    }
    return false;  // the menu bar has its own use for Alt
}

}  // namespace kesto5
