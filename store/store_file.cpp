#include "store/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <thread>

#include "base/file_descriptor.h"
#include "base/shown_text.h"

namespace kesto5 {

namespace {

struct Migration {
    int version;      // the version a store has after this step
    const char* sql;  // run on a store of the version before
};

// The steps from an empty file to the current form, one a version. A new version adds
// its step here and raises kStoreSchemaVersion; the id and the version are set after
// the last step.
constexpr Migration kMigrations[] = {
    {1,
     "CREATE TABLE saved_draw ("
     " history_index INTEGER PRIMARY KEY,"
     " n1 INTEGER NOT NULL, n2 INTEGER NOT NULL, n3 INTEGER NOT NULL, n4 INTEGER NOT NULL, n5 INTEGER NOT NULL,"
     " bonus INTEGER NOT NULL,"
     " saved_at TEXT NOT NULL)"},
    // The numbers a player plays. AUTOINCREMENT, so that the id of a removed ticket,
    // which a player may have written down, never names another one.
    {2,
     "CREATE TABLE ticket ("
     " id INTEGER PRIMARY KEY AUTOINCREMENT,"
     " n1 INTEGER NOT NULL, n2 INTEGER NOT NULL, n3 INTEGER NOT NULL, n4 INTEGER NOT NULL, n5 INTEGER NOT NULL,"
     " first_draw INTEGER NOT NULL,"
     " last_draw INTEGER,"
     " label TEXT NOT NULL,"
     " added_at TEXT NOT NULL)"},
};
static_assert(std::size(kMigrations) == kStoreSchemaVersion && kMigrations[kStoreSchemaVersion - 1].version == kStoreSchemaVersion);

// Stores of the first release carry no id: they are known by holding this one table,
// made by this very statement, and nothing else.
constexpr std::string_view kFirstReleaseTable = "saved_draw";
constexpr std::string_view kFirstReleaseTableSql = kMigrations[0].sql;

constexpr const char* kSideFileSuffixes[] = {"-journal", "-wal", "-shm"};

std::string systemError(int error) { return std::strerror(error); }

std::string hex32(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::uint32_t bigEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

// Opens a connection with the store's settings into `db`; the SQLite code. On failure
// `db` may still hold a connection, to tell why.
// Whether to try for the lock again: after a short pause of random length, while the
// patience lasts. SQLite's own waiting sleeps ever longer pauses, during which the
// writers that come later take the lock each time it comes free, so that one waiter can
// miss it for seconds while no transaction lasts that long; waiters that all look again
// within a few milliseconds share it out as it comes.
int waitForLock(void* context, int attempt) {
    LockWait& wait = *static_cast<LockWait*>(context);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) {
        wait.since = now;
        wait.told = false;
    }
    if (now - wait.since >= wait.patience) return 0;
    if (!wait.told && now - wait.since >= kNoticeableLockWait && wait.noticeable) {
        wait.told = true;
        wait.noticeable();
    }
    std::uniform_int_distribution<int> pause(200, 3000);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(wait.random)));
    return 1;
}

int openDatabase(const std::string& name, int flags, Database& db, std::chrono::milliseconds lockPatience,
                 const std::function<void()>& noticeable) {
    db.close();
    // One connection a thread: SQLite's own locks round every call would only cost time.
    const int rc = sqlite3_open_v2(name.c_str(), &db.handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(db.get(), 1);
    db.lockWait.patience = lockPatience;
    db.lockWait.random.seed(std::random_device{}());
    db.lockWait.noticeable = noticeable;
    sqlite3_busy_handler(db.get(), waitForLock, &db.lockWait);
    return SQLITE_OK;
}

int execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// One integer from a statement such as PRAGMA user_version.
int queryInteger(sqlite3* db, const char* sql, long long& value) {
    int rc = SQLITE_OK;
    const Statement statement = prepareStatement(db, sql, rc);
    if (!statement) return rc;
    rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    value = sqlite3_column_int64(statement.get(), 0);
    return SQLITE_OK;
}

// The first line of PRAGMA quick_check: "ok" for a sound file.
int quickCheck(sqlite3* db, std::string& verdict) {
    int rc = SQLITE_OK;
    const Statement statement = prepareStatement(db, "PRAGMA quick_check(1)", rc);
    if (!statement) return rc;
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
           std::to_string(kStoreSchemaVersion) + ")";
}

std::string foreignFault(const std::string& why) { return "it is another program's database (" + why + "), so it is left alone"; }

// What the file holds and whose it is.
struct StoreForm {
    int version = 0;
    bool ourId = false;  // false: a first-release store or an empty file, which get the id at the next write
};

// Lists what a file without an id holds besides the first release's table; empty when
// it holds that table alone or nothing at all.
Outcome<std::string> strangeObjects(sqlite3* db, bool& firstReleaseTable) {
    int rc = SQLITE_OK;
    const Statement rows = prepareStatement(db, "SELECT type, name, sql FROM sqlite_master ORDER BY rowid", rc);
    if (!rows) return Failure{describeSqliteError(db, rc)};
    std::string strange;
    int count = 0;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto text = [&](int column) {
            const unsigned char* t = sqlite3_column_text(rows.get(), column);
            return std::string(t != nullptr ? reinterpret_cast<const char*>(t) : "");
        };
        const std::string type = text(0), name = text(1), sql = text(2);
        if (type == "table" && name == kFirstReleaseTable && sql == kFirstReleaseTableSql) {
            firstReleaseTable = true;
            continue;
        }
        // A few name it well enough.
        if (++count > 4) continue;
        strange += (strange.empty() ? "" : ", ") + type + " " + quoted(name);
        if (name == kFirstReleaseTable) strange += " in a form this program does not make";
    }
    if (count > 4) strange += ", ...";
    if (rc != SQLITE_DONE) return Failure{describeSqliteError(db, rc)};
    return strange;
}

// Whose the open file is and what form it has; the reason when it is not ours or of a
// form this program does not know.
Outcome<StoreForm> storeForm(sqlite3* db) {
    long long id = 0, version = 0;
    int rc = queryInteger(db, "PRAGMA application_id", id);
    if (rc == SQLITE_OK) rc = queryInteger(db, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return Failure{describeSqliteError(db, rc)};
    const auto applicationId = static_cast<std::uint32_t>(id);
    if (applicationId == kStoreApplicationId) {
        if (version < 0 || version > kStoreSchemaVersion) return Failure{schemaFault(version)};
        return StoreForm{static_cast<int>(version), true};
    }
    if (applicationId != 0) return Failure{foreignFault("its application id is " + hex32(applicationId))};
    bool firstReleaseTable = false;
    const std::string strange = KESTO5_TRY(strangeObjects(db, firstReleaseTable));
    if (!strange.empty()) return Failure{foreignFault("it has no application id and holds " + strange)};
    if (!firstReleaseTable && version != 0)
        return Failure{foreignFault("it has no application id, schema version " + std::to_string(version) + " and no tables")};
    if (firstReleaseTable && version != 1) return Failure{schemaFault(version)};
    return StoreForm{static_cast<int>(version), false};
}

// The header of the file, read through the connection's own file: closing a descriptor
// of our own on the file would drop the locks SQLite holds on it. Bytes past the end of
// a short file read as 0.
std::optional<std::array<unsigned char, 100>> headerOf(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr)
        return std::nullopt;
    std::array<unsigned char, 100> bytes{};
    const int rc = file->pMethods->xRead(file, bytes.data(), static_cast<int>(bytes.size()), 0);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return std::nullopt;
    return bytes;
}

// The change counter in the header; an empty file counts 0.
std::optional<std::uint32_t> changeCounterOf(sqlite3* db) {
    const std::optional<std::array<unsigned char, 100>> header = headerOf(db);
    if (!header) return std::nullopt;
    return bigEndian32(header->data() + 24);
}

// A file name as an SQLite URI, every byte that is not plainly safe escaped.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char ch : path) {
        const auto byte = static_cast<unsigned char>(ch);
        if (std::isalnum(byte) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            uri += ch;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

void syncDirectory(const std::string& dir) {
    if (const FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); fd.valid()) ::fsync(fd.get());
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Makes each missing directory of `dir`, private to the user, syncing the parent of each
// one it made so that the new entries outlast a power loss; `made` lists them.
Status makeDirectories(const std::string& dir, std::vector<std::string>& made) {
    for (std::size_t end = 1; end <= dir.size(); ++end) {
        if (end != dir.size() && dir[end] != '/') continue;
        const std::string prefix = dir.substr(0, end);
        if (::mkdir(prefix.c_str(), 0700) == 0) {
            made.push_back(prefix);
            syncDirectory(parentOf(prefix));
        } else if (errno != EEXIST) {
            return Failure{"cannot create the directory " + shownPath(prefix) + ": " + systemError(errno)};
        }
    }
    return {};
}

// The application id in the header of a regular file that is an SQLite database.
std::optional<std::uint32_t> applicationIdOfFile(const std::string& path) {
    struct stat info {};
    const FileDescriptor fd = openWithoutWaiting(path.c_str(), O_RDONLY, info);
    if (!fd.valid() || !S_ISREG(info.st_mode)) return std::nullopt;
    std::array<unsigned char, 100> header{};
    if (::pread(fd.get(), header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()) ||
        std::memcmp(header.data(), "SQLite format 3", 16) != 0)
        return std::nullopt;
    return bigEndian32(header.data() + 68);
}

// What keeps `dir` from being a directory only this user can put files in, as a
// predicate ("is a symbolic link"); another user who could would choose what a look
// at the store reads, a journal beside it say.
std::optional<std::string> notPrivate(const std::string& dir) {
    const FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid()) {
        const int error = errno;
        if (::lstat(dir.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return "is a symbolic link";
        return "cannot be opened: " + systemError(error);
    }
    if (::fstat(fd.get(), &info) != 0) return "cannot be examined: " + systemError(errno);
    if (info.st_uid != ::geteuid()) return "belongs to user " + std::to_string(info.st_uid);
    if ((info.st_mode & 022) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return std::string("can be written by other users (mode ") + mode + ")";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> storeAtOrBeside(const std::string& path) {
    if (applicationIdOfFile(path) == kStoreApplicationId) return path;
    for (const std::string_view suffix : kSideFileSuffixes) {
        if (!path.ends_with(suffix)) continue;
        std::string store = path.substr(0, path.size() - suffix.size());
        if (applicationIdOfFile(store) == kStoreApplicationId) return store;
    }
    return std::nullopt;
}

void Database::close() {
    if (handle != nullptr) sqlite3_close_v2(handle);
    handle = nullptr;
}

Statement prepareStatement(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) statement.reset();
    return statement;
}

std::string describeSqliteError(sqlite3* db, int code, std::optional<std::chrono::milliseconds> lockPatience) {
    const int errorNumber = db != nullptr ? sqlite3_system_errno(db) : 0;
    const std::string os = errorNumber != 0 ? ": " + systemError(errorNumber) : "";
    if (code == SQLITE_READONLY_DBMOVED) return "it was moved or removed while being written";
    switch (code & 0xFF) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY: return "it cannot be written (read-only)";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            if (!lockPatience) return "another program kept it locked for longer than this program waits";
            return "another program kept it locked for more than " +
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(*lockPatience).count()) + " s";
        case SQLITE_CANTOPEN: return "it cannot be opened" + os;
        case SQLITE_IOERR: return "reading or writing it failed" + os;
        case SQLITE_NOTADB: return "it is not an SQLite database";
        case SQLITE_CORRUPT: return "it is damaged (" + std::string(sqlite3_errstr(code)) + ")";
        default: return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    }
}

StoreFile::StoreFile(std::string path, std::chrono::milliseconds lockPatience)
    : path_(std::move(path)), dir_(parentOf(path_)), lockPatience_(lockPatience) {}

std::vector<std::string> StoreFile::files() const {
    std::vector<std::string> names{path_};
    for (const char* suffix : kSideFileSuffixes) names.push_back(path_ + suffix);
    return names;
}

bool StoreFile::exists() const {
    struct stat info {};
    return ::stat(path_.c_str(), &info) == 0 || errno != ENOENT;
}

// What must be told before SQLite reads the file through `db`, which would act on it: a
// write-ahead log would be read and given a -shm file, a hot journal of another
// program's file rolled back. The header is read through the connection's own file, so
// that the store is opened once and no descriptor of ours can drop SQLite's locks.
Status StoreFile::vetBeforeReading(sqlite3* db) const {
    struct stat info {};
    const std::string wal = path_ + "-wal";
    if (::lstat(wal.c_str(), &info) == 0)
        return Failure{"beside it lies a write-ahead log, " + shownPath(wal) +
                       ", which this program neither makes nor reads (it may hold changes: PRAGMA journal_mode = "
                       "DELETE in the sqlite3 shell takes them in and removes it)"};
    // SQLite would open a FIFO there and wait for a writer that never comes.
    const std::string journalPath = path_ + "-journal";
    const bool journal = ::lstat(journalPath.c_str(), &info) == 0;
    if (journal && !S_ISREG(info.st_mode))
        return Failure{"beside it lies " + shownPath(journalPath) + ", which is not a regular file"};
    const std::optional<std::array<unsigned char, 100>> header = headerOf(db);
    // A file too short for its header is still taken for one by SQLite, as far as it goes.
    if (!header || std::memcmp(header->data(), "SQLite format 3", 16) != 0) return {};
    // SQLite reads a store in write-ahead-log mode only through files it makes beside
    // it, even read-only; this program never makes such a store.
    if ((*header)[18] == 2 || (*header)[19] == 2)
        return Failure{"it uses a write-ahead log, which this program does not read "
                       "(PRAGMA journal_mode = DELETE in the sqlite3 shell turns it off)"};
    const std::uint32_t id = bigEndian32(header->data() + 68);
    if (id != 0 && id != kStoreApplicationId) return Failure{foreignFault("its application id is " + hex32(id))};
    if (id == 0 && journal && info.st_size > 0) {
        // A write was cut short in a file without our id: its tables say whose it is, as
        // the file stands without the journal, before anything may roll it back.
        Database look;
        const int rc = openDatabase(fileUri(path_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, look,
                                    lockPatience_, noticeableWait_);
        if (rc != SQLITE_OK) return Failure{describe(look.get(), rc)};
        if (const Outcome<StoreForm> form = storeForm(look.get()); !form)
            return Failure{"a write was cut short in it, and " + form.error()};
    }
    return {};
}

// Opens the file for a look inside a read transaction: checked as ours, its version in
// `version`; `empty` when there is no file or nothing in it. Damage is what SQLite meets
// while the reader reads. Fails with the bare reason.
Status StoreFile::openChecked(Database& db, int& version, bool& empty) {
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        if (errno != ENOENT) return Failure{"it cannot be opened: " + systemError(errno)};
        // Gone since it was read: the draws it held are not to be taken for none.
        if (mustExist_) return Failure{"it is no longer there"};
        empty = true;
        lastSeen_ = FileState{};
        return {};
    }
    if (!S_ISREG(info.st_mode)) return Failure{"it is not a regular file"};
    mustExist_ = true;
    if (info.st_size == 0) {
        empty = true;
        lastSeen_ = FileState{true, info.st_dev, info.st_ino, 0};
        return {};
    }

    int rc = openDatabase(path_, SQLITE_OPEN_READONLY, db, lockPatience_, noticeableWait_);
    if (rc != SQLITE_OK) return Failure{describe(db.get(), rc)};
    if (Status vetted = vetBeforeReading(db.get()); !vetted) return vetted;
    rc = execute(db.get(), "BEGIN");
    // The first read takes the lock and finds a journal that a crash left.
    if (rc == SQLITE_OK) rc = execute(db.get(), "PRAGMA schema_version");
    if (rc == SQLITE_READONLY_ROLLBACK) {
        // A write of ours was cut short (a crash, a power loss). Only a connection that
        // may write can roll it back to the last confirmed write.
        rc = openDatabase(path_, SQLITE_OPEN_READWRITE, db, lockPatience_, noticeableWait_);
        if (rc == SQLITE_OK) rc = execute(db.get(), "BEGIN");
        if (rc == SQLITE_OK) rc = execute(db.get(), "PRAGMA schema_version");
        if (rc != SQLITE_OK)
            return Failure{"an interrupted save must be rolled back first, and " + describe(db.get(), rc)};
    }
    if (rc != SQLITE_OK) return Failure{describe(db.get(), rc)};
    version = KESTO5_TRY(storeForm(db.get())).version;
    const std::optional<std::uint32_t> counter = changeCounterOf(db.get());
    if (counter) lastSeen_ = FileState{true, info.st_dev, info.st_ino, *counter};
    else lastSeen_.reset();
    return {};
}

Status StoreFile::read(const Reader& reader) {
    Database db;
    int version = 0;
    bool empty = false;
    const auto failed = [&](const Status& s) { return Failure{shownPath(path_) + ": " + s.error()}; };
    if (Status checked = openChecked(db, version, empty); !checked) return failed(checked);
    if (empty) return {};
    if (Status done = reader(db.get(), version); !done) return failed(done);
    return {};
}

Status StoreFile::prepareFile(Made& made) {
    struct stat info {};
    const bool exists = ::stat(path_.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return Failure{"it cannot be opened: " + systemError(errno)};
    if (!exists && mustExist_) return Failure{"the store is no longer there"};
    if (!exists)
        if (Status dirs = makeDirectories(dir_, made.directories); !dirs) return dirs;
    if (const std::optional<std::string> why = notPrivate(dir_))
        return Failure{"its directory " + shownPath(dir_) + " " + *why + ", so it is not written there"};
    if (exists) return {};
    // Made here rather than by SQLite, which would give it the mode of any new file.
    FileDescriptor fd(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        if (errno == EEXIST) return {};  // another program made it meanwhile
        return Failure{"it cannot be created: " + systemError(errno)};
    }
    if (::fstat(fd.get(), &info) == 0) made.file = FileState{true, info.st_dev, info.st_ino, 0};
    fd.reset();
    syncDirectory(dir_);
    return {};
}

// Takes away what a write made and did not use. The file goes only while it is still
// the empty one made, so that a store another program wrote into meanwhile stays; a
// directory goes only while it is empty.
void StoreFile::removeMade(const Made& made) {
    if (made.file) {
        struct stat info {};
        if (::stat(path_.c_str(), &info) == 0 && info.st_dev == made.file->device && info.st_ino == made.file->inode &&
            info.st_size == 0 && ::unlink(path_.c_str()) == 0) {
            // Never a store: the next write may make it again.
            lastSeen_ = FileState{};
            mustExist_ = false;
        }
    }
    for (auto dir = made.directories.rbegin(); dir != made.directories.rend(); ++dir) ::rmdir(dir->c_str());
    if (!made.directories.empty()) syncDirectory(parentOf(made.directories.front()));
}

Status StoreFile::writeChecked(const Writer& writer, bool& stored) {
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) return Failure{"it cannot be opened: " + systemError(errno)};
    if (!S_ISREG(info.st_mode)) return Failure{"it is not a regular file"};
    Database db;
    int rc = openDatabase(path_, SQLITE_OPEN_READWRITE, db, lockPatience_, noticeableWait_);
    const auto failed = [&](int code) {
        const std::string reason = describe(db.get(), code);
        if (db.get() != nullptr) execute(db.get(), "ROLLBACK");
        return Failure{reason};
    };
    const auto refused = [&](const std::string& reason) {
        execute(db.get(), "ROLLBACK");
        return Failure{reason};
    };
    if (rc != SQLITE_OK) return failed(rc);
    // A file that is not ours is dealt with before this connection may roll back a
    // journal beside it or write to it.
    if (Status vetted = vetBeforeReading(db.get()); !vetted) return vetted;
    // FULL syncs the journal and the file; EXTRA also syncs the directory once the
    // journal is deleted, the moment a write is confirmed, so that a power loss just
    // after it cannot bring the journal back and undo the write.
    if ((rc = execute(db.get(), "PRAGMA synchronous = EXTRA")) != SQLITE_OK) return failed(rc);
    if ((rc = execute(db.get(), "BEGIN IMMEDIATE")) != SQLITE_OK) return failed(rc);

    // Looked at again now that no other writer can come between.
    const Outcome<StoreForm> form = storeForm(db.get());
    if (!form) return refused(form.error());
    // The whole file checked before anything changes it, so that a write never builds on
    // damage that a read may not have reached.
    std::string verdict;
    if ((rc = quickCheck(db.get(), verdict)) != SQLITE_OK) return failed(rc);
    if (verdict != "ok") return refused("it is damaged (quick_check: " + verdict + ")");
    const std::optional<std::uint32_t> before = changeCounterOf(db.get());
    const bool known = before && ::stat(path_.c_str(), &info) == 0;
    const FileState inside{true, info.st_dev, info.st_ino, before.value_or(0)};

    for (const Migration& m : kMigrations)
        if (m.version > form->version && (rc = execute(db.get(), m.sql)) != SQLITE_OK) return failed(rc);
    if (form->version != kStoreSchemaVersion) {
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(kStoreSchemaVersion);
        if ((rc = execute(db.get(), setVersion.c_str())) != SQLITE_OK) return failed(rc);
    }
    if (!form->ourId) {
        const std::string setId = "PRAGMA application_id = " + std::to_string(static_cast<std::int32_t>(kStoreApplicationId));
        if ((rc = execute(db.get(), setId.c_str())) != SQLITE_OK) return failed(rc);
    }

    const Outcome<bool> wrote = writer(db.get());
    if (!wrote) return refused(wrote.error());
    if (!*wrote) {
        execute(db.get(), "ROLLBACK");
        if (known) lastSeen_ = inside;
        return {};
    }
    if ((rc = execute(db.get(), "COMMIT")) != SQLITE_OK) return failed(rc);
    stored = true;
    mustExist_ = true;
    // The commit moved the counter on by one; more means another writer came right
    // after, and the next look reads the file again.
    const std::optional<std::uint32_t> after = changeCounterOf(db.get());
    if (known && after && *after == inside.changeCounter + 1) lastSeen_ = FileState{true, inside.device, inside.inode, *after};
    else lastSeen_.reset();
    return {};
}

Status StoreFile::write(const Writer& writer) {
    const auto failed = [&](const Status& s) { return Failure{shownPath(path_) + ": nothing was saved: " + s.error()}; };
    Made made;
    if (Status ready = prepareFile(made); !ready) {
        removeMade(made);
        return failed(ready);
    }
    bool stored = false;
    const Status written = writeChecked(writer, stored);
    if (!stored) removeMade(made);
    if (!written) return failed(written);
    return {};
}

std::optional<StoreFile::FileState> StoreFile::currentState() const {
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) return errno == ENOENT ? std::optional<FileState>(FileState{}) : std::nullopt;
    FileState state{true, info.st_dev, info.st_ino, 0};
    if (info.st_size == 0) return state;
    // Never blocks, whatever has taken the file's place since it was looked at.
    const FileDescriptor fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return std::nullopt;
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    unsigned char bytes[4] = {};
    const ssize_t n = ::pread(fd.get(), bytes, sizeof bytes, 24);
    if (n != static_cast<ssize_t>(sizeof bytes)) return std::nullopt;
    state.changeCounter = bigEndian32(bytes);
    return state;
}

bool StoreFile::changedSinceLastSeen() const {
    if (!lastSeen_) return true;
    const std::optional<FileState> now = currentState();
    return !now || *now != *lastSeen_;
}

}  // namespace kesto5
