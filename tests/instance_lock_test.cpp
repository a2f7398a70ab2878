#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime_directory.h"

namespace kesto5 {
namespace {

namespace fs = std::filesystem;

// The expected messages in the table below spell this number out as "user 4242", so both have to
// change together.
constexpr uid_t kOtherUser = 4242;

// Each test gets a directory of its own: `run` stands for XDG_RUNTIME_DIR and `tmp`
// for the shared /tmp, so that no test meets a real run of the program or the real
// names in /tmp.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters in place, so it needs a
        // writable string; the result is read back from the same variable.
        std::string pattern = (fs::temp_directory_path() / "kesto5-lock-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        run_ = root_ / "run";
        tmp_ = root_ / "tmp";
        reset();
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed cleanup does not turn into a
        // test failure.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Back to an empty private `run` and an empty shared `tmp`, under the same names.
    void reset() {
        // A case may leave `run` without write permission, and then an ordinary user could not
        // delete what is in it. On the first call, from SetUp, `run` does not exist yet and the
        // failure of chmod is ignored.
        chmod(run_.c_str(), 0700);
        for (const fs::directory_entry& e : fs::directory_iterator(root_)) fs::remove_all(e.path());
        ASSERT_EQ(mkdir(run_.c_str(), 0700), 0);
        ASSERT_EQ(mkdir(tmp_.c_str(), 0700), 0);
        // The umask can take bits away from the mode given to mkdir, so the shared mode with its
        // sticky bit is set in a second step.
        ASSERT_EQ(chmod(tmp_.c_str(), 01777), 0);
    }

    // The fallback directory's name while nothing else occupies it: for user id 1000 it ends in
    // "kesto5-1000".
    std::string plainFallback() const { return (tmp_ / ("kesto5-" + std::to_string(geteuid()))).string(); }

    fs::path root_, run_, tmp_;
};

// One start of the program as far as the lock: where it looked, what it got, and
// what it would tell the user.
struct Start {
    std::string directory;
    // Starting as a failure makes a start that found no directory count neither as acquired nor as
    // held elsewhere.
    Outcome<InstanceLock::Acquired> lock = Failure{"no place for a lock"};
    std::string message;
};

bool acquired(const Outcome<InstanceLock::Acquired>& a) { return a && a->lock.has_value(); }
// Success with an empty optional means that another holder has the lock; a failed attempt gives
// false here and in acquired(), so the two are not opposites.
bool heldElsewhere(const Outcome<InstanceLock::Acquired>& a) { return a && !a->lock.has_value(); }
std::string errorOf(const Outcome<InstanceLock::Acquired>& a) { return a ? std::string() : a.error(); }

// Plays one start and hands back its lock inside the result: the lock stays held until the
// caller's Start is destroyed. When no directory is found it returns early, with the reason as the
// message.
Start startWith(const char* runtimeDir, const fs::path& tmp) {
    Start start;
    const Outcome<RuntimeDirectory> dir = findRuntimeDirectory(runtimeDir, tmp.string());
    if (!dir) {
        start.message = dir.error();
        return start;
    }
    start.directory = dir->path;
    start.message = dir->note;
    start.lock = InstanceLock::acquire(dir->path);
    // At most one of the two texts is filled, since a note needs a successful attempt and an error
    // a failed one. It follows the directory's note after "; ", or stands alone if there was none.
    for (const std::string& m : {start.lock ? start.lock->note : std::string(), errorOf(start.lock)})
        if (!m.empty()) start.message += (start.message.empty() ? "" : "; ") + m;
    return start;
}

// Both attempts come from this one process, so the lock must also conflict within a process, which
// classic fcntl record locks would not do.
TEST_F(InstanceLockTest, SecondAcquireFailsWhileTheFirstIsHeldAndSucceedsAfterRelease) {
    Outcome<InstanceLock::Acquired> first = InstanceLock::acquire(run_);
    ASSERT_TRUE(acquired(first)) << errorOf(first);
    ASSERT_TRUE(first->lock.has_value());

    const Outcome<InstanceLock::Acquired> second = InstanceLock::acquire(run_);
    EXPECT_TRUE(heldElsewhere(second));
    EXPECT_TRUE(second.ok()) << "held elsewhere is no failure";

    // Emptying the optional destroys the lock while the Outcome around it lives on, so the release
    // comes from the lock's own destructor.
    first->lock.reset();
    const Outcome<InstanceLock::Acquired> third = InstanceLock::acquire(run_);
    EXPECT_TRUE(acquired(third)) << errorOf(third);
}

TEST_F(InstanceLockTest, MovedLockStaysHeldUntilItsLastOwnerGoes) {
    std::optional<InstanceLock> moved;
    {
        Outcome<InstanceLock::Acquired> first = InstanceLock::acquire(run_);
        ASSERT_TRUE(acquired(first)) << errorOf(first);
        // The moved-from lock is destroyed at the end of this block, and its destructor must not
        // release what `moved` now owns.
        moved.emplace(std::move(*first->lock));
    }
    EXPECT_TRUE(heldElsewhere(InstanceLock::acquire(run_)));
    moved.reset();
    EXPECT_TRUE(acquired(InstanceLock::acquire(run_)));
}

TEST_F(InstanceLockTest, LockFileIsAPrivateFileInTheDirectory) {
    const Outcome<InstanceLock::Acquired> attempt = InstanceLock::acquire(run_);
    ASSERT_TRUE(acquired(attempt)) << errorOf(attempt);
    const fs::path path = run_ / "kesto5.lock";
    EXPECT_EQ(InstanceLock::lockFilePath(run_), path.string());
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A run that crashed must not keep the next one from starting: the child takes the
// lock and ends without releasing it.
TEST_F(InstanceLockTest, LockOfAProcessThatEndedIsFree) {
    // Two pipes fix the order: the child reports that it holds the lock, then waits, so that the
    // parent can check the lock while the child is surely alive.
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Outcome<InstanceLock::Acquired> attempt = InstanceLock::acquire(run_);
        const char held = acquired(attempt) ? 'y' : 'n';
        if (write(toParent[1], &held, 1) != 1) _exit(2);
        char go = 0;
        // Blocks until the parent has made its check; the lock in `attempt` stays held meanwhile.
        if (read(toChild[0], &go, 1) != 1) _exit(3);
        _exit(0);  // no destructors: the lock is left to the kernel
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 instead of blocking for good.
    close(toParent[1]);
    close(toChild[0]);
    char held = 0;
    ASSERT_EQ(read(toParent[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_TRUE(heldElsewhere(InstanceLock::acquire(run_)));

    const char go = 'x';
    ASSERT_EQ(write(toChild[1], &go, 1), 1);
    int status = 0;
    // The child has to be gone before the last attempt, because its descriptors, and the lock with
    // them, are closed when it ends.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(toParent[0]);
    close(toChild[1]);

    EXPECT_TRUE(acquired(InstanceLock::acquire(run_)));
}

// A program the run starts must not carry the lock along and outlive it with it.
TEST_F(InstanceLockTest, LockFileIsClosedInProgramsTheRunStarts) {
    const Outcome<InstanceLock::Acquired> attempt = InstanceLock::acquire(run_);
    ASSERT_TRUE(acquired(attempt)) << errorOf(attempt);
    // The shell looks up the descriptor number among its own open files and exits with 0 only if
    // it is absent. fork copies the descriptor, so it has to be closed by the exec.
    const std::string script = "test ! -e /proc/self/fd/" + std::to_string(attempt->lock->descriptor());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; without it the child would go on running the rest of the
        // test as a second copy.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the lock file is still open after exec";
}

// Whatever the state of XDG_RUNTIME_DIR and of /tmp, two starts find one place and one
// of them runs; the user is told what was passed over and why. Tests run as root in CI:
// root passes every mode check of the kernel, so "someone else's" is made with chown,
// and those cases need root.
TEST_F(InstanceLockTest, TwoStartsMakeOneInstanceWhateverTheRuntimeDirectoryIs) {
    const std::string uid = std::to_string(geteuid());
    const std::string plain = plainFallback();
    const std::string runPath = run_.string();
    const std::string missing = (root_ / "missing").string();
    const std::string file = (root_ / "file").string();
    const std::string relative = "relative/run";
    const std::string mine = (root_ / "mine").string();
    // The random part is not known in advance, so the table uses this prefix both as directory and
    // inside the message, and the loop below puts the real name in.
    const std::string suffixed = plain + "-";  // and six random characters
    struct Case {
        const char* name;
        const std::string* runtimeDir;  // null: XDG_RUNTIME_DIR unset
        std::function<void()> prepare;
        std::string directory;  // where both starts meet; `suffixed` stands for a plain-XXXXXX
        std::string message;    // what the first start tells, word for word
        bool needsRoot = false;
    };
    auto makeFile = [](const std::string& path) { std::ofstream(path) << "x"; };
    const Case cases[] = {
        {"usable runtime directory", &runPath, [] {}, runPath, ""},
        {"unset", nullptr, [] {}, plain, ""},
        {"missing", &missing, [] {}, plain, "XDG_RUNTIME_DIR " + missing + " does not exist; using " + plain + " instead"},
        {"a file", &file, [&] { makeFile(file); }, plain,
         "XDG_RUNTIME_DIR " + file + " is not a directory; using " + plain + " instead"},
        {"relative", &relative, [] {}, plain,
         "XDG_RUNTIME_DIR relative/run is not an absolute path; using " + plain + " instead"},
        {"read-only", &runPath, [&] { chmod(runPath.c_str(), 0500); }, plain,
         "XDG_RUNTIME_DIR " + runPath + " has mode 0500, not 0700; using " + plain + " instead"},
        {"open to the group", &runPath, [&] { chmod(runPath.c_str(), 0750); }, plain,
         "XDG_RUNTIME_DIR " + runPath + " has mode 0750, not 0700; using " + plain + " instead"},
        {"someone else's runtime directory", &runPath, [&] { ASSERT_EQ(chown(runPath.c_str(), kOtherUser, -1), 0); },
         plain, "XDG_RUNTIME_DIR " + runPath + " belongs to user 4242; using " + plain + " instead", true},
        {"fallback made by someone else", nullptr,
         [&] {
             ASSERT_EQ(mkdir(plain.c_str(), 0700), 0);
             ASSERT_EQ(chown(plain.c_str(), kOtherUser, -1), 0);
         },
         suffixed, plain + " belongs to user 4242; using " + suffixed + " instead", true},
        {"fallback open to every user", nullptr,
         [&] {
             ASSERT_EQ(mkdir(plain.c_str(), 0700), 0);
             // Set apart from mkdir, whose mode the umask would cut down.
             ASSERT_EQ(chmod(plain.c_str(), 0777), 0);
         },
         suffixed, plain + " has mode 0777, not 0700; using " + suffixed + " instead"},
        {"fallback squatted by a file", nullptr,
         [&] {
             makeFile(plain);
             ASSERT_EQ(chown(plain.c_str(), kOtherUser, -1), 0);
         },
         suffixed, plain + " is not a directory; using " + suffixed + " instead", true},
        {"fallback squatted by a link to a directory of ours", nullptr,
         [&] {
             // The link's target would pass every check of owner and mode, so this case fails
             // unless the link itself is examined.
             ASSERT_EQ(mkdir(mine.c_str(), 0700), 0);
             fs::create_symlink(mine, plain);
         },
         suffixed, plain + " is a symbolic link; using " + suffixed + " instead"},
        {"look-alikes that are not ours are passed over", nullptr,
         [&] {
             // The plain name is free here; both entries only match the pattern of a suffixed
             // directory. They are to be skipped without a word, hence the empty message.
             const std::string theirs = plain + "-AAAAAA", link = plain + "-BBBBBB";
             ASSERT_EQ(mkdir(theirs.c_str(), 0700), 0);
             ASSERT_EQ(chown(theirs.c_str(), kOtherUser, -1), 0);
             ASSERT_EQ(mkdir(mine.c_str(), 0700), 0);
             fs::create_symlink(mine, link);
         },
         plain, "", true},
        {"a FIFO at the lock file's place", &runPath, [&] { ASSERT_EQ(mkfifo((run_ / "kesto5.lock").c_str(), 0600), 0); },
         runPath, runPath + "/kesto5.lock was a FIFO, not a lock file; made a new one"},
        {"a link at the lock file's place", &runPath,
         [&] { fs::create_symlink(root_ / "elsewhere", run_ / "kesto5.lock"); }, runPath,
         runPath + "/kesto5.lock was a symbolic link, not a lock file; made a new one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && geteuid() != 0) continue;  // chown to another user needs root
        // The locks of the previous case are already released, as its two Start objects ended with
        // the loop body.
        reset();
        c.prepare();
        const char* runtimeDir = c.runtimeDir ? c.runtimeDir->c_str() : nullptr;
        // `first` has to outlive the second start, or the second would get the lock as well.
        Start first = startWith(runtimeDir, tmp_);
        const Start second = startWith(runtimeDir, tmp_);

        ASSERT_TRUE(acquired(first.lock)) << first.message;
        EXPECT_TRUE(heldElsewhere(second.lock)) << second.message;
        EXPECT_EQ(second.directory, first.directory);
        std::string expected = c.message;
        if (c.directory == suffixed) {
            ASSERT_EQ(first.directory.size(), suffixed.size() + 6);
            ASSERT_EQ(first.directory.substr(0, suffixed.size()), suffixed);
            // Each case that ends in a suffixed directory must name `suffixed` in its message,
            // otherwise replace throws. "using …/kesto5-0- instead" becomes, say, "using
            // …/kesto5-0-Ab12Cd instead".
            const std::size_t at = expected.rfind(suffixed);
            expected.replace(at, suffixed.size(), first.directory);
        } else {
            EXPECT_EQ(first.directory, c.directory);
        }
        EXPECT_EQ(first.message, expected);

        struct stat st {};
        // lstat does not follow links, so a symbolic link in the directory's place would fail the
        // next check.
        ASSERT_EQ(lstat(first.directory.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, geteuid());
        // This is the target of the dangling link in the last case; creating the lock file through
        // that link would make it appear.
        EXPECT_FALSE(fs::exists(root_ / "elsewhere")) << "a planted link was followed";
    }
}

// Only one directory with a random suffix stays in use: a later start, with the plain
// name free again, meets the run that started while it was taken.
TEST_F(InstanceLockTest, ADirectoryMadeWhileThePlainNameWasTakenStaysThePlace) {
    const std::string plain = plainFallback();
    std::ofstream(plain) << "x";
    Start first = startWith(nullptr, tmp_);
    ASSERT_TRUE(acquired(first.lock)) << first.message;
    ASSERT_NE(first.directory, plain);
    // From here on the plain name could be created, so the second start meets the first only if it
    // looks for an existing suffixed directory before making a new one.
    ASSERT_EQ(unlink(plain.c_str()), 0);

    const Start second = startWith(nullptr, tmp_);
    EXPECT_EQ(second.directory, first.directory);
    EXPECT_TRUE(heldElsewhere(second.lock));
    EXPECT_EQ(second.message, "");
}

TEST_F(InstanceLockTest, WithoutAnyPrivatePlaceTheStartSaysWhy) {
    const std::string base = (root_ / "not-a-directory").string();
    // A regular file as the base makes creating a directory below it fail for root too, as this is
    // no matter of permissions.
    std::ofstream(base) << "x";
    const std::string missing = (root_ / "missing").string();
    const Outcome<RuntimeDirectory> dir = findRuntimeDirectory(missing.c_str(), base);
    ASSERT_FALSE(dir.ok());
    EXPECT_EQ(dir.error(), "XDG_RUNTIME_DIR " + missing + " does not exist, and cannot create " + base + "/kesto5-" +
                               std::to_string(geteuid()) + ": Not a directory");
}

TEST_F(InstanceLockTest, ADirectoryAtTheLockFilesPlaceIsLeftAndReported) {
    ASSERT_EQ(mkdir((run_ / "kesto5.lock").c_str(), 0700), 0);
    // The content shows whether the directory was left alone: unlike a FIFO or a link in this
    // place, it must not be replaced.
    std::ofstream(run_ / "kesto5.lock" / "keep") << "x";
    const Outcome<InstanceLock::Acquired> attempt = InstanceLock::acquire(run_);
    ASSERT_FALSE(attempt);
    EXPECT_EQ(attempt.error(), run_.string() + "/kesto5.lock is a directory, not a lock file");
    EXPECT_TRUE(fs::exists(run_ / "kesto5.lock" / "keep"));
}

}  // namespace
}  // namespace kesto5
