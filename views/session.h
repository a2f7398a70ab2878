#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/draw_archive.h"
#include "archive/selection_state.h"
#include "base/outcome.h"
#include "views/analysis_window.h"
#include "views/platform.h"
#include "views/simulated_laws.h"
#include "views/ticket_book.h"
#include "views/wheel_choice.h"

namespace kesto5 {

class DrawStore;

// The running program: the shared archive and selection state, the open windows and
// the platform they live on.
class Session {
public:
    Session(Platform& platform, DrawArchive& archive, const TimeOfDay& startTime);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Saves go to `store` first and change the archive only once it has them; `loaded`
    // is how loading the store into the archive went at start-up. When that failed,
    // saving is off for the run: start() tells the user why, and so does Save. Without
    // a store, saves change the archive in memory alone.
    void useStore(DrawStore& store, const Status& loaded);
    // Turns saving off for the run without a store (say, when there is no telling
    // where it is); start() and Save tell the user `reason`.
    void turnSavingOff(std::string reason);
    DrawStore* store() const { return store_; }
    // Reads the store again when another program wrote it since this program last read
    // or wrote it, so that the view about to open shows what the disk holds. A store that
    // can no longer be read is told; the draws shown stay, and saving is off for the run.
    void catchUpWithStore();
    // Why saving is off for this run; empty while it is on.
    const std::string& savingOffReason() const { return savingOffReason_; }

    // The main window's constructor: prepares the shared data and shows the window.
    void start();

    Platform& platform() { return platform_; }
    DrawArchive& archive() { return archive_; }
    SelectionState& state() { return state_; }
    AnalysisWindow& mainWindow() { return *windows_.front(); }
    // The window on top: the open view, or the main window when none is open.
    AnalysisWindow& topWindow() { return *windows_.back(); }
    // Bottom to top.
    std::vector<AnalysisWindow*> windows() const;
    bool ended() const { return ended_; }

    // The fairness tests' simulated laws, kept for the run.
    SimulatedLaws& simulatedLaws() { return *simulatedLaws_; }

    // The tickets and the "My Tickets" view's choice.
    TicketBook& tickets() { return tickets_; }
    // The "Wheels" view's choice.
    WheelChoice& wheelChoice() { return wheelChoice_; }
    // Reads the tickets from the store, where there is one; a failure is kept in the
    // book and shown by the view.
    void readTickets();

    // The texts of the selected date, refreshed each time a date view draws its
    // calendar contents and printed later by the view opened on top of it.
    std::string cursorDateText;
    std::string cursorDateCountText;
    // Why the entry did not take the user's last click or typed number; empty when it
    // took it.
    std::string entryRefusal;

    // Opens the window of `viewState` on top, owned by `parent`.
    AnalysisWindow& openWindow(ViewState viewState, AnalysisWindow* parent);
    // Closes the top window.
    void closeTopWindow();
    // Ends the program: closes every window and stops the message loop.
    void end();

    // The refresh rules after a selection change.
    void requestRepaint(AnalysisWindow& window);
    // Sends an internal drawing command to the main window, which hands it on to the
    // open view; it draws at once.
    void sendInternalCommand(int id);

private:
    Platform& platform_;
    DrawArchive& archive_;
    SelectionState state_;
    std::vector<std::unique_ptr<AnalysisWindow>> windows_;
    bool ended_ = false;
    DrawStore* store_ = nullptr;
    std::string savingOffReason_;
    TicketBook tickets_;
    WheelChoice wheelChoice_;
    // Last, so that its thread is stopped before the rest goes.
    std::unique_ptr<SimulatedLaws> simulatedLaws_;
};

// The title of the message boxes about saved draws.
inline constexpr std::string_view kSavedDrawsTitle = "Saved Draws";

}  // namespace kesto5
