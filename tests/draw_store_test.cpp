#include "store/draw_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "store_test_support.h"
#include "test_archives.h"

namespace kesto5 {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

int modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// A draw for index i that differs from its neighbours.
Draw drawFor(int i) { return test::patternDraw(i + 5, test::numbersExcept({})); }

TEST(DrawStore, DataDirectory) {
    const struct {
        const char* xdg;
        const char* home;
        const char* dir;  // null: no answer
    } cases[] = {
        {"/data", "/home/u", "/data/kesto5"},
        {"/data/", "/home/u", "/data/kesto5"},
        {"relative/data", "/home/u", "/home/u/.local/share/kesto5"},
        {"", "/home/u", "/home/u/.local/share/kesto5"},
        {nullptr, "/home/u", "/home/u/.local/share/kesto5"},
        {nullptr, nullptr, nullptr},
        {nullptr, "home/u", nullptr},
    };
    for (const auto& c : cases) {
        const Outcome<std::string> dir = DrawStore::dataDirFrom(c.xdg, c.home);
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        ASSERT_EQ(dir.ok(), c.dir != nullptr);
        if (c.dir) EXPECT_EQ(*dir, c.dir);
        else EXPECT_NE(dir.error().find("HOME"), std::string::npos);
    }
    EXPECT_EQ(DrawStore("/x/y/").path(), "/x/y/draws.sqlite");
}

// Looking at a store that is not there finds nothing and makes nothing; the first save
// makes the missing directories private and the file readable by its owner alone.
TEST(DrawStore, NothingIsCreatedBeforeTheFirstSave) {
    TempDir tmp;
    const std::string dir = tmp / "a/b/kesto5";
    DrawStore store(dir);
    const Outcome<DrawArchive> loaded = store.load();
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded->history(), DrawArchive::builtIn().history());
    ASSERT_TRUE(store.saveAll({}).ok());
    EXPECT_FALSE(fs::exists(tmp / "a"));

    const Status saved = store.save(529, makeDraw(3, 9, 12, 20, 31, 7));
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(modeOf(tmp / "a"), 0700);
    EXPECT_EQ(modeOf(dir), 0700);
    EXPECT_EQ(modeOf(store.path()), 0600);
    EXPECT_FALSE(fs::exists(store.path() + "-journal"));
    EXPECT_EQ(test::queryInteger(store.path(), "PRAGMA application_id"), kStoreApplicationId);
    EXPECT_EQ(test::queryInteger(store.path(), "PRAGMA user_version"), kStoreSchemaVersion);
    EXPECT_EQ(test::loadedArchive(dir).historyDraw(529), makeDraw(3, 9, 12, 20, 31, 7));
}

// A store as the first release left it (no application id, its one table, version 1):
// read as it is without a byte changed, and given the id at its first write, its rows
// kept.
TEST(DrawStore, AStoreOfTheFirstReleaseGetsItsIdAtTheFirstWrite) {
    TempDir tmp;
    const std::string path = tmp / "draws.sqlite";
    fs::copy_file(std::string(KESTO5_TEST_DATA) + "/release1_draws.sqlite", path);
    const auto bytes = test::fileBytes(path);
    ASSERT_EQ(test::queryInteger(path, "PRAGMA application_id"), 0);
    DrawStore store(tmp.path().string());
    const Outcome<DrawArchive> loaded = store.load();
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->drawCount(), 532);
    EXPECT_EQ(loaded->historyDraw(528), makeDraw(2, 4, 6, 8, 10, 12));
    EXPECT_EQ(loaded->historyDraw(531), makeDraw(10, 20, 30, 33, 39, 11));
    EXPECT_EQ(test::fileBytes(path), bytes);

    // A write that finds nothing to store leaves it as it was, too.
    const Outcome<DrawStore::EntrySave> same = store.saveEntry(*loaded, 531, makeDraw(10, 20, 30, 33, 39, 11));
    ASSERT_TRUE(same.ok() && same->saved);
    EXPECT_EQ(test::fileBytes(path), bytes);

    const Outcome<DrawStore::EntrySave> saved = store.saveEntry(*loaded, 532, makeDraw(1, 2, 3, 4, 5, 6));
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_TRUE(saved->saved);
    EXPECT_EQ(test::queryInteger(path, "PRAGMA application_id"), kStoreApplicationId);
    EXPECT_EQ(test::queryInteger(path, "PRAGMA user_version"), kStoreSchemaVersion);
    EXPECT_EQ(test::queryInteger(path, "SELECT count(*) FROM saved_draw WHERE saved_at = '2026-12-25T00:44:41Z'"), 4);
    const DrawArchive reloaded = test::loadedArchive(tmp.path().string());
    EXPECT_EQ(reloaded.drawCount(), 533);
    EXPECT_EQ(reloaded.historyDraw(528), makeDraw(2, 4, 6, 8, 10, 12));
    EXPECT_EQ(reloaded.toBytes(), saved->archive.toBytes());
}

// A first save that fails (here on a full disk) takes away the directories and the file
// it made, so that the next start finds nothing, as before; a later save makes them.
TEST(DrawStore, AFailedFirstSaveLeavesNothing) {
    TempDir tmp;
    test::SmallFileSystem disk(tmp / "disk", "256k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (" << disk.error() << ")";
    disk.fill();
    const std::string dir = tmp / "disk/a/b/kesto5";
    DrawStore store(dir);
    const Status saved = store.save(529, makeDraw(3, 9, 12, 20, 31, 7));
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), store.path() + ": nothing was saved: the disk is full");
    DrawCsv csv = readDrawCsv("date,n1,n2,n3,n4,n5,bonus\n1997-02-27,3,9,12,20,31,7\n");
    const Outcome<ImportPlan> imported = store.importDraws(csv, false);
    ASSERT_FALSE(imported.ok());
    EXPECT_EQ(imported.error(), saved.error());
    EXPECT_EQ(test::directoryListing(tmp / "disk"), std::vector<std::string>{"filler"});

    fs::remove(tmp / "disk/filler");
    ASSERT_TRUE(store.save(529, makeDraw(3, 9, 12, 20, 31, 7)).ok());
    EXPECT_EQ(test::loadedArchive(dir).drawCount(), 530);
}

// The store is written only in a directory that no one else can put a file in: one
// that another user made first, one open to all, or a link that its maker may point
// elsewhere at any moment is refused in one line, and nothing is made in it.
TEST(DrawStore, TheStoresDirectoryMustBeOursAlone) {
    TempDir tmp;
    const std::string dir = tmp / "kesto5";
    const std::string ours = tmp / "ours";
    const struct {
        const char* what;
        std::function<void()> make;
        std::string why;
        bool needsRoot = false;  // only root may give a directory to another user
    } cases[] = {
        {"made first by another user",
         [&] {
             ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
             ASSERT_EQ(::chown(dir.c_str(), 4242, -1), 0);
         },
         "belongs to user 4242", true},
        {"open to every user",
         [&] {
             ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
             ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
         },
         "can be written by other users (mode 0777)"},
        {"a symbolic link",
         [&] {
             ASSERT_EQ(::mkdir(ours.c_str(), 0700), 0);
             ASSERT_EQ(::symlink(ours.c_str(), dir.c_str()), 0);
         },
         "is a symbolic link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) continue;
        fs::remove_all(dir);
        fs::remove_all(ours);
        c.make();
        DrawStore store(dir);
        const Status saved = store.save(529, makeDraw(3, 9, 12, 20, 31, 7));
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error(), store.path() + ": nothing was saved: its directory " + dir + " " + c.why +
                                     ", so it is not written there");
        EXPECT_EQ(test::directoryListing(fs::exists(ours) ? ours : dir), std::vector<std::string>{});
    }
}

// A process killed in the middle of a write to the file at `path`: a cache of one page
// writes the changed pages to the file before the commit, their old contents first to
// the journal, which stays behind.
void killDuringWrite(const std::string& path, const std::string& sql) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        const std::string script = "PRAGMA cache_size = 1; BEGIN; " + sql;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(3);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

// A write of another program, cut short, left its journal beside that program's file:
// the file is refused as it stands without the journal, and neither is rolled back.
TEST(DrawStore, AnotherProgramsInterruptedWriteIsNotRolledBack) {
    TempDir tmp;
    const std::string path = tmp / "draws.sqlite";
    test::runSql(path, "PRAGMA page_size = 1024; CREATE TABLE notes (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                       "SELECT i + 1 FROM n WHERE i < 500) INSERT INTO notes SELECT randomblob(100) FROM n");
    killDuringWrite(path, "UPDATE notes SET x = randomblob(100)");
    ASSERT_TRUE(fs::exists(path + "-journal"));
    const auto bytes = test::fileBytes(path), journal = test::fileBytes(path + "-journal");

    const std::string reason = path + ": a write was cut short in it, and it is another program's database (it has no "
                                      "application id and holds table 'notes'), so it is left alone";
    DrawStore store(tmp.path().string());
    const Outcome<DrawArchive> loaded = store.load();
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), reason);
    const Status saved = store.save(529, drawFor(529));
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), std::string(reason).insert(path.size() + 2, "nothing was saved: "));
    EXPECT_EQ(test::fileBytes(path), bytes);
    EXPECT_EQ(test::fileBytes(path + "-journal"), journal);
}

// A save of ours, cut short, may leave the file torn until its journal is played back:
// our application id is enough to roll it back, and the store loads as it was before.
TEST(DrawStore, OurInterruptedWriteIsRolledBackHoweverTornTheFileIs) {
    TempDir tmp;
    DrawStore store(tmp.path().string());
    ASSERT_TRUE(store.save(529, drawFor(529)).ok());
    const std::string path = store.path();
    killDuringWrite(path, "CREATE TABLE torn (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 3000) INSERT INTO saved_draw SELECT 1000 + i, 1, 2, 3, 4, 5, 6, randomblob(50) FROM n");
    ASSERT_TRUE(fs::exists(path + "-journal"));

    const Outcome<DrawArchive> loaded = store.load();
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->drawCount(), 530);
    EXPECT_EQ(loaded->historyDraw(529), drawFor(529));
    EXPECT_EQ(test::queryInteger(path, "SELECT count(*) FROM sqlite_master WHERE name = 'torn'"), 0);
}

// The window reads the store again only when its file changed: not after a read or a
// write of its own, but after another program's write, or when the file is replaced.
TEST(DrawStore, TellsWhenAnotherProgramWroteIt) {
    TempDir tmp;
    DrawStore store(tmp.path().string());
    EXPECT_TRUE(store.changedSinceLastSeen()) << "never looked at";
    ASSERT_TRUE(store.load().ok());
    EXPECT_FALSE(store.changedSinceLastSeen()) << "no store, and still none";
    ASSERT_TRUE(store.save(529, drawFor(529)).ok());
    EXPECT_FALSE(store.changedSinceLastSeen()) << "its own save";
    test::runSql(store.path(), "UPDATE saved_draw SET saved_at = '2030-01-01T00:00:00Z'");
    EXPECT_TRUE(store.changedSinceLastSeen()) << "another program's write";
    ASSERT_TRUE(store.load().ok());
    EXPECT_FALSE(store.changedSinceLastSeen());
    fs::copy_file(store.path(), tmp / "copy.sqlite");
    fs::rename(tmp / "copy.sqlite", store.path());
    EXPECT_TRUE(store.changedSinceLastSeen()) << "the same bytes in another file";
    ASSERT_TRUE(store.load().ok());
    fs::remove(store.path());
    EXPECT_TRUE(store.changedSinceLastSeen()) << "gone";
    EXPECT_FALSE(store.load().ok()) << "a store that was there and is gone is not read as no saved draws";
}

// Corrections of old and recent draws and 401 new ones (the ring goes round more than
// once) give the archive a fresh start would build from the longer history.
TEST(DrawStore, RowsLaidOverTheArchiveMatchTheLongerHistory) {
    TempDir tmp;
    DrawStore store(tmp.path().string());
    std::vector<Draw> history = DrawArchive::builtIn().history();
    std::vector<StoredDraw> rows;
    for (int i : {0, 35, 216, 217, 528}) rows.push_back({i, drawFor(i)});
    for (int i = 529; i < 930; ++i) rows.push_back({i, drawFor(i)});
    for (const StoredDraw& r : rows) {
        if (r.historyIndex < static_cast<int>(history.size())) history[static_cast<std::size_t>(r.historyIndex)] = r.draw;
        else history.push_back(r.draw);
    }
    // New rows must run on from the store's last draw: a write that would leave a gap
    // stores nothing, and leaves no store behind.
    const Status gap = store.saveAll(std::span(rows).subspan(300));
    ASSERT_FALSE(gap.ok());
    EXPECT_EQ(gap.error(), store.path() + ": nothing was saved: row for 1997-12-19 (index 824): the days before it are "
                                          "missing, from 1997-02-27 (index 529)");
    EXPECT_FALSE(fs::exists(store.path()));
    // Given newest first: the store keeps rows by index, not by order.
    std::reverse(rows.begin(), rows.end());
    ASSERT_TRUE(store.saveAll(rows).ok());

    const DrawArchive loaded = test::loadedArchive(tmp.path().string());
    const DrawArchive expected = DrawArchive::fromHistory(history);
    EXPECT_EQ(loaded.drawCount(), 930);
    EXPECT_EQ(loaded.history(), expected.history());
    EXPECT_EQ(loaded.toBytes(), expected.toBytes());
    for (int r = 1; r <= kNewDrawRow; ++r) ASSERT_EQ(loaded.recentDraw(r), expected.recentDraw(r)) << r;

    // A later save of a row replaces it.
    ASSERT_TRUE(store.save(929, makeDraw(1, 2, 3, 4, 5, 6)).ok());
    EXPECT_EQ(test::loadedArchive(tmp.path().string()).historyDraw(929), makeDraw(1, 2, 3, 4, 5, 6));
}

// A store of 2,000 rows, corrections of old and recent draws among them, loads as the
// archive the rows make applied one by one; a bad row among them refuses it.
TEST(DrawStore, LoadedArchiveIsTheArchiveBuiltDrawByDraw) {
    TempDir tmp;
    const std::string dir = tmp / "kesto5";
    DrawStore store(dir);
    std::vector<StoredDraw> rows;
    for (int i = 0; i < 529; i += 2) rows.push_back({i, drawFor(i * 7)});  // 265 corrections
    for (int i = 529; i < 529 + 1735; ++i) rows.push_back({i, drawFor(i)});
    ASSERT_EQ(rows.size(), 2000u);
    ASSERT_TRUE(store.saveAll(rows).ok());

    DrawArchive expected = DrawArchive::builtIn();
    for (const StoredDraw& r : rows) {
        if (r.historyIndex < expected.drawCount()) expected.replaceHistoryDraw(r.historyIndex, r.draw);
        else ASSERT_TRUE(expected.appendDraw(r.draw).ok());
    }
    const auto expectEqual = [&](const DrawArchive& loaded) {
        EXPECT_EQ(loaded.drawCount(), 529 + 1735);
        EXPECT_EQ(loaded.history(), expected.history());
        EXPECT_EQ(loaded.toBytes(), expected.toBytes());
        for (int r = 1; r <= kNewDrawRow; ++r) ASSERT_EQ(loaded.recentDraw(r), expected.recentDraw(r)) << r;
    };
    expectEqual(test::loadedArchive(dir));

    test::runSql(store.path(), "UPDATE saved_draw SET n2 = 40 WHERE history_index = 1000");
    const Outcome<DrawArchive> loaded = DrawStore(dir).load();
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), store.path() + ": row for 1998-06-13 (index 1000): number 40 is out of 1..39");
}

TEST(DrawStore, InvalidRowsAreACallersError) {
    TempDir tmp;
    DrawStore store(tmp.path().string());
    EXPECT_THROW((void)store.save(529, makeDraw(1, 2, 3, 4, 5, 5)), std::logic_error);
    EXPECT_THROW((void)store.save(kMaxDrawCount, makeDraw(1, 2, 3, 4, 5, 6)), std::logic_error);
    EXPECT_THROW((void)store.save(-1, makeDraw(1, 2, 3, 4, 5, 6)), std::logic_error);
    EXPECT_FALSE(fs::exists(store.path()));
}

// A good store of four new draws 529..532 and a correction of record 100, to spoil.
void makeGoodStore(const std::string& dir) {
    DrawStore store(dir);
    const std::vector<StoredDraw> rows{{100, drawFor(100)}, {529, drawFor(529)}, {530, drawFor(530)},
                                       {531, drawFor(531)}, {532, drawFor(532)}};
    const Status saved = store.saveAll(rows);
    ASSERT_TRUE(saved.ok()) << saved.error();
}

// Overwrites the b-tree page header of page `page` (4096-byte pages).
void spoilPage(const std::string& path, int page) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page - 1) * 4096);
    const std::string junk(16, '\x7f');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// Each kind of bad store fails to load with its one line, leaves the archive as it was
// and the file's bytes as they were.
TEST(DrawStore, BadStoresAreReportedAndLeftAlone) {
    const struct {
        const char* what;
        std::function<void(const std::string& dir, const std::string& path)> make;
        const char* reason;  // the line after "PATH: "; a '*' matches any text
        DrawArchive base = DrawArchive::builtIn();
    } cases[] = {
        {"a directory at the path", [](auto&, auto& path) { fs::create_directories(path); }, "it is not a regular file"},
        {"a file where the directory should be",
         [](auto& dir, auto&) { test::writeFile(dir, "x"); }, "it cannot be opened: Not a directory"},
        {"not an SQLite file",
         [](auto& dir, auto& path) {
             fs::create_directories(dir);
             test::writeFile(path, "date,n1,n2,n3,n4,n5,bonus\n" + std::string(2000, 'x'));
         },
         "it is not an SQLite database"},
        {"a damaged page of the draws",
         [](auto& dir, auto& path) {
             DrawStore store(dir);
             std::vector<StoredDraw> rows;
             for (int i = 529; i < 1500; ++i) rows.push_back({i, drawFor(i)});
             ASSERT_TRUE(store.saveAll(rows).ok());
             // Page 2 is the draws' root, 3 and 4 the tickets' and their sequence's, and
             // the draws' rows follow.
             spoilPage(path, 5);
         },
         "it is damaged*"},
        {"a write-ahead log",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "PRAGMA journal_mode = WAL");
         },
         "it uses a write-ahead log, which this program does not read (PRAGMA journal_mode = DELETE in the sqlite3 "
         "shell turns it off)"},
        {"a write-ahead log in a file too short for its header",
         [](auto& dir, auto& path) {
             fs::create_directories(dir);
             test::writeFile(path, std::string("SQLite format 3\0\x02\x00\x02\x02", 20) + std::string(70, '\0'));
         },
         "it uses a write-ahead log, which this program does not read (PRAGMA journal_mode = DELETE in the sqlite3 "
         "shell turns it off)"},
        {"an unknown schema version",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "PRAGMA user_version = 3");
         },
         "it has schema version 3, which this program does not know (it knows 2)"},
        {"a -wal beside it",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::writeFile(path + "-wal", std::string(32, '\0'));
         },
         "beside it lies a write-ahead log, *-wal, which this program neither makes nor reads (it may hold changes: "
         "PRAGMA journal_mode = DELETE in the sqlite3 shell takes them in and removes it)"},
        {"no table of draws",
         [](auto& dir, auto& path) {
             fs::create_directories(dir);
             test::runSql(path, "PRAGMA application_id = " + std::to_string(kStoreApplicationId) +
                                    "; PRAGMA user_version = 1; CREATE TABLE other (x)");
         },
         "it is damaged (no such table: saved_draw)"},
        {"another program's application id",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "PRAGMA application_id = 1234");
         },
         "it is another program's database (its application id is 0x000004D2), so it is left alone"},
        {"another program's tables without an id",
         [](auto& dir, auto& path) {
             fs::create_directories(dir);
             test::runSql(path, "PRAGMA user_version = 1; CREATE TABLE other (x); CREATE INDEX other_x ON other (x)");
         },
         "it is another program's database (it has no application id and holds table 'other', index 'other_x'), so it is "
         "left alone"},
        {"another program's table named like ours",
         [](auto& dir, auto& path) {
             fs::create_directories(dir);
             test::runSql(path, "PRAGMA user_version = 1; CREATE TABLE saved_draw (history_index INTEGER PRIMARY KEY, note)");
         },
         "it is another program's database (it has no application id and holds table 'saved_draw' in a form this "
         "program does not make), so it is left alone"},
        {"a number out of range",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "UPDATE saved_draw SET n3 = 40 WHERE history_index = 532");
         },
         "row for 1997-03-02 (index 532): number 40 is out of 1..39"},
        {"a zero",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "UPDATE saved_draw SET n1 = 0 WHERE history_index = 100");
         },
         "row for 1995-12-26 (index 100): number 0 is out of 1..39"},
        {"a bonus out of range",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "UPDATE saved_draw SET bonus = 300 WHERE history_index = 530");
         },
         "row for 1997-02-28 (index 530): bonus 300 is out of 1..39"},
        {"a repeated number",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "UPDATE saved_draw SET n2 = n4 WHERE history_index = 529");
         },
         "row for 1997-02-27 (index 529): number * is there twice"},
        {"a bonus among the numbers",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "UPDATE saved_draw SET bonus = n5 WHERE history_index = 531");
         },
         "row for 1997-03-01 (index 531): bonus * is also one of the five numbers"},
        {"text in a number",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "UPDATE saved_draw SET n4 = 'seven' WHERE history_index = 531");
         },
         "row for 1997-03-01 (index 531): n4 is not a whole number"},
        {"a gap in the days",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "DELETE FROM saved_draw WHERE history_index = 530");
         },
         "row for 1997-03-01 (index 531): the days before it are missing, from 1997-02-28 (index 530)"},
        {"no first new day",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "DELETE FROM saved_draw WHERE history_index = 529");
         },
         "row for 1997-02-28 (index 530): the days before it are missing, from 1997-02-27 (index 529)"},
        {"a negative index",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "UPDATE saved_draw SET history_index = -3 WHERE history_index = 100");
         },
         "row for 1995-09-14 (index -3): no draw has a negative index"},
        {"past the last possible draw",
         [](auto& dir, auto& path) {
             makeGoodStore(dir);
             test::runSql(path, "DELETE FROM saved_draw WHERE history_index > 100;"
                                "INSERT INTO saved_draw VALUES (32767, 1, 2, 3, 4, 5, 6, '2085-06-03T20:00:00Z')");
         },
         "row for 2085-06-03 (index 32767): the archive holds at most 32767 draws",
         test::HistoryBuilder(kMaxDrawCount).build()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const std::string dir = tmp / "kesto5";
        const std::string path = dir + "/draws.sqlite";
        c.make(dir, path);
        const auto before = test::fileBytes(path);

        DrawStore store(dir, c.base);
        const Outcome<DrawArchive> loaded = store.load();
        ASSERT_FALSE(loaded.ok());
        const std::string reason = c.reason;
        const std::string want = path + ": " + reason;
        if (const auto star = want.find('*'); star == std::string::npos) {
            EXPECT_EQ(loaded.error(), want);
        } else {
            EXPECT_EQ(loaded.error().substr(0, star), want.substr(0, star)) << loaded.error();
            EXPECT_TRUE(loaded.error().ends_with(want.substr(star + 1))) << loaded.error();
        }
        EXPECT_EQ(loaded.error().find('\n'), std::string::npos);
        EXPECT_EQ(test::fileBytes(path), before);
        for (const char* beside : {"-journal", "-wal", "-shm"})
            EXPECT_EQ(fs::exists(path + beside), c.what == std::string("a -wal beside it") && beside == std::string("-wal"))
                << beside;
    }
}

// Damage where a start does not read (the tickets' pages) is refused by the next write,
// inside its transaction, before it changes anything; the file stays as it was.
TEST(DrawStore, AWriteRefusesDamageThatAReadDidNotMeet) {
    TempDir tmp;
    const std::string dir = tmp / "kesto5";
    const std::string path = dir + "/draws.sqlite";
    makeGoodStore(dir);
    test::runSql(path, "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 2000) "
                       "INSERT INTO ticket (n1, n2, n3, n4, n5, first_draw, last_draw, label, added_at) "
                       "SELECT 1, 2, 3, 4, 5, 529, NULL, 'a label long enough to fill pages', '2027-01-01T00:00:00Z' FROM k");
    spoilPage(path, static_cast<int>(fs::file_size(path) / 4096));
    const auto before = test::fileBytes(path);

    DrawStore store(dir);
    ASSERT_TRUE(store.load().ok());
    const Status saved = store.save(533, drawFor(533));
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().starts_with(path + ": nothing was saved: it is damaged (quick_check: ")) << saved.error();
    EXPECT_EQ(test::fileBytes(path), before);
    EXPECT_FALSE(fs::exists(path + "-journal"));
}

// A store the user may not read. Root reads any file, so the load runs in a child that
// has given up root where the test runs as root.
TEST(DrawStore, AStoreThatMayNotBeReadIsReported) {
    TempDir tmp;
    const std::string dir = tmp / "kesto5";
    makeGoodStore(dir);
    const std::string path = dir + "/draws.sqlite";
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        const Outcome<DrawArchive> loaded = DrawStore(dir).load();
        const std::string line = loaded.ok() ? "loaded" : loaded.error();
        if (::write(pipeFds[1], line.data(), line.size()) < 0) ::_exit(4);
        ::_exit(loaded.ok() ? 5 : 0);
    }
    ::close(pipeFds[1]);
    std::string line;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) line.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(line, path + ": it cannot be opened: Permission denied");
}

// A save into a store of a newer schema changes nothing.
TEST(DrawStore, SavingIntoAnUnknownSchemaChangesNothing) {
    TempDir tmp;
    const std::string dir = tmp.path().string();
    makeGoodStore(dir);
    DrawStore store(dir);
    test::runSql(store.path(), "PRAGMA user_version = 7");
    const auto before = test::fileBytes(store.path());
    const Status saved = store.save(533, drawFor(533));
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), store.path() + ": nothing was saved: it has schema version 7, which this program does not know (it knows 2)");
    EXPECT_EQ(test::fileBytes(store.path()), before);
}

}  // namespace
}  // namespace kesto5

namespace kesto5 {
namespace {

// A wait for another program's lock is told once it lasts long enough to be noticed,
// once however long it lasts, and a store that is free tells none. A wait that runs out
// names the patience this store was given, whether the other program writes or only
// reads (then the wait is for the commit).
TEST(DrawStore, AWaitForTheLockIsToldOnceItIsNoticeable) {
    using namespace std::chrono_literals;
    const struct {
        const char* what;
        std::optional<std::chrono::milliseconds> heldFor;  // none: not held at all
        const char* hold;
        bool saved;
        int told;
    } cases[] = {
        {"free", std::nullopt, "", true, 0},
        {"held a while", 400ms, "BEGIN EXCLUSIVE", true, 1},
        {"held past the patience", 1500ms, "BEGIN EXCLUSIVE", false, 1},
        {"read past the patience", 1500ms, "BEGIN; SELECT count(*) FROM saved_draw", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        DrawStore store(tmp / "kesto5", DrawArchive::builtIn(), 1000ms);
        ASSERT_TRUE(store.save(529, makeDraw(1, 2, 3, 4, 5, 6)).ok());
        int told = 0;
        store.onNoticeableWait([&told] { ++told; });
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(store.path().c_str(), &other), SQLITE_OK);
        std::thread release;
        if (c.heldFor) {
            ASSERT_EQ(sqlite3_exec(other, c.hold, nullptr, nullptr, nullptr), SQLITE_OK);
            release = std::thread([&, heldFor = *c.heldFor] {
                std::this_thread::sleep_for(heldFor);
                sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            });
        }
        const Status saved = store.save(530, makeDraw(7, 8, 9, 10, 11, 12));
        EXPECT_EQ(saved.ok(), c.saved);
        if (!saved.ok()) {
            EXPECT_NE(saved.error().find("kept it locked for more than 1 s"), std::string::npos) << saved.error();
        }
        if (release.joinable()) release.join();
        sqlite3_close(other);
        EXPECT_EQ(told, c.told);
    }
}

}  // namespace
}  // namespace kesto5
