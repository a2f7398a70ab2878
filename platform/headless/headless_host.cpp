/*
 * Runs the analysis windows without a screen, drawing into memory and taking clicks, keys and
 * commands as method calls. Each window has a framebuffer, a pending repaint rectangle and its
 * menu states in windows_, while stack_ keeps the order of the windows, whose top one gets the
 * input. Invalidated areas gather until pumpRepaints() paints them, and drawing goes through
 * drawOn(), which either rasterises or drops the pixels. Dialogs, messages and painted rectangles
 * are logged instead of shown. Tasks may be posted from other threads; they wait in posted_ under
 * a mutex until runPosted() runs them.
 */
#include "platform/headless/headless_host.h"

#include <algorithm>
#include <stdexcept>

#include "help/dialogs.h"
#include "resources/menus.h"
#include "views/session.h"
#include "graphics/dropping_surface.h"
#include "graphics/raster_surface.h"

namespace kesto5 {

HeadlessHost::HeadlessHost(const GlyphSource& glyphs) : glyphs_(glyphs), scale_(glyphs.scale()) {}

// Client sizes are in unscaled units and framebuffers in pixels: at a scale of 2 the buffer is
// twice as wide and twice as high as the client area.
Framebuffer HeadlessHost::blankFramebuffer() const { return Framebuffer(kClientWidth * scale_, kClientHeight * scale_); }

// The per-window methods look up their state here, so using a window before createWindow() or
// after destroyWindow() throws instead of working on stray state.
HeadlessHost::WindowData& HeadlessHost::data(const AnalysisWindow& window) {
    const auto it = windows_.find(&window);
    if (it == windows_.end()) throw std::logic_error("window not created on this host");
    return it->second;
}

const HeadlessHost::WindowData& HeadlessHost::data(const AnalysisWindow& window) const {
    const auto it = windows_.find(&window);
    if (it == windows_.end()) throw std::logic_error("window not created on this host");
    return it->second;
}

void HeadlessHost::createWindow(AnalysisWindow& window) {
    // The entry has to exist before invalidate() below, which looks it up and would throw without
    // it.
    windows_.emplace(&window, WindowData{blankFramebuffer(), Rect{}, {}});
    stack_.push_back(&window);
    // A new window gets its first paint, whole.
    invalidate(window, kClientRect);
}

void HeadlessHost::destroyWindow(AnalysisWindow& window) {
    // Taken off the stack first, so that topWindow() below names the window that remains and not
    // the one going away.
    stack_.erase(std::remove(stack_.begin(), stack_.end(), &window), stack_.end());
    windows_.erase(&window);
    if (AnalysisWindow* uncovered = topWindow()) {
        // The fill addresses the framebuffer and needs the scaled rectangle; the repaint request
        // after it stays in client units.
        data(*uncovered).framebuffer.fill(scaled(kClientRect, scale_), colours::lightGrey);
        invalidate(*uncovered, kClientRect);
    }
}

void HeadlessHost::setMenuItemEnabled(AnalysisWindow& window, int commandId, bool enabled) {
    // Stores the opposite of `enabled`, so that an item never mentioned counts as enabled in
    // menuItemEnabled().
    data(window).disabled[commandId] = !enabled;
}

void HeadlessHost::invalidate(AnalysisWindow& window, const Rect& rect) {
    WindowData& d = data(window);
    // Requests merge into one rectangle, cut to the client area; a request wholly outside adds
    // nothing to paint.
    d.pending = unite(d.pending, intersect(rect, kClientRect));
}

void HeadlessHost::drawOn(AnalysisWindow& window, const Rect& clip, const std::function<void(DrawingSurface&)>& draw) {
    WindowData& d = data(window);
    // The drawing code still runs when pixels are not wanted, so whatever else it does still
    // happens. The mark tells keepPixels() which framebuffers are out of date.
    if (!keepPixels_) {
        d.pixelsDropped = true;
        DroppingSurface surface(scale_);
        draw(surface);
        return;
    }
    RasterSurface surface(d.framebuffer, clip, glyphs_);
    draw(surface);
}

void HeadlessHost::paintNow(AnalysisWindow& window, const Rect& rect) {
    // Logged before painting and whether or not pixels are kept, so the log shows each repaint in
    // the order it began.
    paintLog_.push_back(rect);
    drawOn(window, rect, [&](DrawingSurface& surface) { window.paint(surface, rect); });
}

void HeadlessHost::drawNow(AnalysisWindow& window, const std::function<void(DrawingSurface&)>& draw) {
    drawOn(window, kClientRect, draw);
}

void HeadlessHost::keepPixels(bool keep) {
    keepPixels_ = keep;
    // Switching off needs no more than the flag. Switching on resets the windows that missed some
    // drawing and requests a full repaint, which happens at the next pumpRepaints() for the top
    // window and later for covered ones.
    if (!keep) return;
    for (auto& [window, d] : windows_)
        if (d.pixelsDropped) {
            d.pixelsDropped = false;
            d.framebuffer.fill(scaled(kClientRect, scale_), colours::lightGrey);
            d.pending = kClientRect;
        }
}

void HeadlessHost::showDialog(AnalysisWindow&, const DialogResource& dialog) { dialogs_.emplace_back(dialog.name); }

void HeadlessHost::showMessage(AnalysisWindow& owner, std::string_view title, std::string_view text) {
    // Title and text are copied into strings, because the views may end with the caller's buffers.
    messages_.push_back({&owner, std::string(title), std::string(text)});
}

bool HeadlessHost::askYesNo(AnalysisWindow& owner, std::string_view title, std::string_view text) {
    // A question goes into the same list as plain messages and is answered at once with the preset
    // answer_, so nothing waits for a user.
    messages_.push_back({&owner, std::string(title), std::string(text)});
    return answer_;
}

bool HeadlessHost::pressButton(int id) { return topWindow() != nullptr && pressButton(*topWindow(), id); }

bool HeadlessHost::pressButton(AnalysisWindow& window, int id) {
    const auto& buttons = window.layout().buttons;
    // An id that is not among the window's buttons is refused here and never reaches command().
    if (std::none_of(buttons.begin(), buttons.end(), [id](const ButtonLayout& b) { return b.id == id; })) return false;
    window.command(id);
    return true;
}

bool HeadlessHost::chooseMenuItem(int id) {
    AnalysisWindow* w = topWindow();
    if (w == nullptr) return false;
    const MenuResource* menu = findMenu(w->layout().menu);
    // The command is sent only if the window has a menu, the menu contains the id and the item is
    // enabled; false means that nothing was sent.
    if (menu == nullptr || !menuHasCommand(*menu, id) || !menuItemEnabled(*w, id)) return false;
    w->command(id);
    return true;
}

void HeadlessHost::click(int x, int y, bool rightButton) {
    if (AnalysisWindow* w = topWindow()) w->mouseDown(x, y, rightButton);
}

void HeadlessHost::pressKey(Key key, KeyTime time, int digit) {
    if (AnalysisWindow* w = topWindow()) w->keyDown(KeyPress{key, digit, time});
}

bool HeadlessHost::pressKeyOnButton(int id, Key key, KeyTime time, int digit) {
    AnalysisWindow* w = topWindow();
    if (w == nullptr || !windowOffersButton(w->layout(), id)) return false;
    const KeyPress press{key, digit, time};
    // Typing comes first: a Space or Enter that the window's typing claims goes to the window and
    // does not press the button. Other unclaimed keys do nothing, yet the result is still true,
    // since the button was there.
    if (w->takesKeys() && w->keyboard().typing.claims(press)) w->keyDown(press);
    else if (key == Key::space || key == Key::enter) pressButton(*w, id);
    return true;
}

void HeadlessHost::passTime(KeyTime time) { pressKey(Key::pause, time); }

void HeadlessHost::pumpRepaints() {
    // Only windows that are shown (the top one) get paint messages; a covered window
    // keeps its request until it is uncovered.
    if (AnalysisWindow* w = topWindow()) {
        WindowData& d = data(*w);
        if (!d.pending.empty()) {
            const Rect r = d.pending;
            // Cleared before painting, so that an invalidate() made during the paint survives for
            // the next pump; clearing afterwards would lose it.
            d.pending = Rect{};
            paintNow(*w, r);
        }
    }
}

Framebuffer HeadlessHost::freshPaint(AnalysisWindow& window) {
    WindowData& d = data(window);
    Framebuffer fresh = blankFramebuffer();
    // The window paints into a blank buffer while `fresh` holds its real pixels; the second swap
    // puts those back and leaves the new picture in `fresh`. The pending rectangle and the paint
    // log stay as they were.
    std::swap(d.framebuffer, fresh);
    // Paints may also draw on an immediate surface, which reaches the swapped-in buffer.
    RasterSurface surface(d.framebuffer, kClientRect, glyphs_);
    window.paint(surface, kClientRect);
    std::swap(d.framebuffer, fresh);
    return fresh;
}

const Framebuffer& HeadlessHost::framebuffer(const AnalysisWindow& window) const { return data(window).framebuffer; }

std::string HeadlessHost::title() const { return topWindow() ? std::string(topWindow()->layout().title) : std::string(); }

bool HeadlessHost::menuItemEnabled(const AnalysisWindow& window, int commandId) const {
    const auto& disabled = data(window).disabled;
    const auto it = disabled.find(commandId);
    return it == disabled.end() || !it->second;
}

void HeadlessHost::post(std::function<void()> task) {
    {
        const std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(task));
    }
    // Notified after the lock is released, so a woken waiter does not run straight into a held
    // mutex.
    postedChanged_.notify_all();
}

bool HeadlessHost::runPosted() {
    std::vector<std::function<void()>> tasks;
    {
        const std::lock_guard lock(postedMutex_);
        // Takes the whole queue and then runs it without the lock, so a task may itself call
        // post() without deadlock; what it posts waits for the next runPosted().
        tasks.swap(posted_);
    }
    for (const auto& task : tasks) task();
    return !tasks.empty();
}

bool HeadlessHost::waitForPosted(std::chrono::milliseconds bound) {
    std::unique_lock lock(postedMutex_);
    // The condition is tested before waiting, so a task posted earlier returns at once, and a
    // spurious wake-up does not end the wait. False means that the bound passed with nothing
    // queued; the tasks themselves are not run here.
    return postedChanged_.wait_for(lock, bound, [&] { return !posted_.empty(); });
}

}  // namespace kesto5
