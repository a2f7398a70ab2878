// Finds small wheel designs L(n, k, m, t): blocks of k places out of n such that every m
// places meet some block in at least t. It builds them (the planes, the trivial designs,
// two designs side by side), searches among the designs a group of the places keeps
// (tools/orbit_search.cpp), then shrinks them by simulated annealing, one block fewer at
// a time, and writes every design of at most 5,000 blocks as generated/wheel_designs.cpp.
// Each design is checked exactly before it is written; the run is time-boxed, so a longer
// run (or one started --from the committed table) may find smaller ones.
//
//   make_wheels --records covering_records.tsv --targets lotto_targets.tsv
//               [--from generated/wheel_designs.cpp ...] [--seconds S] [--threads N] [--seed N]
//               [--goals-only] [--orbit-share F] [--only KTM ...] --output FILE
//
// --from may be given more than once: the smallest design of each cell among the tables is kept.
// --goals-only searches only the cells the record files give a size for; --seed starts
// the searches from other random streams, for a run over a table an earlier run made.
// --orbit-share is the part of each cell's seconds the group search takes (0.5 unless
// given); --only searches only the cells of ticket size K, t and m (e.g. 533).

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "analysis/design_coverage.h"
#include "base/split_mix64.h"
#include "tools/design_constructions.h"
#include "tools/orbit_search.h"
#include "tools/wheel_search.h"

using namespace kesto5;
using namespace kesto5::wheels;

namespace {

constexpr int kMostTickets = 5000;
constexpr int kGameNumbers = 39;

Block maskOf(std::initializer_list<int> places) {
    Block b = 0;
    for (const int p : places) b |= Block{1} << p;
    return b;
}

// Blocks of k from places first..first+size-1, filled with places outside it when the
// group is smaller than a block.
Block padded(Block group, int n, int k) {
    for (int p = 0; p < n && std::popcount(group) < k; ++p) group |= Block{1} << p;
    return group;
}


// ---- Constructions ----------------------------------------------------------------

// "1 if m": every m places meet a block as long as fewer than m places lie on none.
Design oneIfM(const Cell& c) {
    Design d;
    const int covered = c.n - c.m + 1;
    for (int first = 0; first < covered; first += c.k) {
        Block b = 0;
        for (int p = first; p < std::min(first + c.k, covered); ++p) b |= Block{1} << p;
        d.push_back(padded(b, c.n, c.k));
    }
    return d;
}

// Every k-set: the only "k if k".
Design everyBlock(const Cell& c) {
    Design d;
    if (choose(c.n, c.k) > kMostTickets) return d;
    std::vector<int> p(static_cast<std::size_t>(c.k));
    std::iota(p.begin(), p.end(), 0);
    for (;;) {
        Block b = 0;
        for (const int x : p) b |= Block{1} << x;
        d.push_back(b);
        int i = c.k - 1;
        while (i >= 0 && p[static_cast<std::size_t>(i)] == c.n - c.k + i) --i;
        if (i < 0) break;
        ++p[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < c.k; ++j) p[static_cast<std::size_t>(j)] = p[static_cast<std::size_t>(j - 1)] + 1;
    }
    return d;
}

// The projective plane of order 4 (21 points, a Singer difference set) and the affine
// plane of order 5 (25 points): every pair on exactly one line of five.
Design projectivePlane4() {
    Design d;
    for (int s = 0; s < 21; ++s) d.push_back(maskOf({s, (s + 1) % 21, (s + 4) % 21, (s + 14) % 21, (s + 16) % 21}));
    return d;
}
Design affinePlane5() {
    Design d;
    const auto at = [](int x, int y) { return 5 * x + y; };
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b) {
            Block line = 0;
            for (int x = 0; x < 5; ++x) line |= Block{1} << at(x, (a * x + b) % 5);
            d.push_back(line);
        }
    for (int x = 0; x < 5; ++x) {
        Block line = 0;
        for (int y = 0; y < 5; ++y) line |= Block{1} << at(x, y);
        d.push_back(line);
    }
    return d;
}

// A design on n + 1 places made one for n: the last place replaced by the lowest
// place its block lacks. Every m-set of the first n is met as well as before.
Design withoutLastPlace(const Design& d, int n, int k) {
    Design out;
    const Block last = Block{1} << n;
    for (Block b : d) {
        if (b & last) {
            b &= ~last;
            b = padded(b, n, k);
        }
        out.push_back(b);
    }
    dedupe(out);
    return out;
}

// Two groups of places, a and n - a, each with its own design: of m drawn, one group
// holds at least ma or the other at least mb when ma + mb = m + 1.
Design sideBySide(const Design& first, int a, const Design& second, int n, int k) {
    Design out = first;
    for (const Block b : second) out.push_back(b << a);
    for (Block& b : out) b = padded(b, n, k);
    dedupe(out);
    return out;
}

// ---- Greedy -----------------------------------------------------------------------

// Blocks chosen one at a time: through a random m-set not yet met, the one of a few
// hundred candidates (t of its places and k - t others) that meets the most sets not met.
Design greedy(const Cell& c, SplitMix64& random) {
    const auto sets = static_cast<std::size_t>(choose(c.n, c.m));
    std::vector<std::uint8_t> met(sets, 0);
    std::vector<Block> setMask(sets);
    {
        std::size_t r = 0;
        forSubsets((Block{1} << c.n) - 1, c.m, [&](Block s) { setMask[rankOf(s)] = s, ++r; });
    }
    const auto gain = [&](Block b, bool mark) {
        int g = 0;
        forMetSets(c, b, [&](Block s) {
            const std::size_t r = rankOf(s);
            if (!met[r]) {
                ++g;
                if (mark) met[r] = 1;
            }
        });
        return g;
    };
    const auto nthOf = [&](Block from, int count) {
        Block chosen = 0;
        for (int i = 0; i < count; ++i) {
            int skip = random.uniform(std::popcount(from));
            Block x = from;
            while (skip-- > 0) x &= x - 1;
            const Block bit = x & (~x + 1);
            chosen |= bit;
            from &= ~bit;
        }
        return chosen;
    };
    std::vector<std::size_t> open(sets);
    std::iota(open.begin(), open.end(), 0);
    const Block all = (Block{1} << c.n) - 1;
    Design d;
    while (true) {
        while (!open.empty() && met[open.back()]) open.pop_back();
        if (open.empty()) break;
        const auto pick = static_cast<std::size_t>(random.uniform(static_cast<int>(open.size())));
        std::swap(open[pick], open.back());
        const Block target = setMask[open.back()];
        Block bestBlock = 0;
        int bestGain = -1;
        int ties = 0;
        const auto consider = [&](Block b) {
            const int g = gain(b, false);
            if (g > bestGain) {
                bestGain = g;
                bestBlock = b;
                ties = 1;
            } else if (g == bestGain && random.uniform(++ties) == 0) {
                bestBlock = b;
            }
        };
        const double candidates = static_cast<double>(choose(c.m, c.t)) * static_cast<double>(choose(c.n - c.t, c.k - c.t));
        if (candidates <= 400) {
            forSubsets(target, c.t, [&](Block a) { forSubsets(all & ~a, c.k - c.t, [&](Block o) { consider(a | o); }); });
        } else {
            for (int i = 0; i < 400; ++i) {
                const Block a = nthOf(target, c.t);
                consider(a | nthOf(all & ~a, c.k - c.t));
            }
        }
        gain(bestBlock, true);
        d.push_back(bestBlock);
    }
    return d;
}

// ---- Simulated annealing ----------------------------------------------------------

// The cost is the number of m-sets no block meets in t places; a move takes one place
// of one block for another.
class Annealer {
public:
    Annealer(const Cell& c, Design start, std::uint64_t seed) : c_(c), d_(std::move(start)), counts_(c, d_), random_(seed) {}

    std::size_t cost() const { return counts_.cost(); }
    const Design& design() const { return d_; }

    void dropBlock(std::size_t i) {
        counts_.remove(d_[i]);
        d_[i] = d_.back();
        d_.pop_back();
    }

    // Runs until the cost is 0 or the moves run out; true when every m-set is met.
    template <typename Deadline>
    bool anneal(long moves, double hot, double cold, Deadline deadline) {
        if (cost() == 0) return true;
        const double cooling = std::pow(cold / hot, 1.0 / static_cast<double>(std::max(moves, 1L)));
        double temperature = hot;
        for (long step = 0; step < moves; ++step, temperature *= cooling) {
            if (step % 64 == 0 && std::chrono::steady_clock::now() > deadline) return false;
            const Block target = counts_.unmet(static_cast<std::size_t>(random_.uniform(static_cast<int>(cost()))));
            // A block that one move brings to t of the target's places.
            std::size_t chosen = d_.size();
            int seen = 0;
            const auto start = static_cast<std::size_t>(random_.uniform(static_cast<int>(d_.size())));
            for (std::size_t i = 0; i < d_.size(); ++i) {
                const std::size_t j = (start + i) % d_.size();
                if (std::popcount(d_[j] & target) == c_.t - 1 && random_.uniform(++seen) == 0) chosen = j;
                if (seen >= 8) break;
            }
            if (chosen == d_.size()) chosen = start;
            const Block b = d_[chosen];
            const int out = nth(b & ~target);
            const int in = nth(target & ~b);
            if (out < 0 || in < 0) continue;
            const long delta = counts_.swap(b, out, in, false);
            if (delta <= 0 || random_.unit() < std::exp(-static_cast<double>(delta) / temperature)) {
                counts_.swap(b, out, in, true);
                d_[chosen] = (b & ~(Block{1} << out)) | (Block{1} << in);
                if (cost() == 0) return true;
            }
        }
        return false;
    }

private:
    int nth(Block b) {
        const int count = std::popcount(b);
        if (count == 0) return -1;
        for (int skip = random_.uniform(count); skip > 0; --skip) b &= b - 1;
        return std::countr_zero(b);
    }

    Cell c_;
    Design d_;
    CoverCounts counts_;
    SplitMix64 random_;
};

// Shrinks a design one block at a time while the annealing finds a design of the
// smaller size within its budget; stops at the goal, where there is one.
Design shrink(const Cell& c, Design d, int goal, double seconds, std::uint64_t seed) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    SplitMix64 random(seed);
    Annealer annealer(c, d, seed);
    // A round of annealing long enough to move every block many times, at least.
    const long moves = std::max<long>(200000, 200 * static_cast<long>(d.size()));
    while (static_cast<int>(annealer.design().size()) > std::max(goal, 1) && Clock::now() < end) {
        Annealer trial = annealer;
        trial.dropBlock(static_cast<std::size_t>(random.uniform(static_cast<int>(trial.design().size()))));
        bool done = trial.cost() == 0;
        while (!done && Clock::now() < end) {
            done = trial.anneal(moves, 0.6, 0.05, end);
        }
        if (!done) break;
        annealer = trial;
        d = annealer.design();
    }
    return d;
}

// ---- The table --------------------------------------------------------------------

struct Goals {
    std::map<std::tuple<int, int, int>, int> covering;  // (k, t, v) -> record
    std::map<std::tuple<int, int, int>, int> lotto;     // (t, m, v) -> target, k = 5
};

Goals readGoals(const std::string& records, const std::string& targets) {
    Goals g;
    std::ifstream r(records);
    for (std::string line; std::getline(r, line);) {
        int k, t, v, size, proven;
        if (std::sscanf(line.c_str(), "%d\t%d\t%d\t%d\t%d", &k, &t, &v, &size, &proven) == 5) g.covering[{k, t, v}] = size;
    }
    std::ifstream l(targets);
    for (std::string line; std::getline(l, line);) {
        int t, m, v, size;
        if (std::sscanf(line.c_str(), "%d\t%d\t%d\t%d", &t, &m, &v, &size) == 4) g.lotto[{t, m, v}] = size;
    }
    if (g.covering.empty() || g.lotto.empty()) {
        std::cerr << "make_wheels: the record files could not be read\n";
        std::exit(1);
    }
    return g;
}

// The size to stop at: the record where there is one, the least of the goals that apply.
int goalOf(const Goals& g, const Cell& c) {
    int goal = 0;
    if (auto it = g.covering.find({c.k, c.t, c.n}); it != g.covering.end() && c.t == c.m) goal = it->second;
    if (c.k == kTicket && c.m > c.t)
        if (auto it = g.lotto.find({c.t, c.m, c.n}); it != g.lotto.end()) goal = it->second;
    return goal;
}

std::map<Cell, Design> readTable(const std::string& path) {
    std::map<Cell, Design> table;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        Cell c{};
        int count = 0;
        if (std::sscanf(line.c_str(), " {%d, %d, %d, %d, %d,", &c.n, &c.k, &c.t, &c.m, &count) != 5) continue;
        std::string places;
        bool inside = false;
        for (const char ch : line.substr(line.find('"'))) {
            if (ch == '"') inside = !inside;
            else if (inside) places += ch;
        }
        Design d;
        for (std::size_t i = 0; i + static_cast<std::size_t>(c.k) <= places.size(); i += static_cast<std::size_t>(c.k)) {
            Block b = 0;
            for (int j = 0; j < c.k; ++j) b |= Block{1} << (places[i + static_cast<std::size_t>(j)] - '0');
            d.push_back(b);
        }
        if (holds(c, d)) table[c] = d;
    }
    return table;
}

void writeTable(const std::map<Cell, Design>& table, const Goals& goals, const std::string& path) {
    std::ofstream out(path);
    out << "// Generated by tools/make_wheels; do not edit by hand. Each design is checked against\n"
           "// every m of its places by the wheel sweep test.\n"
           "#include \"analysis/wheel_designs.h\"\n\n"
           "namespace kesto5 {\n\n"
           "namespace {\n\n"
           "// places, ticket size, t, m, tickets, the record, and each ticket's places as '0' + place.\n"
           "constexpr WheelDesign kDesigns[] = {\n";
    for (const auto& [c, d] : table) {
        out << "    {" << c.n << ", " << c.k << ", " << c.t << ", " << c.m << ", " << d.size() << ", " << goalOf(goals, c)
            << ", \"";
        std::size_t written = 0;
        for (const Block b : d) {
            for (Block x = b; x; x &= x - 1) out << static_cast<char>('0' + std::countr_zero(x));
            // Literals split now and then, so that none is longer than a compiler must take.
            if (++written % 2000 == 0) out << "\" \"";
        }
        out << "\"},\n";
    }
    out << "};\n\n"
           "}  // namespace\n\n"
           "std::span<const WheelDesign> wheelDesigns() { return kDesigns; }\n\n"
           "}  // namespace kesto5\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::string records, targets, output;
    std::vector<std::string> from;
    double seconds = 20;
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::uint64_t seed = 0;
    bool goalsOnly = false;
    double orbitShare = 0.5;
    std::vector<std::string> only;
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--goals-only") {
            goalsOnly = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) break;
        const std::string value = argv[i + 1];
        if (name == "--records") records = value;
        else if (name == "--targets") targets = value;
        else if (name == "--from") from.push_back(value);
        else if (name == "--output") output = value;
        else if (name == "--seconds") seconds = std::stod(value);
        else if (name == "--threads") threads = std::stoi(value);
        else if (name == "--seed") seed = std::stoull(value);
        else if (name == "--orbit-share") orbitShare = std::clamp(std::stod(value), 0.0, 1.0);
        else if (name == "--only") only.push_back(value);
    }
    if (records.empty() || targets.empty() || output.empty()) {
        std::cerr << "usage: make_wheels --records FILE --targets FILE [--from TABLE ...] [--seconds S] [--threads N] [--seed N] "
                     "[--goals-only] [--orbit-share F] [--only KTM ...] --output FILE\n";
        return 2;
    }
    const Goals goals = readGoals(records, targets);
    std::map<Cell, Design> table;
    std::mutex lock;
    const auto offer = [&](const Cell& c, const Design& d) {
        if (d.empty() || !holds(c, d)) return;
        std::lock_guard guard(lock);
        auto it = table.find(c);
        if (it == table.end() || d.size() < it->second.size()) table[c] = d;
    };
    for (const std::string& path : from)
        for (const auto& [c, d] : readTable(path)) offer(c, d);
    const auto best = [&](const Cell& c) -> const Design* {
        auto it = table.find(c);
        return it == table.end() ? nullptr : &it->second;
    };
    // k = 5 - keys; n = v - keys for v = 6..39.
    const auto cellsOf = [](int m) {
        std::vector<Cell> cells;
        for (int k = m; k <= kTicket; ++k)
            for (int t = 1; t <= m; ++t)
                for (int n = k + 1; n <= kGameNumbers - kTicket + k; ++n) cells.push_back({n, k, t, m});
        return cells;
    };
    // The designs made without search, and the smaller designs that serve too, passed on
    // until nothing changes.
    const auto construct = [&](int m) {
        for (bool changed = true; changed;) {
            changed = false;
            const auto before = [&](const Cell& c) { return best(c) ? best(c)->size() : SIZE_MAX; };
            for (const Cell& c : cellsOf(m)) {
                const std::size_t was = before(c);
                if (c.t == 1) offer(c, oneIfM(c));
                if (c.t == c.m && c.m == c.k) offer(c, everyBlock(c));
                if (c.k == 5 && c.t == 2 && c.n == 21) offer(c, projectivePlane4());
                if (c.k == 5 && c.t == 2 && c.n == 25) offer(c, affinePlane5());
                for (int fewer = c.t; fewer < c.m; ++fewer)
                    if (const Design* d = best({c.n, c.k, c.t, fewer})) offer(c, *d);
                if (const Design* d = best({c.n + 1, c.k, c.t, c.m})) offer(c, withoutLastPlace(*d, c.n, c.k));
                const auto lookup = [&](const Cell& s) { return best(s); };
                for (const Design& d : wheels::constructedDesigns({c.n, c.k, c.t, c.m}, lookup, before(c))) offer(c, d);
                for (int a = 1; a < c.n; ++a)
                    for (int ma = c.t; ma <= c.m; ++ma) {
                        const int mb = c.m + 1 - ma;
                        if (mb < c.t) continue;
                        const int b = c.n - a;
                        static const Design none;
                        Design smallFirst, smallSecond;
                        const auto part = [&](int size, int drawn, Design& small) -> const Design* {
                            if (drawn > size) return &none;
                            if (size <= c.k) {
                                small = Design{(Block{1} << size) - 1};
                                return &small;
                            }
                            return best({size, c.k, c.t, drawn});
                        };
                        const Design* first = part(a, ma, smallFirst);
                        const Design* second = part(b, mb, smallSecond);
                        if (!first || !second || first->size() + second->size() >= before(c)) continue;
                        offer(c, sideBySide(*first, a, *second, c.n, c.k));
                    }
                changed = changed || before(c) < was;
            }
        }
    };
    for (int m = 1; m <= kTicket; ++m) {
        construct(m);
        // The cells left to search, the largest first so that they start early.
        std::vector<Cell> work;
        for (const Cell& c : cellsOf(m)) {
            if (seconds <= 0) break;  // only the constructions, over a table given --from
            if (c.t == 1 || (c.t == c.m && c.m == c.k)) continue;  // these are least already
            const Design* d = best(c);
            if (d && static_cast<int>(d->size()) <= goalOf(goals, c)) continue;
            // Far too big to keep: the record, or the bound every block meeting C(k, t) sets gives.
            if (goalOf(goals, c) > kMostTickets || choose(c.n, c.t) / choose(c.k, c.t) > kMostTickets) continue;
            if (goalsOnly && goalOf(goals, c) == 0) continue;
            if (!only.empty() && std::find(only.begin(), only.end(), std::to_string(c.k * 100 + c.t * 10 + c.m)) == only.end())
                continue;
            work.push_back(c);
        }
        std::sort(work.begin(), work.end(), [](const Cell& a, const Cell& b) { return choose(a.n, a.m) > choose(b.n, b.m); });
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i)
            pool.emplace_back([&, i] {
                for (std::size_t w; (w = next++) < work.size();) {
                    const Cell c = work[w];
                    SplitMix64 random(0x5eed + seed + w * 7919 + static_cast<std::uint64_t>(i));
                    Design start;
                    {
                        std::lock_guard guard(lock);
                        if (const Design* d = best(c)) start = *d;
                    }
                    if (const Design g = greedy(c, random); start.empty() || g.size() < start.size()) start = g;
                    if (start.empty()) continue;
                    OrbitDesign orbits;
                    if (orbitShare > 0) {
                        orbits = orbitSearch(c, static_cast<int>(start.size()) - 1, goalOf(goals, c), seconds * orbitShare,
                                             random.next());
                        if (!orbits.design.empty()) start = orbits.design;
                    }
                    const Design found = shrink(c, start, goalOf(goals, c), seconds * (1 - orbitShare), random.next());
                    offer(c, found);
                    std::lock_guard guard(lock);
                    std::cerr << "L(" << c.n << "," << c.k << "," << c.m << "," << c.t << "): " << found.size()
                              << " (goal " << goalOf(goals, c) << ")";
                    if (!orbits.design.empty()) std::cerr << ", " << orbits.design.size() << " under " << orbits.group;
                    std::cerr << "\n";
                }
            });
        for (std::thread& t : pool) t.join();
        construct(m);
    }
    std::map<Cell, Design> kept;
    for (const auto& [c, d] : table)
        if (static_cast<int>(d.size()) <= kMostTickets) {
            if (!holds(c, d)) {
                std::cerr << "make_wheels: a design failed its check\n";
                return 1;
            }
            kept[c] = d;
        }
    writeTable(kept, goals, output);
    return 0;
}
