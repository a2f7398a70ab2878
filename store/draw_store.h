#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "archive/draw_archive.h"
#include "base/outcome.h"
#include "store/draw_csv.h"
#include "store/store_file.h"
#include "store/stored_draw.h"
#include "store/stored_ticket.h"

namespace kesto5 {

// The draws the user saved, in one SQLite file DIR/draws.sqlite: one row per history
// record, keyed by its index, with the six cells as entered and the time saved, laid
// over a base archive (the built-in one). Every write decides inside its transaction,
// from the rows the store holds at that moment, what it may do: another program may
// have saved or imported meanwhile, and a write never overwrites what it did not mean
// to. Looking never writes, and nothing is created before the first save.
class DrawStore {
public:
    static constexpr const char* kFileName = "draws.sqlite";

    // $XDG_DATA_HOME/kesto5 when that is an absolute path, else $HOME/.local/share/kesto5.
    static Outcome<std::string> defaultDataDir();
    // The same from the two values (null when unset).
    static Outcome<std::string> dataDirFrom(const char* xdgDataHome, const char* home);

    // Each look and write waits up to `lockPatience` while other programs hold the store.
    explicit DrawStore(std::string dataDir, DrawArchive base = DrawArchive::builtIn(),
                       std::chrono::milliseconds lockPatience = kWindowLockPatience);

    const std::string& dataDir() const { return dir_; }
    const DrawArchive& base() const { return base_; }  // what the saved draws are laid over
    const std::string& path() const { return file_.path(); }
    // The store and the files SQLite keeps beside it.
    std::vector<std::string> files() const { return file_.files(); }

    // The base with the stored rows laid over it in index order: a row for a record that
    // is there replaces it, the others must run on from drawCount without a gap. A
    // missing store is no saved draws. On failure (a store that is unreadable, damaged,
    // another program's, of an unknown schema, or holds a bad row) the file is not
    // touched, and the error is the one line "PATH: reason".
    Outcome<DrawArchive> load();

    // What the entry view's save found once it held the store.
    struct EntrySave {
        // False when another program saved a draw for that date meanwhile, or took away
        // the days before it: nothing was stored.
        bool saved = false;
        DrawArchive archive;  // the draws as the store now holds them
    };
    // Saves `draw` for `historyIndex` of `seen`, the archive the caller shows: the next
    // draw after its last, stored only when the store's draws, too, end just before it;
    // or a correction, stored only when the store holds for that date what `seen` does.
    // A store that already holds the same draw there has it saved. The draw must be valid
    // and its index within the archive's limit (a broken caller throws std::logic_error).
    Outcome<EntrySave> saveEntry(const DrawArchive& seen, int historyIndex, const Draw& draw);

    // Plans the import of `csv` against the store as it is once this write holds it, and
    // stores the plan's rows, all or none, when it has no problems; the plan tells what
    // was done. A missing store is not made for a plan that stores nothing.
    Outcome<ImportPlan> importDraws(const DrawCsv& csv, bool replace);

    // Stores rows in one transaction, all or none: a row for a draw the store has
    // corrects it, the others must run on from its last draw. Nothing to store touches
    // nothing.
    Status saveAll(std::span<const StoredDraw> rows);
    // saveAll of one row.
    Status save(int historyIndex, const Draw& draw);

    // The tickets the store holds, by id; a missing store, or one of the form before
    // tickets, holds none and is not changed. Fails as load() does, also on a bad ticket.
    Outcome<std::vector<StoredTicket>> loadTickets();

    // What adding a ticket found once it held the store.
    struct TicketAdd {
        std::optional<StoredTicket> added;  // empty when the ticket was refused, nothing stored
        std::string refusal;                // why, in plain words ("its last draw, ..., comes before ...")
    };
    // Adds `ticket` under a new id. With `fromNextDraw` its first draw is the one after
    // the newest draw the store holds at that moment, whatever `ticket` says. A label or
    // range that is no ticket's is refused; the numbers must be a ticket's (a broken
    // caller throws std::logic_error).
    Outcome<TicketAdd> addTicket(Ticket ticket, bool fromNextDraw);
    // Adds every ticket of `tickets` in one write, all or none, as addTicket adds one
    // (a wheel's tickets are played together or not at all).
    struct TicketsAdd {
        std::vector<StoredTicket> added;  // empty when the tickets were refused
        std::string refusal;
    };
    Outcome<TicketsAdd> addTickets(std::vector<Ticket> tickets, bool fromNextDraw);

    // Removes the tickets of `ids`, all or none: the ids the store did not hold, in the
    // order given, and nothing removed when there is one.
    Outcome<std::vector<int>> removeTickets(std::span<const int> ids);

    // Another program may have written the store since it was last read or written here.
    bool changedSinceLastSeen() const { return file_.changedSinceLastSeen(); }

    // Called, on the waiting thread, once a look or a write has waited long enough for
    // other programs to let the store go that a person would notice.
    void onNoticeableWait(std::function<void()> notice) { file_.onNoticeableWait(std::move(notice)); }

private:
    // Runs `plan` on the draws the store holds inside one write transaction and stores
    // the rows it gives; the draws as the store then holds them.
    using Planner = std::function<std::vector<StoredDraw>(const DrawArchive& current)>;
    Outcome<DrawArchive> write(const Planner& plan);

    std::string dir_;
    DrawArchive base_;
    StoreFile file_;
};

}  // namespace kesto5
