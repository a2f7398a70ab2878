#pragma once

#include <QPointer>
#include <QScreen>
#include <functional>
#include <memory>
#include <vector>

#include "platform/activation_request.h"
#include "views/keyboard.h"
#include "views/platform.h"
#include "graphics/framebuffer.h"
#include "graphics/geometry.h"
#include "graphics/glyph_source.h"

class QAction;
class QObject;
class QApplication;
class QDialog;
class QFont;
class QMenuBar;
class QMessageBox;
class QPushButton;
class QWidget;

namespace kesto5 {

class HostFrame;
class KeyInput;
class PaintScheduler;
class WindowStack;

// The desktop host. One top-level frame holds the stack of open windows and shows the
// top one: its title in the caption, its menu in a menu bar, its buttons as push buttons
// over a canvas that shows the window's framebuffer. A stack in one frame behaves the
// same on X11, Wayland and tiling window managers, where a program cannot place a new
// top-level window over another at (0, 0).
//
// This class only hands the framework's calls on: the frame is host_frame, the pages of
// the windows window_stack (with canvas, and menu_builder for their menu bars), their
// paints paint_scheduler (with pixel_keeping), the keys key_input, the dialogs
// dialog_builder, and what a screen reader sees accessibility.
class QtHost : public Platform {
public:
    // What must be settled before the QApplication exists: the screen's scale factor
    // rounded to a whole number (1.5 to 2, 1.25 to 1), for the menus and buttons as for
    // the canvas, so that the whole window shares one scale.
    static void prepareApplication();
    // The primary screen's whole scale factor, 1 .. kMaxScale: the scale to load the
    // glyphs for. Needs the application object.
    static int screenScale();

    // The glyphs of a scale, 1 .. kMaxScale.
    using GlyphsForScale = std::function<std::unique_ptr<GlyphSource>(int scale)>;

    // The canvas is drawn at the scale of `glyphs`; at the screen's own scale each of its
    // pixels is one device pixel. When the screen takes another scale while the window
    // runs, the canvas is drawn anew with `glyphsForScale` of it; without them it keeps
    // the scale of `glyphs`.
    QtHost(QApplication& app, const GlyphSource& glyphs, GlyphsForScale glyphsForScale = {});
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    void createWindow(AnalysisWindow& window) override;
    void destroyWindow(AnalysisWindow& window) override;
    void setMenuItemEnabled(AnalysisWindow& window, int commandId, bool enabled) override;
    void invalidate(AnalysisWindow& window, const Rect& rect) override;
    void drawNow(AnalysisWindow& window, const std::function<void(DrawingSurface&)>& draw) override;
    void showDialog(AnalysisWindow& owner, const DialogResource& dialog) override;
    void showMessage(AnalysisWindow& owner, std::string_view title, std::string_view text) override;
    bool askYesNo(AnalysisWindow& owner, std::string_view title, std::string_view text) override;
    void quit() override;
    void post(std::function<void()> task) override;

    // The program is kept waiting (a store held by another program): the busy cursor
    // shows until the event loop runs again. Ignored on any thread but the window's.
    void showBusy();

    // Runs the message loop until quit() or the frame is closed; returns the exit code, 0.
    int run();

    // Brings the frame forward and asks for the keyboard focus with the launcher's
    // token: what a second start of the program asks of the first.
    void raiseFrame(const ActivationRequest& request = {});

    // When set, showDialog builds the dialog and hands it to the observer in place of
    // running it modally, so that tests never block.
    using DialogObserver = std::function<void(const DialogResource&, QDialog&)>;
    void setDialogObserver(DialogObserver observer) { dialogObserver_ = std::move(observer); }
    // The same for message boxes.
    using MessageObserver = std::function<void(QMessageBox&)>;
    void setMessageObserver(MessageObserver observer) { messageObserver_ = std::move(observer); }

    // What a user does, through the real widgets of the window on top: a button's click,
    // a menu item's choice (false when that window has no such button, or no such item
    // or a grey one), a mouse button going down at client coordinates. settle() lets the
    // event loop run what they left waiting, the paints among it.
    bool pressButton(int id);
    bool chooseMenuItem(int id);
    void click(int x, int y, bool rightButton);
    void settle();
    // Waits for the next event, as work posted from another thread, and handles it.
    void settleWork();
    // While off, paints and immediate drawings run on a surface that keeps no pixels, and
    // nothing reaches the screen: for windows passed on the way to a picture. Turned on
    // again, the windows drawn meanwhile are erased and wait for a whole paint.
    void keepPixels(bool keep);
    // The time the keys are told with, in milliseconds since the host began.
    KeyTime keyTime() const;

    // Device pixels per client pixel row and column: round(devicePixelRatio), at least 1.
    int scale() const { return scale_; }
    // Framebuffer pixels per client pixel: the glyphs' scale.
    int drawScale() const { return drawScale_; }

    // What is on the screen, for tests and screenshots.
    QWidget& frame() const;
    AnalysisWindow* topWindow() const;
    // Null for a window this host does not hold.
    Framebuffer* framebuffer(const AnalysisWindow& window) const;
    QWidget* canvas(const AnalysisWindow& window) const;
    QMenuBar* menuBar(const AnalysisWindow& window) const;
    QAction* menuAction(const AnalysisWindow& window, int commandId) const;
    // In the order of the window's buttons.
    std::vector<QPushButton*> buttons(const AnalysisWindow& window) const;

private:
    void placeFrame();
    // The frame's device pixel ratio changed: the canvases are drawn anew at its whole
    // scale.
    void rescale();
    // Calls rescale() whenever the frame's screen may have taken another scale, or the
    // frame gone to another screen. Once the frame is shown.
    void watchScale();
    void openFirstMenu();
    void frameClosed();
    // The widget a dialog or message box of `owner` belongs to.
    QWidget* ownerWidget(const AnalysisWindow& owner) const;

    QApplication& app_;
    const GlyphSource* glyphs_;
    GlyphsForScale glyphsForScale_;
    std::unique_ptr<GlyphSource> scaledGlyphs_;  // those of a scale taken since the start
    QPointer<QScreen> watchedScreen_;
    std::unique_ptr<QFont> uiFont_;
    std::unique_ptr<QObject> altWatcher_;
    std::unique_ptr<KeyInput> keys_;
    std::unique_ptr<HostFrame> frame_;
    std::unique_ptr<WindowStack> pages_;
    std::unique_ptr<PaintScheduler> paints_;
    DialogObserver dialogObserver_;
    MessageObserver messageObserver_;
    int scale_ = 1;
    int drawScale_ = 1;
    double logicalScale_ = 1.0;  // logical pixels per client pixel: scale / devicePixelRatio
    double ratio_ = 1.0;         // the frame's device pixel ratio the canvases are drawn for
    bool quitRequested_ = false;
    bool busy_ = false;
    bool closing_ = false;
};

}  // namespace kesto5
