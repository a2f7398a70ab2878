// The best coverings known are mostly unions of orbits of a large group: a design is a
// few base blocks and all their images. The search prescribes a group (x -> a x + b on
// Z_q, on one or more rows of q places, a in a small group of multipliers, the places
// left over fixed) and anneals the base blocks only, so the space is |G| times smaller.
// A block that some element fixes has a short orbit; such blocks fill the size up to the
// target exactly where whole orbits cannot. Where every t-set can lie in exactly one
// block, an exact cover of the orbits of t-sets looks for that Steiner system first.

#include "tools/orbit_search.h"

#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include "base/split_mix64.h"
#include "tools/exact_cover.h"

namespace kesto5::wheels {

namespace {

using Clock = std::chrono::steady_clock;

using Permutation = std::array<std::int8_t, kMostPlaces>;

// A group of permutations of the places, every element listed, and the blocks of k whose
// orbits are short: by orbit length, one block of each orbit.
struct Group {
    std::string name;
    std::vector<Permutation> to, from;  // each element and its inverse
    std::map<int, std::vector<Block>> shortOrbits;

    int order() const { return static_cast<int>(to.size()); }
    static Block image(const Permutation& p, Block b) {
        Block out = 0;
        for (; b; b &= b - 1) out |= Block{1} << p[static_cast<std::size_t>(std::countr_zero(b))];
        return out;
    }
    std::vector<Block> orbitOf(Block b) const {
        std::vector<Block> orbit;
        for (const Permutation& p : to) orbit.push_back(image(p, b));
        dedupe(orbit);
        return orbit;
    }
};

// The blocks of k that are unions of cycles of p.
void addFixedBlocks(const Permutation& p, int n, int k, std::set<Block>& out) {
    std::vector<Block> cycles;
    Block seen = 0;
    for (int x = 0; x < n; ++x) {
        if (seen >> x & 1) continue;
        Block cycle = 0;
        for (int y = x; !(cycle >> y & 1); y = p[static_cast<std::size_t>(y)]) cycle |= Block{1} << y;
        seen |= cycle;
        if (std::popcount(cycle) <= k) cycles.push_back(cycle);
    }
    const auto pick = [&](auto& self, std::size_t from, Block chosen) -> void {
        const int size = std::popcount(chosen);
        if (size == k) {
            out.insert(chosen);
            return;
        }
        for (std::size_t i = from; i < cycles.size(); ++i)
            if (size + std::popcount(cycles[i]) <= k) self(self, i + 1, chosen | cycles[i]);
    };
    pick(pick, 0, 0);
}

// x -> a x + b on `copies` rows of q places (place r q + x), a among the powers of
// `multiplier`; the places after the rows fixed.
Group affineGroup(int n, int q, int copies, int multiplier) {
    std::vector<int> powers{1};
    for (int a = multiplier % q; a != 1; a = a * multiplier % q) powers.push_back(a);
    Group g;
    g.name = "Z" + std::to_string(q);
    if (copies > 1) g.name += " on " + std::to_string(copies) + " rows";
    if (powers.size() > 1) g.name += " x <" + std::to_string(multiplier) + ">";
    if (n > q * copies) g.name += " + " + std::to_string(n - q * copies) + " fixed";
    for (const int a : powers)
        for (int b = 0; b < q; ++b) {
            Permutation to{}, from{};
            for (int x = 0; x < n; ++x) {
                const int y = x < q * copies ? x / q * q + (a * (x % q) + b) % q : x;
                to[static_cast<std::size_t>(x)] = static_cast<std::int8_t>(y);
                from[static_cast<std::size_t>(y)] = static_cast<std::int8_t>(x);
            }
            g.to.push_back(to);
            g.from.push_back(from);
        }
    return g;
}

void findShortOrbits(Group& g, int n, int k) {
    std::set<Block> fixed;
    for (std::size_t e = 1; e < g.to.size(); ++e) addFixedBlocks(g.to[e], n, k, fixed);
    std::set<Block> done;
    for (const Block b : fixed) {
        const std::vector<Block> orbit = g.orbitOf(b);
        if (done.insert(orbit.front()).second) g.shortOrbits[static_cast<int>(orbit.size())].push_back(orbit.front());
    }
}

// The groups tried for n places: Z_q on one row of places or on two to four (q of 7 or
// more), with up to three places fixed, alone and with each cyclic group of multipliers
// of at most `mostMultipliers` elements.
std::vector<Group> groupsFor(const Cell& c, int mostMultipliers) {
    std::vector<Group> groups;
    for (int copies = 1; copies <= 4; ++copies)
        for (int fixed = 0; fixed <= 3; ++fixed) {
            if ((c.n - fixed) % copies != 0) continue;
            const int q = (c.n - fixed) / copies;
            if (q < c.k || (copies > 1 && q < 7)) continue;
            std::set<std::set<int>> multipliers;
            groups.push_back(affineGroup(c.n, q, copies, 1));
            for (int a = 2; a < q; ++a) {
                if (std::gcd(a, q) != 1) continue;
                std::set<int> powers{1};
                for (int x = a; x != 1; x = x * a % q) powers.insert(x);
                if (static_cast<int>(powers.size()) <= mostMultipliers && multipliers.insert(powers).second)
                    groups.push_back(affineGroup(c.n, q, copies, a));
            }
        }
    return groups;
}

// How many base blocks of each orbit length (0 for a whole orbit) fill `size` blocks:
// whole orbits, the rest in the longest short orbits that fit, and the same with one
// whole orbit fewer.
std::vector<std::vector<int>> shapesOf(const Group& g, int size) {
    std::vector<std::vector<int>> shapes;
    for (int whole = size / g.order(); whole >= std::max(0, size / g.order() - 1); --whole) {
        std::vector<int> shape(static_cast<std::size_t>(whole), 0);
        int rest = size - whole * g.order();
        for (auto it = g.shortOrbits.rbegin(); it != g.shortOrbits.rend(); ++it)
            for (std::size_t i = 0; i < it->second.size() && rest >= it->first; ++i, rest -= it->first)
                shape.push_back(it->first);
        if (!shape.empty() && std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) shapes.push_back(shape);
    }
    return shapes;
}

// Annealing on the base blocks. The counts hold every image of every base block (a block
// of a short orbit is counted once per element that gives it), so a move of a base block
// is a move of each image, and a rejected move is taken back the same way.
class OrbitAnnealer {
public:
    // The whole orbits start from `kept` as far as it goes, the rest at random.
    OrbitAnnealer(const Cell& c, const Group& g, const std::vector<int>& shape, const std::vector<Block>& kept,
                  std::uint64_t seed)
        : c_(c), g_(g), kind_(shape), random_(seed), counts_(c, start(kept)) {}

    // The base blocks of whole orbits, for a start one orbit smaller.
    std::vector<Block> wholeBlocks() const {
        std::vector<Block> whole;
        for (std::size_t i = 0; i < base_.size(); ++i)
            if (kind_[i] == 0) whole.push_back(base_[i]);
        return whole;
    }

    std::size_t cost() const { return counts_.cost(); }

    Design design() const {
        Design d;
        for (const Block b : base_)
            for (const Permutation& p : g_.to) d.push_back(Group::image(p, b));
        dedupe(d);
        return d;
    }

    // The temperature is in orbits of m-sets, most of which have |G| sets.
    bool anneal(long moves, double hot, double cold, Clock::time_point deadline) {
        const double cooling = std::pow(cold / hot, 1.0 / static_cast<double>(std::max(moves, 1L)));
        const double scale = g_.order();
        double temperature = hot;
        for (long step = 0; step < moves && cost() > 0; ++step, temperature *= cooling) {
            if (step % 16 == 0 && Clock::now() > deadline) return false;
            const std::size_t i = pickBlock();
            const Block now = base_[i];
            const Block next = kind_[i] == 0 ? moved(now) : shortBlock(kind_[i]);
            if (next == now) continue;
            const long delta = change(now, next);
            if (delta <= 0 || random_.unit() < std::exp(-static_cast<double>(delta) / (scale * temperature))) {
                base_[i] = next;
            } else {
                change(next, now);
            }
        }
        return cost() == 0;
    }

private:
    Design start(std::vector<Block> kept) {
        for (const int kind : kind_) {
            if (kind > 0) {
                base_.push_back(shortBlock(kind));
                continue;
            }
            if (!kept.empty()) {
                const auto i = static_cast<std::size_t>(random_.uniform(static_cast<int>(kept.size())));
                base_.push_back(kept[i]);
                kept[i] = kept.back();
                kept.pop_back();
                continue;
            }
            Block b = 0;
            while (std::popcount(b) < c_.k) b |= Block{1} << random_.uniform(c_.n);
            base_.push_back(b);
        }
        Design images;
        for (const Block b : base_)
            for (const Permutation& p : g_.to) images.push_back(Group::image(p, b));
        return images;
    }

    Block shortBlock(int length) {
        const std::vector<Block>& pool = g_.shortOrbits.at(length);
        return pool[static_cast<std::size_t>(random_.uniform(static_cast<int>(pool.size())))];
    }

    // A base block to move: now and then one of a short orbit, else one with an image
    // that one move brings to t of the target's places, when a few looks find one.
    std::size_t pickBlock() {
        const auto i = static_cast<std::size_t>(random_.uniform(static_cast<int>(base_.size())));
        if (kind_[i] != 0) return i;
        target_ = counts_.unmet(static_cast<std::size_t>(random_.uniform(static_cast<int>(cost()))));
        element_ = static_cast<std::size_t>(random_.uniform(g_.order()));
        std::size_t chosen = i;
        for (int look = 0; look < 8; ++look) {
            const auto j = static_cast<std::size_t>(random_.uniform(static_cast<int>(base_.size())));
            const auto e = static_cast<std::size_t>(random_.uniform(g_.order()));
            if (kind_[j] == 0 && std::popcount(Group::image(g_.to[e], base_[j]) & target_) == c_.t - 1) {
                chosen = j;
                element_ = e;
                break;
            }
        }
        return chosen;
    }

    // The base block whose image under the chosen element trades a place off the target
    // for one on it.
    Block moved(Block b) {
        const Block image = Group::image(g_.to[element_], b);
        const int out = nth(image & ~target_);
        const int in = nth(target_ & ~image);
        if (out < 0 || in < 0) return b;
        const Block taken = Group::image(g_.from[element_], Block{1} << out);
        const Block given = Group::image(g_.from[element_], Block{1} << in);
        return (b & ~taken) | given;
    }

    int nth(Block b) {
        const int count = std::popcount(b);
        if (count == 0) return -1;
        for (int skip = random_.uniform(count); skip > 0; --skip) b &= b - 1;
        return std::countr_zero(b);
    }

    // Every image of base block `from` made the image of `to`, a place at a time; the
    // change of cost.
    long change(Block from, Block to) {
        long delta = 0;
        Block outs = from & ~to;
        Block ins = to & ~from;
        for (Block now = from; outs; outs &= outs - 1, ins &= ins - 1) {
            const int out = std::countr_zero(outs);
            const int in = std::countr_zero(ins);
            for (const Permutation& p : g_.to)
                delta += counts_.swap(Group::image(p, now), p[static_cast<std::size_t>(out)], p[static_cast<std::size_t>(in)], true);
            now = (now & ~(Block{1} << out)) | (Block{1} << in);
        }
        return delta;
    }

    Cell c_;
    const Group& g_;
    std::vector<int> kind_;  // each base block's orbit length, 0 for a whole orbit
    std::vector<Block> base_;
    SplitMix64 random_;
    CoverCounts counts_;
    Block target_ = 0;
    std::size_t element_ = 0;
};

// Every t-set in exactly one block (a Steiner system) as a union of orbits: the orbits
// of blocks that hold each t-set of an orbit of t-sets once or not at all, as rows of an
// exact cover of the orbits of t-sets.
class SteinerRows {
public:
    SteinerRows(const Cell& c, const Group& g) : g_(g) {
        const Block all = (Block{1} << c.n) - 1;
        std::vector<int> orbitOf(static_cast<std::size_t>(choose(c.n, c.t)), -1);
        std::vector<int> orbitSize;
        forSubsets(all, c.t, [&](Block s) {
            if (orbitOf[rankOf(s)] >= 0) return;
            int size = 0;
            for (const Permutation& p : g.to) {
                int& id = orbitOf[rankOf(Group::image(p, s))];
                if (id < 0) id = static_cast<int>(orbitSize.size()), ++size;
            }
            orbitSize.push_back(size);
        });
        columns_ = static_cast<int>(orbitSize.size());
        std::vector<std::uint8_t> seen(static_cast<std::size_t>(choose(c.n, c.k)), 0);
        forSubsets(all, c.k, [&](Block b) {
            if (seen[rankOf(b)]) return;
            int length = 0;
            for (const Permutation& p : g.to) {
                std::uint8_t& mark = seen[rankOf(Group::image(p, b))];
                if (!mark) mark = 1, ++length;
            }
            std::map<int, int> held;  // orbit of t-sets -> how many of the block's t-sets
            forSubsets(b, c.t, [&](Block s) { ++held[orbitOf[rankOf(s)]]; });
            std::vector<int> row;
            for (const auto& [orbit, count] : held) {
                if (length * count != orbitSize[static_cast<std::size_t>(orbit)]) return;  // some t-set twice
                row.push_back(orbit);
            }
            rows_.push_back(std::move(row));
            blocks_.push_back(b);
        });
    }

    // A Steiner system found within `steps`, the rows taken in a random order; empty if
    // none, and `none` set when there is none under the group.
    Design solve(long steps, SplitMix64& random, bool& none) const {
        std::vector<std::size_t> order(rows_.size());
        std::iota(order.begin(), order.end(), 0);
        for (std::size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[static_cast<std::size_t>(random.uniform(static_cast<int>(i)))]);
        ExactCover cover(columns_);
        for (const std::size_t r : order) cover.addRow(rows_[r]);
        std::vector<int> chosen;
        const ExactCover::Outcome outcome = cover.solve(steps, chosen);
        none = outcome == ExactCover::Outcome::none;
        if (outcome != ExactCover::Outcome::found) return {};
        Design d;
        for (const int r : chosen)
            for (const Permutation& p : g_.to) d.push_back(Group::image(p, blocks_[order[static_cast<std::size_t>(r)]]));
        dedupe(d);
        return d;
    }

private:
    const Group& g_;
    int columns_ = 0;
    std::vector<std::vector<int>> rows_;
    std::vector<Block> blocks_;
};

// A Steiner system under one of the groups, each tried with a budget that doubles every
// round, until the deadline.
OrbitDesign steinerSearch(const Cell& c, Clock::time_point deadline, SplitMix64& random) {
    const std::vector<Group> groups = groupsFor(c, kMostPlaces);
    std::vector<SteinerRows> rows;
    for (const Group& g : groups) {
        if (Clock::now() > deadline) return {};
        rows.emplace_back(c, g);
    }
    std::vector<bool> none(groups.size(), false);
    for (long steps = 10000; Clock::now() < deadline && std::find(none.begin(), none.end(), false) != none.end(); steps *= 2)
        for (std::size_t i = 0; i < groups.size() && Clock::now() < deadline; ++i) {
            if (none[i]) continue;
            bool exhausted = false;
            if (Design d = rows[i].solve(steps, random, exhausted); !d.empty() && holds(c, d)) return {std::move(d), groups[i].name};
            none[i] = exhausted;
        }
    return {};
}

}  // namespace

OrbitDesign orbitSearch(const Cell& c, int size, int goal, double seconds, std::uint64_t seed) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<Group> groups = groupsFor(c, 6);
    for (Group& g : groups) findShortOrbits(g, c.n, c.k);
    SplitMix64 random(seed);
    // Where every t-set could be in exactly one block, such a design is the least there
    // is: then for each i < t the blocks through i places hold their (t - i)-sets of the
    // rest exactly once too, so each count divides.
    bool steiner = c.t == c.m && size >= static_cast<int>(choose(c.n, c.t) / choose(c.k, c.t));
    for (int i = 0; i < c.t; ++i) steiner = steiner && choose(c.n - i, c.t - i) % choose(c.k - i, c.t - i) == 0;
    if (steiner) {
        const auto half = Clock::now() + (deadline - Clock::now()) / 2;
        if (OrbitDesign steiner = steinerSearch(c, half, random); !steiner.design.empty()) return steiner;
    }
    OrbitDesign best;
    int target = size;
    // Every group and shape in turn, so that no one of them takes the whole time, with
    // longer annealings every round. A group that reaches its size goes on from there,
    // its base blocks one orbit fewer.
    for (int round = 0; target >= std::max(goal, 1) && Clock::now() < deadline; ++round) {
        bool fits = false;
        for (std::size_t i = 0; i < groups.size() && target >= std::max(goal, 1) && Clock::now() < deadline; ++i) {
            const Group& g = groups[i];
            std::vector<Block> kept;
            for (std::size_t tries = 0;; ++tries) {
                const std::vector<std::vector<int>> shapes = shapesOf(g, target);
                if (shapes.empty()) break;
                fits = true;
                const std::vector<int>& shape = shapes[(static_cast<std::size_t>(round) + tries) % shapes.size()];
                OrbitAnnealer annealer(c, g, shape, kept, random.next());
                const long moves = std::max<long>(20000, 2000 * static_cast<long>(shape.size())) << std::min(round, 8);
                if (!annealer.anneal(moves, 0.6, 0.05, deadline)) break;
                Design d = annealer.design();
                if (static_cast<int>(d.size()) > target || !holds(c, d)) break;
                target = static_cast<int>(d.size()) - 1;
                best = {std::move(d), g.name};
                kept = annealer.wholeBlocks();
                if (target < std::max(goal, 1)) break;
            }
        }
        if (!fits) break;  // no group has orbits that fit the size
    }
    return best;
}

}  // namespace kesto5::wheels
