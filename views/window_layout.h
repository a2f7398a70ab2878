#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/selection_state.h"

namespace kesto5 {

class AnalysisWindow;
class DrawArchive;
class DrawingSurface;
class Session;
struct KeyPress;

struct ButtonLayout {
    int id = 0;
    std::string_view text;
    int x = 0, y = 0, width = 0, height = 0;
};

enum class MouseHandling { none, left, leftAndRight };

// What the date buttons and the "Go Back" and "Go Forward" items of a date view move.
enum class DateSteps {
    none,        // not a date view
    history,     // dateCursor over the history records
    recentRows,  // entryRow over the RecentDraws rows, the next draw's included; dateCursor follows
};

struct DatePrompt {
    int x = 0;
    std::string_view text{};
};

// One window: its title, menu and buttons, and whatever else sets it apart from the
// others, so that the shared command handlers ask the table rather than the view state.
struct WindowLayout {
    ViewState viewState = ViewState::mainOnly;
    std::string_view title;
    std::string_view menu;  // menu resource name
    std::vector<ButtonLayout> buttons;
    MouseHandling mouse = MouseHandling::none;
    bool mainWindow = false;  // only the main window has a system menu and minimize box
    int helpItem = 0;         // the view's own help item; the main window has several
    // The main window's "More Views" item that opens the view, for the views that are no
    // button of it.
    int openItem = 0;

    // The start values the view gives the shared state when it opens.
    void (*opening)(const DrawArchive& archive, SelectionState& state) = nullptr;
    // What the view reads before it first paints (the tickets from the store).
    void (*opened)(Session& session) = nullptr;
    // How the view shows a changed selection: by this internal command, drawn at once,
    // or, where it is 0, by a repaint request. The first follows the bonus and number
    // step buttons, the second the span and number items.
    int buttonRedraw = 0;
    int itemRedraw = 0;

    // A date view: what it steps through, whether it has the jump items, its prompt,
    // and the view it opens on top of itself (its help item is grey meanwhile).
    DateSteps dateSteps = DateSteps::none;
    bool jumpItems = false;
    DatePrompt prompt{};
    std::optional<ViewState> followOn{};
    // A follow-on view: the date view beneath it, which it returns to.
    std::optional<ViewState> dateView{};

    // What the view draws, how it answers the mouse, and how it draws the internal
    // drawing commands, at once, on a surface over its whole client area. Null where the
    // view has none.
    void (*paint)(Session& session, AnalysisWindow& window, DrawingSurface& surface) = nullptr;
    void (*mouseDown)(Session& session, AnalysisWindow& window, int x, int y, bool rightButton) = nullptr;
    void (*internalDraw)(Session& session, AnalysisWindow& window, int commandId, DrawingSurface& surface) = nullptr;
    // How the view answers the keyboard on its canvas (arrows, Space and Enter, and in
    // the entry also digits, the bonus key and Backspace); null where it does not.
    void (*keyDown)(Session& session, AnalysisWindow& window, const KeyPress& key) = nullptr;
    // What the canvas shows, as lines of text in reading order, from the same figures
    // the paint draws: what a screen reader reads out.
    std::vector<std::string> (*accessibleText)(Session& session, AnalysisWindow& window) = nullptr;
    // For a view with a keyboard grid: the cell under its cursor, as a screen reader
    // tells it when the cursor comes there.
    std::string (*cursorCell)(Session& session, AnalysisWindow& window) = nullptr;
};

inline constexpr int kWindowCount = 18;

// Whether the window has a button of that id; whether it gives the command at all, by
// a button, a menu item or, for the main window, as an internal drawing command.
bool windowOffersButton(const WindowLayout& window, int id);
bool windowOffers(const WindowLayout& window, int id);
// Whether the window's canvas answers the keyboard.
inline bool takesKeys(const WindowLayout& window) { return window.keyDown != nullptr; }

}  // namespace kesto5
