// The best coverings known are mostly unions of orbits of a large group: a design is a
// few base blocks and all their images. The search prescribes a group (x -> a x + b on
// Z_q, a in a small group of multipliers, the other n - q places fixed) and anneals the
// base blocks only, so the space is |G| times smaller. A block that some element fixes
// has a short orbit; such blocks fill the size up to the target exactly where plain
// orbits cannot.

#include "tools/orbit_search.h"

#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include "base/split_mix64.h"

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
void forFixedBlocks(const Permutation& p, int n, int k, std::set<Block>& out) {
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

// x -> a x + b on places 0..q-1 for a among the powers of `multiplier`, places q..n-1 fixed.
Group affineGroup(int n, int k, int q, int multiplier) {
    std::vector<int> powers{1};
    for (int a = multiplier % q; a != 1; a = a * multiplier % q) powers.push_back(a);
    Group g;
    g.name = "Z" + std::to_string(q);
    if (powers.size() > 1) g.name += " x <" + std::to_string(multiplier) + ">";
    if (n > q) g.name += " + " + std::to_string(n - q) + " fixed";
    for (const int a : powers)
        for (int b = 0; b < q; ++b) {
            Permutation to{}, from{};
            for (int x = 0; x < n; ++x) {
                const int y = x < q ? (a * x + b) % q : x;
                to[static_cast<std::size_t>(x)] = static_cast<std::int8_t>(y);
                from[static_cast<std::size_t>(y)] = static_cast<std::int8_t>(x);
            }
            g.to.push_back(to);
            g.from.push_back(from);
        }
    std::set<Block> fixed;
    for (std::size_t e = 1; e < g.to.size(); ++e) forFixedBlocks(g.to[e], n, k, fixed);
    std::set<Block> done;
    for (const Block b : fixed) {
        const std::vector<Block> orbit = g.orbitOf(b);
        if (done.insert(orbit.front()).second) g.shortOrbits[static_cast<int>(orbit.size())].push_back(orbit.front());
    }
    return g;
}

// The groups tried for n places: Z_q with up to three places fixed, alone and with each
// group of multipliers of order at most 6.
std::vector<Group> groupsFor(const Cell& c) {
    std::vector<Group> groups;
    for (int fixed = 0; fixed <= 3; ++fixed) {
        const int q = c.n - fixed;
        if (q < c.k) break;
        std::set<std::set<int>> multipliers;
        groups.push_back(affineGroup(c.n, c.k, q, 1));
        for (int a = 2; a < q; ++a) {
            if (std::gcd(a, q) != 1) continue;
            std::set<int> powers{1};
            for (int x = a; x != 1; x = x * a % q) powers.insert(x);
            if (powers.size() <= 6 && multipliers.insert(powers).second) groups.push_back(affineGroup(c.n, c.k, q, a));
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
    OrbitAnnealer(const Cell& c, const Group& g, const std::vector<int>& shape, std::uint64_t seed)
        : c_(c), g_(g), kind_(shape), random_(seed), counts_(c, start()) {}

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
    Design start() {
        for (const int kind : kind_) {
            if (kind > 0) {
                base_.push_back(shortBlock(kind));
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

}  // namespace

OrbitDesign orbitSearch(const Cell& c, int size, int goal, double seconds, std::uint64_t seed) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const std::vector<Group> groups = groupsFor(c);
    SplitMix64 random(seed);
    OrbitDesign best;
    int target = size;
    // Every group and shape in turn, so that no one of them takes the whole time.
    for (long attempt = 0, idle = 0; target >= std::max(goal, 1) && Clock::now() < deadline; ++attempt) {
        const Group& g = groups[static_cast<std::size_t>(attempt) % groups.size()];
        const std::vector<std::vector<int>> shapes = shapesOf(g, target);
        if (shapes.empty()) {
            if (++idle > static_cast<long>(groups.size())) break;  // no group fits the size
            continue;
        }
        idle = 0;
        const auto round = static_cast<std::size_t>(attempt) / groups.size();
        const std::vector<int>& shape = shapes[round % shapes.size()];
        OrbitAnnealer annealer(c, g, shape, random.next());
        const long moves = std::max<long>(20000, 2000 * static_cast<long>(shape.size()));
        if (!annealer.anneal(moves, 0.6, 0.05, deadline)) continue;
        Design d = annealer.design();
        if (static_cast<int>(d.size()) > target || !holds(c, d)) continue;
        target = static_cast<int>(d.size()) - 1;
        best = {std::move(d), g.name};
    }
    return best;
}

}  // namespace kesto5::wheels
