#include "views/window_table.h"

#include <array>
#include <cassert>

#include "resources/command_ids.h"

namespace kesto5 {

namespace {

using namespace commands;

// The buttons of the three date views; view 7 has no "First Entered Draw".
std::vector<ButtonLayout> dateButtons(std::string_view followOn, bool withFirstDraw) {
    std::vector<ButtonLayout> b{
        {kOpenFollowOnView, followOn, 318, 310, 310, 60}, {kExitView, "Exit", 318, 370, 310, 60},
        {kOneDrawBack, "1 Draw Back", 10, 310, 150, 40}, {kEightDrawsBack, "8 Draws Back", 10, 350, 150, 40},
    };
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

std::array<WindowLayout, kWindowCount> makeTable() {
    return {{
        {0, "Corvessa 'Kesto 5' Lottery Analyzer", "menum",
         {{kOpenFrequencyAnalyzer, "Frequency Analyses", 10, 260, 229, 35},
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
         MouseHandling::none, true},
        {1, "Frequency Analyzer", "menu1",
         {{kIncludeBonus, "Bonus Numbers INCLUDED", 7, 395, 250, 40},
          {kExcludeBonus, "Bonus Numbers EXCLUDED", 257, 395, 250, 40},
          {kExitView, "Exit", 507, 395, 125, 40}}},
        {2, "Regression Analyzer", "menu2",
         {{kIncludeBonus, "Bonus # INCLUDED", 7, 395, 153, 40},
          {kExcludeBonus, "Bonus # EXCLUDED", 160, 395, 153, 40},
          {kNumberDown, "Number DN", 313, 395, 106, 40},
          {kNumberUp, "Number UP", 419, 395, 106, 40},
          {kExitView, "Exit", 525, 395, 107, 40}}},
        {3, "Conjunction Analyzer", "menu3",
         {{kIncludeBonus, "Bonus # INCLUDED", 7, 395, 223, 40},
          {kExcludeBonus, "Bonus # EXCLUDED", 230, 395, 223, 40},
          {kExitView, "Exit", 453, 395, 179, 40}},
         MouseHandling::left},
        {4, "'OVERDUE' Chart", "menu4",
         {{kIncludeBonus, "Bonus Numbers INCLUDED", 7, 395, 250, 40},
          {kExcludeBonus, "Bonus Numbers EXCLUDED", 257, 395, 250, 40},
          {kExitView, "Exit", 507, 395, 125, 40}}},
        {5, "Frequency Chart - Select Date", "menu5", dateButtons("View Chart", true)},
        {6, "Patterns", "menu6",
         {{kIncludeBonus, "Bonus Numbers INCLUDED", 7, 395, 223, 40},
          {kExcludeBonus, "Bonus Numbers EXCLUDED", 230, 395, 223, 40},
          {kExitView, "Exit", 453, 395, 179, 40}},
         MouseHandling::left},
        {7, "Enter New or Change Old Data - Select Date", "menu7", dateButtons("Enter/Change Data", false)},
        {8, "Archives - Trend Graph Select Date", "menu8", dateButtons("View Graph", true)},
        {9, "Skipping Habit Table", "menu9",
         {{kIncludeBonus, "Bonus Numbers INCL", 7, 395, 153, 40},
          {kExcludeBonus, "Bonus Numbers EXCL", 160, 395, 153, 40},
          {kNumberDown, "Number DN", 313, 395, 106, 40},
          {kNumberUp, "Number UP", 419, 395, 106, 40},
          {kExitView, "Exit", 525, 395, 107, 40}}},
        {10, "Random Numbers Generator", "menu0",
         {{kGenerateRandomPick, "Generate New Random Numbers", 7, 386, 410, 50}, {kExitView, "Exit", 417, 386, 215, 50}}},
        {11, "Frequency Chart", "menu_1",
         {{kIncludeBonus, "Bonus# INCL", 373, 396, 95, 40},
          {kExcludeBonus, "Bonus# EXCL", 468, 396, 95, 40},
          {kExitFollowOnView, "Exit", 563, 396, 70, 40}}},
        {12, "Trend Graph", "menu_2",
         {{kIncludeBonus, "Bonus # INCLUDED", 7, 395, 153, 40},
          {kExcludeBonus, "Bonus # EXCLUDED", 160, 395, 153, 40},
          {kNumberDown, "Number DN", 313, 395, 106, 40},
          {kNumberUp, "Number UP", 419, 395, 106, 40},
          {kExitFollowOnView, "Exit", 525, 395, 107, 40}}},
        {13, "Enter New Data", "menu_3",
         {{kSaveEntry, "Save New Data and Exit", 353, 65, 279, 80}, {kExitFollowOnView, "Exit without Saving", 353, 356, 279, 80}},
         MouseHandling::leftAndRight},
    }};
}

}  // namespace

const WindowLayout& windowLayoutOf(int viewState) {
    static const std::array<WindowLayout, kWindowCount> table = makeTable();
    assert(viewState >= 0 && viewState < kWindowCount);
    return table[static_cast<std::size_t>(viewState)];
}

}  // namespace kesto5
