/*
 * Keeps the windows as a stack over one shared archive and selection state, with the main window
 * at the bottom. start puts it there, openWindow and closeTopWindow push and pop the views above
 * it, and end empties the stack. useStore or turnSavingOff has to come before start for the reason
 * they set to be shown there.
 */
#include "views/session.h"

#include <stdexcept>
#include <utility>

#include "store/draw_store.h"
#include "views/window_table.h"

namespace kesto5 {

Session::Session(Platform& platform, DrawArchive& archive, const TimeOfDay& startTime)
    : platform_(platform),
      archive_(archive),
      state_(startSelectionState(startTime)),
      // A law grown beside the window is shown by repainting the view that waits for it.
      simulatedLaws_(std::make_unique<SimulatedLaws>(platform, [this] {
          // closeTopWindow leaves viewState as it was, so the window count tells whether a view is
          // still open.
          if (windows_.size() > 1 && state_.viewState == ViewState::fairnessTests) requestRepaint(topWindow());
      })) {}

Session::~Session() = default;

void Session::useStore(DrawStore& store, const Status& loaded) {
    store_ = &store;
    savingOffReason_ = loaded.ok() ? std::string() : loaded.error();
}

void Session::catchUpWithStore() {
    if (store_ == nullptr || !savingOffReason_.empty() || !store_->changedSinceLastSeen()) return;
    Outcome<DrawArchive> stored = store_->load();
    if (stored) {
        // Assigns through the reference, so every holder of the archive sees the new draws.
        archive_ = std::move(*stored);
        return;
    }
    // Once set, the reason makes later calls return early, so this message comes up once.
    savingOffReason_ = stored.error();
    platform_.showMessage(mainWindow(), kSavedDrawsTitle,
                          savingOffReason_ + "\n\nThe program goes on with the draws it has shown so far, and saving is off "
                                             "until the next start.");
}

void Session::readTickets() {
    if (store_ == nullptr) return;
    Outcome<std::vector<StoredTicket>> read = store_->loadTickets();
    if (!read) {
        // Tickets read earlier stay in the book beside the failure.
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
    windows_.push_back(std::make_unique<AnalysisWindow>(*this, windowLayoutOf(ViewState::mainOnly), nullptr));
    platform_.createWindow(*windows_.back());
    if (!savingOffReason_.empty())
        platform_.showMessage(*windows_.back(), kSavedDrawsTitle,
                              savingOffReason_ + "\n\nThe program runs on its built-in draws, and saving is off until "
                                                 "the next start.");
    archive_.buildRecentDraws();
}

std::vector<AnalysisWindow*> Session::windows() const {
    std::vector<AnalysisWindow*> v;
    for (const auto& w : windows_) v.push_back(w.get());
    return v;
}

AnalysisWindow& Session::openWindow(ViewState viewState, AnalysisWindow* parent) {
    windows_.push_back(std::make_unique<AnalysisWindow>(*this, windowLayoutOf(viewState), parent));
    AnalysisWindow& w = *windows_.back();
    state_.viewState = viewState;
    // Both hooks run before the window is created, so its first paint finds the state they
    // prepared; opened already gets the new window as topWindow().
    if (const auto opening = w.layout().opening) opening(archive_, state_);
    if (const auto opened = w.layout().opened) opened(*this);
    platform_.createWindow(w);
    return w;
}

void Session::closeTopWindow() {
    if (windows_.size() < 2) throw std::logic_error("the main window is closed only by ending the program");
    // Taken off the stack first, so that topWindow() is already the window beneath when the
    // platform uncovers and paints it.
    std::unique_ptr<AnalysisWindow> top = std::move(windows_.back());
    windows_.pop_back();
    platform_.destroyWindow(*top);
}

void Session::end() {
    if (ended_) return;
    ended_ = true;
    // Top first, so a view goes before the parent it points to.
    while (!windows_.empty()) {
        std::unique_ptr<AnalysisWindow> top = std::move(windows_.back());
        windows_.pop_back();
        platform_.destroyWindow(*top);
    }
    platform_.quit();
}

void Session::requestRepaint(AnalysisWindow& window) { platform_.invalidate(window, kRepaintRect); }

void Session::sendInternalCommand(int id) {
    // After end the stack is empty and mainWindow() would have no element to refer to.
    if (!windows_.empty()) mainWindow().command(id);
}

}  // namespace kesto5
