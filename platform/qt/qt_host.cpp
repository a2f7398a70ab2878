#include "platform/qt/qt_host.h"

// Before any Qt header: Qt's `slots` macro would eat a field of the archive.
#include "help/dialogs.h"
#include "resources/menus.h"
#include "resources/pictures.h"
#include "views/session.h"
#include "graphics/dropping_surface.h"
#include "graphics/raster_surface.h"
#include "platform/qt/desktop_integration.h"
#include "platform/qt/host_style.h"
#include "platform/qt/icon_files.h"
#include "platform/qt/whole_scale.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedLayout>
#include <QStringList>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <utility>


namespace kesto5 {

namespace {

// The interface font: fixed, so that a desktop theme cannot make the button texts and
// dialog texts outgrow the rectangles they were laid out for. The condensed face keeps
// the help texts inside their rectangles, which were measured with a narrower font than
// the plain face (every text fits with some 4 % to spare).
constexpr const char* kUiFontFamily = "DejaVu Sans Condensed";
constexpr int kUiFontPixels = 12;
// The about box's "System" font: larger and bold.
constexpr int kAboutFontPixels = 13;
constexpr int kOkButtonId = 1;
constexpr int kOkWidth = 40, kOkHeight = 18;  // dialog units
constexpr int kIconSize = 32;
// How long the painting must pause before work ahead goes on.
constexpr int kAheadPauseMilliseconds = 20;

// Enter presses a focused button as Space does; Qt leaves Enter to dialogs' default
// buttons.
class HostButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    QStyleOptionButton styleOption() const {
        QStyleOptionButton option;
        initStyleOption(&option);
        return option;
    }

protected:
    // A click's command runs before the button is drawn up again: Qt draws the button
    // and sends it to the screen at once, and then the click's command; when it opens a
    // view, that picture is covered within the millisecond, and the new page waited for
    // it. Up again, the button is drawn with whatever else the command changes.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && isDown() && hitButton(event->position().toPoint())) {
            event->accept();
            setDown(false);
            Q_EMIT released();
            Q_EMIT clicked(false);
            return;
        }
        QPushButton::mouseReleaseEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
            event->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QString plainText(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// Menu and button texts: an ampersand is a mnemonic marker in Qt, not in the resources.
QString labelText(std::string_view text) { return plainText(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

// A menu bar title with a mnemonic on its first letter that no title before it in the
// bar has taken; `taken` collects the letters, in lower case.
QString titleWithMnemonic(std::string_view title, QString& taken) {
    QString text = labelText(title);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i].toLower();
        if (!c.isLetter() || taken.contains(c)) continue;
        taken += c;
        text.insert(i, QLatin1Char('&'));
        break;
    }
    return text;
}

// The buttons top to bottom, and left to right in a row: the order Tab follows.
std::vector<std::size_t> onScreenOrder(const std::vector<ButtonLayout>& buttons) {
    std::vector<std::size_t> order(buttons.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(buttons[a].y, buttons[a].x) < std::pair(buttons[b].y, buttons[b].x);
    });
    return order;
}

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

// X keycodes, the same on X11 and Wayland and under every layout: the digit row from 1 to
// 9 and then 0, and the key that carries B on a Latin layout.
constexpr quint32 kDigitRowFirst = 10, kDigitRowLast = 19, kBonusKeyCode = 56;

bool scanCodesAreXKeycodes() {
    const QString platform = QGuiApplication::platformName();
    return platform == QStringLiteral("xcb") || platform.startsWith(QStringLiteral("wayland"));
}

// A key as the canvases know it. The digits and B are taken by where they sit, so that a
// layout that needs Shift for the digits (French) or has no B (Cyrillic) types them too.
std::optional<KeyPress> keyPressOf(const QKeyEvent& event, KeyTime time) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    switch (event.key()) {
        case Qt::Key_Left: return KeyPress{Key::left, 0, time};
        case Qt::Key_Right: return KeyPress{Key::right, 0, time};
        case Qt::Key_Up: return KeyPress{Key::up, 0, time};
        case Qt::Key_Down: return KeyPress{Key::down, 0, time};
        case Qt::Key_Space: return KeyPress{Key::space, 0, time};
        case Qt::Key_Return:
        case Qt::Key_Enter: return KeyPress{Key::enter, 0, time};
        case Qt::Key_Backspace: return KeyPress{Key::backspace, 0, time};
        default: break;
    }
    if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9) return KeyPress{Key::digit, event.key() - Qt::Key_0, time};
    if (event.key() == Qt::Key_B) return KeyPress{Key::bonus, 0, time};
    if (scanCodesAreXKeycodes()) {
        const quint32 code = event.nativeScanCode();
        if (code >= kDigitRowFirst && code <= kDigitRowLast)
            return KeyPress{Key::digit, static_cast<int>((code - kDigitRowFirst + 1) % 10), time};
        if (code == kBonusKeyCode) return KeyPress{Key::bonus, 0, time};
    }
    return std::nullopt;
}

// The keys that reach a keyboard canvas's window wherever the focus is on its page: the
// digits, the bonus key and Backspace, which no button uses, and Space and Enter while
// they end or separate a number being typed.
bool typingKey(AnalysisWindow& window, const KeyPress& key) {
    if (key.key == Key::digit || key.key == Key::bonus || key.key == Key::backspace) return true;
    const NumberTyping& typing = window.keyboard().typing;
    return (key.key == Key::space || key.key == Key::enter) && (typing.typing() || typing.afterDigit());
}

// What the frame and the canvases are to assistive technology: the program's window, and
// a picture of figures that its description tells. A plain widget would be a "filler".
constexpr const char* kFrameObjectName = "kesto5-frame";
constexpr const char* kCanvasObjectName = "kesto5-canvas";

QAccessibleInterface* accessibleOf(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (widget->objectName() == QLatin1String(kFrameObjectName)) return new QAccessibleWidget(widget, QAccessible::Window);
    if (widget->objectName() == QLatin1String(kCanvasObjectName)) return new QAccessibleWidget(widget, QAccessible::Canvas);
    return nullptr;
}

}  // namespace

// ---- the widgets -----------------------------------------------------------------

struct QtHost::Entry {
    const WindowLayout* layout = nullptr;
    AnalysisWindow* window = nullptr;  // none yet for a page built ahead
    Framebuffer framebuffer{0, 0};  // the client area at the draw scale, made when its window opens
    Rect dirty;               // waiting for a paint
    QWidget* page = nullptr;  // menu bar and canvas; owned by the frame
    QMenuBar* menuBar = nullptr;
    Canvas* canvas = nullptr;
    std::vector<QPushButton*> buttons;
    std::map<int, QAction*> actions;
    QPointer<QWidget> lastFocus;  // where the focus was when a window covered this one
    bool pixelsDropped = false;   // drawn while pixels were not kept
    bool justShown = false;       // shown since its last paint: Qt has its whole page waiting to be drawn
    bool buttonsPrepared = false;  // its buttons' looks on the screen (pointed at, pressed) drawn ahead
};

// Shows a framebuffer drawn at `drawScale` over a client area of `logicalScale` logical
// pixels a client pixel: one framebuffer pixel a device pixel when the framebuffer was
// drawn at the screen's scale.
class QtHost::Canvas : public QWidget {
public:
    Canvas(Entry& entry, QtHost& host, int drawScale, double logicalScale, QWidget* parent)
        : QWidget(parent), entry_(&entry), host_(host), drawScale_(drawScale), logicalScale_(logicalScale) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setObjectName(QLatin1String(kCanvasObjectName));
        // A canvas that answers the keyboard is one more stop of Tab.
        setFocusPolicy(takesKeys(*entry.layout) ? Qt::StrongFocus : Qt::NoFocus);
    }

    // Once the window is gone the canvas neither paints nor reports clicks.
    void detach() { entry_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (entry_ == nullptr) return;
        host_.painted();
        const Framebuffer& fb = entry_->framebuffer;
        const QImage image(reinterpret_cast<const uchar*>(fb.words().data()), fb.width(), fb.height(), fb.width() * 4,
                           QImage::Format_RGB32);
        QPainter painter(this);
        // Framebuffer pixels per logical pixel.
        const double density = drawScale_ / logicalScale_;
        const QRectF target(event->rect());
        painter.drawImage(target, image,
                          QRectF(target.x() * density, target.y() * density, target.width() * density, target.height() * density));
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (entry_ == nullptr || entry_->window == nullptr) return;
        const bool right = event->button() == Qt::RightButton;
        if (!right && event->button() != Qt::LeftButton) return;
        const int x = static_cast<int>(std::floor(event->position().x() / logicalScale_));
        const int y = static_cast<int>(std::floor(event->position().y() / logicalScale_));
        if (!kClientRect.contains(x, y)) return;
        entry_->window->mouseDown(x, y, right);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (entry_ != nullptr && entry_->window != nullptr && host_.deliverKey(*entry_->window, *event)) return;
        QWidget::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        if (entry_ != nullptr && entry_->window != nullptr && byKeyboard) entry_->window->keyDown(KeyPress{Key::focus, 0, host_.keyTime()});
    }

private:
    Entry* entry_;
    QtHost& host_;
    int drawScale_;
    double logicalScale_;
};

// Hands the typing keys pressed on a keyboard canvas's buttons to the window on top.
class QtHost::KeyRouter : public QObject {
public:
    explicit KeyRouter(QtHost& host) : host_(host) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || host_.entries_.empty()) return false;
        return host_.deliverKey(*host_.entries_.back()->window, *static_cast<QKeyEvent*>(event), true);
    }

private:
    QtHost& host_;
};

// The program's one top-level window; closing it ends the program.
class QtHost::Frame : public QWidget {
public:
    explicit Frame(QtHost& host)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
          host_(host) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        host_.frameClosed();
        event->accept();
    }

    // The window has one size; a desktop that maximizes it anyway (a title bar drawn
    // by the toolkit itself offers it regardless of the flags) gets it back as it was.
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
            setWindowState(windowState() & ~Qt::WindowMaximized);
    }

private:
    QtHost& host_;
};

// ---- QtHost ----------------------------------------------------------------------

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

QtHost::QtHost(QApplication& app, const GlyphSource& glyphs)
    : app_(app), glyphs_(glyphs), uiFont_(std::make_unique<QFont>(QString::fromLatin1(kUiFontFamily))) {
    // Style, palette and fonts are set here, not taken from the desktop, so that the
    // buttons and dialogs look and fit the same everywhere.
    auto* style = new HostStyle;
    style_ = style;
    QApplication::setStyle(style);  // the application owns it
    altWatcher_ = std::make_unique<AltWatcher>(*style, [this] {
        for (auto& e : entries_) e->menuBar->update();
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

    // Once a process, however many hosts it makes.
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleOf), true);
    (void)factoryInstalled;
    frame_ = std::make_unique<Frame>(*this);
    frame_->setObjectName(QLatin1String(kFrameObjectName));
    frame_->setFont(*uiFont_);
    keyRouter_ = std::make_unique<KeyRouter>(*this);
    clock_ = std::make_unique<QElapsedTimer>();
    clock_->start();
    aheadTimer_ = new QTimer(frame_.get());
    aheadTimer_->setSingleShot(true);
    QObject::connect(aheadTimer_, &QTimer::timeout, frame_.get(), [this] { buildNextAhead(); });
    burstTimer_ = new QTimer(frame_.get());
    burstTimer_->setSingleShot(true);
    // A coarse timer may fire early, before the burst has waited its pause.
    burstTimer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(burstTimer_, &QTimer::timeout, frame_.get(), [this] { burstEnded(); });
    frame_->setWindowIcon(QApplication::windowIcon());
    // F10 opens the first menu of the window on top, as on other desktops.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), frame_.get());
    QObject::connect(f10, &QShortcut::activated, frame_.get(), [this] { openFirstMenu(); });
    stack_ = new QStackedLayout(frame_.get());
    stack_->setContentsMargins(0, 0, 0, 0);
    // The frame's size is fixed once, from the first page (every page has the same), and
    // never again: the layout would set it anew as each page is added, and each time the
    // window manager puts the window back where Qt, rounding to its logical pixels,
    // thinks it is, which on a scaled screen moves it a pixel.
    stack_->setSizeConstraint(QLayout::SetNoConstraint);

    const double ratio = frame_->devicePixelRatioF();
    scale_ = std::max(1, static_cast<int>(std::lround(ratio)));
    drawScale_ = glyphs_.scale();
    logicalScale_ = scale_ / ratio;
    // The buttons' looks drawn ahead (5.4 MB at scale 1, and as much again of Fusion's
    // panels) must not push one another out of Qt's cache, whose default is 10 MB.
    QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), 16 * 1024 * scale_ * scale_));
}

QtHost::~QtHost() {
    app_.removeEventFilter(altWatcher_.get());
    for (auto& e : entries_) e->canvas->detach();
    for (auto& e : ahead_) e->canvas->detach();
}

void QtHost::openFirstMenu() {
    if (entries_.empty()) return;
    QMenuBar* bar = entries_.back()->menuBar;
    for (QAction* a : bar->actions())
        if (a->menu() != nullptr && a->isEnabled()) {
            bar->setActiveAction(a);
            return;
        }
}

QWidget& QtHost::frame() const { return *frame_; }

QtHost::Entry* QtHost::find(const AnalysisWindow& window) const {
    for (const auto& e : entries_)
        if (e->window == &window) return e.get();
    return nullptr;
}

AnalysisWindow* QtHost::topWindow() const { return entries_.empty() ? nullptr : entries_.back()->window; }

Framebuffer* QtHost::framebuffer(const AnalysisWindow& window) const {
    Entry* e = find(window);
    return e ? &e->framebuffer : nullptr;
}

QWidget* QtHost::canvas(const AnalysisWindow& window) const {
    Entry* e = find(window);
    return e ? e->canvas : nullptr;
}

QMenuBar* QtHost::menuBar(const AnalysisWindow& window) const {
    Entry* e = find(window);
    return e ? e->menuBar : nullptr;
}

QAction* QtHost::menuAction(const AnalysisWindow& window, int commandId) const {
    Entry* e = find(window);
    if (e == nullptr) return nullptr;
    const auto it = e->actions.find(commandId);
    return it == e->actions.end() ? nullptr : it->second;
}

std::vector<QPushButton*> QtHost::buttons(const AnalysisWindow& window) const {
    Entry* e = find(window);
    return e ? e->buttons : std::vector<QPushButton*>{};
}

bool QtHost::pressButton(int id) {
    if (entries_.empty()) return false;
    const Entry& top = *entries_.back();
    const std::vector<ButtonLayout>& layouts = top.window->layout().buttons;
    for (std::size_t i = 0; i < layouts.size(); ++i)
        if (layouts[i].id == id) {
            top.buttons[i]->click();
            return true;
        }
    return false;
}

bool QtHost::chooseMenuItem(int id) {
    if (entries_.empty()) return false;
    QAction* action = menuAction(*entries_.back()->window, id);
    if (action == nullptr || !action->isEnabled()) return false;
    action->trigger();
    return true;
}

void QtHost::click(int x, int y, bool rightButton) {
    if (entries_.empty()) return;
    QWidget* canvas = entries_.back()->canvas;
    const QPointF at((x + 0.5) * logicalScale_, (y + 0.5) * logicalScale_);
    const Qt::MouseButton button = rightButton ? Qt::RightButton : Qt::LeftButton;
    QMouseEvent press(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &press);
}

void QtHost::settle() { QCoreApplication::processEvents(); }

void QtHost::settleWork() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

KeyTime QtHost::keyTime() const { return clock_->elapsed(); }

bool QtHost::deliverKey(AnalysisWindow& window, const QKeyEvent& event, bool typingOnly) {
    if (!window.takesKeys()) return false;
    const std::optional<KeyPress> key = keyPressOf(event, keyTime());
    if (!key || (typingOnly && !typingKey(window, *key))) return false;
    window.keyDown(*key);
    // A burst of digits ends when it has waited long enough for the next one.
    // A millisecond on top, since the clock counts whole milliseconds.
    if (key->key == Key::digit) burstTimer_->start(static_cast<int>(kBurstPause) + 1);
    return true;
}

void QtHost::burstEnded() {
    if (!entries_.empty()) entries_.back()->window->keyDown(KeyPress{Key::pause, 0, keyTime()});
}

void QtHost::updateAccessibleText(Entry& entry) {
    QStringList lines;
    for (const std::string& line : entry.window->accessibleText()) lines << plainText(line).replace(QChar(kFigureSpace), QLatin1Char(' '));
    const QString text = lines.join(QLatin1Char('\n'));
    // Setting it tells the screen reader that it changed.
    if (entry.canvas->accessibleDescription() != text) entry.canvas->setAccessibleDescription(text);
}

void QtHost::buildMenu(Entry& entry) {
    Entry* bound = &entry;
    QString takenLetters;
    auto addItems = [&](auto& self, QWidget* menu, const std::vector<MenuItem>& items) -> void {
        for (const MenuItem& item : items) {
            if (!item.items.empty()) {
                const bool inBar = qobject_cast<QMenuBar*>(menu) != nullptr;
                auto* popup = new QMenu(inBar ? titleWithMnemonic(item.text, takenLetters) : labelText(item.text), menu);
                popup->setFont(*uiFont_);
                self(self, popup, item.items);
                if (auto* bar = qobject_cast<QMenuBar*>(menu)) {
                    if (item.rightAligned) bar->addSeparator();
                    bar->addMenu(popup);
                } else {
                    static_cast<QMenu*>(menu)->addMenu(popup);
                }
            } else if (item.id == 0) {
                if (auto* m = qobject_cast<QMenu*>(menu)) m->addSeparator();
            } else {
                auto* action = new QAction(labelText(item.text), menu);
                menu->addAction(action);
                const int id = item.id;
                QObject::connect(action, &QAction::triggered, action, [bound, id] { bound->window->command(id); });
                entry.actions[id] = action;
            }
        }
    };
    if (const MenuResource* menu = findMenu(entry.layout->menu)) addItems(addItems, entry.menuBar, menu->popups);
}

void QtHost::buildPage(Entry& entry) {
    const WindowLayout& windowLayout = *entry.layout;
    entry.page = new QWidget;
    auto* layout = new QVBoxLayout(entry.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    entry.menuBar = new QMenuBar(entry.page);
    entry.menuBar->setNativeMenuBar(false);  // a global menu would hide the right-hand Help
    entry.menuBar->setFont(*uiFont_);
    layout->setMenuBar(entry.menuBar);
    buildMenu(entry);

    entry.canvas = new Canvas(entry, *this, drawScale_, logicalScale_, entry.page);
    entry.canvas->setAccessibleName(plainText(windowLayout.title));
    entry.canvas->setFixedSize(canvasSize());
    layout->addWidget(entry.canvas);
    // The menu bar lays its titles out in the width it has, and before the frame is shown
    // that is a new widget's default: wide enough for two titles, not for three, which
    // would make the first layout reserve two rows and the frame shrink once shown.
    entry.menuBar->resize(entry.canvas->width(), entry.menuBar->height());

    Entry* bound = &entry;
    for (const ButtonLayout& b : windowLayout.buttons) {
        auto* button = new HostButton(labelText(b.text), entry.canvas);
        button->setFont(*uiFont_);
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setGeometry(static_cast<int>(std::lround(b.x * logicalScale_)), static_cast<int>(std::lround(b.y * logicalScale_)),
                            static_cast<int>(std::lround(b.width * logicalScale_)),
                            static_cast<int>(std::lround(b.height * logicalScale_)));
        const int id = b.id;
        // A page built ahead has no window until it is shown; until then it takes no clicks.
        QObject::connect(button, &QPushButton::clicked, button, [bound, id] { bound->window->command(id); });
        entry.buttons.push_back(button);
    }
    const std::vector<std::size_t> order = onScreenOrder(windowLayout.buttons);
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(entry.buttons[order[i - 1]], entry.buttons[order[i]]);
    if (takesKeys(windowLayout)) {
        if (!order.empty()) QWidget::setTabOrder(entry.buttons[order.back()], entry.canvas);
        // Typing reaches the canvas from its buttons too.
        for (QPushButton* b : entry.buttons) b->installEventFilter(keyRouter_.get());
    }
    stack_->addWidget(entry.page);
}

void QtHost::show(Entry& entry) {
    frame_->setWindowTitle(plainText(entry.layout->title));
    stack_->setCurrentWidget(entry.page);
    entry.justShown = true;
    if (entry.lastFocus) entry.lastFocus->setFocus();
    else if (!entry.buttons.empty()) entry.buttons.front()->setFocus();
    // The focus frame shows from the start, not only once Tab has moved it: Enter and
    // Space press the focused button, and the user must see which one that is.
    frame_->setAttribute(Qt::WA_KeyboardFocusChange, true);
}

void QtHost::createWindow(AnalysisWindow& window) {
    if (!entries_.empty()) {
        Entry& covered = *entries_.back();
        QWidget* focus = QApplication::focusWidget();
        covered.lastFocus = focus != nullptr && covered.page->isAncestorOf(focus) ? focus : nullptr;
    }
    // The frame is shown before the first page is built, as an empty window is: the page
    // needs the interface font, and loading it is the most of the start. The page is
    // there by the first paint all the same.
    const bool showing = !frame_->isVisible();
    if (showing) {
        frame_->setWindowTitle(plainText(window.layout().title));
        placeFrame();
        setDesktopClass(*frame_);
        frame_->show();
    }
    // A page built ahead for this layout is taken as it is; otherwise one is built now.
    const auto ahead = std::find_if(ahead_.begin(), ahead_.end(), [&](const auto& e) { return e->layout == &window.layout(); });
    if (ahead != ahead_.end()) {
        entries_.push_back(std::move(*ahead));
        ahead_.erase(ahead);
    } else {
        entries_.push_back(std::make_unique<Entry>());
        entries_.back()->layout = &window.layout();
        buildPage(*entries_.back());
    }
    Entry& entry = *entries_.back();
    entry.window = &window;
    // A window passed on the way to a picture gets its pixels only if it is kept.
    if (keepPixels_) entry.framebuffer = newWindowPixels();
    else entry.pixelsDropped = true;
    // A new window gets its first paint, whole.
    entry.dirty = kClientRect;
    schedulePaint();
    show(entry);
    if (showing) {
        // Where the interface font is not the one the size was reckoned for, the page's
        // own size wins.
        if (const QSize page = entry.page->sizeHint(); page != frame_->size()) frame_->setFixedSize(page);
        frame_->activateWindow();
        // Showing the frame forgets it.
        frame_->setAttribute(Qt::WA_KeyboardFocusChange, true);
    }
}

QSize QtHost::canvasSize() const {
    return QSize(static_cast<int>(std::ceil(kClientWidth * logicalScale_ - 1e-9)),
                 static_cast<int>(std::ceil(kClientHeight * logicalScale_ - 1e-9)));
}

void QtHost::placeFrame() {
    // Fixed before the frame is shown: a resize at show() would make the position one of
    // the client area again. Every page has the canvas and the menu bar above it.
    frame_->setFixedSize(canvasSize() + QSize(0, kMenuBarHeight));
    stack_->activate();
    const QScreen* screen = frame_->screen();
    frame_->move(screen != nullptr ? screen->availableGeometry().topLeft() : QPoint(0, 0));
}

void QtHost::buildAhead(std::vector<const WindowLayout*> layouts) {
    expected_ = std::move(layouts);
    if (painted_) scheduleBuildingAhead();
}

void QtHost::painted() {
    painted_ = true;
    scheduleBuildingAhead();
}

void QtHost::prepareButtons(Entry& entry, bool shown) {
    // A page built ahead is prepared for being shown now and for being on the screen
    // once it is.
    if (shown) entry.buttonsPrepared = true;
    using S = QStyle::StateFlag;
    for (QPushButton* b : entry.buttons) {
        const QStyleOptionButton option = static_cast<HostButton*>(b)->styleOption();
        // A page on the screen has its buttons pointed at and pressed; one still to be
        // shown first appears with the focus on its first button and the pointer where
        // the click that opened it was, over any of them.
        if (shown)
            style_->prepareButton(*b, option, {S::State_MouseOver, S::State_HasFocus | S::State_MouseOver,
                                               S::State_HasFocus | S::State_MouseOver | S::State_Sunken});
        else if (b == entry.buttons.front())
            style_->prepareButton(*b, option, {S::State_HasFocus, S::State_HasFocus | S::State_MouseOver});
        else
            style_->prepareButton(*b, option, {S::State_MouseOver});
    }
}

void QtHost::scheduleBuildingAhead() {
    if (!painted_) return;
    // Work ahead waits for a pause in the painting: a click comes with a burst of paints
    // (the button pressed, released, the new page), and work that fell between them
    // would delay what the user waits to see; Qt posts its paints behind other work.
    aheadTimer_->start(kAheadPauseMilliseconds);
}

void QtHost::buildNextAhead() {
    // One piece at a time, each in its own turn of the event loop, so that nothing the
    // user does waits for more.
    const auto next = [this] { aheadTimer_->start(0); };
    if (!entries_.empty() && !entries_.back()->buttonsPrepared) {
        prepareButtons(*entries_.back(), true);
        return next();
    }
    // Made here, its memory is mapped and filled before the click that needs it.
    if (keepPixels_ && spare_.width() == 0) {
        spare_ = clientPixels();
        return next();
    }
    for (const WindowLayout* layout : expected_) {
        const auto has = [layout](const auto& e) { return e->layout == layout; };
        if (std::any_of(ahead_.begin(), ahead_.end(), has) || std::any_of(entries_.begin(), entries_.end(), has)) continue;
        ahead_.push_back(std::make_unique<Entry>());
        // Its pixels come with its window: ten of them would be tens of megabytes at
        // the larger scales.
        ahead_.back()->layout = layout;
        Entry& entry = *ahead_.back();
        buildPage(entry);
        // Laid out at the size it is shown at: the stack sizes only the page it shows,
        // and a page resized as it is shown lays out its menu bar again.
        entry.page->setGeometry(frame_->rect());
        // Drawn once where no one sees it, so that the glyphs of its texts and the
        // style's pictures of its buttons are at hand when it is shown.
        QImage scratch(entry.page->size() * frame_->devicePixelRatio(), QImage::Format_RGB32);
        scratch.setDevicePixelRatio(frame_->devicePixelRatio());
        entry.page->render(&scratch);
        prepareButtons(entry, false);
        return next();
    }
}

void QtHost::destroyWindow(AnalysisWindow& window) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->window == &window; });
    if (it == entries_.end()) return;
    const bool wasTop = it + 1 == entries_.end();
    Entry& entry = **it;
    // The page may be in the middle of a click on one of its own buttons: cut it off
    // now, delete it once control is back in the event loop.
    for (QPushButton* b : entry.buttons) QObject::disconnect(b, nullptr, nullptr, nullptr);
    for (auto& [id, action] : entry.actions) QObject::disconnect(action, nullptr, nullptr, nullptr);
    entry.canvas->detach();
    stack_->removeWidget(entry.page);
    entry.page->hide();
    entry.page->deleteLater();
    entries_.erase(it);
    scheduleBuildingAhead();

    if (entries_.empty()) {
        frame_->hide();
        return;
    }
    if (!wasTop) return;
    // The uncovered window is erased and painted whole, as on the system the views were
    // made for; the paint comes before the canvas is next shown.
    Entry& uncovered = *entries_.back();
    uncovered.framebuffer.fill(scaled(kClientRect, drawScale_), colours::lightGrey);
    uncovered.dirty = kClientRect;
    schedulePaint();
    show(uncovered);
}

void QtHost::setMenuItemEnabled(AnalysisWindow& window, int commandId, bool enabled) {
    if (QAction* action = menuAction(window, commandId)) action->setEnabled(enabled);
}

void QtHost::invalidate(AnalysisWindow& window, const Rect& rect) {
    Entry* e = find(window);
    if (e == nullptr) return;
    e->dirty = unite(e->dirty, intersect(rect, kClientRect));
    if (!e->dirty.empty()) schedulePaint();
}

void QtHost::schedulePaint() {
    if (paintScheduled_) return;
    paintScheduled_ = true;
    // Queued, as a paint message waits for the current command to finish; bound to the
    // frame so that a host that is gone gets no call.
    QMetaObject::invokeMethod(frame_.get(), [this] { paintPending(); }, Qt::QueuedConnection);
}

void QtHost::paintPending() {
    paintScheduled_ = false;
    // Only the top window is on the screen; a covered one is painted whole when it is
    // uncovered.
    if (entries_.empty()) return;
    Entry& top = *entries_.back();
    if (top.dirty.empty()) return;
    const Rect area = top.dirty;
    top.dirty = Rect{};
    if (!drawInto(top, area, [&](DrawingSurface& surface) { top.window->paint(surface, area); })) return;
    if (!entries_.empty() && entries_.back().get() == &top) {
        // A page just shown is drawn whole by Qt, after this: Qt posts its paints behind
        // the paint queued as the page was shown. Asking for the canvas as well, or
        // drawing it at once, would draw the canvas and the buttons on it twice.
        if (!top.justShown) repaintCanvas(top, area);
        top.justShown = false;
        updateAccessibleText(top);
    }
}

void QtHost::keepPixels(bool keep) {
    keepPixels_ = keep;
    if (!keep) return;
    for (auto& e : entries_)
        if (e->pixelsDropped) {
            // Its pixels are made, grey, at its next paint: a window covered by now may
            // never get one.
            e->dirty = kClientRect;
            schedulePaint();
        }
}

bool QtHost::drawInto(Entry& entry, const Rect& area, const std::function<void(DrawingSurface&)>& draw) {
    if (!keepPixels_) {
        entry.pixelsDropped = true;
        DroppingSurface surface(drawScale_);
        draw(surface);
        return false;
    }
    if (entry.pixelsDropped) {
        entry.pixelsDropped = false;
        entry.framebuffer = clientPixels();
    }
    RasterSurface surface(entry.framebuffer, area, glyphs_);
    draw(surface);
    return true;
}

Framebuffer QtHost::clientPixels() const { return Framebuffer(kClientWidth * drawScale_, kClientHeight * drawScale_); }

Framebuffer QtHost::newWindowPixels() {
    if (spare_.width() == 0) return clientPixels();
    Framebuffer pixels = std::move(spare_);
    spare_ = Framebuffer(0, 0);  // the next is made once this window is drawn
    return pixels;
}

void QtHost::repaintCanvas(Entry& entry, const Rect& rect) {
    if (!entry.canvas->isVisible()) return;
    const int left = static_cast<int>(std::floor(rect.left * logicalScale_));
    const int top = static_cast<int>(std::floor(rect.top * logicalScale_));
    const int right = static_cast<int>(std::ceil(rect.right * logicalScale_));
    const int bottom = static_cast<int>(std::ceil(rect.bottom * logicalScale_));
    entry.canvas->repaint(QRect(left, top, right - left, bottom - top));
}

void QtHost::drawNow(AnalysisWindow& window, const std::function<void(DrawingSurface&)>& draw) {
    Entry* e = find(window);
    if (e == nullptr) return;
    if (!drawInto(*e, kClientRect, draw)) return;
    repaintCanvas(*e, kClientRect);
    updateAccessibleText(*e);
}

QDialog* QtHost::buildDialog(const DialogResource& resource, QWidget* owner) const {
    QFont font = *uiFont_;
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
                icon->setPixmap(pixmapOf(programIconForScale(scale_), scale_));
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

void QtHost::showDialog(AnalysisWindow& owner, const DialogResource& dialog) {
    Entry* e = find(owner);
    QWidget* ownerWidget = e != nullptr ? static_cast<QWidget*>(e->canvas) : frame_.get();
    std::unique_ptr<QDialog> d(buildDialog(dialog, ownerWidget));
    if (dialogObserver_) dialogObserver_(dialog, *d);
    else d->exec();
}

void QtHost::showMessage(AnalysisWindow& owner, std::string_view title, std::string_view text) {
    Entry* e = find(owner);
    QWidget* ownerWidget = e != nullptr ? static_cast<QWidget*>(e->canvas) : frame_.get();
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok, ownerWidget);
    if (messageObserver_) messageObserver_(box);
    else box.exec();
}

bool QtHost::askYesNo(AnalysisWindow& owner, std::string_view title, std::string_view text) {
    Entry* e = find(owner);
    QWidget* ownerWidget = e != nullptr ? static_cast<QWidget*>(e->canvas) : frame_.get();
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Yes | QMessageBox::No,
                    ownerWidget);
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
    if (!entries_.empty()) entries_.front()->window->session().end();
    quit();
}

}  // namespace kesto5
