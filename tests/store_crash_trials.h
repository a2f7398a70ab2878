#pragma once

// Crash trials of the store: a child process saves draws in a loop and reports each save
// as soon as it is confirmed; the parent kills it with SIGKILL at a pseudo-random moment
// and checks that every confirmed save is in the store, that the file is sound and that
// it loads. Shared by the unit test (a few hundred trials) and the long run in bench/.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/draw_archive.h"
#include "store/draw_store.h"

namespace kesto5::test {

// The draw the trials save for history index i: the same on every run.
inline Draw crashTrialDraw(int i) {
    const int a = 1 + i % 35;
    return makeDraw(a, a + 1, a + 2, a + 3, a + 4, a == 1 ? 39 : a - 1);
}

struct CrashTrialsReport {
    int trials = 0;
    int confirmedSaves = 0;        // saves the children confirmed, over all trials
    int interruptedSaves = 0;      // trials that left a journal behind: killed inside a save
    std::string failure;           // empty when every trial passed
};

namespace crash_detail {

inline std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The child: loads the store as a start would (rolling back what a kill interrupted),
// then saves the next draws, one at a time or in batches of five, until it is killed.
[[noreturn]] inline void saveUntilKilled(const std::string& dir, int reportFd, bool batches) {
    DrawStore store(dir);
    const Outcome<DrawArchive> loaded = store.load();
    if (!loaded) ::_exit(2);
    const DrawArchive& archive = *loaded;
    for (int next = archive.drawCount(); next + 5 < kMaxDrawCount;) {
        std::vector<StoredDraw> rows;
        for (int k = 0; k < (batches ? 5 : 1); ++k, ++next) rows.push_back({next, crashTrialDraw(next)});
        if (!store.saveAll(rows).ok()) ::_exit(3);
        for (const StoredDraw& r : rows)
            if (::write(reportFd, &r.historyIndex, sizeof r.historyIndex) != sizeof r.historyIndex) ::_exit(4);
    }
    ::_exit(0);
}

inline std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                return 0;
            },
            &verdict, nullptr);
    }
    sqlite3_close(db);
    return verdict;
}

}  // namespace crash_detail

// Runs `trials` trials on the store in `dir`, each killing its child after 0 to
// `maxDelayMicros` microseconds. Stops at the first trial that fails.
inline CrashTrialsReport runCrashTrials(const std::string& dir, int trials, std::uint64_t seed, int maxDelayMicros) {
    CrashTrialsReport report;
    std::uint64_t random = seed;
    int newestConfirmed = -1;
    const std::string path = dir + "/" + DrawStore::kFileName;
    for (int t = 0; t < trials; ++t) {
        report.trials = t + 1;
        int fds[2];
        if (::pipe(fds) != 0) return report.failure = "pipe failed", report;
        const bool batches = crash_detail::nextRandom(random) % 2 == 1;
        const long delay = static_cast<long>(crash_detail::nextRandom(random) % static_cast<std::uint64_t>(maxDelayMicros + 1));
        const pid_t child = ::fork();
        if (child < 0) return report.failure = "fork failed", report;
        if (child == 0) {
            ::close(fds[0]);
            crash_detail::saveUntilKilled(dir, fds[1], batches);
        }
        ::close(fds[1]);
        const timespec pause{delay / 1'000'000, (delay % 1'000'000) * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int index = 0; ::read(fds[0], &index, sizeof index) == sizeof index;) {
            newestConfirmed = std::max(newestConfirmed, index);
            ++report.confirmedSaves;
        }
        ::close(fds[0]);
        if (WIFEXITED(status)) {
            report.failure = "trial " + std::to_string(t) + ": the child stopped by itself with code " +
                             std::to_string(WEXITSTATUS(status));
            return report;
        }
        if (std::filesystem::exists(path + "-journal")) ++report.interruptedSaves;

        const Outcome<DrawArchive> loaded = DrawStore(dir).load();
        if (!loaded) {
            report.failure = "trial " + std::to_string(t) + ": " + loaded.error();
            return report;
        }
        const DrawArchive& archive = *loaded;
        if (archive.drawCount() <= newestConfirmed) {
            report.failure = "trial " + std::to_string(t) + ": the confirmed save of index " + std::to_string(newestConfirmed) +
                             " is lost; the store ends at " + std::to_string(archive.drawCount() - 1);
            return report;
        }
        for (int i = DrawArchive::builtIn().drawCount(); i < archive.drawCount(); ++i)
            if (archive.historyDraw(i) != crashTrialDraw(i)) {
                report.failure = "trial " + std::to_string(t) + ": index " + std::to_string(i) + " holds a wrong draw";
                return report;
            }
        // A child killed before its first save may have left no file at all.
        const bool noFile = newestConfirmed < 0 && !std::filesystem::exists(path);
        if (const std::string verdict = noFile ? "ok" : crash_detail::integrityOf(path); verdict != "ok") {
            report.failure = "trial " + std::to_string(t) + ": integrity_check: " + verdict;
            return report;
        }
    }
    return report;
}

}  // namespace kesto5::test
