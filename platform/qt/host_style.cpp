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
#include <QStyleOptionMenuItem>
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

// Everything the picture of a push button or a menu bar title depends on: the option
// and the painter's state; empty for what a picture does not reproduce exactly (an
// icon, a painter that turns, scales or fades). Numbers go in as raw 16-bit units,
// which keeps the key cheap to make at every paint.
QString HostStyle::pictureKey(ControlElement element, const QStyleOption& option, const QPainter& painter) const {
    if (painter.device() == nullptr || painter.transform().type() > QTransform::TxTranslate || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.brush().style() != Qt::NoBrush ||
        option.rect.isEmpty())
        return {};
    const QString* text = nullptr;
    quint64 shape = 0, more = 0;
    if (element == CE_PushButton) {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
        if (button == nullptr || !button->icon.isNull()) return {};
        text = &button->text;
        shape = static_cast<quint32>(button->features);
    } else if (element == CE_MenuBarItem) {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&option);
        if (item == nullptr || !item->icon.isNull()) return {};
        text = &item->text;
        shape = static_cast<quint64>(item->menuItemType) | static_cast<quint64>(item->checkType) << 8 |
                static_cast<quint64>(item->checked) << 16 | static_cast<quint64>(item->menuRect.width() & 0xFFFF) << 24 |
                static_cast<quint64>(item->menuRect.height() & 0xFFFF) << 40;
        more = static_cast<quint32>(item->maxIconWidth) | static_cast<quint64>(item->reservedShortcutWidth) << 32;
    } else {
        return {};
    }
    if (!(painter.font() == keyedFont_)) {
        keyedFont_ = painter.font();
        fontKey_ = keyedFont_.key();
    }
    QString key;
    key.reserve(text->size() + fontKey_.size() + 64);
    key += QLatin1String("kesto5-control");
    const auto put = [&key](quint64 value) {
        for (int i = 0; i < 4; ++i) key += QChar(static_cast<char16_t>(value >> (16 * i)));
    };
    put(static_cast<quint64>(element) << 32 | static_cast<quint64>(altHeld_));
    put(static_cast<quint64>(option.rect.width()) << 32 | static_cast<quint32>(option.rect.height()));
    put(static_cast<quint32>(option.state));
    put(shape);
    put(more);
    put(static_cast<quint64>(option.direction) << 32 | static_cast<quint32>(painter.renderHints()));
    put(option.palette.cacheKey());
    put(painter.pen().color().rgba64());
    put(static_cast<quint64>(std::llround(painter.device()->devicePixelRatio() * 1000)));
    put(static_cast<quint64>(text->size()));
    key += *text;
    key += fontKey_;
    return key;
}

void HostStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const QString key = option != nullptr ? pictureKey(element, *option, *painter) : QString();
    if (key.isEmpty()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (painter->device() == widget) widgetHints_ = painter->renderHints();
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        const qreal ratio = painter->device()->devicePixelRatio();
        QImage image(option->rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setFont(painter->font());
        p.setPen(painter->pen());
        p.setRenderHints(painter->renderHints());
        p.setLayoutDirection(painter->layoutDirection());
        // Drawn at the origin: the option's rectangle is its own size there.
        p.translate(-option->rect.topLeft());
        QProxyStyle::drawControl(element, option, &p, widget);
        p.end();
        picture = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, picture);
    }
    // A clip the painter has clips the picture as it would the drawing itself.
    painter->drawPixmap(option->rect.topLeft(), picture);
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
