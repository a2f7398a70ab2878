#include "platform/qt/window_stack.h"

#include "resources/menus.h"
#include "views/analysis_window.h"
#include "platform/qt/canvas.h"
#include "platform/qt/key_input.h"
#include "platform/qt/menu_builder.h"
#include "platform/qt/widget_texts.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace kesto5 {

namespace {

// Enter presses a focused button as Space does; Qt leaves Enter to dialogs' default
// buttons.
class HostButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
            event->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// The buttons top to bottom, and left to right in a row: the order Tab follows.
std::vector<std::size_t> onScreenOrder(const std::vector<ButtonLayout>& buttons) {
    std::vector<std::size_t> order(buttons.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(buttons[a].y, buttons[a].x) < std::pair(buttons[b].y, buttons[b].x);
    });
    return order;
}

}  // namespace

WindowStack::WindowStack(QWidget& frame, const QFont& uiFont, KeyInput& keys, int drawScale, double logicalScale)
    : frame_(frame), uiFont_(uiFont), keys_(keys), drawScale_(drawScale), logicalScale_(logicalScale),
      layout_(new QStackedLayout(&frame)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    // The frame's size is fixed once, from the first page (every page has the same), and
    // never again: the layout would set it anew as each page is added, and each time the
    // window manager puts the window back where Qt, rounding to its logical pixels,
    // thinks it is, which on a scaled screen moves it a pixel.
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
}

WindowStack::~WindowStack() {
    for (auto& page : pages_) page->canvas->detach();
}

QSize WindowStack::canvasSize() const {
    return QSize(static_cast<int>(std::ceil(kClientWidth * logicalScale_ - 1e-9)),
                 static_cast<int>(std::ceil(kClientHeight * logicalScale_ - 1e-9)));
}

void WindowStack::setDrawScale(int drawScale) {
    drawScale_ = drawScale;
    for (auto& page : pages_) page->canvas->setDrawScale(drawScale);
}

Page* WindowStack::find(const AnalysisWindow& window) const {
    for (const auto& page : pages_)
        if (page->window == &window) return page.get();
    return nullptr;
}

Page& WindowStack::push(AnalysisWindow& window) {
    if (Page* covered = top()) {
        QWidget* focus = QApplication::focusWidget();
        covered->lastFocus = focus != nullptr && covered->widget->isAncestorOf(focus) ? focus : nullptr;
    }
    pages_.push_back(std::make_unique<Page>());
    Page& page = *pages_.back();
    page.window = &window;
    build(page);
    return page;
}

void WindowStack::build(Page& page) {
    const WindowLayout& windowLayout = page.window->layout();
    page.widget = new QWidget;
    auto* layout = new QVBoxLayout(page.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    page.menuBar = new QMenuBar(page.widget);
    page.menuBar->setNativeMenuBar(false);  // a global menu would hide the right-hand Help
    page.menuBar->setFont(uiFont_);
    layout->setMenuBar(page.menuBar);
    Page* bound = &page;
    if (const MenuResource* menu = findMenu(windowLayout.menu))
        page.actions = buildMenuBar(*page.menuBar, *menu, uiFont_, [this, bound](int id) { deliver(*bound, id); });

    page.canvas = new Canvas(*page.window, page.framebuffer, keys_, drawScale_, logicalScale_, page.widget);
    page.canvas->setAccessibleName(plainText(windowLayout.title));
    page.canvas->setFixedSize(canvasSize());
    layout->addWidget(page.canvas);
    // The menu bar lays its titles out in the width it has, and before the frame is shown
    // that is a new widget's default: wide enough for two titles, not for three, which
    // would make the first layout reserve two rows and the frame shrink once shown.
    page.menuBar->resize(page.canvas->width(), page.menuBar->height());

    for (const ButtonLayout& b : windowLayout.buttons) {
        auto* button = new HostButton(labelText(b.text), page.canvas);
        button->setFont(uiFont_);
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setGeometry(static_cast<int>(std::lround(b.x * logicalScale_)), static_cast<int>(std::lround(b.y * logicalScale_)),
                            static_cast<int>(std::lround(b.width * logicalScale_)),
                            static_cast<int>(std::lround(b.height * logicalScale_)));
        const int id = b.id;
        QObject::connect(button, &QPushButton::clicked, button, [this, bound, id] { deliver(*bound, id); });
        page.buttons.push_back(button);
    }
    const std::vector<std::size_t> order = onScreenOrder(windowLayout.buttons);
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(page.buttons[order[i - 1]], page.buttons[order[i]]);
    if (page.window->takesKeys()) {
        if (!order.empty()) QWidget::setTabOrder(page.buttons[order.back()], page.canvas);
        // Typing reaches the canvas from its buttons too.
        for (QPushButton* b : page.buttons) keys_.routeTypingFrom(*b);
    }
    layout_->addWidget(page.widget);
}

void WindowStack::deliver(Page& page, int id) {
    // A screen reader presses a widget through its accessible action, which no dialog
    // blocks: beneath a modal dialog, or on a page not shown, the press does nothing, as
    // a click could not reach the widget there.
    if (&page != top() || QApplication::activeModalWidget() != nullptr) return;
    page.window->command(id);
}

void WindowStack::show(Page& page) {
    frame_.setWindowTitle(plainText(page.window->layout().title));
    layout_->setCurrentWidget(page.widget);
    page.justShown = true;
    if (page.lastFocus) page.lastFocus->setFocus();
    else if (!page.buttons.empty()) page.buttons.front()->setFocus();
    // The focus frame shows from the start, not only once Tab has moved it: Enter and
    // Space press the focused button, and the user must see which one that is.
    frame_.setAttribute(Qt::WA_KeyboardFocusChange, true);
}

void WindowStack::remove(Page& page) {
    const auto it = std::find_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p.get() == &page; });
    if (it == pages_.end()) return;
    // Only the commands: Qt's own connections, the accessibility cache's among them, must
    // see the widgets go, or a stale entry would stand for a widget made later at the
    // same address (a dialog's button that a screen reader could then not find).
    for (QPushButton* b : page.buttons) QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    for (auto& [id, action] : page.actions) QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    page.canvas->detach();
    layout_->removeWidget(page.widget);
    page.widget->hide();
    page.widget->deleteLater();
    pages_.erase(it);
}

}  // namespace kesto5
