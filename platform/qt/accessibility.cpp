#include "platform/qt/accessibility.h"

#include "graphics/drawing_surface.h"
#include "platform/qt/widget_texts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>
#include <QWidget>

namespace kesto5 {

namespace {

// A plain widget would be a "filler".
QAccessibleInterface* accessibleOf(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (widget->objectName() == QLatin1String(kFrameObjectName)) return new QAccessibleWidget(widget, QAccessible::Window);
    if (widget->objectName() == QLatin1String(kCanvasObjectName)) return new QAccessibleWidget(widget, QAccessible::Canvas);
    return nullptr;
}

}  // namespace

void installAccessibleFactory() {
    // However many hosts the process makes.
    static const bool installed = (QAccessible::installFactory(accessibleOf), true);
    (void)installed;
}

void describeCanvas(QWidget& canvas, const std::vector<std::string>& lines) {
    QStringList shown;
    for (const std::string& line : lines) shown << plainText(line).replace(QChar(kFigureSpace), QLatin1Char(' '));
    const QString text = shown.join(QLatin1Char('\n'));
    // Setting it tells the screen reader that it changed.
    if (canvas.accessibleDescription() != text) canvas.setAccessibleDescription(text);
}

}  // namespace kesto5
