// Writing an output file: every kind of target a user may name, each made in the
// test's own directory.

#include "app/output_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace kesto5 {
namespace {

namespace fs = std::filesystem;

// Runs writeOutputFile against real files, links, pipes, sockets and devices in a directory made
// afresh for each test. The fixture's write() passes a string stream as the standard output,
// checks that it stays empty and that an error holds no line break, and hands the status back. The
// tests then look at the target from outside: its contents, its lstat data and the names beside
// it. Cases that need a mount or a device node skip themselves where the system refuses one. kOld
// is longer than kNew, so an overwrite that forgot to truncate would leave a tail.
const std::string kOld = "the old text, which is longer than the new one\n";
const std::string kNew = "date,n1\n";

// A file that cannot be opened reads as an empty string, which differs from kOld and kNew, so a
// missing target fails the comparison.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& p, const std::string& text, mode_t mode = 0644) {
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the mode changes, and a mode such as 0444 does not get in the way.
    std::ofstream(p, std::ios::binary) << text;
    ::chmod(p.c_str(), mode);
}

// Uses lstat, so a symbolic link is reported as itself and not as its target. A failure is
// recorded but does not stop the test; the caller then gets a zeroed struct.
struct stat statOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// Reads what a writer sends through a FIFO or a socket, on a thread of its own.
std::future<std::string> readInBackground(std::function<int()> open) {
    // The async policy starts the thread at once; a deferred task would run only in get(), after
    // the write under test had returned.
    return std::async(std::launch::async, [open] {
        const int fd = open();
        std::string got;
        char buffer[4096];
        // Ends at end of file, on a read error or at once when open() failed. End of file comes
        // only when the writer closes its end, so get() waits for that too.
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
        if (fd >= 0) ::close(fd);
        return got;
    });
}

class OutputFile : public testing::Test {
protected:
    void SetUp() override {
        // A reader that goes away must give EPIPE, not end the test run.
        std::signal(SIGPIPE, SIG_IGN);
        std::string pattern = (fs::temp_directory_path() / "kesto5-output-test-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so `pattern` holds the real directory
        // name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Unmounting comes first: a mount point cannot be removed, and a read-only file system
        // would refuse to delete its files.
        for (const fs::path& m : mounts_) ::umount2(m.c_str(), MNT_DETACH);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    // The names in `d` other than those expected; a temporary file left behind shows here.
    static std::set<std::string> namesIn(const fs::path& d) {
        // Collects every entry, hidden ones too, so callers compare with the full set they expect.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(d)) names.insert(e.path().filename());
        return names;
    }
    // A small file system of its own, when this process may mount one.
    bool mountTmpfs(const fs::path& where, const char* options) {
        fs::create_directories(where);
        if (::mount("tmpfs", where.c_str(), "tmpfs", 0, options) != 0) return false;
        mounts_.push_back(where);
        return true;
    }

    Status write(const fs::path& p, const std::string& content = kNew) {
        std::ostringstream out;
        Status s = writeOutputFile(p.string(), content, out);
        EXPECT_EQ(out.str(), "") << "only - goes to the standard output";
        if (!s) {
            EXPECT_EQ(s.error().find('\n'), std::string::npos) << s.error();
        }
        return s;
    }

    fs::path dir_;
    // Holds only mounts that succeeded, because TearDown unmounts each entry.
    std::vector<fs::path> mounts_;
};

TEST_F(OutputFile, NewFileGetsTheUmaskModeAndNoTemporaryStays) {
    // The umask belongs to the whole process. Fixing it at 022 makes the expected mode 0666 less
    // 022 = 0644 wherever the test runs, and it is put back before an assertion can leave the
    // test.
    const mode_t mask = ::umask(022);
    const Status s = write(dir_ / "new.csv");
    ::umask(mask);
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(readFile(dir_ / "new.csv"), kNew);
    EXPECT_EQ(statOf(dir_ / "new.csv").st_mode & 07777, 0644u);
    EXPECT_EQ(namesIn(dir_), std::set<std::string>{"new.csv"});

    // The longest name a directory takes leaves no room for a suffix; the temporary
    // file must not need one.
    const std::string longest(255, 'n');
    ASSERT_TRUE(write(dir_ / longest)) << "a legal 255-byte name";
    EXPECT_EQ(readFile(dir_ / longest), kNew);
}

TEST_F(OutputFile, ExistingFileKeepsModeAndOwner) {
    const fs::path p = dir_ / "private.csv";
    writeFile(p, kOld, 0600);
    const bool root = ::geteuid() == 0;
    if (root) {
        // Only root can give a file away. The ids differ from root's own, so a replacement file
        // left with its creator's ids would show.
        ASSERT_EQ(::chown(p.c_str(), 4321, 4322), 0);
    }
    ASSERT_TRUE(write(p));
    EXPECT_EQ(readFile(p), kNew);
    const struct stat st = statOf(p);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(namesIn(dir_), std::set<std::string>{"private.csv"});
}

TEST_F(OutputFile, SymbolicLinksLeadToTheFileTheyName) {
    fs::create_directories(dir_ / "real");
    writeFile(dir_ / "real" / "target.csv", kOld, 0640);
    // Link targets are relative to the directory holding the link: link-to-link.csv leads to
    // link.csv and that to real/target.csv. Both links must survive the write.
    fs::create_symlink("real/target.csv", dir_ / "link.csv");
    fs::create_symlink("link.csv", dir_ / "link-to-link.csv");
    ASSERT_TRUE(write(dir_ / "link-to-link.csv"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.csv"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link-to-link.csv"));
    EXPECT_EQ(readFile(dir_ / "real" / "target.csv"), kNew);
    EXPECT_EQ(statOf(dir_ / "real" / "target.csv").st_mode & 07777, 0640u);
    // Looks in the target's directory, not the link's, for a temporary file made beside the
    // target.
    EXPECT_EQ(namesIn(dir_ / "real"), std::set<std::string>{"target.csv"});

    // A link to a name not there yet makes that file.
    fs::create_symlink("real/later.csv", dir_ / "dangling.csv");
    ASSERT_TRUE(write(dir_ / "dangling.csv"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.csv"));
    EXPECT_EQ(readFile(dir_ / "real" / "later.csv"), kNew);

    // The two links name each other, so following them never reaches a file; the write must give
    // up with an error.
    fs::create_symlink("loop-b", dir_ / "loop-a");
    fs::create_symlink("loop-a", dir_ / "loop-b");
    const Status loop = write(dir_ / "loop-a");
    ASSERT_FALSE(loop);
    EXPECT_NE(loop.error().find("loop-a"), std::string::npos) << loop.error();
}

TEST_F(OutputFile, HardLinkedFileKeepsEveryName) {
    writeFile(dir_ / "one.csv", kOld);
    fs::create_hard_link(dir_ / "one.csv", dir_ / "two.csv");
    // Replacing two.csv by a rename would give it a new inode and leave one.csv with the old text.
    // The same inode and a link count of 2 show that the shared file itself was rewritten.
    const ino_t inode = statOf(dir_ / "one.csv").st_ino;
    ASSERT_TRUE(write(dir_ / "two.csv"));
    EXPECT_EQ(readFile(dir_ / "one.csv"), kNew);
    EXPECT_EQ(statOf(dir_ / "two.csv").st_ino, inode);
    EXPECT_EQ(statOf(dir_ / "one.csv").st_nlink, 2u);
}

TEST_F(OutputFile, FifoAndSocketAreWrittenNotReplaced) {
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reading end is open before the write: the text fits in the pipe.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the reading end open before there is a writer, and keeps the read below from
    // waiting if nothing was sent.
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(write(fifo));
    char got[64] = {};
    // A failed read returns -1; max turns it into 0, so the string is empty instead of getting a
    // huge length.
    EXPECT_EQ(std::string(got, static_cast<std::size_t>(std::max<ssize_t>(0, ::read(reader, got, sizeof got)))), kNew);
    ::close(reader);
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));

    const fs::path socketPath = dir_ / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Listening starts before the reader thread and the write, so a connection can queue even if
    // accept has not been called yet.
    ASSERT_EQ(::listen(listener, 1), 0);
    std::future<std::string> fromSocket = readInBackground([&] { return ::accept(listener, nullptr, nullptr); });
    ASSERT_TRUE(write(socketPath));
    EXPECT_EQ(fromSocket.get(), kNew);
    ::close(listener);
    EXPECT_TRUE(S_ISSOCK(statOf(socketPath).st_mode));
}

TEST_F(OutputFile, DashIsTheStandardOutput) {
    std::ostringstream out;
    // Calls the function directly, because the fixture's write() demands that the stream stay
    // empty.
    ASSERT_TRUE(writeOutputFile("-", kNew, out));
    EXPECT_EQ(out.str(), kNew);
    EXPECT_TRUE(namesIn(dir_).empty());
}

// What cannot be written is told in one line naming the path; what stood there stays.
TEST_F(OutputFile, RefusedTargetsStayAsTheyWere) {
    fs::create_directories(dir_ / "a-directory");
    // There is no exception for root here, although the kernel lets root open such a file for
    // writing, so the refusal has to come from the mode bits.
    writeFile(dir_ / "read-only.csv", kOld, 0444);
    // No program reads it: waiting for one would hang the command.
    ASSERT_EQ(::mkfifo((dir_ / "unread-pipe").c_str(), 0600), 0);
    for (const fs::path& p : {dir_ / "a-directory", dir_ / "missing" / "x.csv", dir_ / "read-only.csv", dir_ / "unread-pipe"}) {
        SCOPED_TRACE(p);
        const Status s = write(p);
        ASSERT_FALSE(s);
        EXPECT_NE(s.error().find(p.string()), std::string::npos) << s.error();
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "a-directory"));
    EXPECT_EQ(readFile(dir_ / "read-only.csv"), kOld);
    // The list has no "missing" entry: a parent directory that does not exist must not be created.
    EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"a-directory", "read-only.csv", "unread-pipe"}));
    EXPECT_TRUE(S_ISFIFO(statOf(dir_ / "unread-pipe").st_mode));
}

TEST_F(OutputFile, ReadOnlyDirectoryKeepsItsFile) {
    const fs::path d = dir_ / "locked";
    if (::geteuid() == 0) {
        // Root passes permission bits; only a read-only file system stops it.
        if (!mountTmpfs(d, "size=64k")) GTEST_SKIP() << "cannot mount a file system here";
        // The file must be in place before the remount, since nothing can be created afterwards.
        writeFile(d / "old.csv", kOld);
        ASSERT_EQ(::mount("tmpfs", d.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    } else {
        fs::create_directories(d);
        writeFile(d / "old.csv", kOld);
        // 0555 takes away only the right to change entries; reading and listing still work for the
        // checks below. old.csv itself stays writable at 0644, yet the write is expected to fail.
        ASSERT_EQ(::chmod(d.c_str(), 0555), 0);
    }
    const Status s = write(d / "old.csv");
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("old.csv"), std::string::npos) << s.error();
    EXPECT_EQ(readFile(d / "old.csv"), kOld);
    EXPECT_EQ(namesIn(d), std::set<std::string>{"old.csv"});
}

TEST_F(OutputFile, FullDiskKeepsTheOldFileAndNoTemporary) {
    const fs::path d = dir_ / "small";
    if (!mountTmpfs(d, "size=64k")) GTEST_SKIP() << "cannot mount a small file system here";
    writeFile(d / "old.csv", kOld);
    // Both names now share one inode with a link count of 2, so each pass writes to a hard-linked
    // file, and reading old.csv checks the contents behind both names.
    fs::create_hard_link(d / "old.csv", d / "other-name.csv");
    // 1 << 20 is 1048576 bytes, sixteen times the 65536 the mount holds, so the text cannot fit
    // even with the old file gone.
    const std::string large(1 << 20, 'x');
    for (const char* name : {"old.csv", "other-name.csv"}) {
        SCOPED_TRACE(name);
        const Status s = write(d / name, large);
        ASSERT_FALSE(s);
        EXPECT_NE(s.error().find(std::strerror(ENOSPC)), std::string::npos) << s.error();
        EXPECT_EQ(readFile(d / "old.csv"), kOld);
        EXPECT_EQ(namesIn(d), (std::set<std::string>{"old.csv", "other-name.csv"}));
    }
}

// A reader that goes away and a device that takes nothing: a failed write is an error.
TEST_F(OutputFile, FailedWritesInPlaceAreErrors) {
    const fs::path fifo = dir_ / "closed-pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader goes away once the first bytes have come.
    const int readEnd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);
    std::future<void> reader = std::async(std::launch::async, [readEnd] {
        // Waits at most ten seconds for data and then closes without reading, so the writer loses
        // its only reader midway.
        pollfd ready{readEnd, POLLIN, 0};
        ::poll(&ready, 1, 10'000);
        ::close(readEnd);
    });
    // The text is far larger than a pipe's usual 64 KiB buffer, so bytes are still unsent when the
    // reader closes, and the next write gets EPIPE.
    const Status s = write(fifo, std::string(1 << 20, 'x'));
    reader.get();
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find(std::strerror(EPIPE)), std::string::npos) << s.error();
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));

    // The same device as /dev/full, made here: every write fails with ENOSPC.
    const fs::path full = dir_ / "full";
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "cannot make a device node here";
    const Status f = write(full);
    // A file system mounted without device support lets the node be made but refuses to open it
    // with EACCES. That says nothing about failed writes, so the test is skipped.
    if (!f && f.error().find(std::strerror(EACCES)) != std::string::npos)
        GTEST_SKIP() << "device nodes do not open on this file system";
    ASSERT_FALSE(f);
    EXPECT_NE(f.error().find(std::strerror(ENOSPC)), std::string::npos) << f.error();
    // The node must still be a character device, not a regular file put in its place.
    EXPECT_TRUE(S_ISCHR(statOf(full).st_mode));
}

}  // namespace
}  // namespace kesto5
