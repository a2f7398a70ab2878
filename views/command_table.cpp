// The one command table of every window and its shared handlers: a command looks at
// the view state, changes the shared state and refreshes the open view.

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "analysis/draw_entry.h"
#include "archive/draw_dates.h"
#include "help/dialogs.h"
#include "resources/command_ids.h"
#include "resources/menus.h"
#include "store/draw_store.h"
#include "views/draw_entry_view.h"
#include "views/session.h"
#include "views/tickets_view.h"
#include "views/wheels_view.h"
#include "views/window_table.h"

namespace kesto5 {

namespace {

using namespace commands;

// Every item of the main window's menu only makes sense while no view is open.
void setMainItemsEnabled(Session& session, bool enabled) {
    AnalysisWindow& main = session.mainWindow();
    if (const MenuResource* menu = findMenu(main.layout().menu))
        for (const int id : menuCommands(*menu)) session.platform().setMenuItemEnabled(main, id, enabled);
}

void setJumpItemsEnabled(Session& session, AnalysisWindow& window, bool enabled) {
    for (const IdRange& items : {kGoBackItems, kGoForwardItems})
        for (int id = items.first; id <= items.last; ++id) session.platform().setMenuItemEnabled(window, id, enabled);
}

// ---- the shared handlers -------------------------------------------------------

using Handler = void (*)(Session&, AnalysisWindow&, int id);

void openFromMainWindow(Session& session, AnalysisWindow&, int id) {
    if (session.state().viewState != ViewState::mainOnly) return;
    // Only here: a follow-on view shows the date its date view chose on the draws it has.
    session.catchUpWithStore();
    setMainItemsEnabled(session, false);
    session.openWindow(static_cast<ViewState>(viewOpenedBy(id)), &session.mainWindow());
}

void openFromMoreViews(Session& session, AnalysisWindow&, int id) {
    const WindowLayout* view = windowOpenedByItem(id);
    if (session.state().viewState != ViewState::mainOnly || view == nullptr) return;
    session.catchUpWithStore();
    setMainItemsEnabled(session, false);
    session.openWindow(view->viewState, &session.mainWindow());
}

void returnFromFollowOnView(Session& session) {
    SelectionState& s = session.state();
    const std::optional<ViewState> dateViewState = windowLayoutOf(s.viewState).dateView;
    if (!dateViewState) return;
    AnalysisWindow* dateView = session.topWindow().parent();
    if (dateView == nullptr) throw std::logic_error("a follow-on view without its date view");
    const WindowLayout& date = windowLayoutOf(*dateViewState);
    if (date.jumpItems) setJumpItemsEnabled(session, *dateView, true);
    s.viewState = *dateViewState;
    session.platform().setMenuItemEnabled(*dateView, date.helpItem, true);
    session.closeTopWindow();
}

// The entry's date view on `historyIndex` of the archive as it now is, where that date
// is still one of its rows; false when it is not, and the nearest row is chosen.
bool followEntryDate(Session& session, int historyIndex) {
    SelectionState& s = session.state();
    const DrawArchive& archive = session.archive();
    const int row = historyIndex - archive.drawCount() + kNewDrawRow;
    s.entryRow = static_cast<std::int16_t>(std::clamp(row, 1, kNewDrawRow));
    s.dateCursor = static_cast<std::int16_t>(archive.historyIndexOfRow(s.entryRow));
    return row == s.entryRow;
}

std::string numbersOf(const Draw& d) {
    std::string text;
    for (int k = 1; k < kBonusCell; ++k) text += (k > 1 ? " " : "") + std::to_string(d.cell(k));
    return text + ", bonus " + std::to_string(d.bonus());
}

// Another program saved first: the window now shows the draws as the store holds them,
// and the entry stays open with its numbers where its date can still be changed.
void refuseTakenEntry(Session& session, AnalysisWindow& window, int historyIndex) {
    const Draw entered = session.state().entryBuffer;
    const DrawArchive& archive = session.archive();
    const std::string date = cursorDateText(historyIndex);
    std::string text = historyIndex < archive.drawCount()
                           ? "Another program saved a draw for " + date + " meanwhile: " +
                                 numbersOf(archive.historyDraw(historyIndex)) + "."
                           : "Another program changed the saved draws meanwhile, and " + date + " is no longer the next draw.";
    text += " Nothing was saved, and the window now shows the draws as saved.\n\n";
    const bool open = followEntryDate(session, historyIndex);
    text += open ? "The entry stays open with your numbers; Save New Data and Exit stores them for that date."
                 : "That date can no longer be changed here, so the entry closes. Your numbers were " + numbersOf(entered) + ".";
    session.platform().showMessage(window, kSavedDrawsTitle, text);
    if (!open) returnFromFollowOnView(session);
}

// The save of the entry view: the store first, then the archive, then back to the date
// view. Whatever stops it is told in a message box, and the entry stays open with its
// numbers, so nothing typed is lost and the archive still equals the store.
void saveEntry(Session& session, AnalysisWindow& window) {
    SelectionState& s = session.state();
    DrawArchive& archive = session.archive();
    const auto tell = [&](const std::string& text) { session.platform().showMessage(window, kSavedDrawsTitle, text); };
    if (entryCannotBeAdded(session)) {
        tell("No more draws can be added: the archive holds " + std::to_string(kMaxDrawCount) +
             " draws, as many as it can. Nothing was saved.");
        return;
    }
    if (s.entryIncomplete != 0) return;
    if (!session.savingOffReason().empty()) {
        tell("Nothing was saved: saving is off for this run, because the saved draws could not be read.\n\n" +
             session.savingOffReason());
        return;
    }
    const int index = archive.historyIndexOfRow(s.entryRow);
    if (DrawStore* store = session.store()) {
        Outcome<DrawStore::EntrySave> saved = store->saveEntry(archive, index, s.entryBuffer);
        if (!saved) {
            tell(saved.error() + "\n\nThe entry stays open with its numbers.");
            return;
        }
        // What the store now holds, another program's draws included.
        archive = std::move(saved->archive);
        if (!saved->saved) {
            refuseTakenEntry(session, window, index);
            return;
        }
    } else if (index == archive.drawCount()) {
        if (!archive.appendDraw(s.entryBuffer)) throw std::logic_error("the archive is full after the limit check");
    } else {
        archive.replaceDraw(s.entryRow, s.entryBuffer);
    }
    // A new draw is now the newest row: the selection stays on it.
    followEntryDate(session, index);
    returnFromFollowOnView(session);
}

// The main window's first button and the entry view's save share an id.
void openFirstViewOrSave(Session& session, AnalysisWindow& window, int id) {
    if (session.state().viewState != ViewState::enterNewData) openFromMainWindow(session, window, id);
    else saveEntry(session, window);
}

void exitProgram(Session& session, AnalysisWindow&, int) {
    if (session.state().viewState == ViewState::mainOnly) session.end();
}

// A changed selection shows by the view's internal command where it has one, by a
// repaint request otherwise.
void refresh(Session& session, int internalCommand) {
    if (internalCommand != 0) session.sendInternalCommand(internalCommand);
    else session.requestRepaint(session.topWindow());
}

void refreshAfterButton(Session& session) { refresh(session, windowLayoutOf(session.state().viewState).buttonRedraw); }

void refreshAfterItem(Session& session) { refresh(session, windowLayoutOf(session.state().viewState).itemRedraw); }

bool aViewIsOpen(Session& session) { return session.state().viewState != ViewState::mainOnly; }

void setBonus(Session& session, AnalysisWindow&, int id) {
    if (!aViewIsOpen(session)) return;
    session.state().bonus = id == kIncludeBonus ? Bonus::included : Bonus::excluded;
    refreshAfterButton(session);
}

void stepNumber(Session& session, AnalysisWindow&, int id) {
    if (!aViewIsOpen(session)) return;
    std::int16_t& n = session.state().testedNumber;
    if (id == kNumberDown) n = static_cast<std::int16_t>(n == 1 ? kNumbers : n - 1);
    else n = static_cast<std::int16_t>(n == kNumbers ? 1 : n + 1);
    refreshAfterButton(session);
}

void exitView(Session& session, AnalysisWindow&, int) {
    SelectionState& s = session.state();
    // The views on top of a date view go back to it by their own "Exit".
    if (s.viewState == ViewState::mainOnly || windowLayoutOf(s.viewState).dateView) return;
    setMainItemsEnabled(session, true);
    s.viewState = ViewState::mainOnly;
    session.closeTopWindow();
}

void exitFollowOnView(Session& session, AnalysisWindow&, int) { returnFromFollowOnView(session); }

void regenerateRandomPick(Session& session, AnalysisWindow&, int) {
    if (session.state().viewState != ViewState::randomGenerator) return;
    session.requestRepaint(session.topWindow());
    drawRandomPick(session.state());
}

void openFollowOnView(Session& session, AnalysisWindow& window, int) {
    const WindowLayout& dateView = windowLayoutOf(session.state().viewState);
    if (!dateView.followOn) return;
    session.platform().setMenuItemEnabled(window, dateView.helpItem, false);
    if (dateView.jumpItems) setJumpItemsEnabled(session, window, false);
    session.openWindow(*dateView.followOn, &window);
}

// Date navigation, clamped to the selectable draws: the entry's date view moves its
// RecentDraws row, the next draw's included; the other two the history record.
void moveRow(SelectionState& s, const DrawArchive& a, int id) {
    int row = s.entryRow;
    switch (id) {
        case kOneDrawBack: if (row > 1) --row; break;
        case kOneDrawAhead: if (row < kNewDrawRow) ++row; break;
        case kEightDrawsBack: row = row > 8 ? row - 8 : 1; break;
        case kEightDrawsAhead: row = row < kNewDrawRow - 7 ? row + 8 : kNewDrawRow; break;
        case kLastEnteredDraw: row = kRingSlots; break;
        default: return;  // no first-draw button and no jump items here
    }
    s.entryRow = static_cast<std::int16_t>(row);
    s.dateCursor = static_cast<std::int16_t>(a.historyIndexOfRow(row));
}

void moveCursor(SelectionState& s, int id) {
    const int last = s.dateLimit - 1;
    int c = s.dateCursor;
    auto back = [&](int n) { c = c >= n ? c - n : 0; };
    auto ahead = [&](int n) { c = c < s.dateLimit - n ? c + n : last; };
    switch (id) {
        case kOneDrawBack: if (c > 0) --c; break;
        case kOneDrawAhead: if (c < last) ++c; break;
        case kEightDrawsBack: back(8); break;
        case kEightDrawsAhead: ahead(8); break;
        case kFirstEnteredDraw: c = 0; break;
        case kLastEnteredDraw: c = last; break;
        case kGoBack100: back(100); break;
        case kGoBack200: back(200); break;
        case kGoBack500: back(500); break;
        case kGoBack1000: back(1000); break;
        case kGoForward100: ahead(100); break;
        case kGoForward200: ahead(200); break;
        case kGoForward500: ahead(500); break;
        case kGoForward1000: ahead(1000); break;
        default: return;
    }
    s.dateCursor = static_cast<std::int16_t>(c);
}

void navigate(Session& session, AnalysisWindow&, int id) {
    SelectionState& s = session.state();
    switch (windowLayoutOf(s.viewState).dateSteps) {
        case DateSteps::recentRows: moveRow(s, session.archive(), id); break;
        case DateSteps::history: moveCursor(s, id); break;
        case DateSteps::none: return;  // a follow-on view is open, or no date view at all
    }
    session.sendInternalCommand(kDrawCalendarContents);
}

void showHelp(Session& session, AnalysisWindow& window, int id) {
    if (const DialogResource* d = dialogOfCommand(id)) session.platform().showDialog(window, *d);
}

void chooseWindow(Session& session, AnalysisWindow&, int id) {
    if (!aViewIsOpen(session)) return;
    session.state().span = spanOfNumber(spanOfItem(id));
    refreshAfterItem(session);
}

void chooseNumber(Session& session, AnalysisWindow&, int id) {
    if (!aViewIsOpen(session)) return;
    session.state().testedNumber = static_cast<std::int16_t>(numberOfItem(id));
    refreshAfterItem(session);
}

// Internal commands reach the main window, which hands them to the open view.
void internalCommand(Session& session, AnalysisWindow&, int id) {
    AnalysisWindow& view = session.topWindow();
    const WindowLayout& r = view.layout();
    if (r.internalDraw == nullptr) return;
    session.platform().drawNow(view, [&](DrawingSurface& surface) { r.internalDraw(session, view, id, surface); });
}

struct CommandEntry {
    IdRange ids;
    Handler handler;
};

constexpr IdRange just(int id) { return {id, id}; }

constexpr std::array<CommandEntry, 25> kCommandTable{{
    {just(kOpenFrequencyAnalyzer), openFirstViewOrSave},
    {{kOpenRegressionAnalyzer, kOpenViewButtons.last}, openFromMainWindow},
    {just(kExitProgram), exitProgram},
    {{kIncludeBonus, kExcludeBonus}, setBonus},
    {just(kExitView), exitView},
    {{kNumberDown, kNumberUp}, stepNumber},
    {just(kExitFollowOnView), exitFollowOnView},
    {just(kGenerateRandomPick), regenerateRandomPick},
    {just(kOpenFollowOnView), openFollowOnView},
    {kDateButtons, navigate},
    {kTicketButtons, ticketsButton},
    {kWheelButtons, wheelsCommand},
    {kGuaranteeItems, wheelsCommand},
    {just(kAbout), showHelp},
    {kSpanItems, chooseWindow},
    {kMainHelpItems, showHelp},
    {kMoreViewsItems, openFromMoreViews},
    {kMoreViewsHelpItems, showHelp},
    {{kFrequencyChartSelectDateHelp, kFrequencyChartHelp}, showHelp},
    {{kEntrySelectDateHelp, kEnterNewDataHelp}, showHelp},
    {{kTrendGraphSelectDateHelp, kTrendGraphHelp}, showHelp},
    {kGoBackItems, navigate},
    {kGoForwardItems, navigate},
    {kNumberItems, chooseNumber},
    {kInternalCommands, internalCommand},
}};

}  // namespace

void AnalysisWindow::command(int id) {
    // A command no button or menu item of this window gives is no command of this
    // window: it is ignored, as one that does not fit the view state is.
    if (!offers(id)) return;
    // A button pressed while a number is being typed takes the number as typed so far,
    // as a Tab away from the typing would: "Add Ticket" clicked at once after the fifth
    // number adds all five.
    if (takesKeys() && windowOffersButton(layout_, id) && keyboard_.typing.typing()) keyDown(KeyPress{Key::focusMoved});
    for (const CommandEntry& e : kCommandTable)
        if (e.ids.holds(id)) {
            e.handler(session_, *this, id);
            return;
        }
}

}  // namespace kesto5
