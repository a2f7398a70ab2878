#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace kesto5 {
namespace {

namespace fs = std::filesystem;

// Each test gets a runtime directory of its own, so that it neither meets a real run
// of the program nor leaves anything behind.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) saved_ = old;
        std::string pattern = (fs::temp_directory_path() / "kesto5-lock-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_) setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
    std::optional<std::string> saved_;
};

TEST_F(InstanceLockTest, SecondAcquireFailsWhileTheFirstIsHeldAndSucceedsAfterRelease) {
    InstanceLock::Attempt first = InstanceLock::acquire();
    ASSERT_EQ(first.status, InstanceLock::Status::acquired) << first.error;
    ASSERT_TRUE(first.lock.has_value());

    const InstanceLock::Attempt second = InstanceLock::acquire();
    EXPECT_EQ(second.status, InstanceLock::Status::heldElsewhere);
    EXPECT_FALSE(second.lock.has_value());
    EXPECT_TRUE(second.error.empty()) << second.error;

    first.lock.reset();
    const InstanceLock::Attempt third = InstanceLock::acquire();
    EXPECT_EQ(third.status, InstanceLock::Status::acquired) << third.error;
}

TEST_F(InstanceLockTest, MovedLockStaysHeldUntilItsLastOwnerGoes) {
    std::optional<InstanceLock> moved;
    {
        InstanceLock::Attempt first = InstanceLock::acquire();
        ASSERT_EQ(first.status, InstanceLock::Status::acquired) << first.error;
        moved.emplace(std::move(*first.lock));
    }
    EXPECT_EQ(InstanceLock::acquire().status, InstanceLock::Status::heldElsewhere);
    moved.reset();
    EXPECT_EQ(InstanceLock::acquire().status, InstanceLock::Status::acquired);
}

TEST_F(InstanceLockTest, LockFileIsPrivateAndInTheRuntimeDirectory) {
    const InstanceLock::Attempt attempt = InstanceLock::acquire();
    ASSERT_EQ(attempt.status, InstanceLock::Status::acquired) << attempt.error;
    const fs::path path = dir_ / "kesto5.lock";
    EXPECT_EQ(InstanceLock::lockFilePath(), path.string());
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A run that crashed must not keep the next one from starting: the child takes the
// lock and ends without releasing it.
TEST_F(InstanceLockTest, LockOfAProcessThatEndedIsFree) {
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock::Attempt attempt = InstanceLock::acquire();
        const char held = attempt.status == InstanceLock::Status::acquired ? 'y' : 'n';
        if (write(toParent[1], &held, 1) != 1) _exit(2);
        char go = 0;
        if (read(toChild[0], &go, 1) != 1) _exit(3);
        _exit(0);  // no destructors: the lock is left to the kernel
    }
    close(toParent[1]);
    close(toChild[0]);
    char held = 0;
    ASSERT_EQ(read(toParent[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(InstanceLock::acquire().status, InstanceLock::Status::heldElsewhere);

    const char go = 'x';
    ASSERT_EQ(write(toChild[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(toParent[0]);
    close(toChild[1]);

    EXPECT_EQ(InstanceLock::acquire().status, InstanceLock::Status::acquired);
}

// A program the run starts must not carry the lock along and outlive it with it.
TEST_F(InstanceLockTest, LockFileIsClosedInProgramsTheRunStarts) {
    const InstanceLock::Attempt attempt = InstanceLock::acquire();
    ASSERT_EQ(attempt.status, InstanceLock::Status::acquired) << attempt.error;
    const std::string script = "test ! -e /proc/self/fd/" + std::to_string(attempt.lock->descriptor());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the lock file is still open after exec";
}

// The runtime directory may be shared: a link planted where the lock file goes is not
// followed.
TEST_F(InstanceLockTest, LinkInPlaceOfTheLockFileIsRefused) {
    const fs::path target = dir_ / "elsewhere";
    fs::create_symlink(target, dir_ / "kesto5.lock");
    const InstanceLock::Attempt attempt = InstanceLock::acquire();
    EXPECT_EQ(attempt.status, InstanceLock::Status::failed);
    EXPECT_FALSE(attempt.lock.has_value());
    EXPECT_FALSE(attempt.error.empty());
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(InstanceLockTest, WithoutAnAbsoluteRuntimeDirectoryTheLockGoesToAPrivateTmpDirectory) {
    const std::string fallback = "/tmp/kesto5-" + std::to_string(geteuid());
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/run"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        if (value) setenv("XDG_RUNTIME_DIR", value, 1);
        else unsetenv("XDG_RUNTIME_DIR");
        std::string error;
        EXPECT_EQ(InstanceLock::lockFilePath(&error), fallback + "/kesto5.lock") << error;
        struct stat st {};
        ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 077, 0u);
    }
}

}  // namespace
}  // namespace kesto5
