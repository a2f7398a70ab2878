#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "platform/headless/headless_host.h"
#include "resources/command_ids.h"
#include "stand_in_glyphs.h"
#include "view_test_support.h"
#include "views/session.h"
#include "views/random_generator_view.h"

namespace kesto5 {
namespace {

using namespace commands;

using Pick = std::array<std::uint8_t, 5>;

// The digits as they should look, 7 rows of 3 dots, top row first.
constexpr std::array<std::array<const char*, 7>, 10> kGlyphs{{
    {"XXX", "X.X", "X.X", "X.X", "X.X", "X.X", "XXX"},
    {".X.", ".X.", ".X.", ".X.", ".X.", ".X.", ".X."},
    {"XXX", "X.X", "..X", ".X.", "X..", "X..", "XXX"},
    {"XXX", "X.X", "..X", ".XX", "..X", "X.X", "XXX"},
    {"X..", "X.X", "X.X", "XXX", "..X", "..X", "..X"},
    {"XXX", "X..", "X..", "XXX", "..X", "X.X", "XXX"},
    {"XXX", "X.X", "X..", "X..", "XXX", "X.X", "XXX"},
    {"XXX", "..X", "..X", ".X.", ".X.", "X..", "X.."},
    {"XXX", "X.X", "XXX", ".X.", "XXX", "X.X", "XXX"},
    {"XXX", "X.X", "XXX", "..X", "..X", "X.X", "XXX"},
}};

bool dot(int digit, int row, int column) { return kGlyphs[static_cast<std::size_t>(digit)][static_cast<std::size_t>(row)][column] == 'X'; }

struct Box {
    int left, top, right, bottom;
    Colour border, digits;
};

// By place in ascending order: top, bottom, top, bottom, top.
constexpr std::array<Box, 5> kBoxes{{
    {18, 10, 140, 180, colours::yellow, colours::blue},
    {138, 208, 260, 378, colours::green, colours::orange},
    {258, 10, 380, 180, colours::cyan, colours::magenta},
    {378, 208, 500, 378, colours::magenta, colours::yellow},
    {498, 10, 620, 180, colours::red, colours::green},
}};

// The left edge of the dot in glyph column `column` of the tens (or units) place of box j.
int dotLeft(int j, bool tens, int column) { return 120 * j + (tens ? 44 : 87) + 10 * column; }
int dotTop(int j, int row) { return kBoxes[static_cast<std::size_t>(j)].top + 18 + 19 * row; }

struct RandomView : test::RunningProgram<> {
    explicit RandomView(const Pick& pick) {
        session.state().randomPick = pick;
        host.pressButton(kOpenRandomGenerator);
        host.pumpRepaints();
    }

    // Checks that box j shows `number` in its colours: the 5-pixel border, and every dot
    // of the digits a block of 10 by 20 pixels (a block's last row is the next one's first),
    // with nothing in the tens place of a one-digit number.
    void expectShows(int j, int number) const {
        const Box& box = kBoxes[static_cast<std::size_t>(j)];
        const Framebuffer& fb = host.topFramebuffer();
        EXPECT_TRUE(test::boxOutlineAt(fb, box.left, box.top, box.right, box.bottom, 5, box.border)) << "box " << j;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 3; ++column)
                for (const bool tens : {true, false}) {
                    const int digit = tens ? number / 10 : number % 10;
                    const bool shown = (!tens || number >= 10) && dot(digit, row, column);
                    const int left = dotLeft(j, tens, column), top = dotTop(j, row);
                    EXPECT_TRUE(shown ? test::filledWith(fb, Rect{left, top, left + 10, top + 20}, box.digits)
                                      : test::filledWith(fb, Rect{left, top + 1, left + 10, top + 19}, colours::lightGrey))
                        << number << (tens ? " tens" : " units") << " row " << row << " column " << column;
                }
    }
};

// Two picks that between them show every digit in both places.
TEST(RandomGeneratorView, ShowsTheSortedPickInDotMatrixDigits) {
    const struct {
        Pick pick;
        std::array<int, 5> sorted;
    } cases[] = {
        {{30, 10, 20, 5, 7}, {5, 7, 10, 20, 30}},
        {{39, 14, 26, 38, 1}, {1, 14, 26, 38, 39}},
    };
    for (const auto& c : cases) {
        RandomView v(c.pick);
        Pick expected{};
        std::copy(c.sorted.begin(), c.sorted.end(), expected.begin());
        EXPECT_EQ(v.session.state().randomPick, expected) << "sorted in place by the paint";
        EXPECT_TRUE(test::frameAt(v.host.topFramebuffer(), 1, 1, 636, 438, 3, colours::magenta));
        for (int j = 0; j < 5; ++j) {
            SCOPED_TRACE(testing::Message() << "place " << j);
            v.expectShows(j, c.sorted[static_cast<std::size_t>(j)]);
        }
    }
}

// "Generate New Random Numbers" draws a new pick and repaints the area above the buttons, which then
// shows it sorted; leaving and reopening the view keeps the pick.
TEST(RandomGeneratorView, NewPickAndReopening) {
    RandomView v({1, 2, 3, 4, 5});
    v.session.state().randomPick = {0, 0, 0, 0, 0};  // no pick: the button must make one
    const std::size_t paints = v.host.paintLog().size();
    ASSERT_TRUE(v.host.pressButton(kGenerateRandomPick));
    const Pick drawn = v.session.state().randomPick;
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 5u);
    for (int n : drawn) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 39);
    }
    v.host.pumpRepaints();
    ASSERT_EQ(v.host.paintLog().size(), paints + 1);
    EXPECT_EQ(v.host.paintLog().back(), kRepaintRect);
    Pick sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(v.session.state().randomPick, sorted);
    for (int j = 0; j < 5; ++j) v.expectShows(j, sorted[static_cast<std::size_t>(j)]);

    ASSERT_TRUE(v.host.pressButton(kExitView));
    v.host.pumpRepaints();
    ASSERT_TRUE(v.host.pressButton(kOpenRandomGenerator));
    v.host.pumpRepaints();
    EXPECT_EQ(v.session.state().randomPick, sorted);
    for (int j = 0; j < 5; ++j) v.expectShows(j, sorted[static_cast<std::size_t>(j)]);
}

}  // namespace
}  // namespace kesto5
