/*
 * Checks the rules for entering one draw: which grid number a pixel stands for, how an entry
 * starts, and how choosing regular numbers or the bonus changes it. The functions share a
 * SelectionState, whose entryBuffer holds five regular numbers in ascending order, with zeros for
 * empty places in front, and then the bonus. startEntry fills that buffer, toggleRegular and
 * chooseBonus edit it, and checkEntry sets entryIncomplete from it, so the tests call checkEntry
 * before they read the flag or the message.
 */
#include "analysis/draw_entry.h"

#include <gtest/gtest.h>

#include "test_archives.h"

namespace kesto5 {
namespace {

SelectionState withBuffer(const Draw& d) {
    SelectionState s;
    s.entryBuffer = d;
    return s;
}

TEST(GridNumberAt, CellsEdgesAndTheMissingCells) {
    struct Case {
        int x, y;
        std::optional<int> number;
    };
    // Numbers run down the columns, seven to each: (200, 250) lies in the fourth column, third
    // row, so 3 * 7 + 3 = 24. The sixth column ends at 39, which leaves its last three cells
    // without a number.
    const Case cases[] = {
        {62, 150, std::nullopt},  {63, 150, 1},  {98, 150, 1},   {99, 150, 8},
        {303, 150, 36},           {304, 150, std::nullopt},
        {70, 142, std::nullopt},  {70, 143, 1},  {70, 178, 1},   {70, 179, 2},
        {70, 410, 7},             {70, 411, std::nullopt},
        {270, 290, 39},           {270, 300, std::nullopt},  // 40
        {290, 360, std::nullopt}, {303, 410, std::nullopt},  // 41 and 42
        {200, 250, 24},
    };
    for (const Case& c : cases) EXPECT_EQ(gridNumberAt(c.x, c.y), c.number) << "(" << c.x << ", " << c.y << ")";
}

TEST(StartEntry, NewDrawRowStartsEmptyAndInvalid) {
    const DrawArchive a = test::HistoryBuilder(test::kFixtureDraws).build();
    // The leftover draw is there to show that startEntry clears the buffer for a new row.
    SelectionState s = withBuffer(makeDraw(1, 2, 3, 4, 5, 6));
    s.entryRow = kNewDrawRow;
    startEntry(a, s);
    EXPECT_EQ(s.entryBuffer, Draw{});
    checkEntry(s);
    EXPECT_EQ(s.entryIncomplete, 1);
    EXPECT_EQ(entryMessage(s), "Data is INVALID and CAN'T be Saved");
}

TEST(StartEntry, ExistingDrawStartsCompleteAndValid) {
    const DrawArchive a = test::HistoryBuilder(test::kFixtureDraws).build();
    SelectionState s;
    s.entryRow = 5;
    startEntry(a, s);
    EXPECT_EQ(s.entryBuffer, a.recentDraw(5));
    checkEntry(s);
    EXPECT_EQ(s.entryIncomplete, 0);
    EXPECT_EQ(entryMessage(s), "    Data is VALID and CAN be Saved   ");
    EXPECT_EQ(entryMessage(s).size(), 37u);
    EXPECT_EQ(kEntryInvalidMessage.size(), 34u);
}

TEST(ToggleRegular, DeselectsThenSelectsKeepingEmptyCellsFirst) {
    SelectionState s = withBuffer(makeDraw(3, 9, 12, 20, 31, 7));
    // Removing 12 leaves a zero that sorts to the front; 15 then takes that place and is sorted in
    // between 9 and 20.
    toggleRegular(s, 12);
    EXPECT_EQ(s.entryBuffer, makeDraw(0, 3, 9, 20, 31, 7));
    checkEntry(s);
    EXPECT_EQ(s.entryIncomplete, 1);
    toggleRegular(s, 15);
    EXPECT_EQ(s.entryBuffer, makeDraw(3, 9, 15, 20, 31, 7));
    checkEntry(s);
    EXPECT_EQ(s.entryIncomplete, 0);
}

TEST(ToggleRegular, FillsAnEmptyBufferInAscendingOrder) {
    SelectionState s;
    for (int n : {20, 5, 33}) toggleRegular(s, n);
    EXPECT_EQ(s.entryBuffer, makeDraw(0, 0, 5, 20, 33, 0));
}

TEST(ToggleRegular, RefusesASixthNumberAndTheBonus) {
    SelectionState s = withBuffer(makeDraw(3, 9, 15, 20, 31, 7));
    toggleRegular(s, 1);
    EXPECT_EQ(s.entryBuffer, makeDraw(3, 9, 15, 20, 31, 7));
    toggleRegular(s, 7);
    EXPECT_EQ(s.entryBuffer, makeDraw(3, 9, 15, 20, 31, 7));
}

TEST(ToggleRegular, SortsEvenWhenRefused) {
    SelectionState s = withBuffer(makeDraw(15, 17, 12, 38, 9, 26));  // stored out of order
    // 26 is the bonus, so no number is added, yet the five regulars come out sorted and the bonus
    // keeps its sixth place.
    toggleRegular(s, 26);
    EXPECT_EQ(s.entryBuffer, makeDraw(9, 12, 15, 17, 38, 26));
}

TEST(ChooseBonus, ReplacesTheBonusButNeverTakesARegularNumber) {
    SelectionState s = withBuffer(makeDraw(3, 9, 15, 20, 31, 22));
    chooseBonus(s, 7);
    EXPECT_EQ(s.entryBuffer.bonus(), 7);
    // Unlike toggleRegular, choosing the same number again does not deselect it.
    chooseBonus(s, 7);
    EXPECT_EQ(s.entryBuffer.bonus(), 7);
    chooseBonus(s, 15);
    EXPECT_EQ(s.entryBuffer, makeDraw(3, 9, 15, 20, 31, 7));
    // Not grid numbers: a bonus of 0 or 40 would spoil a complete entry.
    chooseBonus(s, 0);
    chooseBonus(s, 40);
    EXPECT_EQ(s.entryBuffer, makeDraw(3, 9, 15, 20, 31, 7));
}

TEST(ChooseBonus, CompletesANewDraw) {
    SelectionState s;
    for (int n : {1, 2, 3, 4, 5}) toggleRegular(s, n);
    checkEntry(s);
    // Five regulars with a bonus of 0 are still incomplete.
    EXPECT_EQ(s.entryIncomplete, 1);
    chooseBonus(s, 39);
    checkEntry(s);
    EXPECT_EQ(s.entryIncomplete, 0);
    EXPECT_TRUE(isValidDraw(s.entryBuffer));
}

}  // namespace
}  // namespace kesto5
