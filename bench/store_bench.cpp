// Importing and loading saved draws at the largest sizes the archive allows, and the
// cost of a large file of bad lines.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/draw_dates.h"
#include "bench_archives.h"
#include "store/draw_csv.h"
#include "store/draw_store.h"

extern char** environ;

namespace kesto5::bench {
namespace {

constexpr int kImportedRows = 32000;

// A file of 32,000 new draws, one a day from the day after the built-in archive's last.
const std::string& importFile() {
    static const std::string text = [] {
        std::string t = "date,n1,n2,n3,n4,n5,bonus\n";
        const int first = DrawArchive::builtIn().drawCount();
        for (int i = first; i < first + kImportedRows; ++i) {
            t += formatIsoDate(drawDateOf(i));
            for (const std::uint8_t cell : generatedHistory()[static_cast<std::size_t>(i)].cells) t += ',' + std::to_string(cell);
            t += '\n';
        }
        return t;
    }();
    return text;
}

std::string freshDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kesto5-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// What `import` does with the file: read it, plan it against the store inside the
// write, store it in one transaction (into a store of its own each time).
void BM_Import32000Rows(benchmark::State& state) {
    const std::string& text = importFile();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = freshDirectory();
        state.ResumeTiming();
        DrawStore store(dir);
        const Outcome<ImportPlan> plan = store.importDraws(readDrawCsv(text), false);
        if (!plan || plan->problemCount != 0 || plan->added != kImportedRows) state.SkipWithError("import failed");
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kImportedRows);
}
BENCHMARK(BM_Import32000Rows)->Unit(benchmark::kMillisecond);

// What every start does with such a store: check it and lay it over the archive.
void BM_LoadStoreOf32000Draws(benchmark::State& state) {
    const std::string dir = freshDirectory();
    DrawStore store(dir);
    const Outcome<ImportPlan> plan = store.importDraws(readDrawCsv(importFile()), false);
    if (!plan || plan->added != kImportedRows) state.SkipWithError("no store to load");
    for (auto _ : state) {
        const Outcome<DrawArchive> loaded = DrawStore(dir).load();
        if (!loaded || loaded->drawCount() != 529 + kImportedRows) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadStoreOf32000Draws)->Unit(benchmark::kMillisecond);

// `kesto5 import` of 16 MiB of bad lines, run as the program itself so that peak_rss_MB
// is its whole peak as the system counts it. After the header, argument 0 has eight
// million two-byte lines that are no draws, argument 1 the one good line again and again
// (every one after the first a date already there), argument 2 one line of commas and
// argument 3 one line of "1," again and again. Each must cost the file and a small
// constant, not its lines or fields: the target is 50 MB and a few seconds. The program
// runs under /usr/bin/time, since a child's own count starts from its parent's memory
// when it is spawned.
void BM_ImportOf16MiBOfBadLines(benchmark::State& state) {
    constexpr std::size_t kSize = 16u << 20;
    const std::string dir = freshDirectory();
    const std::string file = dir + "/bad.csv";
    {
        std::string text = "date,n1,n2,n3,n4,n5,bonus\n";
        const std::string lines[] = {"x\n", "1997-02-27,3,9,12,20,31,7\n", ",", "1,"};
        const std::string& line = lines[state.range(0)];
        while (text.size() + line.size() < kSize) text += line;
        std::ofstream(file, std::ios::binary) << text << '\n';
    }
    const std::string dataDir = dir + "/store";
    const std::string peakFile = dir + "/peak";
    long peakKb = 0;
    for (auto _ : state) {
        const char* argv[] = {"/usr/bin/time", "-f", "%M", "-o", peakFile.c_str(), KESTO5_BINARY, "import", file.c_str(),
                              "--data-dir", dataDir.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 2) {
            state.SkipWithError("the import did not end with its bad rows (is /usr/bin/time there?)");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The last line holds the figure; a line before it tells the exit status.
        std::ifstream peak(peakFile);
        for (std::string line; std::getline(peak, line);)
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) peakKb = std::max(peakKb, std::stol(line));
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kSize));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ImportOf16MiBOfBadLines)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Eight programs adding 1,000 tickets each to one store at once, as scripts that crowd
// in would, each waiting as the command line does: every add must go in (failures 0),
// however long some wait their turn, which slowest_add_ms and mean_add_ms tell.
void BM_EightWritersAddingAtOnce(benchmark::State& state) {
    constexpr int kWriters = 8;
    constexpr int kAdds = 1000;
    long long failures = 0, slowestUs = 0, totalUs = 0;
    for (auto _ : state) {
        const std::string dir = freshDirectory();
        std::vector<pid_t> writers;
        for (int w = 0; w < kWriters; ++w) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                DrawStore store(dir, DrawArchive::builtIn(), kCommandLineLockPatience);
                long long failed = 0, slowest = 0, total = 0;
                for (int i = 0; i < kAdds; ++i) {
                    const Ticket ticket{{static_cast<std::uint8_t>(1 + w), 10, 20, 30, 39}, 0, std::nullopt, {}};
                    const auto start = std::chrono::steady_clock::now();
                    const Outcome<DrawStore::TicketAdd> added = store.addTicket(ticket, true);
                    const long long us = std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count();
                    if (!added || !added->added) ++failed;
                    slowest = std::max(slowest, us);
                    total += us;
                }
                std::ofstream(dir + "/writer" + std::to_string(w)) << failed << ' ' << slowest << ' ' << total << '\n';
                ::_exit(0);
            }
            if (pid > 0) writers.push_back(pid);
        }
        for (const pid_t pid : writers) {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        if (static_cast<int>(writers.size()) != kWriters) state.SkipWithError("a writer could not be started");
        for (int w = 0; w < kWriters; ++w) {
            std::ifstream in(dir + "/writer" + std::to_string(w));
            long long failed = kAdds, slowest = 0, total = 0;
            in >> failed >> slowest >> total;
            failures += failed;
            slowestUs = std::max(slowestUs, slowest);
            totalUs += total;
        }
        const Outcome<std::vector<StoredTicket>> kept = DrawStore(dir).loadTickets();
        if (!kept || static_cast<long long>(kept->size()) != kWriters * kAdds - failures)
            state.SkipWithError("the store does not hold the adds that were confirmed");
        std::filesystem::remove_all(dir);
    }
    state.counters["failures"] = static_cast<double>(failures);
    state.counters["slowest_add_ms"] = static_cast<double>(slowestUs) / 1000.0;
    state.counters["mean_add_ms"] =
        static_cast<double>(totalUs) / 1000.0 / static_cast<double>(state.iterations() * kWriters * kAdds);
    state.SetItemsProcessed(state.iterations() * kWriters * kAdds);
}
BENCHMARK(BM_EightWritersAddingAtOnce)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace kesto5::bench
