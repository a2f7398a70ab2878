#include "tools/design_constructions.h"

#include "tools/exact_cover.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace kesto5::wheels {

namespace {

Block bit(int p) { return Block{1} << p; }

Block allPlaces(int n) { return n >= 64 ? ~Block{0} : bit(n) - 1; }

// ---- The projective line over GF(q) and the groups on it -------------------------

// GF(p^e): an element is the polynomial whose base-p digits it is, taken modulo a monic
// irreducible found by trial (the first that makes every nonzero element invertible).
struct Field {
    int q = 0, p = 0, e = 0;
    std::vector<int> add, mul, inverses, negatives;

    int plus(int a, int b) const { return add[static_cast<std::size_t>(a * q + b)]; }
    int times(int a, int b) const { return mul[static_cast<std::size_t>(a * q + b)]; }
    int inverse(int a) const { return inverses[static_cast<std::size_t>(a)]; }
    int negative(int a) const { return negatives[static_cast<std::size_t>(a)]; }
    void tabulate() {
        inverses.assign(static_cast<std::size_t>(q), 0);
        negatives.assign(static_cast<std::size_t>(q), 0);
        for (int a = 0; a < q; ++a)
            for (int b = 0; b < q; ++b) {
                if (times(a, b) == 1) inverses[static_cast<std::size_t>(a)] = b;
                if (plus(a, b) == 0) negatives[static_cast<std::size_t>(a)] = b;
            }
    }
    int frobenius(int a) const {
        int r = 1;
        for (int i = 0; i < p; ++i) r = times(r, a);
        return a == 0 ? 0 : r;
    }
};

bool primePower(int q, int& p, int& e) {
    for (p = 2; p <= q; ++p)
        if (q % p == 0) break;
    e = 0;
    for (int x = q; x > 1; x /= p, ++e)
        if (x % p != 0) return false;
    return q >= 2;
}

Field fieldOf(int q) {
    Field f;
    f.q = q;
    primePower(q, f.p, f.e);
    const int p = f.p, e = f.e;
    const auto digits = [&](int a) {
        std::vector<int> d(static_cast<std::size_t>(e));
        for (int i = 0; i < e; ++i, a /= p) d[static_cast<std::size_t>(i)] = a % p;
        return d;
    };
    const auto number = [&](const std::vector<int>& d) {
        int a = 0;
        for (int i = e - 1; i >= 0; --i) a = a * p + d[static_cast<std::size_t>(i)];
        return a;
    };
    f.add.resize(static_cast<std::size_t>(q * q));
    for (int a = 0; a < q; ++a)
        for (int b = 0; b < q; ++b) {
            std::vector<int> x = digits(a), y = digits(b);
            for (int i = 0; i < e; ++i) x[static_cast<std::size_t>(i)] = (x[static_cast<std::size_t>(i)] + y[static_cast<std::size_t>(i)]) % p;
            f.add[static_cast<std::size_t>(a * q + b)] = number(x);
        }
    // The low e coefficients of x^e's reduction: x^e = -(c_0 + ... + c_{e-1} x^{e-1}).
    for (int low = 0; low < q; ++low) {
        const std::vector<int> c = digits(low);
        f.mul.assign(static_cast<std::size_t>(q * q), 0);
        for (int a = 0; a < q; ++a)
            for (int b = 0; b < q; ++b) {
                std::vector<int> prod(static_cast<std::size_t>(2 * e), 0);
                const std::vector<int> x = digits(a), y = digits(b);
                for (int i = 0; i < e; ++i)
                    for (int j = 0; j < e; ++j)
                        prod[static_cast<std::size_t>(i + j)] += x[static_cast<std::size_t>(i)] * y[static_cast<std::size_t>(j)];
                for (int d = 2 * e - 1; d >= e; --d) {
                    const int top = prod[static_cast<std::size_t>(d)] % p;
                    prod[static_cast<std::size_t>(d)] = 0;
                    for (int i = 0; i < e; ++i)
                        prod[static_cast<std::size_t>(d - e + i)] += (p - c[static_cast<std::size_t>(i)]) * top;
                }
                std::vector<int> r(static_cast<std::size_t>(e));
                for (int i = 0; i < e; ++i) r[static_cast<std::size_t>(i)] = prod[static_cast<std::size_t>(i)] % p;
                f.mul[static_cast<std::size_t>(a * q + b)] = number(r);
            }
        f.tabulate();
        bool field = true;
        for (int a = 1; a < q && field; ++a) field = f.inverse(a) != 0;
        if (field) return f;
    }
    return {};
}

enum class Group { psl, pgl, psigmal, pgammal };

// The group's elements as permutations of the q + 1 points, point q standing for infinity:
// x -> (a x^s + b) / (c x^s + d) for the field automorphisms s the group has.
std::vector<std::uint8_t> groupOf(const Field& f, Group g) {
    const int q = f.q;
    const int points = q + 1;
    std::vector<bool> square(static_cast<std::size_t>(q), false);
    for (int x = 1; x < q; ++x) square[static_cast<std::size_t>(f.times(x, x))] = true;
    const bool special = g == Group::psl || g == Group::psigmal;
    const int powers = g == Group::psl || g == Group::pgl ? 1 : f.e;
    std::vector<std::uint8_t> out;
    const auto apply = [&](int a, int b, int c, int d, int x) {
        if (x == q) return c == 0 ? q : f.times(a, f.inverse(c));
        const int denominator = f.plus(f.times(c, x), d);
        if (denominator == 0) return q;
        return f.times(f.plus(f.times(a, x), b), f.inverse(denominator));
    };
    for (int s = 0; s < powers; ++s)
        for (int c = 0; c <= 1; ++c)
            for (int a = 0; a < q; ++a)
                for (int b = 0; b < q; ++b)
                    for (int d = 0; d < q; ++d) {
                        if (c == 0 && d != 1) continue;
                        const int det = f.plus(f.times(a, d), f.negative(f.times(b, c)));
                        if (det == 0 || (special && !square[static_cast<std::size_t>(det)])) continue;
                        for (int x = 0; x < points; ++x) {
                            int y = x;
                            for (int i = 0; i < s && y != q; ++i) y = f.frobenius(y);
                            out.push_back(static_cast<std::uint8_t>(apply(a, b, c, d, y)));
                        }
                    }
    return out;
}

// The distinct images of b under the group, given as one permutation of the points after
// another.
Design orbitUnder(const std::vector<std::uint8_t>& group, int points, Block b) {
    const std::size_t order = group.size() / static_cast<std::size_t>(points);
    Design o(order);
    for (std::size_t g = 0; g < order; ++g) {
        const std::uint8_t* perm = &group[g * static_cast<std::size_t>(points)];
        for (Block x = b; x; x &= x - 1) o[g] |= bit(perm[std::countr_zero(x)]);
    }
    dedupe(o);
    return o;
}

// The least union of orbits of k-sets under the group in which every t-set lies in some
// block; empty when the t-sets fall into too many orbits to choose among.
Design leastOrbitCover(int points, const std::vector<std::uint8_t>& group, int k, int t) {
    const auto orbitOf = [&](Block b) { return orbitUnder(group, points, b); };
    // The orbits of t-sets, numbered.
    std::unordered_map<Block, int> tOrbit;
    int tOrbits = 0;
    bool tooMany = false;
    forSubsets(allPlaces(points), t, [&](Block s) {
        if (tooMany || tOrbit.count(s)) return;
        for (const Block x : orbitOf(s)) tOrbit[x] = tOrbits;
        tooMany = ++tOrbits > 18;
    });
    if (tooMany) return {};
    // Every orbit of k-sets holds one through the points q and 0, the group being
    // transitive on pairs.
    const Block pair = bit(points - 1) | bit(0);
    std::unordered_set<Block> seen;
    std::vector<std::pair<Block, std::size_t>> orbits;  // a block of it, its size
    std::vector<std::uint32_t> covers;
    forSubsets(allPlaces(points) & ~pair, k - 2, [&](Block x) {
        const Block b = x | pair;
        if (seen.count(b)) return;
        const Design o = orbitOf(b);
        for (const Block y : o)
            if ((y & pair) == pair) seen.insert(y);
        std::uint32_t cover = 0;
        forSubsets(b, t, [&](Block s) { cover |= std::uint32_t{1} << tOrbit[s]; });
        orbits.emplace_back(b, o.size());
        covers.push_back(cover);
    });
    const std::uint32_t full = (std::uint32_t{1} << tOrbits) - 1;
    std::vector<std::size_t> cost(std::size_t{full} + 1, SIZE_MAX);
    std::vector<std::pair<std::uint32_t, std::size_t>> from(std::size_t{full} + 1);
    cost[0] = 0;
    for (std::uint32_t mask = 0; mask < full; ++mask) {
        if (cost[mask] == SIZE_MAX) continue;
        for (std::size_t i = 0; i < orbits.size(); ++i) {
            const std::uint32_t next = mask | covers[i];
            if (next != mask && cost[mask] + orbits[i].second < cost[next]) {
                cost[next] = cost[mask] + orbits[i].second;
                from[next] = {mask, i};
            }
        }
    }
    if (cost[full] == SIZE_MAX) return {};
    Design d;
    for (std::uint32_t mask = full; mask != 0; mask = from[mask].first) {
        const Design o = orbitOf(orbits[from[mask].second].first);
        d.insert(d.end(), o.begin(), o.end());
    }
    dedupe(d);
    return d;
}

// The blocks through the last place, without it: a design for one place and one fewer
// in a block and in a t-set.
Design derived(const Design& d, int points) {
    Design out;
    const Block last = bit(points - 1);
    for (const Block b : d)
        if (b & last) out.push_back(b & ~last);
    dedupe(out);
    return out;
}

using Key = std::tuple<int, int, int>;  // places, block size, t (= m)

void keep(std::map<Key, Design>& found, const Key& key, Design d) {
    if (d.empty()) return;
    auto it = found.find(key);
    if (it == found.end() || d.size() < it->second.size()) found[key] = std::move(d);
}

// A Steiner system as a union of orbits of a smaller group: each orbit of k-sets that meets
// every orbit of t-sets at most once per t-set is a row, and rows that together hold each
// t-set exactly once are an exact cover of the orbits of t-sets. Empty when none is found
// within `steps` rows tried.
// The rows an exact cover may try for a unit of the budgets below.
constexpr long kCoverSteps = 2'000'000;

Design exactOrbitCover(int points, const std::vector<std::uint8_t>& group, int k, int t, long steps) {
    const auto orbitOf = [&](Block b) { return orbitUnder(group, points, b); };
    std::unordered_map<Block, int> tOrbit;
    std::vector<std::size_t> tSize;
    forSubsets(allPlaces(points), t, [&](Block s) {
        if (tOrbit.count(s)) return;
        const Design o = orbitOf(s);
        for (const Block x : o) tOrbit[x] = static_cast<int>(tSize.size());
        tSize.push_back(o.size());
    });
    const int columns = static_cast<int>(tSize.size());
    ExactCover cover(columns);
    std::vector<Block> reps;
    std::unordered_set<Block> seen;
    forSubsets(allPlaces(points), k, [&](Block b) {
        if (seen.count(b)) return;
        const Design o = orbitOf(b);
        seen.insert(o.begin(), o.end());
        std::vector<std::size_t> hits(static_cast<std::size_t>(columns), 0);
        for (const Block x : o) forSubsets(x, t, [&](Block s) { ++hits[static_cast<std::size_t>(tOrbit[s])]; });
        std::vector<int> row;
        for (int c = 0; c < columns; ++c) {
            const std::size_t h = hits[static_cast<std::size_t>(c)];
            if (h == 0) continue;
            if (h != tSize[static_cast<std::size_t>(c)]) return;
            row.push_back(c);
        }
        reps.push_back(b);
        cover.addRow(row);
    });
    std::vector<int> chosen;
    if (cover.solve(steps, chosen) != ExactCover::Outcome::found) return {};
    Design d;
    for (const int r : chosen) {
        const Design o = orbitOf(reps[static_cast<std::size_t>(r)]);
        d.insert(d.end(), o.begin(), o.end());
    }
    dedupe(d);
    return d;
}

std::vector<std::uint8_t> stabilizer(const std::vector<std::uint8_t>& group, int points, int place) {
    std::vector<std::uint8_t> out;
    for (std::size_t g = 0; g < group.size(); g += static_cast<std::size_t>(points))
        if (group[g + static_cast<std::size_t>(place)] == place) out.insert(out.end(), group.begin() + static_cast<std::ptrdiff_t>(g), group.begin() + static_cast<std::ptrdiff_t>(g) + points);
    return out;
}

// The maps x -> a x + b of GF(q), a in the subgroup of order d of the nonzero elements,
// with infinity (place q) fixed.
std::vector<std::uint8_t> affineSubgroup(const Field& f, int d) {
    int primitive = 0;
    for (int w = 1; w < f.q && primitive == 0; ++w) {
        int order = 1;
        for (int x = w; x != 1; x = f.times(x, w)) ++order;
        if (order == f.q - 1) primitive = w;
    }
    int step = 1;
    for (int i = 0; i < (f.q - 1) / d; ++i) step = f.times(step, primitive);
    std::vector<std::uint8_t> out;
    for (int i = 0, a = 1; i < d; ++i, a = f.times(a, step))
        for (int b = 0; b < f.q; ++b) {
            for (int x = 0; x < f.q; ++x) out.push_back(static_cast<std::uint8_t>(f.plus(f.times(a, x), b)));
            out.push_back(static_cast<std::uint8_t>(f.q));
        }
    return out;
}

// The maps x -> a^i x + b of Z_modulus, and with `fixed` one place more that every map fixes.
std::vector<std::uint8_t> multiplierGroup(int modulus, int a, bool fixed) {
    std::vector<std::uint8_t> out;
    for (int power = 1;;) {
        for (int b = 0; b < modulus; ++b) {
            for (int x = 0; x < modulus; ++x) out.push_back(static_cast<std::uint8_t>((power * x + b) % modulus));
            if (fixed) out.push_back(static_cast<std::uint8_t>(modulus));
        }
        power = power * a % modulus;
        if (power == 1) break;
    }
    return out;
}

// The order of a modulo the modulus, 0 when a is no unit.
int multiplicativeOrder(int a, int modulus) {
    if (std::gcd(a, modulus) != 1) return 0;
    int order = 1;
    for (int x = a % modulus; x != 1 % modulus; x = x * a % modulus) ++order;
    return order;
}

// The designs from groups that fit the table, made once.
const std::map<Key, Design>& groupDesigns() {
    static const std::map<Key, Design> found = [] {
        const auto start = std::chrono::steady_clock::now();
        std::map<Key, Design> out;
        for (int q = 4; q <= 37; ++q) {
            int p = 0, e = 0;
            if (!primePower(q, p, e)) continue;
            const Field f = fieldOf(q);
            std::vector<Group> groups{Group::psl, Group::pgl};
            if (e > 1) groups.insert(groups.end(), {Group::psigmal, Group::pgammal});
            for (const Group g : groups) {
                const std::vector<std::uint8_t> group = groupOf(f, g);
                const int points = q + 1;
                for (const auto& [k, t] : {std::pair{4, 3}, std::pair{5, 3}, std::pair{5, 4}, std::pair{6, 5}}) {
                    if (points > 34 + k || (t >= 4 && points > 32)) continue;
                    const Design d = leastOrbitCover(points, group, k, t);
                    if (d.empty()) continue;
                    if (k <= 5) keep(out, {points, k, t}, d);
                    keep(out, {points - 1, k - 1, t - 1}, derived(d, points));
                }
                // Steiner systems the whole group leaves out, fixing a point.
                for (const auto& [k, t] : {std::pair{4, 3}, std::pair{5, 3}}) {
                    const std::size_t size = choose(points, t) / choose(k, t);
                    if (points > 34 + k || size * choose(k, t) != choose(points, t) || (k == 5 && points != 26)) continue;
                    if (out.count({points, k, t}) && out.at({points, k, t}).size() == size) continue;
                    keep(out, {points, k, t}, exactOrbitCover(points, stabilizer(group, points, q), k, t, 5 * kCoverSteps));
                }
            }
            // Smaller groups fixing infinity, where still none is found.
            for (const auto& [k, t] : {std::pair{4, 3}, std::pair{5, 3}}) {
                const int points = q + 1;
                const std::size_t size = choose(points, t) / choose(k, t);
                if (points > 34 + k || size * choose(k, t) != choose(points, t) || (k == 5 && points != 26)) continue;
                for (int d = q - 2; d >= 1; --d)
                    if ((q - 1) % d == 0 && (!out.count({points, k, t}) || out.at({points, k, t}).size() > size))
                        keep(out, {points, k, t}, exactOrbitCover(points, affineSubgroup(f, d), k, t, 3 * kCoverSteps));
            }
        }
        // Steiner systems still missing, under x -> a x + b modulo the places (or all
        // places but one, which stays fixed), the largest groups first.
        for (const auto& [n, k, t] : {std::tuple{14, 4, 3}, std::tuple{22, 4, 3}, std::tuple{26, 4, 3}, std::tuple{34, 4, 3},
                                      std::tuple{38, 4, 3}, std::tuple{26, 5, 3}})
            for (const bool fixed : {true, false}) {
                const int modulus = n - (fixed ? 1 : 0);
                std::vector<std::pair<int, int>> multipliers;  // order, multiplier
                std::set<std::vector<int>> subgroups;
                for (int a = 1; a < modulus; ++a) {
                    const int order = multiplicativeOrder(a, modulus);
                    if (order == 0) continue;
                    std::vector<int> powers;
                    for (int i = 0, x = 1; i < order; ++i, x = x * a % modulus) powers.push_back(x);
                    std::sort(powers.begin(), powers.end());
                    if (subgroups.insert(powers).second) multipliers.emplace_back(order, a);
                }
                std::sort(multipliers.rbegin(), multipliers.rend());
                for (const auto& [order, a] : multipliers) {
                    const std::size_t size = choose(n, t) / choose(k, t);
                    if (out.count({n, k, t}) && out.at({n, k, t}).size() <= size) break;
                    keep(out, {n, k, t}, exactOrbitCover(n, multiplierGroup(modulus, a, fixed), k, t, (order == 1 ? 10 : 2) * kCoverSteps));
                }
            }
        std::cerr << "design constructions: the algebraic designs took "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s:";
        for (const auto& [key, d] : out)
            std::cerr << " C(" << std::get<0>(key) << "," << std::get<1>(key) << "," << std::get<2>(key) << ")=" << d.size();
        std::cerr << "\n";
        return out;
    }();
    return found;
}

// ---- Steiner quadruple systems ------------------------------------------------------

std::size_t quadrupleSystemSize(int v) { return static_cast<std::size_t>(v * (v - 1) * (v - 2) / 24); }

// The planes of AG(r, 2): four points summing to zero.
Design affineQuadruples(int r) {
    Design d;
    const int v = 1 << r;
    for (int a = 0; a < v; ++a)
        for (int b = a + 1; b < v; ++b)
            for (int c = b + 1; c < v; ++c)
                if (const int x = a ^ b ^ c; x > c) d.push_back(bit(a) | bit(b) | bit(c) | bit(x));
    return d;
}

// SQS(2v) from SQS(v): a copy on each half, and {a, b} of one half with {c, d} of the other
// wherever the two pairs lie in the same 1-factor of the round-robin factorization of K_v.
Design doubled(const Design& sqs, int v) {
    Design d;
    for (const Block b : sqs) {
        d.push_back(b);
        d.push_back(b << v);
    }
    const int m = v - 1;
    for (int s = 0; s < m; ++s) {
        std::vector<Block> factor{bit(s) | bit(m)};
        for (int i = 1; i <= (v - 2) / 2; ++i) factor.push_back(bit((s + i) % m) | bit((s - i + m) % m));
        for (const Block x : factor)
            for (const Block y : factor) d.push_back(x | (y << v));
    }
    dedupe(d);
    return d;
}

// ---- Mending: a design on more places, cut down ------------------------------------

// The blocks that lie within the first n places, and for the t-sets they leave unmet,
// block after block, the one through such t-sets that meets the most of them. Each block's
// count is kept in a bucket of its count and taken down as its t-sets are met.
Design cutAndMended(const Design& wider, int n, int k, int t) {
    const Block inside = allPlaces(n);
    Design d;
    for (const Block b : wider)
        if ((b & ~inside) == 0) d.push_back(b);
    std::vector<std::uint8_t> met(choose(n, t), 0);
    for (const Block b : d) forSubsets(b, t, [&](Block s) { met[rankOf(s)] = 1; });
    std::unordered_map<Block, int> gain;
    std::vector<Block> order;
    forSubsets(inside, t, [&](Block s) {
        if (met[rankOf(s)]) return;
        forSubsets(inside & ~s, k - t, [&](Block o) {
            if (gain[s | o]++ == 0) order.push_back(s | o);
        });
    });
    std::vector<std::vector<Block>> buckets(choose(k, t) + 1);
    for (const Block b : order) buckets[static_cast<std::size_t>(gain[b])].push_back(b);
    for (std::size_t g = buckets.size() - 1; g > 0;) {
        if (buckets[g].empty()) {
            --g;
            continue;
        }
        const Block b = buckets[g].back();
        buckets[g].pop_back();
        if (static_cast<std::size_t>(gain[b]) != g) continue;  // counted down since
        d.push_back(b);
        forSubsets(b, t, [&](Block s) {
            if (met[rankOf(s)]) return;
            met[rankOf(s)] = 1;
            forSubsets(inside & ~s, k - t, [&](Block o) {
                if (const int left = --gain[s | o]; left > 0) buckets[static_cast<std::size_t>(left)].push_back(s | o);
            });
        });
    }
    return d;
}

// ---- Two groups of places ----------------------------------------------------------

// A part of a product: a table design, or one block (the empty one, a block that need
// meet nothing, or every place of the group).
struct Part {
    std::size_t size = SIZE_MAX;
    const Design* design = nullptr;
    Block single = 0;
};

// The smallest part on `size` places with blocks of kk that meets every jj of them in tt.
Part partOf(const DesignLookup& best, int size, int kk, int tt, int jj) {
    Part p;
    if (kk > size || tt > jj || tt > kk) return p;
    if (kk == 0 || tt == 0 || kk == size) {
        p.size = 1;
        p.single = allPlaces(kk);
        return p;
    }
    for (int j = tt; j <= std::min(jj, kk); ++j)
        if (const Design* d = best({size, kk, tt, j}); d && d->size() < p.size) p = {d->size(), d, 0};
    return p;
}

// Places 0..a-1 and a..n-1: an m-set meets the first group in some j places, and for each
// j a product of a design on each group whose guarantees add up to t meets it. The
// cheapest split and products, with `beat` the size to come under.
Design combined(const Cell& s, const DesignLookup& best, std::size_t beat) {
    struct Choice {
        Part first, second;
    };
    std::size_t bestTotal = beat;
    int bestA = 0;
    std::vector<Choice> bestChoices;
    for (int a = 1; a < s.n; ++a) {
        const int b = s.n - a;
        std::size_t total = 0;
        std::vector<Choice> choices;
        for (int j = std::max(0, s.m - b); j <= std::min(s.m, a) && total < bestTotal; ++j) {
            Choice cheapest;
            std::size_t cost = SIZE_MAX;
            for (int k1 = std::max(0, s.k - b); k1 <= std::min(s.k, a); ++k1) {
                const int k2 = s.k - k1;
                for (int t1 = std::max(0, s.t - std::min(s.m - j, k2)); t1 <= std::min({j, k1, s.t}); ++t1) {
                    const Part first = partOf(best, a, k1, t1, j);
                    if (first.size == SIZE_MAX) continue;
                    const Part second = partOf(best, b, k2, s.t - t1, s.m - j);
                    if (second.size == SIZE_MAX) continue;
                    if (first.size * second.size < cost) {
                        cost = first.size * second.size;
                        cheapest = {first, second};
                    }
                }
            }
            if (cost == SIZE_MAX) {
                total = SIZE_MAX;
                break;
            }
            total += cost;
            choices.push_back(cheapest);
        }
        if (total < bestTotal) {
            bestTotal = total;
            bestA = a;
            bestChoices = choices;
        }
    }
    Design d;
    const auto blocks = [](const Part& p) { return p.design ? *p.design : Design{p.single}; };
    for (const Choice& c : bestChoices) {
        const Design first = blocks(c.first), second = blocks(c.second);
        for (const Block x : first)
            for (const Block y : second) d.push_back(x | (y << bestA));
    }
    dedupe(d);
    return d;
}

}  // namespace

std::vector<Design> constructedDesigns(const Cell& s, const DesignLookup& best, std::size_t beat) {
    std::vector<Design> out;
    // A design that fails its check is a fault of the construction, worth a word.
    const auto add = [&](Design d) {
        if (d.empty() || d.size() >= beat) return;
        const bool sized = std::all_of(d.begin(), d.end(), [&](Block b) { return std::popcount(b) == s.k && (b >> s.n) == 0; });
        if (!sized || coverageOf(s.n, d).leastBest[static_cast<std::size_t>(s.m)] < s.t) {
            std::cerr << "design constructions: a design for L(" << s.n << "," << s.k << "," << s.m << "," << s.t << ") fails\n";
            return;
        }
        out.push_back(std::move(d));
    };
    if (s.t == s.m) {
        const auto& fromGroups = groupDesigns();
        if (auto it = fromGroups.find({s.n, s.k, s.t}); it != fromGroups.end()) add(it->second);
        if (s.k == 4 && s.t == 3) {
            if (std::has_single_bit(static_cast<unsigned>(s.n)) && s.n >= 8) add(affineQuadruples(std::countr_zero(static_cast<unsigned>(s.n))));
            if (s.n % 2 == 0) {
                const int v = s.n / 2;
                const Design* half = best({v, 4, 3, 3});
                if (auto it = fromGroups.find({v, 4, 3}); it != fromGroups.end() && (!half || it->second.size() < half->size())) half = &it->second;
                if (half && half->size() == quadrupleSystemSize(v)) add(doubled(*half, v));
            }
        }
        for (int more = 1; more <= 3; ++more) {
            const Design* wider = best({s.n + more, s.k, s.t, s.t});
            if (auto it = fromGroups.find({s.n + more, s.k, s.t}); it != fromGroups.end() && (!wider || it->second.size() < wider->size()))
                wider = &it->second;
            if (wider && wider->size() < 2 * beat) add(cutAndMended(*wider, s.n, s.k, s.t));
        }
    }
    // The blocks through the place on fewest blocks of a design with one place, one
    // place in a block and one in a t-set more.
    if (s.t == s.m && s.k < 5)
        if (const Design* wider = best({s.n + 1, s.k + 1, s.t + 1, s.t + 1})) {
            int least = 0;
            std::size_t fewest = SIZE_MAX;
            for (int p = 0; p <= s.n; ++p) {
                const auto on = static_cast<std::size_t>(std::count_if(wider->begin(), wider->end(), [&](Block b) { return (b >> p & 1) != 0; }));
                if (on < fewest) fewest = on, least = p;
            }
            Design d;
            for (const Block b : *wider)
                if (b >> least & 1) {
                    const Block rest = b & ~bit(least);
                    d.push_back((rest & (bit(least) - 1)) | (rest >> (least + 1) << least));
                }
            add(d);
        }
    add(combined(s, best, beat));
    return out;
}

}  // namespace kesto5::wheels
