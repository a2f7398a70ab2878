#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "views/keyboard.h"
#include "views/platform.h"
#include "graphics/framebuffer.h"
#include "graphics/glyph_source.h"

namespace kesto5 {

// Windows in memory, each with its own framebuffer. Tests and the render command
// drive it as a user would: press buttons, choose menu items, click, and read what
// is on the windows. The windows are drawn at the scale of the glyph source, each
// framebuffer that many times the client size.
class HeadlessHost : public Platform {
public:
    explicit HeadlessHost(const GlyphSource& glyphs);

    void createWindow(AnalysisWindow& window) override;
    void destroyWindow(AnalysisWindow& window) override;
    void setMenuItemEnabled(AnalysisWindow& window, int commandId, bool enabled) override;
    void invalidate(AnalysisWindow& window, const Rect& rect) override;
    void drawNow(AnalysisWindow& window, const std::function<void(DrawingSurface&)>& draw) override;
    void showDialog(AnalysisWindow& owner, const DialogResource& dialog) override;
    void showMessage(AnalysisWindow& owner, std::string_view title, std::string_view text) override;
    // Answers with what answerQuestionsWith set (Yes until then), and keeps the question
    // among the messages shown.
    bool askYesNo(AnalysisWindow& owner, std::string_view title, std::string_view text) override;
    void answerQuestionsWith(bool yes) { answer_ = yes; }
    void quit() override { quitRequested_ = true; }
    // Keeps `task` until runPosted; safe from any thread.
    void post(std::function<void()> task) override;
    // Runs the tasks posted so far, in order, as a message loop would; false when there
    // were none.
    bool runPosted();
    // Waits until a task is posted or `bound` has passed; true when one is waiting.
    bool waitForPosted(std::chrono::milliseconds bound);

    // Presses a button of the top window (of `window`, if given). False when that
    // window has no such button.
    bool pressButton(int id);
    bool pressButton(AnalysisWindow& window, int id);
    // Chooses an item of the top window's menu. False when the menu has no such item or
    // the item is grey.
    bool chooseMenuItem(int id);
    // A mouse button going down on the top window's client area.
    void click(int x, int y, bool rightButton = false);
    // A key on the top window's canvas at `time`, as a user types it.
    void pressKey(Key key, KeyTime time, int digit = 0);
    // A key on the button `id` of the top window while it has the focus: the keys the
    // typing on the window's canvas claims go on to the canvas, and Space or Enter
    // otherwise press the button. False when the top window has no such button.
    bool pressKeyOnButton(int id, Key key, KeyTime time, int digit = 0);
    // Time passes without a key until `time`: what a host's timer tells a window whose
    // burst of digits has waited long enough.
    void passTime(KeyTime time);
    // Runs the paints that repaint requests left pending, as a message loop would.
    void pumpRepaints();
    // While off, paints and immediate drawings run as always (they may change what the
    // session holds) on a surface that keeps no pixels: for the windows on the way to a
    // picture, whose pixels nobody reads. Turned on again, the windows drawn meanwhile
    // are erased and wait for a whole paint, as an uncovered window does.
    void keepPixels(bool keep);

    int scale() const { return scale_; }
    AnalysisWindow* topWindow() const { return stack_.empty() ? nullptr : stack_.back(); }
    std::size_t windowCount() const { return stack_.size(); }
    const Framebuffer& framebuffer(const AnalysisWindow& window) const;
    const Framebuffer& topFramebuffer() const { return framebuffer(*topWindow()); }
    std::string title() const;
    // Enabled state of a menu item of a window (items start enabled).
    bool menuItemEnabled(const AnalysisWindow& window, int commandId) const;
    bool menuItemEnabled(int commandId) const { return menuItemEnabled(*topWindow(), commandId); }
    // Names of the dialogs shown so far, in order.
    const std::vector<std::string>& dialogsShown() const { return dialogs_; }
    struct Message {
        const AnalysisWindow* owner;
        std::string title;
        std::string text;
    };
    // The message boxes shown so far, in order.
    const std::vector<Message>& messagesShown() const { return messages_; }
    bool quitRequested() const { return quitRequested_; }
    // The whole client area of `window` as a paint on a fresh light-grey window would
    // leave it, with the window's own pixels untouched: what the window should show.
    Framebuffer freshPaint(AnalysisWindow& window);
    // Every paint rectangle so far, for checking what a command repainted.
    const std::vector<Rect>& paintLog() const { return paintLog_; }

private:
    struct WindowData {
        Framebuffer framebuffer;
        Rect pending;
        std::map<int, bool> disabled;  // items greyed at some point; true while grey
        bool pixelsDropped = false;    // drawn while pixels were not kept
    };
    WindowData& data(const AnalysisWindow& window);
    const WindowData& data(const AnalysisWindow& window) const;
    void paintNow(AnalysisWindow& window, const Rect& rect);
    // Runs `draw` on the window's framebuffer clipped to `clip`, or on no pixels at all.
    void drawOn(AnalysisWindow& window, const Rect& clip, const std::function<void(DrawingSurface&)>& draw);
    Framebuffer blankFramebuffer() const;

    const GlyphSource& glyphs_;
    int scale_;
    std::vector<AnalysisWindow*> stack_;
    std::map<const AnalysisWindow*, WindowData> windows_;
    std::vector<std::string> dialogs_;
    std::vector<Message> messages_;
    std::vector<Rect> paintLog_;
    bool quitRequested_ = false;
    bool answer_ = true;
    bool keepPixels_ = true;
    std::mutex postedMutex_;
    std::condition_variable postedChanged_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace kesto5
