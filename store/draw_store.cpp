#include "store/draw_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "store/checked_stamp.h"

namespace kesto5 {

namespace {

// Step N takes a store from schema version N to N + 1; version 0 is a new, empty file.
constexpr std::array<const char*, DrawStore::kSchemaVersion> kMigrations{{
    "CREATE TABLE saved_draw ("
    " history_index INTEGER PRIMARY KEY,"
    " n1 INTEGER NOT NULL, n2 INTEGER NOT NULL, n3 INTEGER NOT NULL, n4 INTEGER NOT NULL, n5 INTEGER NOT NULL,"
    " bonus INTEGER NOT NULL,"
    " saved_at TEXT NOT NULL)",
}};

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Failure failureAt(const std::string& path, const std::string& reason) { return Failure{path + ": " + reason}; }

std::string systemError(int error) { return std::strerror(error); }

// The plain words for what SQLite reports on `db`.
std::string describeSqliteError(sqlite3* db, int code) {
    const int errorNumber = db != nullptr ? sqlite3_system_errno(db) : 0;
    const std::string os = errorNumber != 0 ? ": " + systemError(errorNumber) : "";
    switch (code & 0xFF) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY: return "it cannot be written (read-only)";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program kept it locked for more than 2 s";
        case SQLITE_CANTOPEN: return "it cannot be opened" + os;
        case SQLITE_IOERR: return "reading or writing it failed" + os;
        case SQLITE_NOTADB: return "it is not an SQLite database";
        case SQLITE_CORRUPT: return "it is damaged (" + std::string(sqlite3_errstr(code)) + ")";
        default: return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    }
}

// Opens a connection with the store's settings into `db`; the SQLite code. On failure
// `db` may still hold a connection, to tell why.
int openDatabase(const std::string& path, int flags, Database& db) {
    sqlite3* raw = nullptr;
    // One connection a thread: SQLite's own locks round every call would only cost time.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), DrawStore::kBusyTimeoutMs);
    return SQLITE_OK;
}

int execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// One integer from a statement such as PRAGMA user_version.
int queryInteger(sqlite3* db, const char* sql, long long& value) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    value = sqlite3_column_int64(statement.get(), 0);
    return SQLITE_OK;
}

// The first line of PRAGMA quick_check: "ok" for a sound file.
int quickCheck(sqlite3* db, std::string& verdict) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return rc;
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    // The error comes back on one line.
    for (char& ch : verdict)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return SQLITE_OK;
}

std::string schemaFault(long long version) {
    return "it has schema version " + std::to_string(version) + ", which this program does not know (it knows " +
           std::to_string(DrawStore::kSchemaVersion) + ")";
}

// Makes each missing directory of `dir`, private to the user, and syncs the parent of
// each one it made so that the new entries outlast a power loss.
Status makeDirectories(const std::string& dir) {
    for (std::size_t end = 1; end <= dir.size(); ++end) {
        if (end != dir.size() && dir[end] != '/') continue;
        const std::string prefix = dir.substr(0, end);
        if (::mkdir(prefix.c_str(), 0700) == 0) {
            const std::size_t slash = prefix.find_last_of('/', prefix.size() - 1);
            const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : prefix.substr(0, slash);
            if (const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
        } else if (errno != EEXIST) {
            return Failure{"cannot create the directory " + prefix + ": " + systemError(errno)};
        }
    }
    return {};
}

// The file header's read and write versions: 2 means write-ahead-log mode.
bool usesWriteAheadLog(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // opening it again below tells why
    unsigned char header[20] = {};
    const ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    return n == static_cast<ssize_t>(sizeof header) && std::memcmp(header, "SQLite format 3", 16) == 0 &&
           (header[18] == 2 || header[19] == 2);
}

// The time as the store keeps it, 1997-02-26T18:30:00Z.
std::string utcTimeText(std::time_t when) {
    std::tm utc{};
    char text[32] = {};
    if (::gmtime_r(&when, &utc) == nullptr || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0) return "";
    return text;
}

std::string trimmedDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

Outcome<std::string> DrawStore::dataDirFrom(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return trimmedDir(xdgDataHome) + "/kesto5";
    if (home != nullptr && home[0] == '/') return trimmedDir(home) + "/.local/share/kesto5";
    return Failure{"cannot tell where the saved draws are: neither XDG_DATA_HOME nor HOME is an absolute path"};
}

Outcome<std::string> DrawStore::defaultDataDir() { return dataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

DrawStore::DrawStore(std::string dataDir) : dir_(trimmedDir(std::move(dataDir))), path_(dir_ + "/" + kFileName) {}

Status DrawStore::loadInto(DrawArchive& archive) {
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        if (errno == ENOENT) return {};  // nothing saved yet
        return failureAt(path_, "it cannot be opened: " + systemError(errno));
    }
    if (!S_ISREG(info.st_mode)) return failureAt(path_, "it is not a regular file");
    mustExist_ = true;
    // SQLite reads a store in write-ahead-log mode only through files it makes beside
    // it, even read-only; this program never makes such a store, so it is not read.
    if (usesWriteAheadLog(path_))
        return failureAt(path_, "it uses a write-ahead log, which this program does not read "
                                "(PRAGMA journal_mode = DELETE in the sqlite3 shell turns it off)");

    // A file found sound from end to end with this very stamp has not changed since and
    // need not be checked again; one with a journal beside it was cut short in a save.
    const std::optional<FileStamp> stamp = stampOf(path_);
    const CheckedStamps checked = CheckedStamps::userCache();
    struct stat journal {};
    const bool vouched = stamp && ::stat((path_ + "-journal").c_str(), &journal) != 0 && checked.vouchFor(path_, *stamp);

    Database db;
    int rc = openDatabase(path_, SQLITE_OPEN_READONLY, db);
    if (rc != SQLITE_OK) return failureAt(path_, describeSqliteError(db.get(), rc));
    if (!vouched) {
        std::string verdict;
        rc = quickCheck(db.get(), verdict);
        if (rc == SQLITE_READONLY_ROLLBACK) {
            // A save was cut short (a crash, a power loss) and left its journal. Only a
            // connection that may write can roll it back to the last confirmed save.
            rc = openDatabase(path_, SQLITE_OPEN_READWRITE, db);
            if (rc == SQLITE_OK) rc = quickCheck(db.get(), verdict);
            if (rc != SQLITE_OK)
                return failureAt(path_, "an interrupted save must be rolled back first, and " + describeSqliteError(db.get(), rc));
        }
        if (rc != SQLITE_OK) return failureAt(path_, describeSqliteError(db.get(), rc));
        if (verdict != "ok") return failureAt(path_, "it is damaged (quick_check: " + verdict + ")");
    }
    // Once every row has been read and found good, the next start may trust this stamp.
    const auto noteSound = [&] {
        if (!vouched && stamp) checked.remember(path_, *stamp, static_cast<std::int64_t>(::time(nullptr)));
    };

    long long version = 0;
    if ((rc = queryInteger(db.get(), "PRAGMA user_version", version)) != SQLITE_OK)
        return failureAt(path_, describeSqliteError(db.get(), rc));
    if (version == 0) {  // made, but never saved to
        noteSound();
        return {};
    }
    if (version != kSchemaVersion) return failureAt(path_, schemaFault(version));

    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "SELECT history_index, n1, n2, n3, n4, n5, bonus FROM saved_draw ORDER BY history_index",
                            -1, &raw, nullptr);
    Statement rows(raw);
    if (rc != SQLITE_OK) return failureAt(path_, "it is damaged (" + std::string(sqlite3_errmsg(db.get())) + ")");

    // Laid over a copy of the history, so that a bad row leaves the caller's archive as
    // it was; the ring and RecentDraws are built once, at the end.
    std::vector<Draw> history = archive.history();
    const auto count = [&] { return static_cast<long long>(history.size()); };
    // The words for a bad row, made only for one.
    const auto rowFault = [&](long long index, const std::string& why) {
        return failureAt(path_, "row for " + describeHistoryIndex(index) + ": " + why);
    };
    bool changed = false;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const long long index = sqlite3_column_int64(rows.get(), 0);
        if (index < 0) return rowFault(index, "no draw has a negative index");
        DrawCells cells{};
        for (int k = 0; k < kCellsPerDraw; ++k) {
            if (sqlite3_column_type(rows.get(), k + 1) != SQLITE_INTEGER)
                return rowFault(index, std::string(sqlite3_column_name(rows.get(), k + 1)) + " is not a whole number");
            cells[static_cast<std::size_t>(k)] = sqlite3_column_int64(rows.get(), k + 1);
        }
        if (const auto fault = drawCellsFault(cells)) return rowFault(index, *fault);
        if (index > count() || index >= kMaxDrawCount) {
            if (count() >= kMaxDrawCount)
                return rowFault(index, "the archive holds at most " + std::to_string(kMaxDrawCount) + " draws");
            return rowFault(index, "the days before it are missing, from " + describeHistoryIndex(count()));
        }
        const Draw draw = drawOfCells(cells);
        if (index < count()) history[static_cast<std::size_t>(index)] = draw;
        else history.push_back(draw);
        changed = true;
    }
    if (rc != SQLITE_DONE) return failureAt(path_, describeSqliteError(db.get(), rc));
    if (changed) archive = DrawArchive::fromHistory(std::move(history));
    noteSound();
    return {};
}

Status DrawStore::prepareFile() {
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) return {};
    if (errno != ENOENT) return failureAt(path_, "nothing was saved: it cannot be opened: " + systemError(errno));
    if (mustExist_) return failureAt(path_, "nothing was saved: the store is no longer there");
    if (Status made = makeDirectories(dir_); !made) return failureAt(path_, "nothing was saved: " + made.error());
    // Made here rather than by SQLite, which would give it the mode of any new file.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return {};  // another program made it meanwhile
        return failureAt(path_, "nothing was saved: it cannot be created: " + systemError(errno));
    }
    ::close(fd);
    if (const int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

Status DrawStore::save(int historyIndex, const Draw& draw) {
    const StoredDraw row{historyIndex, draw};
    return saveAll(std::span<const StoredDraw>(&row, 1));
}

Status DrawStore::saveAll(std::span<const StoredDraw> rows) {
    for (const StoredDraw& r : rows)
        if (!isValidDraw(r.draw) || r.historyIndex < 0 || r.historyIndex >= kMaxDrawCount)
            throw std::logic_error("only valid draws within the archive's limit are stored");
    if (rows.empty()) return {};
    if (Status ready = prepareFile(); !ready) return ready;

    Database db;
    int rc = openDatabase(path_, SQLITE_OPEN_READWRITE, db);
    auto failed = [&](int code) {
        const std::string reason = describeSqliteError(db.get(), code);
        if (db) execute(db.get(), "ROLLBACK");
        return failureAt(path_, "nothing was saved: " + reason);
    };
    if (rc != SQLITE_OK) return failed(rc);
    // FULL syncs the journal and the file; EXTRA also syncs the directory once the
    // journal is deleted, the moment a save is confirmed, so that a power loss just
    // after it cannot bring the journal back and undo the save.
    if ((rc = execute(db.get(), "PRAGMA synchronous = EXTRA")) != SQLITE_OK) return failed(rc);
    if ((rc = execute(db.get(), "BEGIN IMMEDIATE")) != SQLITE_OK) return failed(rc);

    long long version = 0;
    if ((rc = queryInteger(db.get(), "PRAGMA user_version", version)) != SQLITE_OK) return failed(rc);
    if (version < 0 || version > kSchemaVersion) {
        execute(db.get(), "ROLLBACK");
        return failureAt(path_, "nothing was saved: " + schemaFault(version));
    }
    for (long long v = version; v < kSchemaVersion; ++v)
        if ((rc = execute(db.get(), kMigrations[static_cast<std::size_t>(v)])) != SQLITE_OK) return failed(rc);
    if (version != kSchemaVersion) {
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
        if ((rc = execute(db.get(), setVersion.c_str())) != SQLITE_OK) return failed(rc);
    }

    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db.get(),
                            "INSERT OR REPLACE INTO saved_draw (history_index, n1, n2, n3, n4, n5, bonus, saved_at) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                            -1, &raw, nullptr);
    Statement insert(raw);
    if (rc != SQLITE_OK) return failed(rc);
    // One time for the whole save, told once: every row of an import was saved at once.
    const std::string savedAt = utcTimeText(::time(nullptr));
    sqlite3_bind_text(insert.get(), kCellsPerDraw + 2, savedAt.c_str(), static_cast<int>(savedAt.size()), SQLITE_STATIC);
    for (const StoredDraw& r : rows) {
        sqlite3_bind_int(insert.get(), 1, r.historyIndex);
        for (int k = 1; k <= kCellsPerDraw; ++k) sqlite3_bind_int(insert.get(), k + 1, r.draw.cell(k));
        if ((rc = sqlite3_step(insert.get())) != SQLITE_DONE) return failed(rc);
        sqlite3_reset(insert.get());
    }
    insert.reset();
    if ((rc = execute(db.get(), "COMMIT")) != SQLITE_OK) return failed(rc);
    mustExist_ = true;
    return {};
}

}  // namespace kesto5
