#pragma once

// Helpers the store tests share: a temporary directory of the test's own, raw access to
// an SQLite file, and small file systems mounted inside the temporary directory.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "archive/draw_archive.h"
#include "store/draw_store.h"

namespace kesto5::test {

// A fresh directory under the system's temporary directory, removed with all it holds.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kesto5-store-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The bytes of a regular file; none for anything else.
inline std::optional<std::vector<char>> fileBytes(const std::string& path) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Runs SQL on a file directly, as another program would; fails the test on an error.
inline void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// The names in a directory, sorted.
inline std::vector<std::string> directoryListing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One integer a statement gives on a file, read as another program would.
inline long long queryInteger(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    long long value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<long long*>(out) = values[0] ? std::stoll(values[0]) : -1;
                return 0;
            },
            &value, nullptr);
    sqlite3_close(db);
    return value;
}

// Another program writing the store: it holds the write lock (BEGIN IMMEDIATE) and
// writes, then commits on a thread of its own once `commitSoon` is called, so that a
// writer of ours started next must wait for it and plan from what it left. Its commit
// needs nothing of ours, so the order is the same however the threads are scheduled.
class OtherWriter {
public:
    OtherWriter(const std::string& path, const std::string& sql) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        sqlite3_busy_timeout(db_, 2000);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~OtherWriter() {
        if (committer_.joinable()) committer_.join();
        sqlite3_close(db_);
    }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    void commitSoon() {
        committer_ = std::thread([this] { committed_ = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK; });
    }
    // Waits for the commit; true when it went through.
    bool committed() {
        if (committer_.joinable()) committer_.join();
        return committed_;
    }

private:
    sqlite3* db_ = nullptr;
    std::thread committer_;
    bool committed_ = false;
};

// What a fresh start would see: `base` with the store laid over it.
inline DrawArchive loadedArchive(const std::string& dataDir, const DrawArchive& base = DrawArchive::builtIn()) {
    const Outcome<DrawArchive> loaded = DrawStore(dataDir, base).load();
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error());
    return loaded ? *loaded : base;
}

// A small tmpfs mounted on a directory of its own, unmounted at the end. Mounting needs
// root (or a user namespace); where it cannot be done, mounted() is false.
class SmallFileSystem {
public:
    SmallFileSystem(const std::string& where, const std::string& size) : where_(where) {
        std::filesystem::create_directories(where_);
        const std::string options = "size=" + size + ",mode=0700";
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted_) error_ = std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    // Makes the file system read-only, as a read-only medium or a bind mount would be.
    bool makeReadOnly() { return ::mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    // Fills what space is left, so that the next write finds the disk full.
    void fill() const {
        std::ofstream out(where_ + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 1 << 20 && out.write(block.data(), static_cast<std::streamsize>(block.size())); ++i) {
        }
    }

private:
    std::string where_;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace kesto5::test
