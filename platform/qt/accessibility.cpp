#include "platform/qt/accessibility.h"

#include "graphics/drawing_surface.h"
#include "platform/qt/widget_texts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace kesto5 {

namespace {

// The frame holds the page of every open window, and shows only the top one; Qt would
// offer the covered pages too, hidden, with buttons that a screen reader could press
// where no mouse can reach them. The frame tells only what is on the screen.
class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(QWidget* frame) : QAccessibleWidget(frame, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(shownChildren().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = shownChildren();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr ? static_cast<int>(shownChildren().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> shownChildren() const {
        QList<QWidget*> shown;
        for (QObject* o : widget()->children())
            if (auto* w = qobject_cast<QWidget*>(o); w != nullptr && !w->isWindow() && w->isVisible()) shown << w;
        return shown;
    }
};

// A plain widget would be a "filler".
QAccessibleInterface* accessibleOf(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (widget->objectName() == QLatin1String(kFrameObjectName)) return new FrameAccessible(widget);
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
