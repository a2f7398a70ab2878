// Saving through the entry view into a store on disk, and what a later start sees.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "app/cli.h"
#include "platform/headless/headless_host.h"
#include "resources/command_ids.h"
#include "stand_in_glyphs.h"
#include "store/draw_store.h"
#include "store_test_support.h"
#include "test_archives.h"
#include "view_test_support.h"
#include "views/session.h"
#include "views/draw_entry_view.h"

namespace kesto5 {
namespace {

using namespace commands;

namespace fs = std::filesystem;
using test::TempDir;

// The program started on a store: loaded at start-up as the program does, saving through
// it while loading went well.
struct ProgramOnStore {
    test::StandInGlyphs glyphs;
    DrawArchive archive;
    HeadlessHost host{glyphs};
    DrawStore store;
    Session session{host, archive, TimeOfDay{8, 0, 0, 0}};

    explicit ProgramOnStore(const std::string& dataDir, DrawArchive base = DrawArchive::builtIn())
        : archive(base), store(dataDir, std::move(base)) {
        Outcome<DrawArchive> stored = store.load();
        if (stored) archive = std::move(*stored);
        session.useStore(store, stored ? Status() : Status(Failure{stored.error()}));
        session.start();
        host.pumpRepaints();
    }
    SelectionState& state() { return session.state(); }

    // Opens the entry view on the draw `presses` move to in the entry date view, which
    // opens first on the last draw when it is not open yet.
    void openEntry(const std::vector<int>& presses) {
        if (state().viewState != ViewState::entrySelectDate) {
            ASSERT_TRUE(host.pressButton(kOpenEntrySelectDate));
        }
        host.pumpRepaints();
        for (int id : presses) ASSERT_TRUE(host.pressButton(id));
        ASSERT_TRUE(host.pressButton(kOpenFollowOnView));
        host.pumpRepaints();
        ASSERT_EQ(state().viewState, ViewState::enterNewData);
    }
    void click(int number, bool right = false) {
        host.click(41 * ((number - 1) / 7) + 79, 39 * ((number - 1) % 7) + 158, right);
        host.pumpRepaints();
    }
    // Clicks a new draw into the empty entry: five numbers, then the bonus.
    void enter(const Draw& d) {
        for (int k = 1; k <= 5; ++k) click(d.cell(k));
        click(d.bonus(), true);
    }
    void save() {
        ASSERT_TRUE(host.pressButton(kSaveEntry));
        host.pumpRepaints();
    }
};

// A save reaches the disk: a fresh start on the same store shows the new draw and the
// changed one in the history, in RecentDraws and in the entry date view.
TEST(SavingDraws, ASavedDrawIsThereAtTheNextStart) {
    TempDir tmp;
    const std::string dir = tmp / "kesto5";
    const Draw added = makeDraw(3, 9, 12, 20, 31, 7);
    Draw changed;
    {
        ProgramOnStore program(dir);
        program.openEntry({kOneDrawAhead});  // Thursday February 27, 1997
        program.enter(added);
        program.save();
        ASSERT_EQ(program.state().viewState, ViewState::entrySelectDate);
        EXPECT_TRUE(program.host.messagesShown().empty());

        program.openEntry({kOneDrawBack});  // Wednesday February 26, 1997, now row 311, from the new last draw
        const Draw before = program.state().entryBuffer;
        program.click(before.cell(1));
        for (int n = 1; n <= 39; ++n)
            if (!before.contains(n, 6)) {
                program.click(n);
                break;
            }
        changed = program.state().entryBuffer;
        ASSERT_TRUE(isValidDraw(changed));
        program.save();
        ASSERT_EQ(program.state().viewState, ViewState::entrySelectDate);
        EXPECT_EQ(program.archive.historyDraw(528), changed);
    }

    ProgramOnStore restarted(dir);
    EXPECT_EQ(restarted.archive.drawCount(), 530);
    EXPECT_EQ(restarted.archive.historyDraw(529), added);
    EXPECT_EQ(restarted.archive.historyDraw(528), changed);
    EXPECT_EQ(restarted.archive.recentDraw(312), added);
    EXPECT_EQ(restarted.archive.recentDraw(311), changed);
    ASSERT_TRUE(restarted.host.pressButton(kOpenEntrySelectDate));
    restarted.host.pumpRepaints();
    EXPECT_EQ(restarted.state().dateCursor, 529);
    EXPECT_EQ(restarted.session.cursorDateText, "Thursday February 27, 1997");
    EXPECT_TRUE(test::showsTextOnGrey(restarted.host.topFramebuffer(), 48 * 1 + 286, 168, std::string(" ") + kFigureSpace + "3 ",
                                      colours::blue));
}

// More than 312 saves through the view: the ring goes round, and the archive in memory,
// the one a fresh start loads and the one built from the longer history all agree.
TEST(SavingDraws, SavesPastTheRingAgreeWithTheLongerHistory) {
    TempDir tmp;
    const std::string dir = tmp / "kesto5";
    ProgramOnStore program(dir);
    std::vector<Draw> history = DrawArchive::builtIn().history();
    ASSERT_TRUE(program.host.pressButton(kOpenEntrySelectDate));
    for (int i = 0; i < 320; ++i) {
        Draw d = test::patternDraw(i, test::numbersExcept({}));
        std::sort(d.cells.begin(), d.cells.begin() + 5);
        ASSERT_TRUE(program.host.pressButton(kOneDrawAhead));
        ASSERT_TRUE(program.host.pressButton(kOpenFollowOnView));
        ASSERT_EQ(program.state().entryRow, 313);
        program.state().entryBuffer = d;  // the clicks are tested above; this test is about the ring
        program.state().entryIncomplete = 0;
        ASSERT_TRUE(program.host.pressButton(kSaveEntry));
        ASSERT_EQ(program.state().viewState, ViewState::entrySelectDate) << i;
        history.push_back(d);
    }
    const DrawArchive expected = DrawArchive::fromHistory(history);
    const DrawArchive loaded = test::loadedArchive(dir);
    EXPECT_EQ(program.archive.toBytes(), expected.toBytes());
    EXPECT_EQ(loaded.toBytes(), expected.toBytes());
    for (int r = 1; r <= kNewDrawRow; ++r) ASSERT_EQ(loaded.recentDraw(r), expected.recentDraw(r)) << r;
}

// A store that could not be loaded: the user is told once at start-up, the program runs
// on the archive it had, and Save says why nothing was saved and keeps the entry open.
TEST(SavingDraws, SavingIsOffWhenTheStoreCouldNotBeLoaded) {
    TempDir tmp;
    const std::string dir = tmp / "kesto5";
    fs::create_directories(dir);
    test::writeFile(dir + "/draws.sqlite", std::string(4096, 'x'));
    const auto bytes = test::fileBytes(dir + "/draws.sqlite");

    ProgramOnStore program(dir);
    ASSERT_EQ(program.host.messagesShown().size(), 1u);
    const std::string line = dir + "/draws.sqlite: it is not an SQLite database";
    EXPECT_EQ(program.host.messagesShown()[0].owner, &program.session.mainWindow());
    EXPECT_EQ(program.host.messagesShown()[0].title, "Saved Draws");
    EXPECT_TRUE(program.host.messagesShown()[0].text.starts_with(line + "\n")) << program.host.messagesShown()[0].text;
    EXPECT_EQ(program.session.savingOffReason(), line);
    EXPECT_EQ(program.archive.history(), DrawArchive::builtIn().history());

    program.openEntry({kOneDrawAhead});
    program.enter(makeDraw(1, 2, 3, 4, 5, 6));
    program.save();
    EXPECT_EQ(program.state().viewState, ViewState::enterNewData);
    EXPECT_EQ(program.state().entryBuffer, makeDraw(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(program.archive.drawCount(), 529);
    ASSERT_EQ(program.host.messagesShown().size(), 2u);
    EXPECT_TRUE(program.host.messagesShown()[1].text.starts_with("Nothing was saved: saving is off"));
    EXPECT_TRUE(program.host.messagesShown()[1].text.ends_with(line));
    EXPECT_EQ(test::fileBytes(dir + "/draws.sqlite"), bytes);
}

// Saving turned off without any store: the same messages, nothing changes.
TEST(SavingDraws, SavingTurnedOffWithoutAStore) {
    test::StandInGlyphs glyphs;
    DrawArchive archive = DrawArchive::builtIn();
    HeadlessHost host{glyphs};
    Session session{host, archive, TimeOfDay{8, 0, 0, 0}};
    session.turnSavingOff("cannot tell where the saved draws are");
    session.start();
    ASSERT_EQ(host.messagesShown().size(), 1u);
    EXPECT_TRUE(host.messagesShown()[0].text.starts_with("cannot tell where the saved draws are\n"));
    for (int id : {kOpenEntrySelectDate, kOneDrawBack, kOpenFollowOnView}) ASSERT_TRUE(host.pressButton(id));
    const Draw before = session.state().entryBuffer;
    ASSERT_TRUE(host.pressButton(kSaveEntry));
    EXPECT_EQ(session.state().viewState, ViewState::enterNewData);
    EXPECT_EQ(archive.historyDraw(527), before);
    ASSERT_EQ(host.messagesShown().size(), 2u);
    EXPECT_TRUE(host.messagesShown()[1].text.ends_with("cannot tell where the saved draws are"));
}

// At the archive's limit the entry of a new draw says no more can be added, and Save
// says so in a message instead of doing nothing.
TEST(SavingDraws, NoDrawIsAddedPastTheLimit) {
    TempDir tmp;
    ProgramOnStore program(tmp / "kesto5", test::HistoryBuilder(kMaxDrawCount).build());
    program.openEntry({kOneDrawAhead});
    const std::string full = "     NO More Draws CAN be Added" + std::string(6, kFigureSpace);
    EXPECT_TRUE(test::showsTextOnGrey(program.host.topFramebuffer(), 62, 114, full, colours::red));
    program.enter(makeDraw(1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(test::showsTextOnGrey(program.host.topFramebuffer(), 62, 114, full, colours::red));
    EXPECT_TRUE(program.host.topFramebuffer() == program.host.freshPaint(program.session.topWindow()));
    program.save();
    EXPECT_EQ(program.state().viewState, ViewState::enterNewData);
    EXPECT_EQ(program.archive.drawCount(), kMaxDrawCount);
    ASSERT_EQ(program.host.messagesShown().size(), 1u);
    EXPECT_TRUE(program.host.messagesShown()[0].text.starts_with("No more draws can be added"));
    EXPECT_FALSE(fs::exists(tmp / "kesto5"));

    // The draws already there can still be changed.
    ASSERT_TRUE(program.host.pressButton(kExitFollowOnView));
    ASSERT_TRUE(program.host.pressButton(kOneDrawBack));
    ASSERT_TRUE(program.host.pressButton(kOpenFollowOnView));
    program.host.pumpRepaints();
    EXPECT_TRUE(test::showsTextOnGrey(program.host.topFramebuffer(), 62, 114,
                                      "    Data is VALID and CAN be Saved" + std::string(3, kFigureSpace), colours::blue));
}

// A failed save: the user is told why, the entry stays open with its numbers, and the
// archive in memory is what the disk holds. `fault` runs just before the save.
void expectFailedSaveKeepsTheEntry(ProgramOnStore& program, const std::string& reason,
                                   const std::function<void()>& fault = [] {}) {
    const int count = program.archive.drawCount();
    const std::vector<std::uint8_t> before = program.archive.toBytes();
    program.openEntry({kOneDrawAhead});
    const Draw entered = makeDraw(2, 4, 6, 8, 10, 12);
    program.enter(entered);
    fault();
    program.save();
    EXPECT_EQ(program.state().viewState, ViewState::enterNewData);
    EXPECT_EQ(program.state().entryBuffer, entered);
    EXPECT_EQ(program.archive.drawCount(), count);
    EXPECT_EQ(program.archive.toBytes(), before);
    ASSERT_EQ(program.host.messagesShown().size(), 1u);
    const HeadlessHost::Message& m = program.host.messagesShown()[0];
    EXPECT_EQ(m.owner, &program.session.topWindow());
    EXPECT_TRUE(m.text.starts_with(program.store.path() + ": nothing was saved: " + reason)) << m.text;
}

TEST(SavingDraws, ALockedOrVanishedStoreKeepsTheEntryOpen) {
    {
        SCOPED_TRACE("locked by another program past the busy timeout");
        TempDir tmp;
        ProgramOnStore program(tmp / "kesto5");
        ASSERT_TRUE(program.store.save(529, makeDraw(1, 2, 3, 4, 5, 6)).ok());
        ASSERT_TRUE(program.archive.appendDraw(makeDraw(1, 2, 3, 4, 5, 6)).ok());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(program.store.path().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        expectFailedSaveKeepsTheEntry(program, "another program kept it locked for more than 2 s");
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(test::loadedArchive(tmp / "kesto5").toBytes(), program.archive.toBytes());
    }
    {
        SCOPED_TRACE("directory removed after loading");
        TempDir tmp;
        DrawStore(tmp / "kesto5").save(529, makeDraw(1, 2, 3, 4, 5, 6)).ok();
        ProgramOnStore program(tmp / "kesto5");
        ASSERT_EQ(program.archive.drawCount(), 530);
        expectFailedSaveKeepsTheEntry(program, "the store is no longer there", [&] { fs::remove_all(tmp / "kesto5"); });
        EXPECT_FALSE(fs::exists(tmp / "kesto5")) << "a save must not start a store that lacks the draws loaded";
    }
}

// Faults of the disk itself, on a small file system mounted in the test's directory.
TEST(SavingDraws, ADiskFaultKeepsTheEntryOpen) {
    const struct {
        const char* what;
        std::function<bool(test::SmallFileSystem&)> fault;
        const char* reason;
    } cases[] = {
        {"read-only file system", [](test::SmallFileSystem& disk) { return disk.makeReadOnly(); },
         "it cannot be written (read-only)"},
        {"full disk", [](test::SmallFileSystem& disk) { disk.fill(); return true; }, "the disk is full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        test::SmallFileSystem disk(tmp / "disk", "256k");
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (" << disk.error() << ")";
        const std::string dir = tmp / "disk/kesto5";
        ASSERT_TRUE(DrawStore(dir).save(529, makeDraw(1, 2, 3, 4, 5, 6)).ok());
        ProgramOnStore program(dir);
        ASSERT_EQ(program.archive.drawCount(), 530);
        ASSERT_TRUE(c.fault(disk));
        expectFailedSaveKeepsTheEntry(program, c.reason);
        EXPECT_EQ(test::loadedArchive(dir).toBytes(), program.archive.toBytes());
    }
}

// What another program does to the store while the window runs, as SQL.
std::string insertDraw(int index, const Draw& d) {
    std::string sql = "INSERT INTO saved_draw VALUES (" + std::to_string(index);
    for (const std::uint8_t cell : d.cells) sql += ", " + std::to_string(cell);
    return sql + ", '2024-01-01T00:00:00Z') ON CONFLICT (history_index) DO UPDATE SET n1 = excluded.n1, n2 = excluded.n2, "
                 "n3 = excluded.n3, n4 = excluded.n4, n5 = excluded.n5, bonus = excluded.bonus";
}

// The entry view's Save while another program writes the store: it holds the write lock
// and has written when Save is pressed, so the save plans from what it left. Nothing it
// saved is overwritten unasked, the user is told, and memory equals disk after each.
TEST(SavingDraws, ASaveDecidesFromWhatTheStoreHoldsThen) {
    const Draw ours = makeDraw(2, 4, 6, 8, 10, 12);
    const Draw theirs = makeDraw(1, 2, 3, 4, 5, 6);
    const std::string keepsOpen = " Nothing was saved, and the window now shows the draws as saved.\n\nThe entry stays "
                                  "open with your numbers; Save New Data and Exit stores them for that date.";
    const struct {
        const char* what;
        std::vector<int> presses;  // in the entry's date view, from the last draw
        int index;                 // the draw entered
        std::string theirSql;
        std::string message;  // empty: saved
        int count;            // draws on disk afterwards
    } cases[] = {
        {"the next draw, theirs another", {kOneDrawAhead}, 529, insertDraw(529, theirs),
         "Another program saved a draw for Thursday February 27, 1997 meanwhile: 1 2 3 4 5, bonus 6." + keepsOpen, 530},
        {"the next draw, theirs the same", {kOneDrawAhead}, 529, insertDraw(529, ours), "", 530},
        {"a correction, theirs another", {}, 528, insertDraw(528, theirs),
         "Another program saved a draw for Wednesday February 26, 1997 meanwhile: 1 2 3 4 5, bonus 6." + keepsOpen, 529},
        {"a correction, theirs a draw after it", {}, 528, insertDraw(529, theirs), "", 530},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const std::string dir = tmp / "kesto5";
        ASSERT_TRUE(DrawStore(dir).save(0, DrawArchive::builtIn().historyDraw(0)).ok());
        ProgramOnStore program(dir);
        program.openEntry(c.presses);
        program.state().entryBuffer = ours;  // the clicks are tested above
        program.state().entryIncomplete = 0;
        {
            test::OtherWriter other(program.store.path(), c.theirSql);
            other.commitSoon();
            program.save();
            EXPECT_TRUE(other.committed());
        }
        const DrawArchive disk = test::loadedArchive(dir);
        EXPECT_EQ(program.archive.toBytes(), disk.toBytes());
        EXPECT_EQ(disk.drawCount(), c.count);
        if (c.message.empty()) {
            EXPECT_TRUE(program.host.messagesShown().empty());
            EXPECT_EQ(program.state().viewState, ViewState::entrySelectDate);
            EXPECT_EQ(disk.historyDraw(c.index), ours);
            EXPECT_EQ(program.state().dateCursor, c.index) << "the date view stays on the saved draw";
            continue;
        }
        ASSERT_EQ(program.host.messagesShown().size(), 1u);
        EXPECT_EQ(program.host.messagesShown()[0].text, c.message);
        EXPECT_EQ(program.state().viewState, ViewState::enterNewData);
        EXPECT_EQ(program.state().entryBuffer, ours);
        EXPECT_EQ(disk.historyDraw(c.index), theirs);
        // Saving again, now knowing, puts ours in place of theirs.
        program.save();
        EXPECT_EQ(program.state().viewState, ViewState::entrySelectDate);
        EXPECT_EQ(test::loadedArchive(dir).historyDraw(c.index), ours);
        EXPECT_EQ(program.archive.toBytes(), test::loadedArchive(dir).toBytes());
        EXPECT_EQ(program.state().dateCursor, c.index);
    }
}

// The window saves first, an import comes after: the import plans from the window's
// draw and says so; a view opened afterwards shows what the import stored.
TEST(SavingDraws, AnImportAfterASaveAndTheWindowCatchesUp) {
    TempDir tmp;
    const std::string dir = tmp / "kesto5";
    ProgramOnStore program(dir);
    program.openEntry({kOneDrawAhead});
    program.enter(makeDraw(2, 4, 6, 8, 10, 12));
    program.save();
    ASSERT_EQ(program.state().viewState, ViewState::entrySelectDate);
    const auto import = [&](const std::string& rows) {
        std::istringstream in("date,n1,n2,n3,n4,n5,bonus\n" + rows);
        std::ostringstream out, err;
        const CommandLineIo io{in, out, err, [](const WindowOptions&) { return 99; }};
        const int code = runCommandLine({"import", "-", "--data-dir", dir}, io);
        return std::make_pair(code, out.str() + err.str());
    };
    EXPECT_EQ(import("1997-02-27,1,2,3,4,5,6\n"),
              std::make_pair(kExitUsage, std::string("<stdin>:2: 1997-02-27 differs from the draw the archive holds (2 4 6 8 "
                                                     "10, bonus 12); --replace changes one of the last 312 draws\n")));
    EXPECT_EQ(import("1997-02-27,10,8,6,4,2,12\n1997-02-28,1,2,3,4,5,6\n"),
              std::make_pair(0, std::string("imported 1 new draw, replaced 0, unchanged 1\n")));
    EXPECT_EQ(program.archive.drawCount(), 530) << "nothing is read again while a view is open";

    ASSERT_TRUE(program.host.pressButton(kExitView));
    ASSERT_TRUE(program.host.pressButton(kOpenEntrySelectDate));
    EXPECT_EQ(program.archive.toBytes(), test::loadedArchive(dir).toBytes());
    EXPECT_EQ(program.archive.drawCount(), 531);
    EXPECT_EQ(program.state().dateCursor, 530) << "the view opens on the newest draw, the imported one";
    EXPECT_TRUE(program.host.messagesShown().empty());

    // A store that can no longer be read when a view opens: told once, the draws shown
    // stay, and saving is off.
    ASSERT_TRUE(program.host.pressButton(kExitView));
    test::writeFile(program.store.path(), std::string(4096, 'x'));
    ASSERT_TRUE(program.host.pressButton(kOpenFrequencyAnalyzer));
    EXPECT_EQ(program.archive.drawCount(), 531);
    ASSERT_EQ(program.host.messagesShown().size(), 1u);
    EXPECT_EQ(program.host.messagesShown()[0].text,
              program.store.path() + ": it is not an SQLite database\n\nThe program goes on with the draws it has shown so "
                                     "far, and saving is off until the next start.");
    EXPECT_FALSE(program.session.savingOffReason().empty());
}

}  // namespace
}  // namespace kesto5
