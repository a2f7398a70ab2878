/*
 * Checks how tickets are matched against a draw history, how ticket numbers are accepted or
 * refused, and what chances are given for each count of matches. The matching is tested three
 * ways: on seven draws counted by hand, on random draws against a plain loop over the cells, and
 * on a large random sample against the computed chances. Tickets come from ticketOf, histories
 * from kHistory or randomHistory, and both meet in a DrawMasks that the check reads. The random
 * tests start from fixed seeds, so a failure repeats, but adding or moving a call on the generator
 * changes the draws that follow it.
 */
#include "analysis/ticket_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/split_mix64.h"

namespace kesto5 {
namespace {

using Numbers = std::vector<int>;

// Widens the stored bytes to ints, so that they compare directly with a list written as Numbers.
Numbers numbersOf(std::span<const std::uint8_t> numbers) { return {numbers.begin(), numbers.end()}; }

// Builds the numbers of a ticket a test needs to be valid. A mistake in the test's own list throws
// with its reason, instead of going on to read a result that is not there.
TicketNumbers ticketOf(const Numbers& numbers) {
    const Outcome<TicketNumbers> t = ticketNumbersOf(numbers);
    if (!t) throw std::logic_error(t.error());
    return *t;
}

// `count` different numbers 1..39, in the order drawn.
Numbers randomNumbers(SplitMix64& random, int count) {
    Numbers pool(kNumbers);
    std::iota(pool.begin(), pool.end(), 1);
    // A shuffle stopped after `count` steps: step k picks among the places k..38, so a number
    // already taken cannot come again. If the first pick is place 4, then 5 moves to the front, 1
    // takes its place, and the second step chooses from places 1..38.
    for (int k = 0; k < count; ++k)
        std::swap(pool[static_cast<std::size_t>(k)], pool[static_cast<std::size_t>(k + random.uniform(kNumbers - k))]);
    pool.resize(static_cast<std::size_t>(count));
    return pool;
}

std::vector<Draw> randomHistory(SplitMix64& random, int draws) {
    std::vector<Draw> history;
    for (int i = 0; i < draws; ++i) {
        // Six different numbers are taken at once and the last serves as the bonus, so the bonus
        // never repeats a regular number of its draw.
        const Numbers n = randomNumbers(random, 6);
        history.push_back(makeDraw(n[0], n[1], n[2], n[3], n[4], n[5]));
    }
    return history;
}

// Seven draws whose matches against 1 2 3 4 5 can be counted by eye.
const std::vector<Draw> kHistory = {
    makeDraw(1, 2, 3, 4, 5, 6),        // 0: five, the bonus 6 not played
    makeDraw(1, 2, 3, 10, 11, 4),      // 1: three, and the bonus 4 is played
    makeDraw(7, 8, 9, 10, 11, 1),      // 2: none, but the bonus 1 is played
    makeDraw(5, 12, 13, 14, 15, 16),   // 3: one
    makeDraw(15, 4, 3, 20, 21, 22),    // 4: two, stored out of order
    makeDraw(2, 3, 4, 5, 39, 1),       // 5: four, and the bonus 1
    makeDraw(30, 31, 32, 33, 34, 35),  // 6: none, the newest draw
};

// Builds an expected DrawResult. `matched` must be ascending, whatever the order of the draw's
// cells, and only as many entries of matchedNumbers are written as it holds; the rest stay as
// DrawResult starts them.
DrawResult result(int index, const Numbers& matched, bool bonus) {
    DrawResult r;
    r.historyIndex = index;
    r.matched = static_cast<int>(matched.size());
    r.bonus = bonus;
    std::copy(matched.begin(), matched.end(), r.matchedNumbers.begin());
    return r;
}

// One case and what checkTicket must give for it. `matches[j]` counts the draws in range with j
// regular matches, and `matchesWithBonus[j]` those among them whose bonus is played too. `hits`
// holds the draws with three matches or more, while `bestDraws` lists the draws that reach
// `bestMatch`, even when that is 0. `newest` and `bestMatch` are empty when the range holds no
// draw.
struct Expected {
    const char* name;
    Ticket ticket;
    int firstDraw;
    int draws;
    std::array<int, kMatchLevels> matches;
    std::array<int, kMatchLevels> matchesWithBonus;
    std::vector<DrawResult> hits;
    std::optional<DrawResult> newest;
    std::optional<int> bestMatch;
    std::vector<int> bestDraws;
};

TEST(TicketCheck, HandCountedMatchesOverOpenAndClosedRanges) {
    const TicketNumbers low = ticketOf({5, 4, 3, 2, 1});
    const TicketNumbers pairs = ticketOf({30, 31, 12, 13, 36});
    // For draws 1 to 4 the ticket 1 2 3 4 5 matches 3, 0, 1 and 2 numbers, so levels 0 to 3 count
    // one draw each. The bonus is played in draws 1 and 2, which adds one at levels 3 and 0.
    const Expected cases[] = {
        {"open from the first draw", {low, 0, {}, ""}, 0, 7, {2, 1, 1, 1, 1, 1}, {1, 0, 0, 1, 1, 0},
         {result(0, {1, 2, 3, 4, 5}, false), result(1, {1, 2, 3}, true), result(5, {2, 3, 4, 5}, true)},
         result(6, {}, false), 5, {0}},
        {"closed, draws 1 to 4", {low, 1, 4, ""}, 1, 4, {1, 1, 1, 1, 0, 0}, {1, 0, 0, 1, 0, 0},
         {result(1, {1, 2, 3}, true)}, result(4, {3, 4}, false), 3, {1}},
        {"one draw, the bonus alone", {low, 2, 2, ""}, 2, 1, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {},
         result(2, {}, true), 0, {2}},
        {"open from the newest draw", {low, 6, {}, ""}, 6, 1, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {},
         result(6, {}, false), 0, {6}},
        {"its last draw not drawn yet", {low, 4, 100, ""}, 4, 3, {1, 0, 1, 0, 1, 0}, {0, 0, 0, 0, 1, 0},
         {result(5, {2, 3, 4, 5}, true)}, result(6, {}, false), 4, {5}},
        {"starting after the newest draw", {low, 7, {}, ""}, 7, 0, {}, {}, {}, {}, {}, {}},
        {"ending before it starts", {low, 3, 2, ""}, 3, 0, {}, {}, {}, {}, {}, {}},
        {"best below a hit: two, twice", {pairs, 0, {}, ""}, 0, 7, {5, 0, 2, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {},
         result(6, {30, 31}, false), 2, {3, 6}},
    };
    const DrawMasks masks(kHistory);
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.name);
        const TicketCheck c = checkTicket(e.ticket, masks);
        EXPECT_EQ(c.numbers, e.ticket.numbers);
        EXPECT_EQ(c.firstDraw, e.firstDraw);
        EXPECT_EQ(c.draws, e.draws);
        EXPECT_EQ(c.matches, e.matches);
        EXPECT_EQ(c.matchesWithBonus, e.matchesWithBonus);
        EXPECT_EQ(c.hits, e.hits);
        EXPECT_EQ(c.newest, e.newest);
        EXPECT_EQ(c.bestMatch, e.bestMatch);
        EXPECT_EQ(c.bestDraws, e.bestDraws);
        // A draw falls on exactly one level, so the levels add up to the draws checked; the bonus
        // counts are a part of these and are not added.
        EXPECT_EQ(std::accumulate(c.matches.begin(), c.matches.end(), 0), c.draws);
    }
    // Many tickets at once give what each gives alone.
    std::vector<Ticket> tickets;
    for (const Expected& e : cases) tickets.push_back(e.ticket);
    const std::vector<TicketCheck> all = checkTickets(tickets, kHistory);
    ASSERT_EQ(all.size(), tickets.size());
    for (std::size_t k = 0; k < tickets.size(); ++k) EXPECT_EQ(all[k].hits, checkTicket(tickets[k], masks).hits);

    // A combination is checked against every draw.
    const TicketCheck combination = checkCombination(low, masks);
    // The first case is open from draw 0 with the same numbers, so its counts must come out here
    // again.
    EXPECT_EQ(combination.draws, 7);
    EXPECT_EQ(combination.matches, cases[0].matches);
}

TEST(TicketCheck, OneDrawResult) {
    const DrawMasks masks(kHistory);
    // The draw is stored as 15, 4, 3 and the result lists 3, 4, 15. Its bonus 22 is on the ticket
    // but sets only the flag and is not among the matches.
    EXPECT_EQ(drawResultOf(ticketOf({3, 4, 15, 22, 39}), masks, 4), result(4, {3, 4, 15}, true));
    EXPECT_EQ(numbersOf(drawResultOf(ticketOf({1, 2, 3, 4, 5}), masks, 5).numbers()), (Numbers{2, 3, 4, 5}));
    // A draw with empty cells (0) matches nothing and has no bonus.
    const std::vector<Draw> empty{Draw{}};
    EXPECT_EQ(drawResultOf(ticketOf({1, 2, 3, 4, 5}), DrawMasks(empty), 0), result(0, {}, false));
}

// The masks against counting by hand, Draw::contains, on random draws and ranges.
TEST(TicketCheck, MasksAgreeWithPlainCountingOnRandomDraws) {
    SplitMix64 random(15);
    const std::vector<Draw> history = randomHistory(random, 2000);
    const DrawMasks masks(history);
    for (int trial = 0; trial < 200; ++trial) {
        // First draws run from -50 to 2049 over a history of 0..1999, so some tickets start before
        // it and some after its end. The braces evaluate from left to right, which fixes the order
        // of the two uses of the generator.
        Ticket ticket{ticketOf(randomNumbers(random, 5)), random.uniform(2100) - 50, std::nullopt, ""};
        if (random.uniform(2) == 0) ticket.lastDraw = ticket.firstDraw + random.uniform(2000);
        const TicketCheck c = checkTicket(ticket, masks);
        std::array<int, kMatchLevels> matches{}, withBonus{};
        std::vector<int> hitDraws;
        const int first = std::max(ticket.firstDraw, 0);
        const int last = std::min(ticket.lastDraw.value_or(1999), 1999);
        for (int i = first; i <= last; ++i) {
            int matched = 0;
            // Only the five regular cells count as matches; the bonus is looked up separately
            // below.
            for (const std::uint8_t n : ticket.numbers) matched += history[static_cast<std::size_t>(i)].contains(n, 5);
            const bool bonus = std::ranges::count(ticket.numbers, history[static_cast<std::size_t>(i)].bonus()) == 1;
            ++matches[static_cast<std::size_t>(matched)];
            withBonus[static_cast<std::size_t>(matched)] += bonus;
            if (matched >= 3) hitDraws.push_back(i);
        }
        // An open ticket from draw 2040 gives 1999 - 2040 + 1 = -40, which must be reported as 0
        // draws.
        EXPECT_EQ(c.draws, std::max(last - first + 1, 0));
        EXPECT_EQ(c.matches, matches);
        EXPECT_EQ(c.matchesWithBonus, withBonus);
        std::vector<int> checkedHits;
        for (const DrawResult& h : c.hits) checkedHits.push_back(h.historyIndex);
        EXPECT_EQ(checkedHits, hitDraws);
    }
}

TEST(TicketNumbers, FiveDifferentNumbersOrAOneLineReason) {
    EXPECT_EQ(numbersOf(ticketOf({39, 1, 20, 7, 8})), (Numbers{1, 7, 8, 20, 39}));
    struct Bad {
        Numbers numbers;
        std::string reason;
    };
    // The numbers are plain ints, so -2 and 40 reach the check as they are and the reason can name
    // them. Each list gives one reason, even where a number is repeated four times over.
    const Bad cases[] = {
        {{1, 2, 3, 4}, "five numbers are needed, 4 are given"},
        {{1, 2, 3, 4, 5, 6}, "five numbers are needed, 6 are given"},
        {{7}, "five numbers are needed, 1 is given"},
        {{}, "five numbers are needed, 0 are given"},
        {{0, 1, 2, 3, 4}, "0 is not a number 1..39"},
        {{1, 2, 3, 4, 40}, "40 is not a number 1..39"},
        {{1, -2, 3, 4, 5}, "-2 is not a number 1..39"},
        {{7, 1, 2, 7, 3}, "7 is given more than once"},
        {{9, 9, 9, 9, 9}, "9 is given more than once"},
    };
    for (const Bad& b : cases) {
        const Outcome<TicketNumbers> t = ticketNumbersOf(b.numbers);
        // The error is read only once the outcome is known to be a failure, so a wrongly accepted
        // list ends the test here.
        ASSERT_FALSE(t) << b.reason;
        EXPECT_EQ(t.error(), b.reason);
    }
}

TEST(MatchChances, HandValuesAndTheirSums) {
    const std::array<double, kMatchLevels> p = matchChances();
    const double all = 575757;  // C(39,5)
    // The ways to match j numbers are C(5,j) * C(34,5-j): j of the ticket's five are drawn and the
    // other 5-j come from the 34 not played. For j = 3 that is 10 * 561 = 5610.
    const std::array<double, kMatchLevels> hand{278256 / all, 231880 / all, 59840 / all, 5610 / all, 170 / all, 1 / all};
    for (std::size_t j = 0; j < kMatchLevels; ++j) EXPECT_DOUBLE_EQ(p[j], hand[j]) << j;
    EXPECT_NEAR(std::accumulate(p.begin(), p.end(), 0.0), 1.0, 1e-15);

    // With the bonus: the five numbers hold the bonus with chance 5/39 in all, never
    // beside five regular matches.
    const std::array<double, kMatchLevels> b = matchWithBonusChances();
    // After j matches, 5-j of the ticket's numbers are among the 34 left for the bonus, so the
    // chance of level j is multiplied by (5-j)/34. That gives 5/34 at level 0, 1/34 at level 4 and
    // exactly 0 at level 5.
    EXPECT_DOUBLE_EQ(b[0], hand[0] * 5 / 34);
    EXPECT_DOUBLE_EQ(b[4], hand[4] / 34);
    EXPECT_EQ(b[5], 0.0);
    EXPECT_NEAR(std::accumulate(b.begin(), b.end(), 0.0), 5.0 / 39, 1e-15);
}

// The law behind the chances, by simulation: fair random draws match a ticket as often
// as the chances say, each count within four standard deviations.
TEST(MatchChances, FairDrawsMatchAsOftenAsTheChancesSay) {
    SplitMix64 random(1997);
    constexpr int kDraws = 200000;
    const TicketCheck c = checkCombination(ticketOf({3, 9, 17, 28, 36}), DrawMasks(randomHistory(random, kDraws)));
    const std::array<double, kMatchLevels> p = matchChances();
    const std::array<double, kMatchLevels> b = matchWithBonusChances();
    for (std::size_t j = 0; j < kMatchLevels; ++j) {
        for (const auto& [observed, chance] : {std::pair{c.matches[j], p[j]}, std::pair{c.matchesWithBonus[j], b[j]}}) {
            const double expected = kDraws * chance;
            // The variance of a count is expected * (1 - chance). The added 1 leaves room for
            // whole counts where little is expected: five matches are expected 200000/575757 =
            // 0.35 times, and the bound of about 3.4 lets up to three pass.
            EXPECT_LE(std::abs(observed - expected), 4 * std::sqrt(expected * (1 - chance)) + 1)
                << "j " << j << ": " << observed << " against " << expected;
        }
    }
}

}  // namespace
}  // namespace kesto5
