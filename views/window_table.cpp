/*
 * Builds the one table that describes the program's windows and answers questions from it. A row
 * ties a view state to its title, menu, buttons, command behaviour and the functions that paint it
 * and answer input, so shared handlers can ask the row instead of testing for views. The table is
 * made at the first lookup and then stays unchanged; the lookups hand out references or pointers
 * into it. The small start functions are stored in rows as openings and write start values into
 * the shared SelectionState. For a follow-on view the date view's opening has to run before its
 * own, which builds on what the first one set.
 */
#include "views/window_table.h"

#include <array>
#include <stdexcept>
#include <string>

#include "analysis/draw_entry.h"
#include "archive/draw_archive.h"
#include "archive/selection_state.h"
#include "resources/command_ids.h"
#include "views/accessible_text.h"
#include "views/backtest_view.h"
#include "views/conjunction_view.h"
#include "views/date_selection_view.h"
#include "views/draw_entry_view.h"
#include "views/fairness_view.h"
#include "views/frequency_analyzer_view.h"
#include "views/frequency_chart_view.h"
#include "views/main_window_view.h"
#include "views/overdue_chart_view.h"
#include "views/patterns_view.h"
#include "views/random_generator_view.h"
#include "views/regression_view.h"
#include "views/skipping_table_view.h"
#include "views/tickets_view.h"
#include "views/wheels_view.h"
#include "views/trend_graph_view.h"

namespace kesto5 {

namespace {

using namespace commands;

// The buttons of the three date views; view 7 has no "First Entered Draw".
std::vector<ButtonLayout> dateButtons(std::string_view followOn, bool withFirstDraw) {
    // These four buttons are the same in either variant. The big pair fills x 318 to 628 and the
    // step buttons form 150 wide columns from x 10 and x 160. The table keeps followOn as a
    // string_view, so its characters must outlive the table; the callers pass literals.
    std::vector<ButtonLayout> b{
        {kOpenFollowOnView, followOn, 318, 310, 310, 60}, {kExitView, "Exit", 318, 370, 310, 60},
        {kOneDrawBack, "1 Draw Back", 10, 310, 150, 40}, {kEightDrawsBack, "8 Draws Back", 10, 350, 150, 40},
    };
    // Both variants fill the same block, x 10 to 310 and y 310 to 430. With the first-draw button
    // the bottom row is split into two halves of 150; without it the last-draw button takes the
    // whole 300, so no gap is left.
    if (withFirstDraw) {
        b.push_back({kFirstEnteredDraw, "First Entered Draw", 10, 390, 150, 40});
        b.push_back({kOneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40});
        b.push_back({kEightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40});
        b.push_back({kLastEnteredDraw, "Last Entered Draw", 160, 390, 150, 40});
    } else {
        b.push_back({kOneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40});
        b.push_back({kEightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40});
        b.push_back({kLastEnteredDraw, "Last Entered Draw", 10, 390, 300, 40});
    }
    return b;
}

// ---- the start values of the views ----------------------------------------------

void startOnLongestSpan(const DrawArchive&, SelectionState& s) { s.span = Span::past312; }

// A row holds a single opening function, so this one has to call the common span start itself
// before adding its own value.
void startConjunction(const DrawArchive& a, SelectionState& s) {
    startOnLongestSpan(a, s);
    // The marker is an x beyond the buttons of the table, which end at 633 at the furthest. Code
    // that reads conjunctionClickX has to treat it as no choice and not as a position.
    s.conjunctionClickX = 1000;  // no click yet
}

// Takes the place of startOnLongestSpan in the Patterns row, hence the call to it. Both values are
// needed, because the state is shared and clickY could otherwise still hold a position from
// another view.
void startPatterns(const DrawArchive& a, SelectionState& s) {
    startOnLongestSpan(a, s);
    // Zero would not do as the marker, since it is a valid y coordinate; the entry view starts its
    // own clickY at 0.
    s.clickY = -1;  // no number indicated by a click
}

// Puts the cursor on the newest history record. Records count from 0, so with 100 draws dateCursor
// becomes 99 and dateLimit 100: the limit is the count, one past the last valid index.
void startOnLastDraw(const DrawArchive& a, SelectionState& s) {
    // The cursor is stored in 16 bits, hence the cast; draw counts have to stay within 32767 for
    // it and the limit to hold them.
    s.dateCursor = static_cast<std::int16_t>(a.drawCount() - 1);
    s.dateLimit = static_cast<std::int16_t>(a.drawCount());
}

// The counterpart for the trend graph, whose date is where the graph starts and not where it ends.
// The limit is the same draw count as in startOnLastDraw; only the cursor differs.
void startOnFirstDraw(const DrawArchive& a, SelectionState& s) {
    s.dateCursor = 0;
    s.dateLimit = static_cast<std::int16_t>(a.drawCount());
}

// The entry's date view steps through rows of recent draws, not history records, so entryRow leads
// here and dateCursor is worked out from it. Whoever changes entryRow must bring dateCursor along,
// or the two name different draws.
void startOnNewestRow(const DrawArchive& a, SelectionState& s) {
    s.entryRow = kRingSlots;
    // Asks for the same row as the line above, so that cursor and row agree from the start.
    // dateLimit is not touched by this opening.
    s.dateCursor = static_cast<std::int16_t>(a.historyIndexOfRow(kRingSlots));
}

// No row is passed in, so the selection must already be in the state: the date view's opening or
// the user's steps there come first. The order inside matters too, as checkEntry has to judge the
// entry that startEntry has just set up.
void startEntryOfSelectedRow(const DrawArchive& a, SelectionState& s) {
    startEntry(a, s);
    // Clears both click coordinates, so that a click made in an earlier view is not taken over
    // into the entry.
    s.clickX = 0;
    s.clickY = 0;
    checkEntry(s);
}

// Rows must stand in the order of the ViewState values, because windowLayoutOf uses the value as
// the index and does not compare the viewState field. A new view needs its enum value, its row at
// the same place and a higher kWindowCount; with too few rows the array would end in blank ones
// that claim to be mainOnly.
std::array<WindowLayout, kWindowCount> makeTable() {
    // Fields left out keep the defaults of WindowLayout: null for a function the view lacks, 0 for
    // no command. Those given must follow the order of declaration there, or the row does not
    // compile. followOn and dateView have to mirror each other, as with entrySelectDate and
    // enterNewData, and a view with a dateView leaves by kExitFollowOnView instead of kExitView.
    return {{
        {.viewState = ViewState::mainOnly,
         .title = "Corvessa 'Kesto 5' Lottery Analyzer",
         .menu = "menum",
         .buttons = {{kOpenFrequencyAnalyzer, "Frequency Analyses", 10, 260, 229, 35},
                     {kOpenRegressionAnalyzer, "Regression Analyses", 30, 295, 229, 35},
                     {kOpenConjunctionAnalyzer, "Conjunction Analyses", 50, 330, 229, 35},
                     {kOpenOverdueChart, "'OVERDUE' Chart", 70, 365, 229, 35},
                     {kOpenFrequencyChartSelectDate, "Frequency Chart", 90, 400, 229, 35},
                     {kOpenPatterns, "Patterns", 399, 260, 229, 35},
                     {kOpenSkippingHabitTable, "Skipping Habit Table", 379, 295, 229, 35},
                     {kOpenTrendGraphSelectDate, "Archives and Trend Analyses", 359, 330, 229, 35},
                     {kOpenEntrySelectDate, "Enter New or Change Old Data", 339, 365, 229, 35},
                     {kOpenRandomGenerator, "Random Generator", 319, 400, 229, 35},
                     {kExitProgram, "Exit Program", 259, 260, 120, 70}},
         .mainWindow = true,
         .paint = paintMainWindow,
         .accessibleText = describeMainWindow},
        {.viewState = ViewState::frequencyAnalyzer,
         .title = "Frequency Analyzer",
         .menu = "menu1",
         .buttons = {{kIncludeBonus, "Bonus Numbers INCLUDED", 7, 395, 250, 40},
                     {kExcludeBonus, "Bonus Numbers EXCLUDED", 257, 395, 250, 40},
                     {kExitView, "Exit", 507, 395, 125, 40}},
         .helpItem = kFrequencyAnalyzerHelp,
         .opening = startOnLongestSpan,
         .paint = paintFrequencyAnalyzer,
         .accessibleText = describeFrequencyAnalyzer},
        {.viewState = ViewState::regressionAnalyzer,
         .title = "Regression Analyzer",
         .menu = "menu2",
         .buttons = {{kIncludeBonus, "Bonus # INCLUDED", 7, 395, 153, 40},
                     {kExcludeBonus, "Bonus # EXCLUDED", 160, 395, 153, 40},
                     {kNumberDown, "Number DN", 313, 395, 106, 40},
                     {kNumberUp, "Number UP", 419, 395, 106, 40},
                     {kExitView, "Exit", 525, 395, 107, 40}},
         .helpItem = kRegressionAnalyzerHelp,
         .opening = startOnLongestSpan,
         .paint = paintRegressionAnalyzer,
         .accessibleText = describeRegressionAnalyzer},
        {.viewState = ViewState::conjunctionAnalyzer,
         .title = "Conjunction Analyzer",
         .menu = "menu3",
         .buttons = {{kIncludeBonus, "Bonus # INCLUDED", 7, 395, 223, 40},
                     {kExcludeBonus, "Bonus # EXCLUDED", 230, 395, 223, 40},
                     {kExitView, "Exit", 453, 395, 179, 40}},
         .mouse = MouseHandling::left,
         .helpItem = kConjunctionAnalyzerHelp,
         .opening = startConjunction,
         .paint = paintConjunctionAnalyzer,
         .mouseDown = conjunctionMouseDown,
         .keyDown = conjunctionKeyDown,
         .accessibleText = describeConjunctionAnalyzer,
         .cursorCell = cursorCellOfTested},
        {.viewState = ViewState::overdueChart,
         .title = "'OVERDUE' Chart",
         .menu = "menu4",
         .buttons = {{kIncludeBonus, "Bonus Numbers INCLUDED", 7, 395, 250, 40},
                     {kExcludeBonus, "Bonus Numbers EXCLUDED", 257, 395, 250, 40},
                     {kExitView, "Exit", 507, 395, 125, 40}},
         .helpItem = kOverdueChartHelp,
         .opening = startOnLongestSpan,
         .paint = paintOverdueChart,
         .accessibleText = describeOverdueChart},
        {.viewState = ViewState::frequencyChartSelectDate,
         .title = "Frequency Chart - Select Date",
         .menu = "menu5",
         .buttons = dateButtons("View Chart", true),
         .helpItem = kFrequencyChartSelectDateHelp,
         .opening = startOnLastDraw,
         .dateSteps = DateSteps::history,
         .jumpItems = true,
         .prompt = {330, "Select End-Date for the Chart using Calendar"},
         .followOn = ViewState::frequencyChart,
         .paint = paintDateSelection,
         .internalDraw = dateSelectionInternalDraw,
         .accessibleText = describeDateSelection},
        {.viewState = ViewState::patterns,
         .title = "Patterns",
         .menu = "menu6",
         .buttons = {{kIncludeBonus, "Bonus Numbers INCLUDED", 7, 395, 223, 40},
                     {kExcludeBonus, "Bonus Numbers EXCLUDED", 230, 395, 223, 40},
                     {kExitView, "Exit", 453, 395, 179, 40}},
         .mouse = MouseHandling::left,
         .helpItem = kPatternsHelp,
         .opening = startPatterns,
         .buttonRedraw = kRedrawPatterns,
         .paint = paintPatterns,
         .mouseDown = patternsMouseDown,
         .internalDraw = patternsInternalDraw,
         .keyDown = patternsKeyDown,
         .accessibleText = describePatterns,
         .cursorCell = cursorCellOfTested},
        {.viewState = ViewState::entrySelectDate,
         .title = "Enter New or Change Old Data - Select Date",
         .menu = "menu7",
         .buttons = dateButtons("Enter/Change Data", false),
         .helpItem = kEntrySelectDateHelp,
         .opening = startOnNewestRow,
         .dateSteps = DateSteps::recentRows,
         .prompt = {350, "Please use Calendar to Select the Date"},
         .followOn = ViewState::enterNewData,
         .paint = paintDateSelection,
         .internalDraw = dateSelectionInternalDraw,
         .accessibleText = describeDateSelection},
        {.viewState = ViewState::trendGraphSelectDate,
         .title = "Archives - Trend Graph Select Date",
         .menu = "menu8",
         .buttons = dateButtons("View Graph", true),
         .helpItem = kTrendGraphSelectDateHelp,
         .opening = startOnFirstDraw,
         .dateSteps = DateSteps::history,
         .jumpItems = true,
         .prompt = {324, "Select Start-Date for the Graph using Calendar"},
         .followOn = ViewState::trendGraph,
         .paint = paintDateSelection,
         .internalDraw = dateSelectionInternalDraw,
         .accessibleText = describeDateSelection},
        {.viewState = ViewState::skippingHabitTable,
         .title = "Skipping Habit Table",
         .menu = "menu9",
         .buttons = {{kIncludeBonus, "Bonus Numbers INCL", 7, 395, 153, 40},
                     {kExcludeBonus, "Bonus Numbers EXCL", 160, 395, 153, 40},
                     {kNumberDown, "Number DN", 313, 395, 106, 40},
                     {kNumberUp, "Number UP", 419, 395, 106, 40},
                     {kExitView, "Exit", 525, 395, 107, 40}},
         .helpItem = kSkippingHabitTableHelp,
         .opening = startOnLongestSpan,
         .buttonRedraw = kRedrawSkippingTable,
         .itemRedraw = kRedrawSkippingTable,
         .paint = paintSkippingTable,
         .internalDraw = skippingTableInternalDraw,
         .accessibleText = describeSkippingTable},
        {.viewState = ViewState::randomGenerator,
         .title = "Random Numbers Generator",
         .menu = "menu0",
         .buttons = {{kGenerateRandomPick, "Generate New Random Numbers", 7, 386, 410, 50},
                     {kExitView, "Exit", 417, 386, 215, 50}},
         .helpItem = kRandomGeneratorHelp,
         .paint = paintRandomGenerator,
         .accessibleText = describeRandomGenerator},
        {.viewState = ViewState::frequencyChart,
         .title = "Frequency Chart",
         .menu = "menu_1",
         .buttons = {{kIncludeBonus, "Bonus# INCL", 373, 396, 95, 40},
                     {kExcludeBonus, "Bonus# EXCL", 468, 396, 95, 40},
                     {kExitFollowOnView, "Exit", 563, 396, 70, 40}},
         .helpItem = kFrequencyChartHelp,
         .dateView = ViewState::frequencyChartSelectDate,
         .paint = paintFrequencyChart,
         .accessibleText = describeFrequencyChart},
        {.viewState = ViewState::trendGraph,
         .title = "Trend Graph",
         .menu = "menu_2",
         .buttons = {{kIncludeBonus, "Bonus # INCLUDED", 7, 395, 153, 40},
                     {kExcludeBonus, "Bonus # EXCLUDED", 160, 395, 153, 40},
                     {kNumberDown, "Number DN", 313, 395, 106, 40},
                     {kNumberUp, "Number UP", 419, 395, 106, 40},
                     {kExitFollowOnView, "Exit", 525, 395, 107, 40}},
         .helpItem = kTrendGraphHelp,
         .dateView = ViewState::trendGraphSelectDate,
         .paint = paintTrendGraph,
         .accessibleText = describeTrendGraph},
        {.viewState = ViewState::enterNewData,
         .title = "Enter New Data",
         .menu = "menu_3",
         .buttons = {{kSaveEntry, "Save New Data and Exit", 353, 65, 279, 80},
                     {kExitFollowOnView, "Exit without Saving", 353, 356, 279, 80}},
         .mouse = MouseHandling::leftAndRight,
         .helpItem = kEnterNewDataHelp,
         .opening = startEntryOfSelectedRow,
         .opened = openDrawEntry,
         .dateView = ViewState::entrySelectDate,
         .paint = paintDrawEntry,
         .mouseDown = drawEntryMouseDown,
         .internalDraw = drawEntryInternalDraw,
         .keyDown = drawEntryKeyDown,
         .accessibleText = describeDrawEntry,
         .cursorCell = cursorCellOfEntry},
        {.viewState = ViewState::fairnessTests,
         .title = "Is It Chance?",
         .menu = "menu_chance",
         .buttons = {{kIncludeBonus, "Bonus Numbers INCLUDED", 7, 395, 250, 40},
                     {kExcludeBonus, "Bonus Numbers EXCLUDED", 257, 395, 250, 40},
                     {kExitView, "Exit", 507, 395, 125, 40}},
         .helpItem = kFairnessTestsHelp,
         .openItem = kOpenFairnessTests,
         .opening = startOnLongestSpan,
         .paint = paintFairnessTests,
         .accessibleText = describeFairnessTests},
        {.viewState = ViewState::backtest,
         .title = "Backtest of the Ratings",
         .menu = "menu_backtest",
         .buttons = {{kExitView, "Exit", 507, 395, 125, 40}},
         .helpItem = kBacktestHelp,
         .openItem = kOpenBacktest,
         .paint = paintBacktest},
        {.viewState = ViewState::myTickets,
         .title = "My Tickets",
         .menu = "menu_tickets",
         .buttons = {{kAddTicket, "Add Ticket", 7, 395, 100, 40},
                     {kRemoveTicket, "Remove Ticket", 107, 395, 115, 40},
                     {kLookUpPick, "Look Up History", 222, 395, 130, 40},
                     {kPreviousTicket, "Previous Ticket", 352, 395, 125, 40},
                     {kNextTicket, "Next Ticket", 477, 395, 95, 40},
                     {kExitView, "Exit", 572, 395, 60, 40}},
         .mouse = MouseHandling::left,
         .helpItem = kTicketsHelp,
         .openItem = kOpenTickets,
         .opened = openTickets,
         .paint = paintTickets,
         .mouseDown = ticketsMouseDown,
         .keyDown = ticketsKeyDown,
         .accessibleText = describeTickets,
         .cursorCell = cursorCellOfTickets},
        {.viewState = ViewState::wheels,
         .title = "Wheels",
         .menu = "menu_wheels",
         .buttons = {{kWheelPreviousPage, "Previous Page", 7, 395, 120, 40},
                     {kWheelNextPage, "Next Page", 127, 395, 100, 40},
                     {kWheelClear, "Clear Numbers", 227, 395, 120, 40},
                     {kWheelAddTickets, "Add to My Tickets", 347, 395, 160, 40},
                     {kExitView, "Exit", 507, 395, 125, 40}},
         .mouse = MouseHandling::leftAndRight,
         .helpItem = kWheelsHelp,
         .openItem = kOpenWheels,
         .opened = openWheels,
         .paint = paintWheels,
         .mouseDown = wheelsMouseDown,
         .keyDown = wheelsKeyDown,
         .accessibleText = describeWheels,
         .cursorCell = cursorCellOfWheels},
    }};
}

}  // namespace

const WindowLayout& windowLayoutOf(ViewState viewState) {
    // A static local is built once, on the first call, even if several threads arrive together. It
    // lives until the program ends, so callers may keep the references they get.
    static const std::array<WindowLayout, kWindowCount> table = makeTable();
    // The conversion to an unsigned type turns a negative value into a huge one, so the single
    // comparison below catches values off either end.
    const auto row = static_cast<std::size_t>(viewState);
    // Valid rows run from 0 to 17; a state of 18 throws with "no window of view state 18". A
    // logic_error fits, since such a value comes from a mistake in the program and not from the
    // user.
    if (row >= table.size()) throw std::logic_error("no window of view state " + std::to_string(row));
    return table[row];
}

// Searches the rows in order and returns the first match. The pointer leads into the static table,
// so it stays valid and must not be deleted.
const WindowLayout* windowOpenedByItem(int commandId) {
    // The test against 0 is needed because 0 means that a view has no such item. Without it, a
    // commandId of 0 would match the main window, the first row that leaves openItem unset.
    for (int v = 0; v < kWindowCount; ++v)
        if (const WindowLayout& w = windowLayoutOf(static_cast<ViewState>(v)); w.openItem != 0 && w.openItem == commandId)
            return &w;
    // An ordinary result, not an error: commands that open no view this way end here, so callers
    // have to check for null.
    return nullptr;
}

// Works on a state of its own and returns it, leaving any running session alone. The opened
// functions are not called, as they need a Session, so what they would read in is not part of the
// result.
SelectionState openingState(const DrawArchive& archive, ViewState viewState) {
    // Passes a default TimeOfDay, so the clock is not read here.
    SelectionState state = startSelectionState(TimeOfDay{});
    const WindowLayout& window = windowLayoutOf(viewState);
    // Must come before the view's own opening. For enterNewData, startOnNewestRow first sets
    // entryRow to kRingSlots, and startEntryOfSelectedRow then begins the entry from that state.
    // The trend graph has no opening of its own and simply keeps the dateCursor of 0 from its date
    // view.
    if (window.dateView)
        if (const auto opening = windowLayoutOf(*window.dateView).opening) opening(archive, state);
    // Views without an opening, such as the random generator or the wheels, return the plain start
    // state.
    if (window.opening) window.opening(archive, state);
    return state;
}

// Lets a caller read date settings such as dateSteps without knowing which of the two windows is
// on top: trendGraph gives the row of trendGraphSelectDate, while wheels gives its own row, whose
// dateSteps is none.
const WindowLayout& dateViewLayoutOf(ViewState viewState) {
    const WindowLayout& window = windowLayoutOf(viewState);
    // Both branches are references into the table, so the result is one too and nothing is copied.
    // Only one level is followed, which is enough as long as no date view has a dateView itself.
    return window.dateView ? windowLayoutOf(*window.dateView) : window;
}

}  // namespace kesto5
