#include "views/analysis_window.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "analysis/draw_entry.h"
#include "archive/draw_dates.h"
#include "resources/command_ids.h"
#include "help/dialogs.h"
#include "resources/menus.h"
#include "store/draw_store.h"
#include "views/draw_entry_view.h"
#include "views/tickets_view.h"

namespace kesto5 {

namespace {

using namespace commands;

constexpr int vs(ViewState v) { return static_cast<int>(v); }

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
    if (session.state().viewState != vs(ViewState::mainOnly)) return;
    // Only here: a follow-on view shows the date its date view chose on the draws it has.
    session.catchUpWithStore();
    setMainItemsEnabled(session, false);
    session.openWindow(viewOpenedBy(id), &session.mainWindow());
}

void openFromMoreViews(Session& session, AnalysisWindow&, int id) {
    const WindowLayout* view = windowOpenedByItem(id);
    if (session.state().viewState != vs(ViewState::mainOnly) || view == nullptr) return;
    session.catchUpWithStore();
    setMainItemsEnabled(session, false);
    session.openWindow(view->viewState, &session.mainWindow());
}

void returnFromFollowOnView(Session& session) {
    SelectionState& s = session.state();
    const int dateViewState = windowLayoutOf(s.viewState).dateView;
    if (dateViewState == 0) return;
    AnalysisWindow* dateView = session.topWindow().parent();
    if (dateView == nullptr) throw std::logic_error("a follow-on view without its date view");
    const WindowLayout& date = windowLayoutOf(dateViewState);
    if (date.jumpItems) setJumpItemsEnabled(session, *dateView, true);
    s.viewState = static_cast<std::int16_t>(dateViewState);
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
    if (session.state().viewState != vs(ViewState::enterNewData)) openFromMainWindow(session, window, id);
    else saveEntry(session, window);
}

void exitProgram(Session& session, AnalysisWindow&, int) {
    if (session.state().viewState == vs(ViewState::mainOnly)) session.end();
}

// A changed selection shows by the view's internal command where it has one, by a
// repaint request otherwise.
void refresh(Session& session, int internalCommand) {
    if (internalCommand != 0) session.sendInternalCommand(internalCommand);
    else session.requestRepaint(session.topWindow());
}

void refreshAfterButton(Session& session) { refresh(session, windowLayoutOf(session.state().viewState).buttonRedraw); }

void refreshAfterItem(Session& session) { refresh(session, windowLayoutOf(session.state().viewState).itemRedraw); }

bool aViewIsOpen(Session& session) { return session.state().viewState != vs(ViewState::mainOnly); }

void setBonus(Session& session, AnalysisWindow&, int id) {
    if (!aViewIsOpen(session)) return;
    session.state().bonusCount = static_cast<std::int16_t>(id == kIncludeBonus ? kBonusIncluded : kBonusExcluded);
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
    if (s.viewState == vs(ViewState::mainOnly) || windowLayoutOf(s.viewState).dateView != 0) return;
    setMainItemsEnabled(session, true);
    s.viewState = vs(ViewState::mainOnly);
    session.closeTopWindow();
}

void exitFollowOnView(Session& session, AnalysisWindow&, int) { returnFromFollowOnView(session); }

void regenerateRandomPick(Session& session, AnalysisWindow&, int) {
    if (session.state().viewState != vs(ViewState::randomGenerator)) return;
    session.requestRepaint(session.topWindow());
    drawRandomPick(session.state());
}

void openFollowOnView(Session& session, AnalysisWindow& window, int) {
    const WindowLayout& dateView = windowLayoutOf(session.state().viewState);
    if (dateView.followOn == 0) return;
    session.platform().setMenuItemEnabled(window, dateView.helpItem, false);
    if (dateView.jumpItems) setJumpItemsEnabled(session, window, false);
    session.openWindow(dateView.followOn, &window);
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
    session.state().testWindow = static_cast<std::int16_t>(spanOfItem(id));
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

constexpr std::array<CommandEntry, 23> kCommandTable{{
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

// ---- AnalysisWindow ----------------------------------------------------------------

AnalysisWindow::AnalysisWindow(Session& session, const WindowLayout& layout, AnalysisWindow* parent)
    : session_(session), layout_(layout), parent_(parent) {}

bool AnalysisWindow::offers(int id) const {
    for (const auto& b : layout_.buttons)
        if (b.id == id) return true;
    if (const MenuResource* menu = findMenu(layout_.menu); menu != nullptr && menuHasCommand(*menu, id)) return true;
    // The internal drawing commands go to the main window, which hands them on.
    return layout_.mainWindow && commands::kInternalCommands.holds(id);
}

void AnalysisWindow::command(int id) {
    // A command no button or menu item of this window gives is no command of this
    // window: it is ignored, as one that does not fit the view state is.
    if (!offers(id)) return;
    for (const CommandEntry& e : kCommandTable)
        if (e.ids.holds(id)) {
            e.handler(session_, *this, id);
            return;
        }
}

void AnalysisWindow::mouseDown(int x, int y, bool rightButton) {
    // A window hears only the clicks on its own client area, as on a real screen.
    if (x < 0 || y < 0 || x >= kClientWidth || y >= kClientHeight) return;
    const bool wanted = layout_.mouse == MouseHandling::leftAndRight || (layout_.mouse == MouseHandling::left && !rightButton);
    if (!wanted) return;
    // A covered date view's follow-on view takes the input; this window only answers
    // while it is the open one.
    if (&session_.topWindow() != this) return;
    if (const auto handler = layout_.mouseDown) handler(session_, *this, x, y, rightButton);
}

void AnalysisWindow::paint(DrawingSurface& surface, const Rect&) {
    if (const auto routine = layout_.paint) routine(session_, *this, surface);
}

void AnalysisWindow::keyDown(const KeyPress& key) {
    // As with the mouse, a covered date view leaves the keys to the view on top.
    if (&session_.topWindow() != this) return;
    if (const auto handler = layout_.keyDown) handler(session_, *this, key);
}

std::vector<std::string> AnalysisWindow::accessibleText() {
    if (const auto describe = layout_.accessibleText) return describe(session_, *this);
    return {};
}

// ---- Session ---------------------------------------------------------------------

Session::Session(Platform& platform, DrawArchive& archive, const TimeOfDay& startTime)
    : platform_(platform), archive_(archive), state_(startSelectionState(startTime)) {}

Session::~Session() = default;

void Session::useStore(DrawStore& store, const Status& loaded) {
    store_ = &store;
    savingOffReason_ = loaded.ok() ? std::string() : loaded.error();
}

void Session::catchUpWithStore() {
    if (store_ == nullptr || !savingOffReason_.empty() || !store_->changedSinceLastSeen()) return;
    Outcome<DrawArchive> stored = store_->load();
    if (stored) {
        archive_ = std::move(*stored);
        return;
    }
    savingOffReason_ = stored.error();
    platform_.showMessage(mainWindow(), kSavedDrawsTitle,
                          savingOffReason_ + "\n\nThe program goes on with the draws it has shown so far, and saving is off "
                                             "until the next start.");
}

void Session::readTickets() {
    if (store_ == nullptr) return;
    Outcome<std::vector<StoredTicket>> read = store_->loadTickets();
    if (!read) {
        tickets_.readFailure = read.error();
        return;
    }
    tickets_.readFailure.clear();
    tickets_.tickets = std::move(*read);
}

void Session::turnSavingOff(std::string reason) {
    if (reason.empty()) throw std::logic_error("saving is turned off for a reason");
    savingOffReason_ = std::move(reason);
}

void Session::start() {
    windows_.push_back(std::make_unique<AnalysisWindow>(*this, windowLayoutOf(0), nullptr));
    platform_.createWindow(*windows_.back());
    if (!savingOffReason_.empty())
        platform_.showMessage(*windows_.back(), kSavedDrawsTitle,
                              savingOffReason_ + "\n\nThe program runs on its built-in draws, and saving is off until "
                                                 "the next start.");
    state_.viewState = 0;
    archive_.buildRecentDraws();
    state_.testedNumber = 1;
    state_.bonusCount = kBonusIncluded;
}

std::vector<AnalysisWindow*> Session::windows() const {
    std::vector<AnalysisWindow*> v;
    for (const auto& w : windows_) v.push_back(w.get());
    return v;
}

AnalysisWindow& Session::openWindow(int viewState, AnalysisWindow* parent) {
    windows_.push_back(std::make_unique<AnalysisWindow>(*this, windowLayoutOf(viewState), parent));
    AnalysisWindow& w = *windows_.back();
    state_.viewState = static_cast<std::int16_t>(viewState);
    if (const auto opening = w.layout().opening) opening(archive_, state_);
    if (const auto opened = w.layout().opened) opened(*this);
    platform_.createWindow(w);
    return w;
}

void Session::closeTopWindow() {
    if (windows_.size() < 2) throw std::logic_error("the main window is closed only by ending the program");
    std::unique_ptr<AnalysisWindow> top = std::move(windows_.back());
    windows_.pop_back();
    platform_.destroyWindow(*top);
}

void Session::end() {
    if (ended_) return;
    ended_ = true;
    while (!windows_.empty()) {
        std::unique_ptr<AnalysisWindow> top = std::move(windows_.back());
        windows_.pop_back();
        platform_.destroyWindow(*top);
    }
    platform_.quit();
}

void Session::requestRepaint(AnalysisWindow& window) { platform_.invalidate(window, kRepaintRect); }

void Session::sendInternalCommand(int id) {
    if (!windows_.empty()) mainWindow().command(id);
}

}  // namespace kesto5
