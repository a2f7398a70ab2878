// The desktop host, driven through its real widgets on Qt's offscreen platform.

#include "platform/qt/qt_host.h"

#include "platform/qt/accessibility.h"

// Before any Qt header: Qt's `slots` macro would eat a field of the archive.
#include "resources/command_ids.h"
#include "graphics/builtin_glyph_source.h"
#include "help/dialogs.h"
#include "resources/menus.h"
#include "resources/pictures.h"
#include "stand_in_glyphs.h"
#include "views/session.h"
#include "views/window_table.h"
#include "selection_values.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QCursor>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kesto5 {
namespace {

using namespace commands;

QApplication& application() {
    static int argc = 1;
    static char name[] = "kesto5_tests";
    static char* argv[] = {name, nullptr};
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    if (QCoreApplication::instance() != nullptr) {
        ADD_FAILURE() << "another test made a QGuiApplication; widgets need a QApplication";
        std::abort();
    }
    static QApplication* app = new QApplication(argc, argv);  // lives as long as the process
    return *app;
}

std::string text(const QString& s) { return s.toStdString(); }

// A menu or button text as shown, without its mnemonic marker.
std::string shownText(QString s) {
    s.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text(s);
}

// A point of the frequency view's chart: a bar, drawn in purple.
constexpr QPoint kProbe(129, 300);

// Paint rectangles a widget received.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

Framebuffer mainWindowPicture() {
    Framebuffer expected;
    const Picture& p = mainPicture();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) expected.setPixel(209 + x, 45 + y, p.pixels[static_cast<std::size_t>(y * p.width + x)]);
    return expected;
}

class QtHostTest : public ::testing::Test {
protected:
    QtHostTest() : host_(application(), glyphs_), session_(host_, archive_, TimeOfDay{10, 0, 0, 0}) {
        host_.setDialogObserver([this](const DialogResource& d, QDialog& dialog) {
            dialogs_.emplace_back(d.name);
            if (inspectDialog_) inspectDialog_(d, dialog);
        });
        session_.start();
        host_.frame().activateWindow();
        settle();
    }

    // Lets the event loop run what is waiting, as it would between two user actions.
    static void settle() { QCoreApplication::processEvents(); }

    AnalysisWindow& main() { return session_.mainWindow(); }
    AnalysisWindow& top() { return session_.topWindow(); }
    QPushButton* button(AnalysisWindow& window, int id) {
        const auto& layouts = window.layout().buttons;
        const std::vector<QPushButton*> widgets = host_.buttons(window);
        for (std::size_t i = 0; i < layouts.size() && i < widgets.size(); ++i)
            if (layouts[i].id == id) return widgets[i];
        return nullptr;
    }
    void click(int id) {
        QPushButton* b = button(top(), id);
        ASSERT_NE(b, nullptr) << "no button " << id << " in " << top().layout().title;
        b->click();
        settle();
    }
    void choose(int id) {
        QAction* a = host_.menuAction(top(), id);
        ASSERT_NE(a, nullptr) << "no menu item " << id << " in " << top().layout().title;
        a->trigger();
        settle();
    }
    std::string title() const { return text(host_.frame().windowTitle()); }

    test::StandInGlyphs glyphs_;
    DrawArchive archive_ = DrawArchive::builtIn();
    QtHost host_;
    Session session_;
    std::vector<std::string> dialogs_;
    std::function<void(const DialogResource&, QDialog&)> inspectDialog_;
};

// The window's buttons are where its table puts them, not default buttons, and shown;
// its title is the frame's caption.
void expectWindowShown(QtHost& host, AnalysisWindow& window) {
    EXPECT_EQ(text(host.frame().windowTitle()), std::string(window.layout().title));
    const std::vector<QPushButton*> buttons = host.buttons(window);
    ASSERT_EQ(buttons.size(), window.layout().buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const ButtonLayout& b = window.layout().buttons[i];
        SCOPED_TRACE(std::string(b.text));
        EXPECT_EQ(text(buttons[i]->text()), std::string(b.text));
        EXPECT_EQ(buttons[i]->geometry(), QRect(b.x, b.y, b.width, b.height));
        EXPECT_TRUE(buttons[i]->isVisible());
        EXPECT_FALSE(buttons[i]->isDefault());
        EXPECT_FALSE(buttons[i]->autoDefault());
        // The text must fit the button it was written for.
        EXPECT_LE(buttons[i]->fontMetrics().horizontalAdvance(buttons[i]->text()) + 8, b.width);
    }
    EXPECT_TRUE(host.menuBar(window)->isVisible());
    EXPECT_TRUE(host.canvas(window)->isVisible());
}

void expectWindowHidden(QtHost& host, AnalysisWindow& window) {
    for (QPushButton* b : host.buttons(window)) EXPECT_FALSE(b->isVisible()) << text(b->text());
    EXPECT_FALSE(host.menuBar(window)->isVisible());
    EXPECT_FALSE(host.canvas(window)->isVisible());
}

TEST_F(QtHostTest, MainWindowShowsItsTitleButtonsAndPicture) {
    ASSERT_EQ(host_.scale(), 1);  // the offscreen screen has one device pixel a pixel
    EXPECT_EQ(title(), "Corvessa 'Kesto 5' Lottery Analyzer");
    EXPECT_EQ(host_.buttons(main()).size(), 11u);
    expectWindowShown(host_, main());
    EXPECT_EQ(*host_.framebuffer(main()), mainWindowPicture());

    // The client area is the framebuffer's size, and the frame cannot be resized.
    QWidget* canvas = host_.canvas(main());
    EXPECT_EQ(canvas->size(), QSize(kClientWidth, kClientHeight));
    QWidget& frame = host_.frame();
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize());
    EXPECT_EQ(frame.height(), host_.menuBar(main())->height() + kClientHeight);
    EXPECT_EQ(frame.width(), kClientWidth);
}

TEST_F(QtHostTest, CanvasShowsTheFramebufferPixelForPixel) {
    host_.drawNow(main(), [](DrawingSurface& s) {
        s.drawLine(0, 2, 200, 2, PenStyle::solid, 1, colours::red);
        s.drawLine(0, 3, 200, 3, PenStyle::solid, 1, colours::navy);
    });
    const QImage shown = host_.canvas(main())->grab().toImage();
    const Framebuffer& fb = *host_.framebuffer(main());
    for (const auto& [x, y] : {std::pair{0, 2}, {199, 2}, {50, 3}, {0, 0}, {300, 100}, {637, 439}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const Colour c = fb.pixel(x, y);
        EXPECT_EQ(shown.pixelColor(x, y), QColor(c.red(), c.green(), c.blue()));
    }
    EXPECT_EQ(shown.pixelColor(10, 2), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(10, 3), QColor(0, 0, 0x7F));
}

// After a click the view's canvas is painted from pixels the view is drawn in: Qt
// paints a page just shown by itself, and that paint must come after the view's.
TEST_F(QtHostTest, AViewOpenedIsPaintedAfterItIsDrawn) {
    // Whether each paint of the top window's canvas that covers a point of the view's
    // chart found the chart drawn there.
    class CanvasPaints : public QObject {
    public:
        CanvasPaints(QtHost& host, Session& session) : host_(host), session_(session) {}
        std::vector<bool> drawnAtPaint;

    protected:
        bool eventFilter(QObject* object, QEvent* event) override {
            AnalysisWindow& top = session_.topWindow();
            if (event->type() == QEvent::Paint && object == host_.canvas(top) &&
                static_cast<QPaintEvent*>(event)->rect().contains(kProbe))
                drawnAtPaint.push_back(host_.framebuffer(top)->pixel(kProbe.x(), kProbe.y()) != colours::lightGrey);
            return false;
        }

    private:
        QtHost& host_;
        Session& session_;
    };
    CanvasPaints paints(host_, session_);
    QCoreApplication::instance()->installEventFilter(&paints);
    click(kOpenFrequencyAnalyzer);
    settle();
    QCoreApplication::instance()->removeEventFilter(&paints);
    ASSERT_EQ(top().viewState(), ViewState::frequencyAnalyzer);
    ASSERT_FALSE(paints.drawnAtPaint.empty()) << "the view's canvas was never painted";
    EXPECT_TRUE(paints.drawnAtPaint.back()) << "the last paint showed the canvas before the view was drawn";
}

// Every main-window button opens its view on top, with the view's buttons and menu,
// and the view's "Exit" brings the main window back.
TEST_F(QtHostTest, EachMainButtonOpensItsViewAndExitReturns) {
    for (int id = kOpenViewButtons.first; id <= kOpenViewButtons.last; ++id) {
        const WindowLayout& layout = windowLayoutOf(viewStateOf(viewOpenedBy(id)));
        SCOPED_TRACE(std::string(layout.title));
        click(id);
        ASSERT_EQ(top().viewState(), layout.viewState);
        expectWindowShown(host_, top());
        expectWindowHidden(host_, main());

        QPointer<QPushButton> exit = button(top(), kExitView);
        click(kExitView);
        EXPECT_EQ(&top(), &main());
        expectWindowShown(host_, main());
        // The closed view's widgets go once control is back in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(exit.isNull());
    }
}

TEST_F(QtHostTest, FollowOnViewsOpenOverTheirDateViewsAndGoBack) {
    struct Case {
        int mainButton;
        const char* dateTitle;
        const char* followOnTitle;
    };
    for (const Case& c : {Case{kOpenFrequencyChartSelectDate, "Frequency Chart - Select Date", "Frequency Chart"},
                          Case{kOpenEntrySelectDate, "Enter New or Change Old Data - Select Date", "Enter New Data"},
                          Case{kOpenTrendGraphSelectDate, "Archives - Trend Graph Select Date", "Trend Graph"}}) {
        SCOPED_TRACE(c.followOnTitle);
        click(c.mainButton);
        ASSERT_EQ(title(), c.dateTitle);
        AnalysisWindow& dateView = top();
        click(kOpenFollowOnView);
        EXPECT_EQ(title(), c.followOnTitle);
        expectWindowShown(host_, top());
        expectWindowHidden(host_, dateView);
        click(kExitFollowOnView);
        EXPECT_EQ(&top(), &dateView);
        expectWindowShown(host_, dateView);
        click(kExitView);
        ASSERT_EQ(&top(), &main());
    }
}

void expectMenuMatches(QtHost& host, AnalysisWindow& window, const QList<QAction*>& actions, const std::vector<MenuItem>& items) {
    std::vector<QAction*> shown;
    for (QAction* a : actions)
        if (!a->isSeparator()) shown.push_back(a);
    ASSERT_EQ(shown.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        SCOPED_TRACE(std::string(item.text));
        if (item.items.empty()) {
            EXPECT_EQ(text(shown[i]->text()), std::string(item.text));
            EXPECT_EQ(shown[i]->menu(), nullptr);
            EXPECT_EQ(host.menuAction(window, item.id), shown[i]);
        } else {
            ASSERT_NE(shown[i]->menu(), nullptr);
            EXPECT_EQ(shownText(shown[i]->menu()->title()), std::string(item.text));
            expectMenuMatches(host, window, shown[i]->menu()->actions(), item.items);
        }
    }
}

TEST_F(QtHostTest, MenuBarHoldsTheWindowsPopupsWithHelpAtTheRightEnd) {
    click(kOpenSkippingHabitTable);  // the skipping habit table: numbers, spans and help
    ASSERT_EQ(top().viewState(), ViewState::skippingHabitTable);
    QMenuBar* bar = host_.menuBar(top());
    const MenuResource* menu = findMenu(top().layout().menu);
    ASSERT_NE(menu, nullptr);
    expectMenuMatches(host_, top(), bar->actions(), menu->popups);

    QMenu* numbers = bar->actions().front()->menu();
    ASSERT_NE(numbers, nullptr);
    QStringList groups;
    for (QAction* a : numbers->actions()) groups << QString::number(a->menu()->actions().size());
    EXPECT_EQ(groups.join(QLatin1Char(' ')), QStringLiteral("7 7 7 7 7 4"));

    QAction* help = bar->actions().back();
    ASSERT_EQ(shownText(help->text()), "Help");
    EXPECT_GE(bar->actionGeometry(help).right(), bar->width() - 12);
    EXPECT_LE(bar->actionGeometry(bar->actions().front()).left(), 12);
}

TEST_F(QtHostTest, MenuItemsAndButtonsSendTheirCommandsToTheirWindow) {
    click(kOpenRegressionAnalyzer);  // the regression analyzer
    choose(numberItem(17));
    EXPECT_EQ(session_.state().testedNumber, 17);
    click(kNumberUp);
    EXPECT_EQ(session_.state().testedNumber, 18);
    click(kExcludeBonus);
    EXPECT_EQ(cellsCounted(session_.state().bonus), 5);
}

TEST_F(QtHostTest, InvalidatePaintsExactlyItsRectangleLaterWithoutErasing) {
    Framebuffer& fb = *host_.framebuffer(main());
    fb.fill(kClientRect, colours::magenta);
    PaintLog log(host_.canvas(main()));

    // Two requests in one command: one paint of both, once the command is done.
    host_.invalidate(main(), Rect{200, 40, 210, 50});
    host_.invalidate(main(), Rect{250, 90, 260, 100});
    EXPECT_EQ(fb.pixel(220, 60), colours::magenta) << "painted before the command ended";
    settle();

    ASSERT_EQ(log.rects.size(), 1u);
    EXPECT_EQ(log.rects.front(), QRect(200, 40, 60, 60));
    const Framebuffer picture = mainWindowPicture();
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x) {
            const bool repainted = x >= 209 && x < 260 && y >= 45 && y < 100;  // the rectangle's part of the picture
            ASSERT_EQ(fb.pixel(x, y), repainted ? picture.pixel(x, y) : colours::magenta) << x << "," << y;
        }
}

TEST_F(QtHostTest, DrawNowDrawsAtOnceOverTheWholeClientArea) {
    PaintLog log(host_.canvas(main()));
    host_.drawNow(main(), [](DrawingSurface& s) { s.drawLine(0, 439, 638, 439, PenStyle::solid, 1, colours::red); });
    const Framebuffer& fb = *host_.framebuffer(main());
    EXPECT_EQ(fb.pixel(0, 439), colours::red);
    EXPECT_EQ(fb.pixel(637, 439), colours::red);
    ASSERT_FALSE(log.rects.empty()) << "the canvas was not repainted at once";
    EXPECT_EQ(log.rects.back(), QRect(0, 0, kClientWidth, kClientHeight));
}

TEST_F(QtHostTest, ClosingAViewErasesAndRepaintsTheWindowBeneath) {
    host_.framebuffer(main())->fill(kClientRect, colours::magenta);  // stale pixels
    click(kOpenFrequencyAnalyzer);
    click(kExitView);
    ASSERT_EQ(&top(), &main());
    EXPECT_EQ(*host_.framebuffer(main()), mainWindowPicture());
}

TEST_F(QtHostTest, WindowsKeepTheirGreyMenuItemsWhileCovered) {
    std::vector<int> mainItems{kAbout};
    for (int id = kMainHelpItems.first; id <= kMainHelpItems.last; ++id) mainItems.push_back(id);
    click(kOpenFrequencyChartSelectDate);
    for (int id : mainItems) EXPECT_FALSE(host_.menuAction(main(), id)->isEnabled()) << id;
    AnalysisWindow& dateView = top();
    click(kOpenFollowOnView);
    for (int id : {kFrequencyChartSelectDateHelp, kGoBack100, kGoBack1000, kGoForward100, kGoForward1000})
        EXPECT_FALSE(host_.menuAction(dateView, id)->isEnabled()) << id;
    EXPECT_TRUE(host_.menuAction(top(), kFrequencyChartHelp)->isEnabled());
    click(kExitFollowOnView);
    for (int id : {kFrequencyChartSelectDateHelp, kGoBack100, kGoBack1000, kGoForward100, kGoForward1000})
        EXPECT_TRUE(host_.menuAction(dateView, id)->isEnabled()) << id;
    for (int id : mainItems) EXPECT_FALSE(host_.menuAction(main(), id)->isEnabled()) << id;
    click(kExitView);
    for (int id : mainItems) EXPECT_TRUE(host_.menuAction(main(), id)->isEnabled()) << id;
}

TEST_F(QtHostTest, HelpItemsShowTheirDialogs) {
    choose(kFrequencyChartOverviewHelp);
    click(kOpenFrequencyChartSelectDate);
    choose(kFrequencyChartSelectDateHelp);
    EXPECT_EQ(dialogs_, (std::vector<std::string>{"DIALOG_5", "DIALOG_5A"}));
}

// Every dialog is built from its resource: caption, texts that fit their rectangles,
// everything inside the dialog, and the "OK" button that closes it.
TEST_F(QtHostTest, EveryDialogShowsItsTextsWithinTheirRectangles) {
    for (const DialogResource& resource : allDialogs()) {
        SCOPED_TRACE(std::string(resource.name));
        bool inspected = false;
        inspectDialog_ = [&](const DialogResource& shown, QDialog& dialog) {
            inspected = true;
            EXPECT_EQ(&shown, &resource);
            EXPECT_EQ(text(dialog.windowTitle()), std::string(resource.caption));
            EXPECT_TRUE(dialog.isModal());
            const QRect inside(QPoint(0, 0), dialog.size());
            std::vector<std::string> texts;
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                EXPECT_TRUE(inside.contains(label->geometry())) << text(label->text());
                if (label->text().isEmpty()) continue;  // the icon
                texts.push_back(text(label->text()));
                SCOPED_TRACE(text(label->text()));
                EXPECT_LE(label->heightForWidth(label->width()), label->height());
                for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    EXPECT_LE(label->fontMetrics().horizontalAdvance(word), label->width()) << text(word);
            }
            std::vector<std::string> expected;
            for (const DialogItem& item : resource.items)
                if (item.kind == DialogItem::Kind::text || item.kind == DialogItem::Kind::centredText)
                    expected.emplace_back(item.text);
            EXPECT_EQ(texts, expected);

            const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
            ASSERT_EQ(buttons.size(), 1);
            EXPECT_EQ(text(buttons.front()->text()), "OK");
            EXPECT_TRUE(inside.contains(buttons.front()->geometry()));
            EXPECT_GE(buttons.front()->width(), buttons.front()->sizeHint().width() / 2);
            buttons.front()->click();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        };
        host_.showDialog(main(), resource);
        EXPECT_TRUE(inspected);
    }
}

// The about box shows the icon's ball on the dialog's own background: the square
// round the ball is see-through, not the window's light grey.
TEST_F(QtHostTest, AboutBoxShowsTheIconOnTheDialogsBackground) {
    bool inspected = false;
    inspectDialog_ = [&](const DialogResource&, QDialog& dialog) {
        inspected = true;
        QLabel* icon = nullptr;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (!label->pixmap().isNull()) icon = label;
        ASSERT_NE(icon, nullptr);
        const QImage shot = dialog.grab().toImage();
        const QColor background = dialog.palette().color(QPalette::Window);
        ASSERT_NE(background, QColor(0xC0, 0xC0, 0xC0));
        const QPoint origin = icon->geometry().topLeft();
        for (QPoint p : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31), QPoint(3, 3)})
            EXPECT_EQ(shot.pixelColor(origin + p), background) << p.x() << "," << p.y();
        EXPECT_EQ(shot.pixelColor(origin + QPoint(16, 1)), QColor(Qt::black));  // the ball's rim
        EXPECT_EQ(shot.pixelColor(origin + QPoint(16, 16)), QColor(Qt::white));  // its disc
    };
    choose(12);
    EXPECT_EQ(dialogs_, std::vector<std::string>{"ABOUT"});
    EXPECT_TRUE(inspected);
}

// Dialogs are not placed by hand: Qt centres each over the frame, its transient
// parent, which is all a Wayland compositor goes by. The about box and a view's help.
TEST_F(QtHostTest, DialogsOpenCentredOverTheirWindow) {
    host_.frame().move(100, 50);
    settle();
    int shown = 0;
    inspectDialog_ = [&](const DialogResource& resource, QDialog& dialog) {
        SCOPED_TRACE(std::string(resource.name));
        ++shown;
        EXPECT_FALSE(dialog.testAttribute(Qt::WA_Moved));
        dialog.show();
        settle();
        ASSERT_NE(dialog.windowHandle(), nullptr);
        EXPECT_EQ(dialog.windowHandle()->transientParent(), host_.frame().windowHandle());
        const QPoint offset = dialog.frameGeometry().center() - host_.frame().frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
        dialog.hide();
    };
    choose(kAbout);
    click(kOpenSkippingHabitTable);
    choose(kSkippingHabitTableHelp);
    EXPECT_EQ(shown, 2);
}

// The window icon holds the icon as drawn for every size of the icon theme, each at
// its own size, not one picture scaled.
TEST_F(QtHostTest, TheWindowIconHasEverySizeTheProgramDraws) {
    const QList<QSize> sizes = host_.frame().windowIcon().availableSizes();
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    const QImage small = host_.frame().windowIcon().pixmap(QSize(16, 16)).toImage();
    const QImage large = host_.frame().windowIcon().pixmap(QSize(256, 256)).toImage();
    ASSERT_EQ(small.size(), QSize(16, 16));
    EXPECT_NE(small, large.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(small.format()));
}

// One size only: no maximize button is asked for, and a maximize that a title bar
// offers anyway is undone.
TEST_F(QtHostTest, TheFrameCannotBeMaximized) {
    QWidget& frame = host_.frame();
    EXPECT_FALSE(frame.windowFlags() & Qt::WindowMaximizeButtonHint);
    const QSize size = frame.size();
    frame.setWindowState(Qt::WindowMaximized);
    settle();
    EXPECT_FALSE(frame.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(frame.size(), size);
}

// A second start un-minimizes the window.
TEST_F(QtHostTest, RaisingTheFrameUnMinimizesIt) {
    host_.frame().setWindowState(Qt::WindowMinimized);
    settle();
    host_.raiseFrame(ActivationRequest{"token", "id_TIME1"});
    settle();
    EXPECT_FALSE(host_.frame().windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(host_.frame().isVisible());
}

TEST_F(QtHostTest, AltOpensTheMenuBarOfTheWindowOnTop) {
    click(kOpenFrequencyAnalyzer);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus, button(top(), kIncludeBonus));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
    QApplication::sendEvent(focus, &release);
    settle();
    ASSERT_NE(host_.menuBar(top())->activeAction(), nullptr);
    EXPECT_EQ(shownText(host_.menuBar(top())->activeAction()->text()), "Draws to Test");
    EXPECT_EQ(host_.menuBar(main())->activeAction(), nullptr);
}

// Every title of a menu bar gets the first letter that no title before it has taken,
// and Alt with that letter opens its popup.
TEST_F(QtHostTest, MenuBarTitlesHaveMnemonicsThatOpenTheirPopups) {
    const struct {
        int mainButton;  // 0: the main window
        std::vector<std::string> titles;
        Qt::Key key;
        const char* opens;
    } cases[] = {
        {0, {"&About", "&More Views", "&Help"}, Qt::Key_M, "&More Views"},
        {1000, {"&Draws to Test", "&Help"}, Qt::Key_D, "&Draws to Test"},
        {1004, {"&Go Back", "G&o Forward", "&Help"}, Qt::Key_O, "G&o Forward"},
        {1008, {"&Number to Test", "&Draws to Test", "&Help"}, Qt::Key_N, "&Number to Test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens);
        if (c.mainButton != 0) click(c.mainButton);
        QMenuBar* bar = host_.menuBar(top());
        std::vector<std::string> titles;
        for (QAction* a : bar->actions())
            if (!a->isSeparator()) titles.push_back(text(a->text()));
        EXPECT_EQ(titles, c.titles);

        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
        settle();
        ASSERT_NE(bar->activeAction(), nullptr);
        EXPECT_EQ(text(bar->activeAction()->text()), c.opens);
        ASSERT_NE(bar->activeAction()->menu(), nullptr);
        EXPECT_TRUE(bar->activeAction()->menu()->isVisible());
        bar->activeAction()->menu()->close();
        settle();
        if (c.mainButton != 0) click(1013);
    }
}

// Fusion would underline the mnemonics always; here only while Alt is held.
TEST_F(QtHostTest, MnemonicsAreUnderlinedOnlyWhileAltIsHeld) {
    QMenuBar* bar = host_.menuBar(main());
    const QImage plain = bar->grab().toImage();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    settle();
    EXPECT_NE(bar->grab().toImage(), plain) << "nothing underlined while Alt is held";
    QTest::keyRelease(focus, Qt::Key_Alt);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // leaves the menu bar Alt alone entered
    settle();
    EXPECT_EQ(bar->grab().toImage(), plain);
}

TEST_F(QtHostTest, F10OpensTheFirstMenuOfTheWindowOnTop) {
    click(1000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    settle();
    QMenuBar* bar = host_.menuBar(top());
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction(), bar->actions().front());
    ASSERT_NE(bar->activeAction()->menu(), nullptr);
    EXPECT_TRUE(bar->activeAction()->menu()->isVisible());
    EXPECT_EQ(host_.menuBar(main())->activeAction(), nullptr);
}

TEST_F(QtHostTest, EnterAndSpacePressTheFocusedButton) {
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)},
                                         std::pair{Qt::Key_Space, Qt::KeyboardModifiers()}}) {
        SCOPED_TRACE(key);
        button(main(), 1005)->setFocus();
        QTest::keyClick(button(main(), 1005), key, modifiers);
        settle();
        ASSERT_EQ(top().viewState(), ViewState::patterns);
        QWidget* exit = QApplication::focusWidget();
        ASSERT_EQ(exit, button(top(), 1011));  // a view starts with the focus on its first button
        click(1013);
        ASSERT_EQ(&top(), &main());
    }
}

// Tab goes through the buttons top to bottom, left to right in a row, and round;
// Shift+Tab goes back. The focused button shows it, and the canvas stays as it was.
TEST_F(QtHostTest, TabMovesThroughTheButtonsInTheirOrderOnScreen) {
    auto idOf = [this](QWidget* w) {
        const std::vector<QPushButton*> widgets = host_.buttons(top());
        for (std::size_t i = 0; i < widgets.size(); ++i)
            if (widgets[i] == w) return top().layout().buttons[i].id;
        return 0;
    };
    auto walk = [&](Qt::KeyboardModifiers modifiers, std::size_t steps) {
        std::vector<int> ids{idOf(QApplication::focusWidget())};
        for (std::size_t i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            ids.push_back(idOf(QApplication::focusWidget()));
        }
        return ids;
    };
    const std::vector<int> mainOrder = {1000, 1010, 1005, 1001, 1008, 1002, 1007, 1003, 1006, 1004, 1009, 1000};
    EXPECT_EQ(walk(Qt::NoModifier, 11), mainOrder);
    EXPECT_EQ(walk(Qt::ShiftModifier, 11), std::vector<int>(mainOrder.rbegin(), mainOrder.rend()));
    // The focused button shows it, from the start: Enter would press it.
    QPushButton* first = button(main(), 1000);
    const QImage focused = first->grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(first->grab().toImage(), focused) << "the focus does not show";
    EXPECT_EQ(*host_.framebuffer(main()), mainWindowPicture());

    click(1004);  // the frequency chart's date view: two columns of steps and a column of two
    button(top(), 1021)->setFocus();
    EXPECT_EQ(walk(Qt::NoModifier, 8), (std::vector<int>{1021, 1022, 1020, 1023, 1024, 1013, 1025, 1026, 1021}));
}

// In every window Tab goes through each button once, in the order a reader scans the
// screen (top to bottom, then left to right by the buttons' corners), and then to the
// canvas where the canvas takes keys; the focus the window opens with is one stop of it.
TEST_F(QtHostTest, TabFollowsTheButtonsOnTheScreenInEveryView) {
    const auto checkTop = [this] {
        SCOPED_TRACE(title());
        const std::vector<QPushButton*> buttons = host_.buttons(top());
        QWidget* canvas = host_.canvas(top());
        const bool canvasStops = top().takesKeys();
        // From the first button on the screen.
        QWidget* first = *std::min_element(buttons.begin(), buttons.end(), [](QWidget* a, QWidget* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        first->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> visited{first};
        const std::size_t stops = buttons.size() + (canvasStops ? 1 : 0);
        for (std::size_t i = 0; i < stops; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(QApplication::focusWidget());
        }
        EXPECT_EQ(visited.back(), first) << "Tab does not come round to the first button";
        visited.pop_back();
        if (canvasStops) {
            EXPECT_EQ(visited.back(), canvas) << "the canvas is not the last stop";
            visited.pop_back();
        }
        ASSERT_EQ(visited.size(), buttons.size());
        for (QPushButton* b : buttons) EXPECT_EQ(std::count(visited.begin(), visited.end(), b), 1) << text(b->text());
        for (std::size_t i = 1; i < visited.size(); ++i)
            EXPECT_LT(std::pair(visited[i - 1]->y(), visited[i - 1]->x()), std::pair(visited[i]->y(), visited[i]->x()))
                << text(static_cast<QPushButton*>(visited[i])->text()) << " comes after "
                << text(static_cast<QPushButton*>(visited[i - 1])->text());
    };
    checkTop();
    const std::vector<int> mainButtons = {kOpenFrequencyAnalyzer, kOpenRegressionAnalyzer, kOpenConjunctionAnalyzer,
                                          kOpenOverdueChart,      kOpenFrequencyChartSelectDate, kOpenPatterns,
                                          kOpenSkippingHabitTable, kOpenTrendGraphSelectDate, kOpenEntrySelectDate,
                                          kOpenRandomGenerator};
    for (const int id : mainButtons) {
        click(id);
        ASSERT_NE(&top(), &main()) << id;
        checkTop();
        if (top().layout().followOn) {
            click(kOpenFollowOnView);
            checkTop();
            click(kExitFollowOnView);
        }
        click(kExitView);
        ASSERT_EQ(&top(), &main());
    }
    for (const int item : {kOpenFairnessTests, kOpenBacktest, kOpenTickets, kOpenWheels}) {
        choose(item);
        ASSERT_NE(&top(), &main()) << item;
        checkTop();
        click(kExitView);
        ASSERT_EQ(&top(), &main());
    }
}

// A canvas that has the keys shows it by a frame at its edge, on the screen only: the
// view's pixels stay as the view drew them, and the frame goes with the focus.
TEST_F(QtHostTest, TheCanvasWithTheFocusIsFramed) {
    click(kOpenConjunctionAnalyzer);
    QWidget* canvas = host_.canvas(top());
    const Framebuffer drawn = *host_.framebuffer(top());
    const QImage unfocused = canvas->grab().toImage();
    // Not by Tab, which would show the grid's cursor as well.
    canvas->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_TRUE(canvas->hasFocus());
    const QImage focused = canvas->grab().toImage();
    const QColor frame = canvas->palette().color(QPalette::Highlight);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 200}, {320, 1}, {637, 300}, {636, 439}})
        EXPECT_EQ(focused.pixelColor(x, y), frame) << x << "," << y;
    for (const auto& [x, y] : {std::pair{2, 2}, {320, 200}, {635, 437}})
        EXPECT_EQ(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) << x << "," << y;
    EXPECT_EQ(*host_.framebuffer(top()), drawn);
    button(top(), kExitView)->setFocus(Qt::TabFocusReason);
    settle();
    const Colour behind = host_.framebuffer(top())->pixel(0, 0);
    EXPECT_EQ(canvas->grab().toImage().pixelColor(0, 0), QColor(behind.red(), behind.green(), behind.blue()));
}

// A wait the user notices shows the busy cursor, until the program answers again.
TEST_F(QtHostTest, TheBusyCursorShowsUntilTheEventLoopRunsAgain) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    host_.showBusy();
    host_.showBusy();  // a second wait in the same command
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 5000));
}

// Before any key: the window opens with the focus on its first button, framed.
TEST_F(QtHostTest, FocusFrameShowsFromTheStart) {
    QPushButton* first = button(main(), kOpenFrequencyAnalyzer);
    ASSERT_EQ(QApplication::focusWidget(), first);
    const QImage atStart = first->grab().toImage();
    button(main(), kOpenRegressionAnalyzer)->setFocus(Qt::OtherFocusReason);
    EXPECT_NE(first->grab().toImage(), atStart) << "no focus frame on the first button at the start";
}

// The entry grid from the keyboard through the real widgets: the digits reach it from
// the focused button too, Space after a number only separates it, and Tab brings the
// focus, and so the cursor, to the grid.
TEST_F(QtHostTest, KeysReachTheEntryGrid) {
    click(kOpenEntrySelectDate);
    click(kOneDrawAhead);
    click(kOpenFollowOnView);
    ASSERT_EQ(top().viewState(), ViewState::enterNewData);
    QWidget* save = button(top(), kSaveEntry);
    ASSERT_EQ(QApplication::focusWidget(), save);
    QTest::keyClicks(save, "3 9 12 20 31 b7 ");
    settle();
    EXPECT_EQ(session_.state().entryBuffer, makeDraw(3, 9, 12, 20, 31, 7));
    EXPECT_EQ(top().viewState(), ViewState::enterNewData) << "a Space that ended a number pressed the save button";

    QWidget* canvas = host_.canvas(top());
    button(top(), kExitFollowOnView)->setFocus();
    QTest::keyClick(button(top(), kExitFollowOnView), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), canvas);
    // Backspace takes the bonus back; the cursor stands on 7, the last number typed, and
    // goes up to 3, which Enter deselects.
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return})
        QTest::keyClick(canvas, key);
    settle();
    EXPECT_EQ(session_.state().entryBuffer, makeDraw(0, 9, 12, 20, 31, 0));

    // A number typed alone ends when the burst has waited long enough.
    QTest::keyClick(canvas, Qt::Key_5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return session_.state().entryBuffer == makeDraw(5, 9, 12, 20, 31, 0); }, 5000));
}

// The canvas tells a screen reader what it shows, and tells it again when that changes.
TEST_F(QtHostTest, CanvasDescribesItsFiguresForScreenReaders) {
    click(kOpenFrequencyAnalyzer);
    QWidget* canvas = host_.canvas(top());
    auto described = [&] {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(canvas);
        return a != nullptr ? text(a->text(QAccessible::Description)) : std::string();
    };
    auto joined = [&] {
        std::string all;
        for (const std::string& line : top().accessibleText()) all += (all.empty() ? "" : "\n") + line;
        return all;
    };
    EXPECT_EQ(text(QAccessible::queryAccessibleInterface(canvas)->text(QAccessible::Name)), "Frequency Analyzer");
    EXPECT_EQ(described(), joined());
    EXPECT_NE(described().find("\n7: 51 draws\n"), std::string::npos) << described();
    click(kExcludeBonus);
    EXPECT_NE(described().find("Bonus Numbers: Excluded"), std::string::npos);
    EXPECT_EQ(described(), joined());
}

// A text from outside, a ticket's label say, is read as the user wrote it.
TEST_F(QtHostTest, ADescriptionKeepsTheLettersPastAscii) {
    QWidget canvas;
    describeCanvas(canvas, {"Label: \xC3\x85lesund \xE2\x98\x98", "1\x07" "2"});
    EXPECT_EQ(text(canvas.accessibleDescription()), "Label: \xC3\x85lesund \xE2\x98\x98\n1 2");
}

// A screen reader reaches only what a mouse could: the frame tells only the page on the
// screen, and beneath a modal dialog a press of a window's button does nothing.
TEST_F(QtHostTest, AScreenReaderReachesOnlyWhatAMouseCould) {
    click(kOpenFrequencyAnalyzer);
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&host_.frame());
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->childCount(), 1);
    EXPECT_EQ(frame->child(0)->object(), host_.canvas(top())->parentWidget());
    EXPECT_EQ(frame->indexOfChild(frame->child(0)), 0);

    QDialog dialog(host_.canvas(top()));
    dialog.setModal(true);
    dialog.show();
    button(top(), kExitView)->click();
    settle();
    EXPECT_EQ(top().viewState(), ViewState::frequencyAnalyzer);
    dialog.hide();
    click(kExitView);
    EXPECT_EQ(top().viewState(), ViewState::mainOnly);
}

// A mouse click is a press and a release over the button, with the left button: only
// then does its command run, once, and the button is up again.
TEST_F(QtHostTest, AMouseClickRunsTheCommandOnceOnAReleaseOverTheButton) {
    QPushButton* patterns = button(main(), kOpenPatterns);
    int clicks = 0;
    QObject::connect(patterns, &QPushButton::clicked, patterns, [&clicks] { ++clicks; });
    const QPoint inside = patterns->rect().center(), outside = patterns->rect().bottomRight() + QPoint(5, 5);
    QTest::mousePress(patterns, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(patterns, Qt::LeftButton, {}, outside);
    QTest::mouseClick(patterns, Qt::RightButton, {}, inside);
    settle();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(patterns->isDown());
    EXPECT_EQ(top().viewState(), ViewState::mainOnly);

    QTest::mousePress(patterns, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(patterns->isDown());
    QTest::mouseRelease(patterns, Qt::LeftButton, {}, inside);
    settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(patterns->isDown());
    EXPECT_EQ(top().viewState(), ViewState::patterns);
}

TEST_F(QtHostTest, FocusReturnsToTheButtonThatOpenedTheView) {
    QPushButton* patterns = button(main(), kOpenPatterns);
    patterns->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(patterns, &press);
    QApplication::sendEvent(patterns, &release);
    settle();
    ASSERT_EQ(top().viewState(), ViewState::patterns);
    click(kExitView);
    EXPECT_EQ(QApplication::focusWidget(), patterns);
}

// A message box carries its title and text, has one OK button, and belongs to the
// window that shows it.
TEST_F(QtHostTest, MessagesShowTheirTitleAndTextOverTheirWindow) {
    click(kOpenEntrySelectDate);
    std::vector<std::string> seen;
    host_.setMessageObserver([&](QMessageBox& box) {
        seen.push_back(text(box.windowTitle()) + "|" + text(box.text()));
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box.parentWidget(), host_.canvas(top()));
    });
    host_.showMessage(top(), "Saved Draws", "/d/draws.sqlite: nothing was saved: the disk is full");
    EXPECT_EQ(seen, std::vector<std::string>{"Saved Draws|/d/draws.sqlite: nothing was saved: the disk is full"});
}

TEST_F(QtHostTest, ExitProgramEndsTheLoop) {
    click(kExitProgram);
    ASSERT_TRUE(session_.ended());
    EXPECT_FALSE(host_.frame().isVisible());
    EXPECT_EQ(host_.topWindow(), nullptr);
    EXPECT_EQ(host_.run(), 0);  // returns at once: the quit came before the loop
}

TEST_F(QtHostTest, ClosingTheFrameEndsTheProgramEvenWithAViewOpen) {
    click(kOpenConjunctionAnalyzer);
    host_.frame().close();
    ASSERT_TRUE(session_.ended());
    EXPECT_TRUE(session_.windows().empty());
    EXPECT_FALSE(host_.frame().isVisible());
    EXPECT_EQ(host_.run(), 0);
}

// On a screen scaled 2x the canvas is drawn at twice the size, one framebuffer pixel a
// device pixel, and the main picture and the about box's icon are their larger
// drawings. Qt reads the scale factor when the application starts, so the test runs
// again in a process of its own with QT_SCALE_FACTOR=2.
TEST(QtHostOnAScaledScreen, DrawsTheCanvasAtTheScreensWholeScale) {
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != QStringLiteral("2")) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string command =
            "QT_SCALE_FACTOR=2 '" + self + "' --gtest_filter=QtHostOnAScaledScreen.* >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run again with QT_SCALE_FACTOR=2: " << status;
        return;
    }
    ASSERT_EQ(QtHost::screenScale(), 2);
    const BuiltInGlyphSource glyphs(QtHost::screenScale());
    DrawArchive archive = DrawArchive::builtIn();
    QtHost host(application(), glyphs);
    Session session(host, archive, TimeOfDay{10, 0, 0, 0});
    bool iconChecked = false;
    host.setDialogObserver([&](const DialogResource&, QDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (!label->pixmap().isNull()) {
                EXPECT_EQ(label->pixmap().size(), QSize(64, 64));
                EXPECT_EQ(label->pixmap().devicePixelRatio(), 2.0);
                iconChecked = true;
            }
    });
    session.start();
    QCoreApplication::processEvents();
    EXPECT_EQ(host.scale(), 2);
    EXPECT_EQ(host.drawScale(), 2);

    const Framebuffer& fb = *host.framebuffer(session.mainWindow());
    ASSERT_EQ(fb.width(), 1276);
    ASSERT_EQ(fb.height(), 880);
    QWidget* canvas = host.canvas(session.mainWindow());
    EXPECT_EQ(canvas->size(), QSize(kClientWidth, kClientHeight));  // logical pixels
    const QImage shown = canvas->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(1276, 880));
    // The picture's larger drawing, pixel for pixel.
    const Picture& drawn = mainPicture().larger.at(0);
    for (const auto& [x, y] : {std::pair{0, 0}, {60, 40}, {221, 150}, {300, 170}, {441, 299}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const Colour c = drawn.pixels[static_cast<std::size_t>(y * drawn.width + x)];
        EXPECT_EQ(fb.pixel(2 * 209 + x, 2 * 45 + y), c);
        EXPECT_EQ(shown.pixelColor(2 * 209 + x, 2 * 45 + y), QColor(c.red(), c.green(), c.blue()));
    }
    // Buttons stand at their client positions in logical pixels.
    const ButtonLayout& first = session.mainWindow().layout().buttons.front();
    EXPECT_EQ(host.buttons(session.mainWindow()).front()->geometry(), QRect(first.x, first.y, first.width, first.height));

    host.chooseMenuItem(commands::kAbout);
    EXPECT_TRUE(iconChecked);
}

}  // namespace
}  // namespace kesto5
