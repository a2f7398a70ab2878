/*
 * Saves draws and tickets in a SQLite file and gives back the archive that the saved draws make
 * with the built-in ones. savedDrawsOver lays the saved rows over base_ anew at each read and
 * checks them as it goes. Changes to draws go through write, where a planner is shown the archive
 * as the file holds it and answers with the rows to store; tickets use write callbacks of their
 * own. Such a callback gives true when it changed rows and false when it left them alone. Misuse
 * by a caller throws, while a failing store comes back as a Failure.
 */
#include "store/draw_store.h"

#include "archive/draw_dates.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>


namespace kesto5 {

namespace {

std::string trimmedDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// The saved rows laid over `base`, checked as a start would check them; the bare reason
// when one of them is bad.
Outcome<DrawArchive> savedDrawsOver(sqlite3* db, const DrawArchive& base) {
    int rc = SQLITE_OK;
    const Statement rows =
        prepareStatement(db, "SELECT history_index, n1, n2, n3, n4, n5, bonus FROM saved_draw ORDER BY history_index", rc);
    if (!rows) return Failure{"it is damaged (" + std::string(sqlite3_errmsg(db)) + ")"};
    // Laid over the history alone, the ring and RecentDraws built once at the end.
    LaidOverHistory laid(base);
    // The words for a bad row, made only for one.
    const auto rowFault = [](long long index, const std::string& why) {
        return Failure{"row for " + describeHistoryIndex(index) + ": " + why};
    };
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const long long index = sqlite3_column_int64(rows.get(), 0);
        if (index < 0) return rowFault(index, "no draw has a negative index");
        DrawCells cells{};
        for (int k = 0; k < kCellsPerDraw; ++k) {
            // A SQLite column may hold a value of another type than declared, and
            // sqlite3_column_int64 would turn text or NULL into a number such as 0. Asking the
            // type first gets such a row refused.
            if (sqlite3_column_type(rows.get(), k + 1) != SQLITE_INTEGER)
                return rowFault(index, std::string(sqlite3_column_name(rows.get(), k + 1)) + " is not a whole number");
            cells[static_cast<std::size_t>(k)] = sqlite3_column_int64(rows.get(), k + 1);
        }
        const Outcome<Draw> checked = drawOfCells(cells);
        if (!checked) return rowFault(index, checked.error());
        if (const std::optional<std::string> misfit = laid.misfit(index)) return rowFault(index, *misfit);
        laid.lay(static_cast<std::size_t>(index), checked->cells);
    }
    // The loop also ends on an error partway. Without this test a history cut off there would pass
    // for the whole.
    if (rc != SQLITE_DONE) return Failure{describeSqliteError(db, rc)};
    return std::move(laid).archive();
}

// Both statements take the same parameters in the same order (the index, six cells, the time), so
// storeRows can bind either with the same code.
constexpr const char* kInsertNew =
    "INSERT INTO saved_draw (history_index, n1, n2, n3, n4, n5, bonus, saved_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
// A correction may find the draw saved before or only built in.
constexpr const char* kInsertCorrection =
    "INSERT INTO saved_draw (history_index, n1, n2, n3, n4, n5, bonus, saved_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
    "ON CONFLICT (history_index) DO UPDATE SET n1 = excluded.n1, n2 = excluded.n2, n3 = excluded.n3, "
    "n4 = excluded.n4, n5 = excluded.n5, bonus = excluded.bonus, saved_at = excluded.saved_at";

// Writes `rows` (by index) into the open transaction and lays them over `archive`: a
// new draw with a plain INSERT, which fails rather than replace a row, a correction
// over its own row alone.
Status storeRows(sqlite3* db, std::vector<StoredDraw> rows, DrawArchive& archive) {
    // Worked on as a copy: `archive` changes once all rows are in, so a failure partway leaves it
    // as the caller gave it.
    std::vector<Draw> history = archive.history();
    std::sort(rows.begin(), rows.end(), [](const StoredDraw& a, const StoredDraw& b) { return a.historyIndex < b.historyIndex; });
    int rc = SQLITE_OK;
    const Statement insert = prepareStatement(db, kInsertNew, rc);
    if (!insert) return Failure{describeSqliteError(db, rc)};
    const Statement correct = prepareStatement(db, kInsertCorrection, rc);
    if (!correct) return Failure{describeSqliteError(db, rc)};
    // The rows of one write were saved at one time.
    const Statement now = prepareStatement(db, "SELECT strftime('%Y-%m-%dT%H:%M:%SZ', 'now')", rc);
    if (!now || (rc = sqlite3_step(now.get())) != SQLITE_ROW) return Failure{describeSqliteError(db, rc)};
    const std::string savedAt = reinterpret_cast<const char*>(sqlite3_column_text(now.get(), 0));
    for (const StoredDraw& r : rows) {
        // Read anew for each row, as history grows with each new draw. With 100 draws held, rows
        // 99, 100 and 101 are a correction and two new draws; 99, 100 and 102 fail at 102, since
        // the count is then 101.
        const auto count = static_cast<int>(history.size());
        const bool isNew = r.historyIndex >= count;
        if (r.historyIndex > count)
            return Failure{"row for " + describeHistoryIndex(r.historyIndex) + ": the days before it are missing, from " +
                           describeHistoryIndex(count)};
        sqlite3_stmt* statement = isNew ? insert.get() : correct.get();
        // The statement is used again for later rows, and SQLite refuses to bind to one that has
        // been stepped and not reset.
        sqlite3_reset(statement);
        sqlite3_bind_int(statement, 1, r.historyIndex);
        for (int k = 1; k <= kCellsPerDraw; ++k) sqlite3_bind_int(statement, k + 1, r.draw.cell(k));
        sqlite3_bind_text(statement, kCellsPerDraw + 2, savedAt.c_str(), static_cast<int>(savedAt.size()), SQLITE_STATIC);
        if ((rc = sqlite3_step(statement)) != SQLITE_DONE) return Failure{describeSqliteError(db, rc)};
        if (isNew) history.push_back(r.draw);
        else history[static_cast<std::size_t>(r.historyIndex)] = r.draw;
    }
    archive = DrawArchive::fromHistory(std::move(history));
    return {};
}

// Throws instead of giving a Failure: a bad row here is a mistake in the calling code, not
// something the store or the user did.
void requireStorable(const StoredDraw& r) {
    if (!isValidDraw(r.draw) || r.historyIndex < 0 || r.historyIndex >= kMaxDrawCount)
        throw std::logic_error("only valid draws within the archive's limit are stored");
}

}  // namespace

// An empty or relative value is passed over like a missing one: with XDG_DATA_HOME set to "data"
// and HOME to "/home/u/", the result is "/home/u/.local/share/kesto5".
Outcome<std::string> DrawStore::dataDirFrom(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return trimmedDir(xdgDataHome) + "/kesto5";
    if (home != nullptr && home[0] == '/') return trimmedDir(home) + "/.local/share/kesto5";
    return Failure{"cannot tell where the saved draws are: neither XDG_DATA_HOME nor HOME is an absolute path"};
}

Outcome<std::string> DrawStore::defaultDataDir() { return dataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

// file_ is built from dir_, so the class must declare dir_ first: members are initialised in the
// order of declaration, not of this list.
DrawStore::DrawStore(std::string dataDir, DrawArchive base, std::chrono::milliseconds lockPatience)
    : dir_(trimmedDir(std::move(dataDir))), base_(std::move(base)), file_(dir_ + "/" + kFileName, lockPatience) {}

Outcome<DrawArchive> DrawStore::load() {
    std::optional<DrawArchive> loaded;
    KESTO5_TRY(file_.read([&](sqlite3* db, int version) -> Status {
        if (version == 0) return {};  // made, but never saved to
        loaded = KESTO5_TRY(savedDrawsOver(db, base_));
        return {};
    }));
    // `loaded` stays empty when the read succeeds without reading saved draws; the built-in draws
    // are then the whole archive.
    return loaded ? std::move(*loaded) : base_;
}

Outcome<DrawArchive> DrawStore::write(const Planner& plan) {
    std::optional<DrawArchive> result;
    KESTO5_TRY(file_.write([&](sqlite3* db) -> Outcome<bool> {
        DrawArchive current = KESTO5_TRY(savedDrawsOver(db, base_));
        // The planner judges by the archive read inside this write, not by one its caller saw
        // earlier. Its rows are checked below before the first is written.
        const std::vector<StoredDraw> rows = plan(current);
        if (rows.empty()) {
            result = std::move(current);
            return false;
        }
        for (const StoredDraw& r : rows) requireStorable(r);
        KESTO5_TRY(storeRows(db, rows, current));
        result = std::move(current);
        return true;
    }));
    // Both ways the callback can succeed set `result`, so after a write that did not fail there is
    // a value to take.
    return std::move(*result);
}

Outcome<std::vector<StoredTicket>> DrawStore::loadTickets() {
    std::vector<StoredTicket> tickets;
    KESTO5_TRY(file_.read([&](sqlite3* db, int version) -> Status {
        tickets = KESTO5_TRY(ticketRows(db, version));
        return {};
    }));
    return tickets;
}

Outcome<DrawStore::TicketAdd> DrawStore::addTicket(Ticket ticket, bool fromNextDraw) {
    const Outcome<TicketNumbers> numbers = ticketNumbersOf(std::vector<int>(ticket.numbers.begin(), ticket.numbers.end()));
    if (!numbers) throw std::logic_error("only five different numbers 1..39 make a ticket");
    ticket.numbers = *numbers;
    const auto faultOf = [](const Ticket& t) {
        if (auto fault = ticketLabelFault(t.label)) return fault;
        return ticketRangeFault(t.firstDraw, t.lastDraw);
    };
    TicketAdd result;
    // What can be told without the store makes no store.
    if (const auto fault = faultOf(fromNextDraw ? Ticket{ticket.numbers, 0, ticket.lastDraw, ticket.label} : ticket)) {
        // With fromNextDraw the first draw is not known yet, so 0 stands in for it above; the
        // range is tested again inside the write with the real one.
        result.refusal = *fault;
        return result;
    }
    KESTO5_TRY(file_.write([&](sqlite3* db) -> Outcome<bool> {
        if (fromNextDraw) {
            // The newest draw as the store holds it now: another program may have saved
            // one since the caller looked.
            ticket.firstDraw = KESTO5_TRY(savedDrawsOver(db, base_)).drawCount();
            // Indexes run from 0, so the count is also the index of the next draw: 100 draws end
            // at index 99 and the ticket starts at 100.
            if (ticket.firstDraw >= kMaxDrawCount) {
                result.refusal = "the archive holds its last possible draw, " +
                                 formatIsoDate(drawDateOf(kMaxDrawCount - 1)) + ": no draw is left to play for";
                return false;
            }
            if (const auto fault = faultOf(ticket)) {
                result.refusal = *fault;
                return false;
            }
        }
        result.added = StoredTicket{KESTO5_TRY(insertTicketRow(db, ticket)), ticket};
        return true;
    }));
    return result;
}

Outcome<DrawStore::TicketsAdd> DrawStore::addTickets(std::vector<Ticket> tickets, bool fromNextDraw) {
    for (Ticket& ticket : tickets) {
        const Outcome<TicketNumbers> numbers = ticketNumbersOf(std::vector<int>(ticket.numbers.begin(), ticket.numbers.end()));
        if (!numbers) throw std::logic_error("only five different numbers 1..39 make a ticket");
        ticket.numbers = *numbers;
    }
    // Gives the first fault among the tickets, label before range. `firstDraw` counts only with
    // fromNextDraw; otherwise each ticket is judged by its own.
    const auto faultOf = [&](int firstDraw) -> std::optional<std::string> {
        for (const Ticket& t : tickets) {
            if (auto fault = ticketLabelFault(t.label)) return fault;
            if (auto fault = ticketRangeFault(fromNextDraw ? firstDraw : t.firstDraw, t.lastDraw)) return fault;
        }
        return std::nullopt;
    };
    TicketsAdd result;
    if (tickets.empty()) return result;
    if (const auto fault = faultOf(0)) {
        result.refusal = *fault;
        return result;
    }
    const Status written = file_.write([&](sqlite3* db) -> Outcome<bool> {
        if (fromNextDraw) {
            const Outcome<DrawArchive> current = savedDrawsOver(db, base_);
            if (!current) return Failure{current.error()};
            if (const auto fault = faultOf(current->drawCount())) {
                result.refusal = *fault;
                return false;
            }
            // The tickets of one call share one first draw, as the count is taken once, inside the
            // write that adds them.
            for (Ticket& ticket : tickets) ticket.firstDraw = current->drawCount();
        }
        for (const Ticket& ticket : tickets) {
            const Outcome<int> id = insertTicketRow(db, ticket);
            if (!id) return Failure{id.error()};
            result.added.push_back(StoredTicket{*id, ticket});
        }
        return true;
    });
    if (!written) {
        result.added.clear();
        return Failure{written.error()};
    }
    return result;
}

Outcome<std::vector<int>> DrawStore::removeTickets(std::span<const int> ids) {
    std::vector<int> missing;
    KESTO5_TRY(file_.write([&](sqlite3* db) -> Outcome<bool> {
        const std::vector<StoredTicket> held = KESTO5_TRY(ticketRows(db, kStoreSchemaVersion));
        for (const int id : ids)
            if (std::ranges::find(held, id, &StoredTicket::id) == held.end() && std::ranges::find(missing, id) == missing.end())
                missing.push_back(id);
        // One unknown id keeps all the tickets: with 3 and 4 held, asking for 3, 9 and 9 deletes
        // nothing and gives back 9 once. An empty answer means that no id was unknown.
        if (!missing.empty() || ids.empty()) return false;
        KESTO5_TRY(deleteTicketRows(db, ids));
        return true;
    }));
    return missing;
}

Outcome<DrawStore::EntrySave> DrawStore::saveEntry(const DrawArchive& seen, int historyIndex, const Draw& draw) {
    requireStorable({historyIndex, draw});
    if (historyIndex > seen.drawCount()) throw std::logic_error("an entry is for a draw the archive shows, or the next one");
    bool taken = false;
    DrawArchive after = KESTO5_TRY(write([&](const DrawArchive& current) -> std::vector<StoredDraw> {
        const bool holdsIt = historyIndex < current.drawCount();
        // The store may already hold this very draw, perhaps saved by another program; that counts
        // as saved, with nothing to write.
        if (holdsIt && sameDraw(current.historyDraw(historyIndex), draw)) return {};
        const bool adding = historyIndex == seen.drawCount();
        // Tells whether the store moved on since the caller looked. If `seen` had 100 draws and
        // the entry is for index 100, it is taken once the store holds 101. A correction is taken
        // when the draw now held is not the one `seen` showed.
        taken = adding ? current.drawCount() != historyIndex
                       : !holdsIt || current.historyDraw(historyIndex) != seen.historyDraw(historyIndex);
        if (taken) return {};
        return {{historyIndex, draw}};
    }));
    // `after` is the archive as the store now has it, so a caller whose entry was taken can show
    // what stands there instead.
    return EntrySave{!taken, std::move(after)};
}

Outcome<ImportPlan> DrawStore::importDraws(const DrawCsv& csv, bool replace) {
    if (!file_.exists()) {
        // Planned on the base alone first, so that a file of bad or known rows makes no
        // store; the plan is made again inside the write.
        ImportPlan plan = planImport(base_, csv, replace);
        if (!plan.problems.empty() || plan.rows.empty()) return plan;
    }
    ImportPlan plan;
    KESTO5_TRY(write([&](const DrawArchive& current) {
        // Planned again on the archive inside the write, as saved draws may differ from the base.
        // A plan with problems has no rows, so write stores nothing, and the plan still reaches
        // the caller with its reasons.
        plan = planImport(current, csv, replace);
        return plan.rows;
    }));
    return plan;
}

Status DrawStore::saveAll(std::span<const StoredDraw> rows) {
    for (const StoredDraw& r : rows) requireStorable(r);
    if (rows.empty()) return {};
    // The planner ignores the archive it is shown, so these rows go over whatever is held, without
    // the check for a later change that saveEntry makes. Rows past the last draw must follow on
    // without a gap, or storeRows fails.
    KESTO5_TRY(write([&](const DrawArchive&) { return std::vector<StoredDraw>(rows.begin(), rows.end()); }));
    return {};
}

Status DrawStore::save(int historyIndex, const Draw& draw) {
    const StoredDraw row{historyIndex, draw};
    return saveAll(std::span<const StoredDraw>(&row, 1));
}

}  // namespace kesto5
