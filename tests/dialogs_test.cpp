/*
 * Checks the dialog table from three sides: the command ids that open a dialog, the names that
 * find one, and the menus that offer those commands. Lookups by command and by name must lead to
 * the same DialogResource object, so the tests compare addresses as well as contents. Further
 * tests fix the wording that tells similar help texts apart and the exact layout of the "About"
 * box. The last ones walk through allDialogs() and allMenus(), so a dialog or help item added
 * later is checked without a new case here.
 */
#include "help/dialogs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/command_ids.h"
#include "resources/menus.h"

namespace kesto5 {
namespace {

using namespace commands;

using Kind = DialogItem::Kind;

// Looks for the part within one item at a time, so a phrase split over two items is not found. The
// match is exact in case, blanks and punctuation, which the punctuation test below relies on.
bool hasText(const DialogResource& d, std::string_view part) {
    for (const DialogItem& i : d.items)
        if (i.text.find(part) != std::string_view::npos) return true;
    return false;
}

// Besides matching the table row by row, this proves that commands and dialogs pair off one to
// one. A new help dialog therefore needs a row here as well, or the final size check fails.
TEST(Dialogs, EachHelpCommandShowsItsOwnDialog) {
    const struct {
        int command;
        std::string_view dialog;
        std::string_view caption;
    } cases[] = {
        {kAbout, "ABOUT", "About "},
        {kFrequencyAnalyzerHelp, "DIALOG_1", "Frequency Analyses Help"},
        {kRegressionAnalyzerHelp, "DIALOG_2", "Regression Analyses Help"},
        {kConjunctionAnalyzerHelp, "DIALOG_3", "Conjunction Analyses Help"},
        {kOverdueChartHelp, "DIALOG_4", "'OVERDUE' Chart Analyses Help"},
        {kFrequencyChartOverviewHelp, "DIALOG_5", "Frequency Chart Help"},
        {kFrequencyChartSelectDateHelp, "DIALOG_5A", "Frequency Chart - Select Date Help"},
        {kFrequencyChartHelp, "DIALOG_5B", "Frequency Chart Help"},
        {kPatternsHelp, "DIALOG_6", "'PATTERNS' Analyses Help"},
        {kEntryOverviewHelp, "DIALOG_7", "Enter New or Change Old Data Help"},
        {kEntrySelectDateHelp, "DIALOG_7A", "Enter New or Change Old Data - Select Date Help"},
        {kEnterNewDataHelp, "DIALOG_7B", "Enter New or Change Old Data Help"},
        {kTrendGraphOverviewHelp, "DIALOG_8", "Archives and Trend Graph Help"},
        {kTrendGraphSelectDateHelp, "DIALOG_8A", "Archives and Trend Graph - Select Date Help"},
        {kTrendGraphHelp, "DIALOG_8B", "Trend Graph Help"},
        {kSkippingHabitTableHelp, "DIALOG_9", "Skipping Habit Table Help"},
        {kRandomGeneratorHelp, "DIALOG_0", "Random Number Generator Help"},
        {kFairnessTestsHelp, "DIALOG_CHANCE", "Is It Chance? Help"},
        {kBacktestHelp, "DIALOG_BACKTEST", "Backtest of the Ratings Help"},
        {kTicketsHelp, "DIALOG_TICKETS", "My Tickets Help"},
        {kWheelsHelp, "DIALOG_WHEELS", "Wheels Help"},
    };
    // Holds addresses, so a dialog returned for two commands counts once and leaves the set
    // smaller than the table.
    std::set<const DialogResource*> shown;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const DialogResource* d = dialogOfCommand(c.command);
        // Has to stop the test on null, since the next lines dereference the pointer.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->name, c.dialog);
        EXPECT_EQ(d->caption, c.caption);
        // Finding by name must give the very same object, not an equal copy.
        EXPECT_EQ(findDialog(c.dialog), d);
        shown.insert(d);
    }
    // Every dialog is reached by exactly one command.
    EXPECT_EQ(shown.size(), std::size(cases));
    // With the distinct count above equal to the number of cases, an equal table size leaves no
    // room for a dialog that no command opens.
    EXPECT_EQ(allDialogs().size(), std::size(cases));
}

TEST(Dialogs, OtherCommandsShowNoDialog) {
    // Command ids of other kinds, and the numbers around the help items.
    for (int command : {spanItem(1), spanItem(6), kGoBack100, numberItem(1), kOpenFrequencyAnalyzer, kExitView,
                        kDrawCalendarContents, 0, 1, 11, 13, 100, 108, 119, 1130, 1133, 1150, 1153, 1160, 1163, -12})
        EXPECT_EQ(dialogOfCommand(command), nullptr) << command;
}

TEST(Dialogs, NamesMatchWithoutRegardToCase) {
    EXPECT_EQ(findDialog("about"), findDialog("ABOUT"));
    EXPECT_EQ(findDialog("dialog_5a"), dialogOfCommand(kFrequencyChartSelectDateHelp));
    EXPECT_EQ(findDialog("Dialog_8B"), dialogOfCommand(kTrendGraphHelp));
    EXPECT_NE(findDialog("dialog_5"), findDialog("dialog_5a"));
    // "DIALOG_1" exists, so this would be found if a name matched on its beginning alone. The
    // whole name has to agree, and an empty name finds nothing.
    EXPECT_EQ(findDialog("DIALOG_10"), nullptr);
    EXPECT_EQ(findDialog("DIALOG_5C"), nullptr);
    EXPECT_EQ(findDialog(""), nullptr);
}

// A view's own help differs from the main window's overview of that view, even where the
// captions are the same.
TEST(Dialogs, FollowOnAndDateViewsHaveTheirOwnTexts) {
    const DialogResource* overview = dialogOfCommand(kFrequencyChartOverviewHelp);
    const DialogResource* selectDate = dialogOfCommand(kFrequencyChartSelectDateHelp);
    const DialogResource* chart = dialogOfCommand(kFrequencyChartHelp);
    ASSERT_TRUE(overview && selectDate && chart);
    EXPECT_NE(chart, overview);
    // Equal captions are intended here, so the address and the item texts are what distinguish the
    // two dialogs.
    EXPECT_EQ(chart->caption, overview->caption);
    EXPECT_NE(selectDate, overview);
    EXPECT_TRUE(hasText(*overview, "First select End-Date for the Chart, then View the Chart."));
    // The chart's own help is shown once the date is chosen, so the step of selecting it must
    // appear in the overview alone.
    EXPECT_FALSE(hasText(*chart, "First select End-Date"));
    EXPECT_TRUE(hasText(*chart, "To change to Bonus Numbers Included or Excluded press Appropriate Button."));
    EXPECT_TRUE(hasText(*selectDate, "When Date is selected click on 'View Chart' Button to View the Chart."));
    EXPECT_FALSE(hasText(*overview, "View Chart' Button"));
}

TEST(Dialogs, DateHelpTextsKeepTheirOwnPunctuation) {
    EXPECT_TRUE(hasText(*findDialog("DIALOG_5A"), "1 Draw Ahead,8 Draws Ahead, to First Entered Draw"));
    // The missing blank after the comma belongs to DIALOG_5A's text, while DIALOG_8A and DIALOG_7A
    // have one. Tidying the three texts into one shared string would break this test.
    EXPECT_FALSE(hasText(*findDialog("DIALOG_5A"), "1 Draw Ahead, 8"));
    EXPECT_TRUE(hasText(*findDialog("DIALOG_8A"), "1 Draw Ahead, 8 Draws Ahead, to First Entered Draw"));
    EXPECT_TRUE(hasText(*findDialog("DIALOG_7A"), "1 Draw Ahead, 8 Draws Ahead, or to Last Entered Draw."));
}

TEST(Dialogs, TheAboutBoxIsFramedCentredAndInTheSystemFont) {
    const DialogResource& about = *findDialog("ABOUT");
    EXPECT_TRUE(about.systemFont);
    EXPECT_EQ(about.x, 83);
    EXPECT_EQ(about.y, 14);
    EXPECT_EQ(about.width, 155);
    EXPECT_EQ(about.height, 145);
    // Guards the fixed indexes below. The order of the items matters too, because item 0 must be
    // the frame that the loop measures the others against.
    ASSERT_EQ(about.items.size(), 4u);
    EXPECT_EQ(about.items[0].kind, Kind::blackFrame);
    EXPECT_EQ(about.items[1].kind, Kind::centredText);
    EXPECT_EQ(about.items[1].text, "Corvessa 'Kesto 5' Lottery Analyzer");
    EXPECT_EQ(about.items[2].kind, Kind::icon);
    EXPECT_EQ(about.items[2].text, "CV");
    EXPECT_EQ(about.items[3].kind, Kind::centredText);
    EXPECT_EQ(about.items[3].text, "for MS-Windows 3.0 and Up");
    // The title, icon and note all sit inside the frame.
    const DialogItem& frame = about.items[0];
    // Starts at 1 to leave out the frame itself. An item may touch the frame's edge but not cross
    // it.
    for (std::size_t i = 1; i < about.items.size(); ++i) {
        const DialogItem& it = about.items[i];
        EXPECT_TRUE(it.x >= frame.x && it.y >= frame.y && it.x + it.width <= frame.x + frame.width &&
                    it.y + it.height <= frame.y + frame.height)
            << it.text;
    }
    // With the button 40 wide, as the bounds test below takes it, its middle lies at 57 + 20 = 77,
    // half of the box's width of 155 rounded down. Its bottom edge is at 121 + 18 = 139, within
    // the height of 145.
    EXPECT_EQ(about.okX, 57);
    EXPECT_EQ(about.okY, 121);
}

TEST(Dialogs, HelpDialogsUseTheDialogFontAndOnlyLeftAlignedTexts) {
    for (const DialogResource& d : allDialogs()) {
        // The "About" box uses the system font and has a frame, centred texts and an icon, so it
        // is left to the test above.
        if (d.name == "ABOUT") continue;
        SCOPED_TRACE(std::string(d.name));
        EXPECT_FALSE(d.systemFont);
        // Without this an empty dialog would pass, as the loop below would have nothing to check.
        ASSERT_FALSE(d.items.empty());
        for (const DialogItem& i : d.items) {
            EXPECT_EQ(i.kind, Kind::text);
            EXPECT_FALSE(i.text.empty());
        }
    }
}

TEST(Dialogs, EveryItemAndTheOkButtonLieInsideTheDialog) {
    // Right and bottom edges are exclusive: an item with x + w equal to the dialog's width still
    // fits. An item with no width or height fails even when its corner is inside.
    const auto inside = [](const DialogResource& d, int x, int y, int w, int h) {
        return w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= d.width && y + h <= d.height;
    };
    for (const DialogResource& d : allDialogs()) {
        SCOPED_TRACE(std::string(d.name));
        EXPECT_GT(d.width, 0);
        EXPECT_GT(d.height, 0);
        for (const DialogItem& i : d.items)
            EXPECT_TRUE(inside(d, i.x, i.y, i.width, i.height)) << i.text << " at " << i.x << ", " << i.y;
        // The button's size is given here as 40 by 18, since the resource supplies just its
        // corner. The check after this one compares top edges alone, so it does not forbid an item
        // that reaches down beside the button.
        EXPECT_TRUE(inside(d, d.okX, d.okY, 40, 18)) << "OK at " << d.okX << ", " << d.okY;
        // OK comes below every text.
        for (const DialogItem& i : d.items) EXPECT_LT(i.y, d.okY) << i.text;
    }
}

// Every item of the "About" and "Help" popups has a dialog to show.
TEST(Dialogs, EveryHelpAndAboutItemOfTheMenusOpensADialog) {
    // Popups are picked by their exact title, so one titled differently is passed over. The
    // failure message names the menu, id and text, which is enough to find the item that lacks a
    // dialog.
    for (const MenuResource& m : allMenus())
        for (const MenuItem& p : m.popups)
            if (p.text == "Help" || p.text == "About") {
                for (const MenuItem& i : p.items)
                    EXPECT_NE(dialogOfCommand(i.id), nullptr) << m.name << ' ' << i.id << " \"" << i.text << '"';
            }
}

}  // namespace
}  // namespace kesto5
