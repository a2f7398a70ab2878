#pragma once

#include <sqlite3.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/outcome.h"

namespace kesto5 {

// How long a look or a write waits while other programs hold the store: the window's
// user waits on a message box, a command has no one but its caller to keep waiting.
inline constexpr std::chrono::milliseconds kWindowLockPatience{2000};
inline constexpr std::chrono::milliseconds kCommandLineLockPatience{30000};

// A wait for the store longer than this is one a person at the window notices.
inline constexpr std::chrono::milliseconds kNoticeableLockWait{100};

// What a connection that finds the store held needs to wait its turn.
struct LockWait {
    std::chrono::milliseconds patience = kWindowLockPatience;
    std::chrono::steady_clock::time_point since;
    std::minstd_rand random;
    // Told once a wait, when it has lasted kNoticeableLockWait; may be empty.
    std::function<void()> noticeable;
    bool told = false;
};

// A connection to a store file, closed with it.
struct Database {
    sqlite3* handle = nullptr;
    LockWait lockWait;
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { close(); }
    void close();
    sqlite3* get() const { return handle; }
};

// The plain words for what SQLite reported on `db`, which waited `lockPatience` for
// the store when it was held; without it, a wait that ran out is told without a figure,
// since only the store file knows which patience its connection was given.
std::string describeSqliteError(sqlite3* db, int code, std::optional<std::chrono::milliseconds> lockPatience = std::nullopt);

// A prepared statement, finalized with it; null when `sql` does not prepare, with the
// code in `rc`.
struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
Statement prepareStatement(sqlite3* db, const char* sql, int& rc);

// Our stores carry this in their header ("K5AZ" in ASCII), so that a file of another
// program is never taken for one of ours. It never changes.
inline constexpr std::uint32_t kStoreApplicationId = 0x4B35415A;
// The form of the store: the migration table in store_file.cpp has one step for each
// version up to this one.
inline constexpr int kStoreSchemaVersion = 2;
// The first form that keeps tickets.
inline constexpr int kStoreTicketsVersion = 2;

// The store of this program that `path` is, as its header's application id tells, or
// that `path` is a side file of (the store's name with "-journal", "-wal" or "-shm"
// added, the side file made or not): none of them may be written but as the store.
// Never waits on a file that is not a regular one.
std::optional<std::string> storeAtOrBeside(const std::string& path);

// The SQLite file that keeps what the user saves, and the only way it is read and
// written. Every failure is the one line "PATH: reason" (a write's "PATH: nothing was
// saved: reason"), the path shown escaped.
// - A file is used only when it is ours: our application id, or (as the first release
//   made them) id 0 with nothing but its table; anything else is refused and never
//   changed. A file in write-ahead-log mode, or with a -wal file beside it, is refused
//   too: this program never makes one, and SQLite would read through it and make a
//   -shm file beside it.
// - A read meets damage where it reads, and SQLite reports it; a write checks the whole
//   file (quick_check) inside its transaction before it changes anything, so that a
//   damaged file is refused before a write can make it worse.
// - Reading never creates or changes a file; the one exception is the rollback of a
//   write of ours that a crash cut short, which SQLite must do before anyone may read.
// - A write is one transaction begun with BEGIN IMMEDIATE, so that it plans from what
//   the file holds once no other writer can come between; it brings the file up to the
//   current form first, and reaches the disk before it is confirmed. A write that stores
//   nothing, or fails, leaves no directory or file that it made. It writes only in a
//   directory of this user that is not a symbolic link and that no other user may
//   write to.
class StoreFile {
public:
    // Runs inside a read transaction on a store of schema `version` (0: nothing saved
    // yet); a failure is the bare reason.
    using Reader = std::function<Status(sqlite3* db, int version)>;
    // Runs inside the write transaction on a store of the current form: writes, and says
    // whether there was anything to store (false: the transaction is rolled back).
    using Writer = std::function<Outcome<bool>(sqlite3* db)>;

    explicit StoreFile(std::string path, std::chrono::milliseconds lockPatience = kWindowLockPatience);

    const std::string& path() const { return path_; }
    // The file and the files SQLite keeps beside it: no output may land on any of them.
    std::vector<std::string> files() const;
    bool exists() const;

    // Runs `reader` on the store; a missing or empty file holds nothing and runs nothing.
    Status read(const Reader& reader);
    // Runs `writer` in one write transaction, making the file and its directories if
    // need be.
    Status write(const Writer& writer);

    // Another program may have changed the file since it was last read or written here;
    // looks only at the file's identity and the change counter in its header.
    bool changedSinceLastSeen() const;

    // Called, on the thread that waits, when a look or a write has waited
    // kNoticeableLockWait for other programs to let the store go.
    void onNoticeableWait(std::function<void()> notice) { noticeableWait_ = std::move(notice); }

private:
    // What tells one state of the file from another.
    struct FileState {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        std::uint32_t changeCounter = 0;
        friend bool operator==(const FileState&, const FileState&) = default;
    };
    // What a write made, to be taken away again when it stores nothing.
    struct Made {
        std::vector<std::string> directories;  // outermost first
        std::optional<FileState> file;
    };

    Status vetBeforeReading(sqlite3* db) const;
    Status openChecked(Database& db, int& version, bool& empty);
    Status prepareFile(Made& made);
    Status writeChecked(const Writer& writer, bool& stored);
    void removeMade(const Made& made);
    std::optional<FileState> currentState() const;

    std::string describe(sqlite3* db, int code) const { return describeSqliteError(db, code, lockPatience_); }

    std::string path_;
    std::string dir_;
    std::chrono::milliseconds lockPatience_;
    std::function<void()> noticeableWait_;
    // The file was there when read or has been written: a write that finds it gone must
    // not start a new store, which would hold only what that write brings.
    bool mustExist_ = false;
    // The file as last read or written here; none when that is not known.
    std::optional<FileState> lastSeen_;
};

}  // namespace kesto5
