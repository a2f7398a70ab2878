#include "platform/qt/qt_host.h"

#include "views/session.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/canvas.h"
#include "platform/qt/desktop_integration.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/host_frame.h"
#include "platform/qt/host_style.h"
#include "platform/qt/icon_files.h"
#include "platform/qt/key_input.h"
#include "platform/qt/paint_scheduler.h"
#include "platform/qt/whole_scale.h"
#include "platform/qt/widget_texts.h"
#include "platform/qt/window_stack.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QShortcut>
#include <QStackedLayout>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace kesto5 {

namespace {

// The interface font: fixed, so that a desktop theme cannot make the button texts and
// dialog texts outgrow the rectangles they were laid out for. The condensed face keeps
// the help texts inside their rectangles, which were measured with a narrower font than
// the plain face (every text fits with some 4 % to spare).
constexpr const char* kUiFontFamily = "DejaVu Sans Condensed";
constexpr int kUiFontPixels = 12;

}  // namespace

void QtHost::prepareApplication() {
    // Round rather than pass fractions through: Qt would draw the widgets at 1.5 while
    // the canvas can only be drawn at a whole scale, and chart text would not match the
    // buttons' text. Round takes 1.5 up, where the text stays readable.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}
int QtHost::screenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    return std::clamp(static_cast<int>(std::lround(ratio)), 1, kMaxScale);
}

QtHost::QtHost(QApplication& app, const GlyphSource& glyphs, GlyphsForScale glyphsForScale)
    : app_(app),
      glyphs_(&glyphs),
      glyphsForScale_(std::move(glyphsForScale)),
      uiFont_(std::make_unique<QFont>(QString::fromLatin1(kUiFontFamily))) {
    // Style, palette and fonts are set here, not taken from the desktop, so that the
    // buttons and dialogs look and fit the same everywhere.
    auto* style = new HostStyle;
    QApplication::setStyle(style);  // the application owns it
    altWatcher_ = std::make_unique<AltWatcher>(*style, [this] {
        for (const auto& page : pages_->pages()) page->menuBar->update();
    });
    app_.installEventFilter(altWatcher_.get());
    QApplication::setPalette(style->standardPalette());
    uiFont_->setPixelSize(kUiFontPixels);
    uiFont_->setStyleHint(QFont::SansSerif);
    QApplication::setFont(*uiFont_);
    for (const char* widgetClass : {"QMenuBar", "QMenu", "QPushButton", "QLabel", "QDialog"})
        QApplication::setFont(*uiFont_, widgetClass);
    QIcon icon;
    for (const IconFile& file : iconFiles()) icon.addPixmap(QPixmap::fromImage(iconImage(file)));
    QApplication::setWindowIcon(icon);
    // The program ends through quit(), never behind the session's back.
    app_.setQuitOnLastWindowClosed(false);

    installAccessibleFactory();
    keys_ = std::make_unique<KeyInput>([this] { return topWindow(); });
    frame_ = std::make_unique<HostFrame>([this] { frameClosed(); });
    frame_->setFont(*uiFont_);
    frame_->setWindowIcon(QApplication::windowIcon());
    // F10 opens the first menu of the window on top, as on other desktops.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), frame_.get());
    QObject::connect(f10, &QShortcut::activated, frame_.get(), [this] { openFirstMenu(); });

    const double ratio = frame_->devicePixelRatioF();
    scale_ = std::max(1, static_cast<int>(std::lround(ratio)));
    drawScale_ = glyphs_->scale();
    logicalScale_ = scale_ / ratio;
    ratio_ = ratio;
    pages_ = std::make_unique<WindowStack>(*frame_, *uiFont_, *keys_, drawScale_, logicalScale_);
    paints_ = std::make_unique<PaintScheduler>(*frame_, *pages_, *glyphs_, logicalScale_);
}

QtHost::~QtHost() { app_.removeEventFilter(altWatcher_.get()); }

void QtHost::createWindow(AnalysisWindow& window) {
    // The frame is shown before the first page is built, as an empty window is: the page
    // needs the interface font, and loading it is the most of the start. The page is
    // there by the first paint all the same.
    const bool showing = !frame_->isVisible();
    if (showing) {
        frame_->setWindowTitle(plainText(window.layout().title));
        placeFrame();
        setDesktopClass(*frame_);
        frame_->show();
        watchScale();
    }
    Page& page = pages_->push(window);
    paints_->opened(page);
    pages_->show(page);
    if (showing) {
        // Where the interface font is not the one the size was reckoned for, the page's
        // own size wins.
        if (const QSize size = page.widget->sizeHint(); size != frame_->size()) frame_->setFixedSize(size);
        frame_->activateWindow();
        // Showing the frame forgets it.
        frame_->setAttribute(Qt::WA_KeyboardFocusChange, true);
    }
}

void QtHost::placeFrame() {
    // Fixed before the frame is shown: a resize at show() would make the position one of
    // the client area again. Every page has the canvas and the menu bar above it.
    frame_->setFixedSize(pages_->canvasSize() + QSize(0, kMenuBarHeight));
    pages_->layout().activate();
    const QScreen* screen = frame_->screen();
    frame_->move(screen != nullptr ? screen->availableGeometry().topLeft() : QPoint(0, 0));
}

void QtHost::watchScale() {
    // A screen's new scale reaches its windows with no event of their own; its geometry
    // and resolution change with it.
    const auto watch = [this](QScreen* screen) {
        // The screen left behind tells no more.
        if (watchedScreen_) QObject::disconnect(watchedScreen_, nullptr, frame_.get(), nullptr);
        watchedScreen_ = screen;
        if (screen == nullptr) return;
        const auto follow = [this] {
            QMetaObject::invokeMethod(
                frame_.get(), [this] { rescale(); }, Qt::QueuedConnection);
        };
        QObject::connect(screen, &QScreen::geometryChanged, frame_.get(), follow);
        QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, frame_.get(), follow);
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, frame_.get(), follow);
    };
    watch(frame_->screen());
    QObject::connect(frame_->windowHandle(), &QWindow::screenChanged, frame_.get(), [this, watch](QScreen* screen) {
        watch(screen);
        rescale();
    });
}

void QtHost::rescale() {
    const double ratio = frame_->devicePixelRatioF();
    if (ratio == ratio_) return;
    ratio_ = ratio;
    // Qt draws its own widgets at the new ratio only when asked to paint them. On
    // Wayland it goes on filling buffers of the old scale until the window is made anew,
    // as a start on that screen makes it.
    frame_->update();
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        frame_->hide();
        frame_->windowHandle()->destroy();
        frame_->show();
        frame_->activateWindow();
        // Showing the frame forgets it.
        frame_->setAttribute(Qt::WA_KeyboardFocusChange, true);
    }
    // The layout stays in the logical pixels it was made in; only its pixels change.
    scale_ = std::max(1, static_cast<int>(std::lround(ratio * logicalScale_)));
    const int drawScale = std::min(scale_, kMaxScale);
    if (drawScale == drawScale_ || !glyphsForScale_) return;
    scaledGlyphs_ = glyphsForScale_(drawScale);
    glyphs_ = scaledGlyphs_.get();
    drawScale_ = glyphs_->scale();
    pages_->setDrawScale(drawScale_);
    paints_->rescale(*glyphs_);
}

void QtHost::destroyWindow(AnalysisWindow& window) {
    Page* page = pages_->find(window);
    if (page == nullptr) return;
    const bool wasTop = page == pages_->top();
    pages_->remove(*page);
    if (pages_->empty()) {
        frame_->hide();
        return;
    }
    if (!wasTop) return;
    Page& uncovered = *pages_->top();
    paints_->uncovered(uncovered);
    pages_->show(uncovered);
}

void QtHost::setMenuItemEnabled(AnalysisWindow& window, int commandId, bool enabled) {
    if (QAction* action = menuAction(window, commandId)) action->setEnabled(enabled);
}

void QtHost::invalidate(AnalysisWindow& window, const Rect& rect) {
    if (Page* page = pages_->find(window)) paints_->invalidate(*page, rect);
}

void QtHost::drawNow(AnalysisWindow& window, const std::function<void(DrawingSurface&)>& draw) {
    if (Page* page = pages_->find(window)) paints_->drawNow(*page, draw);
}

void QtHost::keepPixels(bool keep) { paints_->keepPixels(keep); }

KeyTime QtHost::keyTime() const { return keys_->now(); }

void QtHost::openFirstMenu() {
    Page* top = pages_->top();
    if (top == nullptr) return;
    for (QAction* a : top->menuBar->actions())
        if (a->menu() != nullptr && a->isEnabled()) {
            top->menuBar->setActiveAction(a);
            return;
        }
}

// ---- what tests and the framed render see and do -----------------------------------

QWidget& QtHost::frame() const { return *frame_; }

AnalysisWindow* QtHost::topWindow() const { return pages_->empty() ? nullptr : pages_->top()->window; }

Framebuffer* QtHost::framebuffer(const AnalysisWindow& window) const {
    Page* page = pages_->find(window);
    return page ? &page->framebuffer : nullptr;
}

QWidget* QtHost::canvas(const AnalysisWindow& window) const {
    Page* page = pages_->find(window);
    return page ? page->canvas : nullptr;
}

QMenuBar* QtHost::menuBar(const AnalysisWindow& window) const {
    Page* page = pages_->find(window);
    return page ? page->menuBar : nullptr;
}

QAction* QtHost::menuAction(const AnalysisWindow& window, int commandId) const {
    Page* page = pages_->find(window);
    if (page == nullptr) return nullptr;
    const auto it = page->actions.find(commandId);
    return it == page->actions.end() ? nullptr : it->second;
}

std::vector<QPushButton*> QtHost::buttons(const AnalysisWindow& window) const {
    Page* page = pages_->find(window);
    return page ? page->buttons : std::vector<QPushButton*>{};
}

bool QtHost::pressButton(int id) {
    const Page* top = pages_->top();
    if (top == nullptr) return false;
    const std::vector<ButtonLayout>& layouts = top->window->layout().buttons;
    for (std::size_t i = 0; i < layouts.size(); ++i)
        if (layouts[i].id == id) {
            top->buttons[i]->click();
            return true;
        }
    return false;
}

bool QtHost::chooseMenuItem(int id) {
    AnalysisWindow* top = topWindow();
    QAction* action = top != nullptr ? menuAction(*top, id) : nullptr;
    if (action == nullptr || !action->isEnabled()) return false;
    action->trigger();
    return true;
}

void QtHost::click(int x, int y, bool rightButton) {
    if (pages_->empty()) return;
    QWidget* canvas = pages_->top()->canvas;
    const QPointF at((x + 0.5) * logicalScale_, (y + 0.5) * logicalScale_);
    const Qt::MouseButton button = rightButton ? Qt::RightButton : Qt::LeftButton;
    QMouseEvent press(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &press);
}

void QtHost::settle() { QCoreApplication::processEvents(); }

void QtHost::settleWork() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

// ---- dialogs, and the program's end -------------------------------------------------

QWidget* QtHost::ownerWidget(const AnalysisWindow& owner) const {
    Page* page = pages_->find(owner);
    return page != nullptr ? static_cast<QWidget*>(page->canvas) : frame_.get();
}

void QtHost::showDialog(AnalysisWindow& owner, const DialogResource& dialog) {
    std::unique_ptr<QDialog> d(buildDialog(dialog, *uiFont_, scale_, ownerWidget(owner)));
    if (dialogObserver_) dialogObserver_(dialog, *d);
    else d->exec();
}

void QtHost::showMessage(AnalysisWindow& owner, std::string_view title, std::string_view text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok, ownerWidget(owner));
    if (messageObserver_) messageObserver_(box);
    else box.exec();
}

bool QtHost::askYesNo(AnalysisWindow& owner, std::string_view title, std::string_view text) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Yes | QMessageBox::No,
                    ownerWidget(owner));
    // Enter on the box keeps what the user has: removing is the step that needs a choice.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    if (messageObserver_) {
        messageObserver_(box);
        return box.clickedButton() == box.button(QMessageBox::Yes);
    }
    return box.exec() == QMessageBox::Yes;
}

void QtHost::quit() {
    quitRequested_ = true;
    QCoreApplication::exit(0);
}

// Work beside the window hands its result to the user-interface thread through Qt's
// queue, which delivers it between events like any other.
void QtHost::post(std::function<void()> task) { QMetaObject::invokeMethod(&app_, std::move(task), Qt::QueuedConnection); }

void QtHost::showBusy() {
    if (busy_ || QThread::currentThread() != app_.thread()) return;
    busy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait is over once control is back in the event loop, a message box's included.
    QTimer::singleShot(0, &app_, [this] {
        QApplication::restoreOverrideCursor();
        busy_ = false;
    });
}

int QtHost::run() {
    if (!quitRequested_) QApplication::exec();
    return 0;
}

void QtHost::raiseFrame(const ActivationRequest& request) {
    if (!frame_->isVisible()) return;  // the program is ending
    bringForward(*frame_, request);
}

void QtHost::frameClosed() {
    if (closing_) return;
    closing_ = true;
    if (!pages_->empty()) pages_->pages().front()->window->session().end();
    quit();
}

}  // namespace kesto5
