/*
 * Holds the texts and layout of the help dialogs and the about box, and finds a dialog by its name
 * or by the menu command that asks for it. buildDialogs() lays out most of them as plain data, and
 * allDialogs() joins these with the dialogs from the other help sources into one list, built at
 * the first call and unchanged afterwards. findDialog() searches that list, and dialogOfCommand()
 * first turns a command into a name through kCommandDialogs and then uses findDialog(). The
 * pointers handed out lead into this one list, so they stay valid while the program runs and
 * nobody has to free them.
 */
#include "help/dialogs.h"

#include <utility>

#include "help/chance_dialogs.h"
#include "help/tickets_dialog.h"
#include "help/wheels_dialog.h"

#include "resources/command_ids.h"
#include "resources/resource_name.h"

namespace kesto5 {
namespace {

using Kind = DialogItem::Kind;
using namespace commands;

// The help texts of every view and the about box, in dialog units. Texts wrap inside
// their rectangles; the "OK" button is always 40 x 18.
std::vector<DialogResource> buildDialogs() {
    // The values follow the member order of DialogResource: name, caption, x, y, width, height,
    // systemFont, items, okX, okY; an item is kind, text, x, y, width, height. Positions of items
    // and button count from the dialog's own corner. When a size changes, check that the button
    // still fits and is centred: DIALOG_5 is 191 wide, and (191 - 40) / 2 gives 75 for okX; its
    // okY of 34 plus the button's 18 ends at 52, inside the height of 54. Names and texts are
    // views of string literals, so they need no owner.
    return {
        {"ABOUT", "About ", 83, 14, 155, 145, true,
         {
             {Kind::blackFrame, {}, 10, 8, 135, 106},
             {Kind::centredText, "Corvessa 'Kesto 5' Lottery Analyzer", 14, 15, 126, 9},
             {Kind::icon, "CV", 69, 40, 16, 16},
             {Kind::centredText, "for MS-Windows 3.0 and Up", 27, 62, 100, 10},
         },
         57, 121},
        {"DIALOG_0", "Random Number Generator Help", 79, 14, 163, 55, false,
         {
             {Kind::text, "Generate a Set of 5 Random Numbers.", 6, 3, 129, 9},
             {Kind::text, "To generate New Set of Random Numbers click on 'Generate New Random Numbers' Button.", 6, 16, 155, 18},
         },
         61, 36},
        {"DIALOG_1", "Frequency Analyses Help", 46, 14, 223, 128, false,
         {
             {Kind::text, "Analyze how many Times Numbers were drawn during Indicated Number of Draws.", 6, 6, 210, 18},
             {Kind::text, "Select Number of Draws from 'Draws to Test' Pop-Up Menu.", 6, 28, 210, 9},
             {Kind::text, "Possible Selections:", 10, 43, 71, 9},
             {Kind::text, "1. Past 312 Draws", 125, 43, 81, 9},
             {Kind::text, "2. Past 6 Months - 182 Draws", 14, 56, 95, 9},
             {Kind::text, "3. Past 3 Months - 91 Draws", 125, 56, 97, 9},
             {Kind::text, "4. Past 4 Weeks - 28 Draws", 14, 69, 97, 9},
             {Kind::text, "5. Past 2 Weeks - 14 Draws", 125, 69, 94, 9},
             {Kind::text, "To change to Bonus Numbers Included or Excluded press Appropriate Button.", 6, 84, 205, 18},
         },
         91, 106},
        {"DIALOG_2", "Regression Analyses Help", 18, 14, 283, 169, false,
         {
             {Kind::text, "Analyze Frequency and Regression of Drawings during Indicated Number of Draws.", 6, 3, 275, 9},
             {Kind::text, "Colored Text show Regression Factor, Correlation Coefficient, and Frequency (Expected Frequency in Brackets) of Drawing for Indicated Number.", 6, 16, 254, 18},
             {Kind::text, "Each Color is attributed to a Particular Number of Draws.", 6, 35, 192, 9},
             {Kind::text, "Positive Regression Factor means Increasing the Number Drawing Frequency during Tested Number of Draws, Negative means Decreasing.", 6, 45, 259, 18},
             {Kind::text, "Correlation Coefficient indicates how Closely the Line of Regression is Related to Actual Increasing or Decreasing of Drawing Frequency. In Brackets Correlation Coefficient shown in Percents. The Best Possible Correlation = 1 or -1 (100 %).", 6, 64, 265, 27},
             {Kind::text, "Graphic Representation of Regression for Particular Number of Draws is shown on Graph as a Colored Line. Vertical Lines show Actual Drawings.", 6, 92, 244, 18},
             {Kind::text, "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to Test' Menu.", 6, 113, 250, 18},
             {Kind::text, "To change to Bonus Numbers Included or Excluded press Appropriate Button.", 6, 134, 266, 9},
         },
         117, 148},
        {"DIALOG_3", "Conjunction Analyses Help", 45, 14, 219, 134, false,
         {
             {Kind::text, "Analyze how many Times Numbers were drawn with Particular Number during Indicated Number of Draws.", 6, 3, 207, 18},
             {Kind::text, "Select Number of Draws from 'Draws to Test' Pop-Up Menu.", 6, 27, 208, 9},
             {Kind::text, "Possible Selections:", 6, 40, 71, 9},
             {Kind::text, "1. Past 312 Draws", 123, 40, 68, 9},
             {Kind::text, "2. Past 6 Months - 182 Draws", 10, 52, 102, 9},
             {Kind::text, "3. Past 3 Months - 91 Draws", 123, 52, 96, 9},  // cut at the right edge; the text fits
             {Kind::text, "4. Past 4 Weeks - 28 Draws", 10, 64, 96, 9},
             {Kind::text, "5. Past 2 Weeks - 14 Draws", 123, 64, 94, 9},
             {Kind::text, "Select Number to test by Clicking the Left Mouse Button over the Number or Vertical Line on Graph for that Number.", 6, 81, 202, 17},
             {Kind::text, "To change to Bonus Numbers Included or Excluded press Appropriate Button.", 6, 102, 203, 18},
         },
         89, 115},
        {"DIALOG_4", "'OVERDUE' Chart Analyses Help", 61, 14, 205, 113, false,
         {
             {Kind::text, "Analyze which Numbers are 'OVERDUE' for Drawing and Should be drawn in Near Future, if there is a Tendency for the Frequencies to become 'Equal'.", 6, 3, 192, 26},
             {Kind::text, "Numbers are rated from 0 to 10, 0 meaning very 'HOT' Number, drawn very Often Recently, and 10 meaning very 'COLD' Number, 'OVERDUE' for Drawing(?).", 6, 35, 193, 28},
             {Kind::text, "To change to Bonus Numbers Included or Excluded press Appropriate Button.", 6, 69, 193, 19},
         },
         82, 91},
        // As wide as DIALOG_5A, so that its one-line second text fits; OK centred again.
        {"DIALOG_5", "Frequency Chart Help", 65, 14, 191, 54, false,
         {
             {Kind::text, "Analyze Number of Times Numbers were drawn from Sunday September 17, 1995 to Selected Date.", 6, 3, 175, 17},
             {Kind::text, "First select End-Date for the Chart, then View the Chart.", 6, 23, 185, 9},
         },
         75, 34},
        {"DIALOG_5A", "Frequency Chart - Select Date Help", 65, 14, 191, 164, false,
         {
             {Kind::text, "Analyze Number of Times Numbers were drawn from Sunday September 17, 1995 to Selected Date.", 6, 3, 172, 17},
             {Kind::text, "First select End-Date for the Chart.", 6, 32, 118, 9},
             {Kind::text, "To select Date:", 6, 44, 53, 9},
             {Kind::text, "Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 Draws Back or Forward, or/and", 12, 56, 169, 27},
             {Kind::text, "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw Ahead,8 Draws Ahead, to First Entered Draw (Sunday September 17, 1995), or to Last Entered Draw.", 12, 82, 178, 36},
             {Kind::text, "When Date is selected click on 'View Chart' Button to View the Chart.", 6, 124, 169, 18},
         },
         75, 144},
        // One unit taller, so that the OK button is not cut off at the bottom.
        {"DIALOG_5B", "Frequency Chart Help", 73, 14, 179, 61, false,
         {
             {Kind::text, "Analyze Number of Times Numbers were drawn from Sunday September 17, 1995 to Selected Date.", 6, 3, 169, 17},
             {Kind::text, "To change to Bonus Numbers Included or Excluded press Appropriate Button.", 6, 23, 168, 18},
         },
         69, 42},
        {"DIALOG_6", "'PATTERNS' Analyses Help", 63, 14, 197, 114, false,
         {
             {Kind::text, "Analyze 'Patterns' composed from Past 312 Draws.", 6, 3, 187, 9},
             {Kind::text, "Each Small Vertical Magenta Line represents one Draw of a Number. Numbers are each in One Row of Magenta Lines. Indicated Number is Highlighted with Yellow Color.", 6, 17, 189, 27},
             {Kind::text, "To change Indicated Number click the Left Mouse Button over the Row or Draw of Interest.", 6, 49, 184, 18},
             {Kind::text, "To change to Bonus Numbers Included or Excluded press Appropriate Button.", 6, 72, 181, 18},
         },
         78, 93},
        {"DIALOG_7", "Enter New or Change Old Data Help", 95, 14, 132, 74, false,
         {
             {Kind::text, "Entering Numbers of New Draw or Changing Number(s) of Old Data.", 6, 3, 116, 18},
             {Kind::text, "First Select Date for Input, then Enter New or Change Old Number(s), and Finally Save the Input.", 6, 25, 123, 27},
         },
         46, 54},
        {"DIALOG_7A", "Enter New or Change Old Data - Select Date Help", 57, 14, 207, 112, false,
         {
             {Kind::text, "Enter New or Change Old Number(s) (up to 312 Draws Back).", 6, 3, 198, 9},
             {Kind::text, "First select Date for Changes.", 6, 16, 102, 9},
             {Kind::text, "To select Date:", 17, 29, 58, 9},
             {Kind::text, "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw Ahead, 8 Draws Ahead, or to Last Entered Draw.", 17, 42, 177, 27},
             {Kind::text, "When Date is selected click on 'Enter/Change Data' Button to do the Input.", 6, 74, 192, 18},
         },
         83, 92},
        {"DIALOG_7B", "Enter New or Change Old Data Help", 16, 14, 287, 180, false,
         {
             {Kind::text, "Enter New or Change Old Numbers for Selected Date.", 6, 3, 181, 9},
             {Kind::text, "New Numbers: to enter Regular Number click Left Mouse Button over Number. Selected Number will be inside Red Rectangle. To enter Bonus Number click Right Mouse Button over Number. Selected Number will be inside Magenta Rectangle.", 6, 17, 280, 27},
             {Kind::text, "Old Numbers: to change Regular Number First deselect Unwanted Number by clicking Left Mouse Button over the Number. Red Rectangle should disappear. Select New Number by Clicking Left Mouse Button over Desired Number.", 6, 47, 262, 27},
             {Kind::text, "Selected Number will be Inside a Red Rectangle. To change Bonus Number just click Right Mouse Button over Desired Number. No Deselection is required. New Selected Bonus Number will be Inside a Magenta Rectangle.", 6, 71, 278, 27},
             {Kind::text, "When done, and Input is Valid, Message: 'Data is VALID and CAN be Saved' appears. Now, save New Input by Clicking 'Save New Data and Exit' (top) Button. To abandon Entering just Click 'Exit without Saving' Button.", 6, 101, 265, 27},
             {Kind::text, "Keyboard: type a Number to Select or Deselect it (a pause or Space ends it), B and a Number for the Bonus Number. Arrow Keys move a Green Frame over the Numbers; Space or Enter Select under it. Backspace undoes the last change.", 6, 131, 278, 27},
         },
         123, 160},
        {"DIALOG_8", "Archives and Trend Graph Help", 86, 14, 149, 63, false,
         {
             {Kind::text, "Analyze Frequency Trend Graph of Number Drawing from Selected Date.", 6, 3, 143, 18},
             {Kind::text, "First select Start-Date for Graph, then View the Graph.", 6, 24, 140, 18},
         },
         54, 42},
        {"DIALOG_8A", "Archives and Trend Graph - Select Date Help", 65, 14, 190, 151, false,
         {
             {Kind::text, "Analyze Frequency Trend of Numbers Drawing from Selected Date.", 6, 3, 170, 18},
             {Kind::text, "First select Start-Date for the Graph.", 6, 27, 122, 9},
             {Kind::text, "To select Date:", 6, 39, 57, 9},
             {Kind::text, "Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 Draws Back or Forward, or/and", 10, 49, 165, 27},
             {Kind::text, "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw Ahead, 8 Draws Ahead, to First Entered Draw (Sunday September 17, 1995), or to the Last Entered Draw.", 10, 74, 176, 36},
             {Kind::text, "When Date is Selected click on 'View Graph' Button to View the Graph.", 6, 112, 167, 18},
         },
         75, 130},
        {"DIALOG_8B", "Trend Graph Help", 72, 14, 181, 124, false,
         {
             {Kind::text, "Graph shows Frequency Trend of Number Drawing between two Indicated Dates.", 6, 3, 168, 17},
             {Kind::text, "When Red Line goes Up, it means the Frequency of Drawing a Particular Number was Increasing, when it goes Down, Frequency was Decreasing.", 6, 25, 164, 27},
             {Kind::text, "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to Test' Menu.", 6, 55, 128, 27},
             {Kind::text, "To change to Bonus Numbers Included or Excluded press Appropriate Button.", 6, 85, 170, 18},
         },
         70, 104},
        {"DIALOG_9", "Skipping Habit Table Help", 35, 14, 250, 144, false,
         {
             {Kind::text, "Analyze Skipping Habit of Drawing of Particular Number during Indicated Number of Draws.", 5, 4, 237, 18},
             {Kind::text, "Select Number of Draws from 'Draws to Test' Pop-Up Menu.", 5, 27, 204, 9},
             {Kind::text, "Possible Selections:", 5, 40, 71, 9},
             {Kind::text, "1. Past 312 Draws", 10, 52, 66, 9},
             {Kind::text, "2. Past 6 Months - 182 Draws", 122, 52, 109, 9},
             {Kind::text, "3. Past 3 Months - 91 Draws", 10, 65, 95, 9},
             {Kind::text, "4. Past 4 Weeks - 28 Draws", 122, 65, 97, 9},
             {Kind::text, "5. Past 2 Weeks - 14 Draws", 10, 78, 96, 9},
             {Kind::text, "6. Since Sunday September 17, 1995", 122, 78, 126, 9},
             {Kind::text, "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to Test' Menu.", 5, 91, 229, 18},
             {Kind::text, "To change to Bonus Numbers Included or Excluded press Appropriate Button.", 5, 111, 230, 18},
         },
         105, 125},
    };
}

// One row ties a command to a dialog by name rather than by pointer, because the table is a
// compile-time constant while the dialogs are built at run time. The compiler therefore does not
// check the name: a misspelt one shows only when the lookup yields nullptr. A new help command
// needs both a row here and a dialog of that name in the list that allDialogs() builds.
struct CommandDialog {
    // The search stops at the first row with the wanted id, so an id should stand in one row only;
    // a second row for it would never be reached.
    int commandId;
    // Refers to a string literal, which lives as long as the program, so the view can be kept in a
    // constexpr table.
    std::string_view dialog;
};

// The main window's menu reaches the overview texts; the views' own help items reach the
// texts written for them.
constexpr CommandDialog kCommandDialogs[] = {
    {kAbout, "ABOUT"},
    {kFrequencyAnalyzerHelp, "DIALOG_1"},
    {kRegressionAnalyzerHelp, "DIALOG_2"},
    {kConjunctionAnalyzerHelp, "DIALOG_3"},
    {kOverdueChartHelp, "DIALOG_4"},
    {kFrequencyChartOverviewHelp, "DIALOG_5"},
    {kFrequencyChartSelectDateHelp, "DIALOG_5A"},
    {kFrequencyChartHelp, "DIALOG_5B"},
    {kPatternsHelp, "DIALOG_6"},
    {kEntryOverviewHelp, "DIALOG_7"},
    {kEntrySelectDateHelp, "DIALOG_7A"},
    {kEnterNewDataHelp, "DIALOG_7B"},
    {kTrendGraphOverviewHelp, "DIALOG_8"},
    {kTrendGraphSelectDateHelp, "DIALOG_8A"},
    {kTrendGraphHelp, "DIALOG_8B"},
    {kSkippingHabitTableHelp, "DIALOG_9"},
    {kRandomGeneratorHelp, "DIALOG_0"},
    {kFairnessTestsHelp, "DIALOG_CHANCE"},
    {kBacktestHelp, "DIALOG_BACKTEST"},
    {kTicketsHelp, "DIALOG_TICKETS"},
    {kWheelsHelp, "DIALOG_WHEELS"},
};

}  // namespace

// Returns the same list at each call. Adding a dialog means extending the steps below, since the
// list is const once built. Anything that adds a dialog at run time would have to give up that
// const, and with it the promise that pointers from findDialog() stay good: a growing vector moves
// its elements.
const std::vector<DialogResource>& allDialogs() {
    // The lambda is called on the spot, so the list can be put together in several steps and still
    // be const afterwards. As the initialiser of a local static it runs once, even if several
    // threads make the first call together; the others wait until it is done. If it throws, for
    // instance for lack of memory, the list counts as not built and the next call tries again.
    static const std::vector<DialogResource> dialogs = [] {
        // These entries come first, and the order matters if a name ever occurs twice:
        // findDialog() returns the earlier entry, so an appended dialog cannot replace one built
        // here.
        std::vector<DialogResource> all = buildDialogs();
        // chanceDialogs() returns its vector by value, and the loop keeps that temporary alive
        // until it ends. Its elements may therefore be moved from, which hands over each dialog's
        // item list instead of copying it. The reference must stay non-const, or std::move would
        // quietly fall back to copying.
        for (DialogResource& d : chanceDialogs()) all.push_back(std::move(d));
        // Growing `all` may move the dialogs already in it. That is harmless at this stage,
        // because no pointer to an element leaves this function before the list is complete.
        all.push_back(ticketsDialog());
        // Supplies the name "DIALOG_WHEELS", which the last row of kCommandDialogs refers to;
        // without this step the Wheels help command would find no dialog.
        all.push_back(wheelsDialog());
        return all;
    }();
    // Handed out by reference, so callers see the one shared list; copying it would also copy each
    // dialog's items.
    return dialogs;
}

// Walks the list from the front and returns the address of the first entry whose name matches.
// sameResourceName() decides what counts as equal, so callers should not compare names with == and
// expect the same answer. The match has to be on the whole name: DIALOG_5 stands before DIALOG_5A
// and DIALOG_5B, and a comparison of beginnings would stop at it for all three.
const DialogResource* findDialog(std::string_view name) {
    // The loop variable must stay a reference: its address is returned, and the address of a copy
    // would dangle as soon as the loop moved on.
    for (const DialogResource& d : allDialogs())
        if (sameResourceName(d.name, name)) return &d;
    // An unknown name is an ordinary result, not an error, so callers have to test the pointer
    // before using it.
    return nullptr;
}

// Works in two steps, from id to name and from name to dialog. For kFrequencyChartHelp the eighth
// row gives "DIALOG_5B", and findDialog() then returns the ninth entry of the list, the one after
// DIALOG_5A. The order of the rows and the order of the dialogs are independent of each other:
// DIALOG_0 is the second dialog, but its command stands in the seventeenth row.
const DialogResource* dialogOfCommand(int commandId) {
    // A matching row settles the result, even if findDialog() does not know its name: nullptr then
    // comes from there and no further row is tried.
    for (const CommandDialog& c : kCommandDialogs)
        if (c.commandId == commandId) return findDialog(c.dialog);
    // Reached by the commands that have no row, so this function can also serve as the test
    // whether a command is a help or about command at all.
    return nullptr;
}

}  // namespace kesto5
