#include "platform/qt/accessibility.h"

#include "graphics/drawing_surface.h"
#include "platform/qt/widget_texts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QPointer>
#include <QVariant>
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

// The property of a canvas that holds the cell under its cursor.
constexpr const char* kCursorCellProperty = "kesto5-cursor-cell";

QString cursorCellOf(const QWidget& canvas) { return canvas.property(kCursorCellProperty).toString(); }

// The cell under a canvas's keyboard cursor: a child of the canvas that has no widget of
// its own, as a cell of a table has none, so that the screen reader can be given the
// focus on it.
class CursorCellAccessible : public QAccessibleInterface {
public:
    explicit CursorCellAccessible(QWidget* canvas) : canvas_(canvas) {}

    bool isValid() const override { return !canvas_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return canvas_ ? canvas_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(canvas_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && canvas_ ? cursorCellOf(*canvas_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The whole canvas: the cell's place is the view's to know, and the cursor shows it.
    QRect rect() const override { return canvas_ ? QRect(canvas_->mapToGlobal(QPoint(0, 0)), canvas_->size()) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.focused = canvas_ && canvas_->hasFocus();
        s.invisible = !canvas_ || !canvas_->isVisible();
        return s;
    }

private:
    QPointer<QWidget> canvas_;
};

// A canvas is a picture; a keyboard canvas holds the cell under its cursor as well, after
// the buttons that stand on it.
class CanvasAccessible : public QAccessibleWidget {
public:
    explicit CanvasAccessible(QWidget* canvas)
        : QAccessibleWidget(canvas, QAccessible::Canvas),
          cellId_(QAccessible::registerAccessibleInterface(new CursorCellAccessible(canvas))) {}
    ~CanvasAccessible() override { QAccessible::deleteAccessibleInterface(cellId_); }
    CanvasAccessible(const CanvasAccessible&) = delete;
    CanvasAccessible& operator=(const CanvasAccessible&) = delete;

    int childCount() const override { return QAccessibleWidget::childCount() + (hasCell() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        if (hasCell() && index == QAccessibleWidget::childCount()) return cell();
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == cell()) return hasCell() ? QAccessibleWidget::childCount() : -1;
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* focusChild() const override {
        if (hasCell() && widget()->hasFocus()) return cell();
        return QAccessibleWidget::focusChild();
    }
    int cellIndex() const { return QAccessibleWidget::childCount(); }

private:
    bool hasCell() const { return !cursorCellOf(*widget()).isEmpty(); }
    QAccessibleInterface* cell() const { return QAccessible::accessibleInterface(cellId_); }

    QAccessible::Id cellId_;
};

// A plain widget would be a "filler".
QAccessibleInterface* accessibleOf(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (widget->objectName() == QLatin1String(kFrameObjectName)) return new FrameAccessible(widget);
    if (widget->objectName() == QLatin1String(kCanvasObjectName)) return new CanvasAccessible(widget);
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

void tellCursorCell(QWidget& canvas, const std::string& cell) {
    const QString text = plainText(cell);
    const QString before = cursorCellOf(canvas);
    if (text == before) return;
    canvas.setProperty(kCursorCellProperty, text);
    // Only the canvas that has the focus moves the screen reader's: typing from a button
    // leaves it on the button.
    if (text.isEmpty() || !canvas.hasFocus() || !QAccessible::isActive()) return;
    auto* accessible = dynamic_cast<CanvasAccessible*>(QAccessible::queryAccessibleInterface(&canvas));
    if (accessible == nullptr) return;
    // Another number is a move of the focus; the same one a change of its state.
    const bool moved = before.section(QLatin1Char(':'), 0, 0) != text.section(QLatin1Char(':'), 0, 0);
    QAccessibleEvent event(&canvas, moved ? QAccessible::Focus : QAccessible::NameChanged);
    event.setChild(accessible->cellIndex());
    QAccessible::updateAccessibility(&event);
}

}  // namespace kesto5
