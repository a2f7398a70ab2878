/*
 * Checks the wheel analysis against results worked out by hand and, near the end, against a count
 * of every possible draw. Tickets come from short hand-made lists or from makeWheel, and go
 * through checkTickets or checkWheel, whose result answers holds({t, m}): whether any m of the
 * wheel's numbers drawn leave some ticket with at least t of them. CheckedWheel::of and makeWheel
 * return an Outcome, so the tests assert success before they read a wheel and failure before they
 * read its error. The tests share no state, only the two small helpers that build tickets and runs
 * of numbers.
 */
#include "analysis/wheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/wheel_designs.h"
#include "base/split_mix64.h"

namespace kesto5 {
namespace {

using Numbers = std::vector<int>;
using Places = std::vector<std::uint8_t>;

// The casts are needed because a braced list does not accept an int variable where a std::uint8_t
// is stored.
TicketNumbers ticket(int a, int b, int c, int d, int e) {
    return {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
            static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(e)};
}

// Both ends are included, so range(1, 9) has nine places; a last below first gives an empty list.
Places range(int first, int last) {
    Places p;
    for (int n = first; n <= last; ++n) p.push_back(static_cast<std::uint8_t>(n));
    return p;
}

TEST(WheelCheck, TwoTicketsSharingANumberGiveThreeIfFiveOnNineButNotThreeIfFour) {
    const std::vector<TicketNumbers> tickets = {ticket(1, 2, 3, 4, 5), ticket(5, 6, 7, 8, 9)};
    const WheelCheck check = checkTickets(tickets);
    EXPECT_EQ(check.numbers, range(1, 9));
    // Without 5 drawn, five numbers split over two sides of four, so one side has three. With 5
    // drawn, the other four split 2 and 2 at worst, and 5 makes three on either ticket.
    EXPECT_TRUE(check.holds({3, 5}));
    EXPECT_FALSE(check.holds({3, 4}));  // 1 2 6 7: two on each ticket
    EXPECT_TRUE(check.holds({2, 4}));
    EXPECT_TRUE(check.holds({1, 1}));
    EXPECT_FALSE(check.holds({2, 2}));  // 1 and 6 share no ticket
    // Least best matches for 0..5 of the nine drawn, by hand: 0, 1, 1, 2, 2, 3.
    EXPECT_EQ(check.wins.leastBest, (std::array<int, 6>{0, 1, 1, 2, 2, 3}));
    // Of the 36 pairs, the 4 x 4 that take one number from each side without 5 miss.
    EXPECT_DOUBLE_EQ(check.wins.share[2][1], 16.0 / 36.0);
    // The remaining 20 pairs lie on one ticket: each ticket holds 10 pairs, and the two share no
    // pair because they share only one number.
    EXPECT_DOUBLE_EQ(check.wins.share[2][2], 20.0 / 36.0);
}

TEST(WheelCheck, EveryGuaranteeFailsOnNumbersNoTicketHolds) {
    const std::vector<TicketNumbers> tickets = {ticket(1, 2, 3, 4, 5)};
    // The wheel's numbers are passed separately from the tickets, which is how 6 can belong to the
    // wheel and yet be on no ticket.
    const WheelCheck check = checkWheel(range(1, 6), {}, tickets);
    EXPECT_FALSE(check.holds({1, 1}));  // 6 alone is on no ticket
    EXPECT_TRUE(check.holds({1, 2}));
    // Five of the six numbers leave out just one, so at least four of them are on the ticket. The
    // draw 1 2 3 4 6 has exactly four, which is why 5 if 5 fails below.
    EXPECT_TRUE(check.holds({4, 5}));
    EXPECT_FALSE(check.holds({5, 5}));
}

// The projective plane of order 4 holds every pair on exactly one ticket, so no ticket
// can go: the pairs only it held are then on none.
TEST(WheelCheck, APlaneWithAnyTicketTakenAwayFailsItsGuarantee) {
    // The plane has 21 points and 21 lines of five. Each line holds 10 pairs, and 21 x 10 = 210 is
    // the number of pairs of 21 numbers, so none is held twice. The numbers run from 10 to 30, so
    // a mix-up of places and numbers would show.
    Numbers numbers(21);
    std::iota(numbers.begin(), numbers.end(), 10);
    const Outcome<CheckedWheel> wheel = makeWheel(numbers, {}, {2, 2});
    ASSERT_TRUE(wheel) << wheel.error();
    ASSERT_EQ(wheel->tickets().size(), 21u);
    for (std::size_t gone = 0; gone < wheel->tickets().size(); ++gone) {
        std::vector<TicketNumbers> fewer = wheel->tickets();
        // Each round erases from a fresh copy, so exactly one ticket is gone at a time and 20
        // remain.
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(gone));
        EXPECT_FALSE(checkWheel(wheel->check().numbers, {}, fewer).holds({2, 2})) << gone;
        // The same short list must also be refused when a wheel is made from it, not just reported
        // as failing by the check.
        EXPECT_FALSE(CheckedWheel::of(wheel->numbers(), {}, {2, 2}, fewer));
    }
}

TEST(WheelCheck, AWheelMissingATicketIsNeverMade) {
    const std::vector<TicketNumbers> tickets = {ticket(1, 2, 3, 4, 5)};
    // A draw such as 1 6 7 8 9 matches the single ticket in one number only, far from the three
    // promised.
    const Outcome<CheckedWheel> wheel = CheckedWheel::of(range(1, 9), {}, {3, 5}, tickets);
    ASSERT_FALSE(wheel);
    EXPECT_EQ(wheel.error(), "the tickets do not give 3 if 5 on their numbers");
}

TEST(WheelCheck, KeysMakeTheGuaranteeHoldWhenTheyAreDrawn) {
    // The key 9 on both tickets; the other places of each hold 1 2 3 4 and 5 6 7 8.
    const std::vector<TicketNumbers> tickets = {ticket(1, 2, 3, 4, 9), ticket(5, 6, 7, 8, 9)};
    // With keys, holds({t, m}) counts the keys among the m drawn and looks only at draws that
    // contain all of them.
    const WheelCheck keyed = checkWheel(range(1, 9), Places{9}, tickets);
    // With 9 drawn and three of the other eight, a side holds two of them: 3 if 4.
    EXPECT_TRUE(keyed.holds({3, 4}));
    // The key and two from each side give 9 and two more on either ticket, which is three and not
    // four.
    EXPECT_FALSE(keyed.holds({4, 5}));  // 9, 1, 2, 5, 6
    EXPECT_FALSE(keyed.holds({1, 1}));  // no guarantee at or below the keys
    const WheelCheck plain = checkWheel(range(1, 9), {}, tickets);
    EXPECT_FALSE(plain.holds({3, 4}));  // 1 2 5 6 without the key
    // The table of wins covers draws with and without the key, so naming a key must leave it
    // unchanged.
    EXPECT_EQ(keyed.wins.leastBest, plain.wins.leastBest);
}

TEST(WheelCheck, MadeWheelsPutTheNumbersInTheDesignsPlacesInTheOrderGiven) {
    // The numbers are deliberately out of order, so that sorting them before they are put in the
    // design's places would be caught.
    const Numbers numbers = {30, 2, 17, 9, 39, 11, 25, 4, 13, 8};
    const Outcome<CheckedWheel> wheel = makeWheel(numbers, {}, {3, 4});
    ASSERT_TRUE(wheel) << wheel.error();
    // The arguments are places, ticket size, t and m: 10 numbers, 5 on a ticket, 3 if 4.
    const WheelDesign* design = findWheelDesign(10, 5, 3, 4);
    ASSERT_NE(design, nullptr);
    ASSERT_EQ(wheel->tickets().size(), design->tickets);
    const std::vector<PlaceMask> blocks = designBlocks(*design);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        std::vector<std::uint8_t> expected;
        // Bit p of a block stands for the p-th number given, counted from 0: a block with bits 0
        // and 2 set holds 30 and 17. The result is sorted because tickets keep their numbers
        // ascending while the wheel keeps the order given.
        for (int p = 0; p < 10; ++p)
            if (blocks[i] >> p & 1) expected.push_back(static_cast<std::uint8_t>(numbers[static_cast<std::size_t>(p)]));
        std::ranges::sort(expected);
        EXPECT_TRUE(std::ranges::equal(wheel->tickets()[i], expected)) << i;
    }
    EXPECT_EQ(wheel->numbers(), Places(numbers.begin(), numbers.end()));
}

TEST(WheelCheck, KeyedWheelsHoldTheKeysOnEveryTicket) {
    const Numbers numbers = {3, 7, 11, 15, 19, 23, 27, 31, 35, 39};
    const Outcome<CheckedWheel> wheel = makeWheel(numbers, Numbers{19, 3}, {4, 5});
    ASSERT_TRUE(wheel) << wheel.error();
    // wheelSize takes the count of numbers, the count of keys and the guarantee, and must foretell
    // the size without the wheel being made.
    EXPECT_EQ(static_cast<int>(wheel->tickets().size()), *wheelSize(10, 2, {4, 5}));
    for (const TicketNumbers& t : wheel->tickets()) {
        EXPECT_NE(std::ranges::find(t, 3), t.end());
        EXPECT_NE(std::ranges::find(t, 19), t.end());
    }
    EXPECT_TRUE(wheel->check().holds({4, 5}));
    // The keys come back in the order they were given, 19 before 3, although the numbers were
    // given ascending.
    EXPECT_EQ(wheel->keys(), (Places{19, 3}));
}

TEST(WheelCheck, GuaranteesThatCannotBeGivenSayTheNearestThatCan) {
    const Numbers twelve = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Numbers all(39);
    std::iota(all.begin(), all.end(), 1);
    struct Case {
        Numbers numbers;
        Numbers keys;
        Guarantee guarantee;
        std::string error;
    };
    // Each row breaks one rule and expects the whole message. The last row takes its ticket count
    // from wheelSize, so a smaller design in the table does not break the test.
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, {}, {3, 4}, "a wheel takes 6 to 39 numbers, 5 are given"},
        {{1, 2, 3, 4, 5, 40}, {}, {3, 4}, "40 is not a number 1..39"},
        {{1, 2, 3, 4, 5, 5}, {}, {3, 4}, "5 is given more than once"},
        {twelve, {13}, {3, 4}, "the key 13 is not one of the wheel's numbers"},
        {twelve, {1, 1}, {3, 4}, "the key 1 is given more than once"},
        {twelve, {1, 2, 3, 4, 5}, {5, 5}, "a wheel takes at most 4 keys, 5 are given"},
        {twelve, {1, 2}, {2, 4},
         "with 2 keys every ticket holds 2 when the keys are drawn, so 2 if 4 says nothing; the nearest the program "
         "gives is 3 if 4 (" + std::to_string(*wheelSize(12, 2, {3, 4})) + " tickets)"},
    };
    for (const Case& c : cases) {
        const Outcome<CheckedWheel> wheel = makeWheel(c.numbers, c.keys, c.guarantee);
        ASSERT_FALSE(wheel) << c.error;
        EXPECT_EQ(wheel.error(), c.error);
    }
    // Every 5 of 39 on a ticket is all 575,757 tickets.
    const Outcome<CheckedWheel> huge = makeWheel(all, {}, {5, 5});
    ASSERT_FALSE(huge);
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // message and leaves open which guarantee is named as nearest.
    EXPECT_EQ(huge.error().rfind("5 if 5 on 39 numbers takes more than 5000 tickets; the nearest the program gives is ", 0), 0u)
        << huge.error();
}

TEST(WheelCheck, GuaranteesAreReadAsTIfM) {
    EXPECT_EQ(parseGuarantee("3if4"), (Guarantee{3, 4}));
    EXPECT_EQ(parseGuarantee("2 if 5"), (Guarantee{2, 5}));
    // The refused texts cover t above m, t of zero, m above the five drawn, a wrong or absent
    // word, nothing at all, and a digit too many at the end.
    for (const char* bad : {"4if3", "0if2", "3if6", "3of4", "34", "", "3if44"}) EXPECT_FALSE(parseGuarantee(bad)) << bad;
    EXPECT_EQ(guaranteeText({3, 4}), "3 if 4");
}

// Every draw of the game, counted one at a time: the table of wins, the keyed least
// matches and the chance of the condition must come out as the check gives them.
TEST(WheelCheck, TheTableOfWinsIsWhatEveryDrawOfTheGameGives) {
    // The fixed seed gives the same pools and tickets on every run, so a failure can be repeated.
    SplitMix64 random(7);
    struct Case {
        int numbers;
        int tickets;
        int keys;
    };
    for (const Case c : {Case{6, 2, 0}, Case{8, 3, 1}, Case{11, 4, 2}}) {
        std::vector<int> pool(39);
        std::iota(pool.begin(), pool.end(), 1);
        // A partial shuffle: place i is swapped with one at or after it, so the first c.numbers
        // places end up as a sample without repeats.
        for (int i = 0; i < c.numbers; ++i) std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(i + random.uniform(39 - i))]);
        const Places numbers(pool.begin(), pool.begin() + c.numbers);
        const Places keys(numbers.begin(), numbers.begin() + c.keys);
        std::vector<TicketNumbers> tickets;
        for (int i = 0; i < c.tickets; ++i) {
            Places p = numbers;
            for (int j = 0; j < 5; ++j) std::swap(p[static_cast<std::size_t>(j)], p[static_cast<std::size_t>(j + random.uniform(c.numbers - j))]);
            TicketNumbers t{};
            std::copy_n(p.begin(), 5, t.begin());
            for (std::size_t k = 0; k < keys.size(); ++k)
                if (std::ranges::find(t, keys[k]) == t.end()) t[4 - k] = keys[k];
            std::ranges::sort(t);
            tickets.push_back(t);
        }
        const WheelCheck check = checkWheel(numbers, keys, tickets);
        std::array<std::array<double, 6>, 6> draws{};
        // Six is above any possible match, so a value still at 6 means that no draw of that kind
        // was seen.
        std::array<int, 6> least{6, 6, 6, 6, 6, 6};
        std::array<int, 6> leastKeyed{6, 6, 6, 6, 6, 6};
        std::array<double, 6> condition{};
        const auto in = [](const Places& set, int n) { return std::ranges::find(set, n) != set.end(); };
        int d[5];
        // Each number starts above the one before and stops where room is left for the rest, so
        // each of the 575,757 draws is visited once, in ascending order.
        for (d[0] = 1; d[0] <= 35; ++d[0])
            for (d[1] = d[0] + 1; d[1] <= 36; ++d[1])
                for (d[2] = d[1] + 1; d[2] <= 37; ++d[2])
                    for (d[3] = d[2] + 1; d[3] <= 38; ++d[3])
                        for (d[4] = d[3] + 1; d[4] <= 39; ++d[4]) {
                            int among = 0, keysDrawn = 0;
                            for (const int n : d) among += in(numbers, n), keysDrawn += in(keys, n);
                            int best = 0;
                            for (const TicketNumbers& t : tickets) {
                                int held = 0;
                                for (const int n : d) held += std::ranges::find(t, n) != t.end();
                                best = std::max(best, held);
                            }
                            draws[static_cast<std::size_t>(among)][static_cast<std::size_t>(best)] += 1;
                            least[static_cast<std::size_t>(among)] = std::min(least[static_cast<std::size_t>(among)], best);
                            // Only draws that hold all the keys count here; with no keys, 0 == 0
                            // lets every draw through.
                            if (keysDrawn == c.keys) {
                                auto& l = leastKeyed[static_cast<std::size_t>(among)];
                                l = std::min(l, best);
                                // The condition is "at least m of the wheel's numbers", so a draw
                                // with three of them adds to m = 0, 1, 2 and 3.
                                for (int m = 0; m <= among; ++m) condition[static_cast<std::size_t>(m)] += 1;
                            }
                        }
        for (int j = 0; j <= 5; ++j) {
            const auto J = static_cast<std::size_t>(j);
            // Never zero, as the pools have 6 to 11 numbers: for 6 numbers and j = 5 it is 6
            // draws.
            const double total = std::accumulate(draws[J].begin(), draws[J].end(), 0.0);
            EXPECT_EQ(check.wins.draws[J], total) << c.numbers << " " << j;
            EXPECT_EQ(check.wins.leastBest[J], least[J]) << c.numbers << " " << j;
            // With two keys, no draw with fewer than two of the wheel's numbers can hold both, and
            // the check reports such rows as -1.
            EXPECT_EQ(check.leastWithKeys[J], leastKeyed[J] == 6 ? -1 : leastKeyed[J]) << c.numbers << " " << j;
            // The share is turned back into a count of draws, so the tolerance is a tiny part of
            // one draw.
            for (std::size_t b = 0; b <= 5; ++b) EXPECT_NEAR(check.wins.share[J][b] * total, draws[J][b], 1e-6) << j << " " << b;
            // Fewer drawn numbers than keys cannot include all the keys, so the chance is compared
            // only from j = c.keys up.
            if (j >= c.keys) {
                EXPECT_NEAR(conditionChance(c.numbers, c.keys, j), condition[J] / 575757.0, 1e-12) << j;
            }
        }
    }
}

}  // namespace
}  // namespace kesto5
