#include "views/window_table.h"

#include <array>
#include <cassert>

namespace kesto5 {

namespace {

// The buttons of the three date views; view 7 has no "First Entered Draw".
std::vector<ButtonSpec> dateButtons(std::string_view followOn, bool withFirstDraw) {
    std::vector<ButtonSpec> b{
        {1020, followOn, 318, 310, 310, 60}, {1013, "Exit", 318, 370, 310, 60},
        {1021, "1 Draw Back", 10, 310, 150, 40}, {1023, "8 Draws Back", 10, 350, 150, 40},
    };
    if (withFirstDraw) {
        b.push_back({1025, "First Entered Draw", 10, 390, 150, 40});
        b.push_back({1022, "1 Draw Ahead", 160, 310, 150, 40});
        b.push_back({1024, "8 Draws Ahead", 160, 350, 150, 40});
        b.push_back({1026, "Last Entered Draw", 160, 390, 150, 40});
    } else {
        b.push_back({1022, "1 Draw Ahead", 160, 310, 150, 40});
        b.push_back({1024, "8 Draws Ahead", 160, 350, 150, 40});
        b.push_back({1026, "Last Entered Draw", 10, 390, 300, 40});
    }
    return b;
}

std::array<WindowSpec, kWindowCount> makeTable() {
    return {{
        {0, "Corvessa 'Kesto 5' Lottery Analyzer", "menum",
         {{1000, "Frequency Analyses", 10, 260, 229, 35},
          {1001, "Regression Analyses", 30, 295, 229, 35},
          {1002, "Conjunction Analyses", 50, 330, 229, 35},
          {1003, "'OVERDUE' Chart", 70, 365, 229, 35},
          {1004, "Frequency Chart", 90, 400, 229, 35},
          {1005, "Patterns", 399, 260, 229, 35},
          {1008, "Skipping Habit Table", 379, 295, 229, 35},
          {1007, "Archives and Trend Analyses", 359, 330, 229, 35},
          {1006, "Enter New or Change Old Data", 339, 365, 229, 35},
          {1009, "Random Generator", 319, 400, 229, 35},
          {1010, "Exit Program", 259, 260, 120, 70}},
         MouseHandling::none, true},
        {1, "Frequency Analyzer", "menu1",
         {{1011, "Bonus Numbers INCLUDED", 7, 395, 250, 40},
          {1012, "Bonus Numbers EXCLUDED", 257, 395, 250, 40},
          {1013, "Exit", 507, 395, 125, 40}}},
        {2, "Regression Analyzer", "menu2",
         {{1011, "Bonus # INCLUDED", 7, 395, 153, 40},
          {1012, "Bonus # EXCLUDED", 160, 395, 153, 40},
          {1015, "Number DN", 313, 395, 106, 40},
          {1016, "Number UP", 419, 395, 106, 40},
          {1013, "Exit", 525, 395, 107, 40}}},
        {3, "Conjunction Analyzer", "menu3",
         {{1011, "Bonus # INCLUDED", 7, 395, 223, 40},
          {1012, "Bonus # EXCLUDED", 230, 395, 223, 40},
          {1013, "Exit", 453, 395, 179, 40}},
         MouseHandling::left},
        {4, "'OVERDUE' Chart", "menu4",
         {{1011, "Bonus Numbers INCLUDED", 7, 395, 250, 40},
          {1012, "Bonus Numbers EXCLUDED", 257, 395, 250, 40},
          {1013, "Exit", 507, 395, 125, 40}}},
        {5, "Frequency Chart - Select Date", "menu5", dateButtons("View Chart", true)},
        {6, "Patterns", "menu6",
         {{1011, "Bonus Numbers INCLUDED", 7, 395, 223, 40},
          {1012, "Bonus Numbers EXCLUDED", 230, 395, 223, 40},
          {1013, "Exit", 453, 395, 179, 40}},
         MouseHandling::left},
        {7, "Enter New or Change Old Data - Select Date", "menu7", dateButtons("Enter/Change Data", false)},
        {8, "Archives - Trend Graph Select Date", "menu8", dateButtons("View Graph", true)},
        {9, "Skipping Habit Table", "menu9",
         {{1011, "Bonus Numbers INCL", 7, 395, 153, 40},
          {1012, "Bonus Numbers EXCL", 160, 395, 153, 40},
          {1015, "Number DN", 313, 395, 106, 40},
          {1016, "Number UP", 419, 395, 106, 40},
          {1013, "Exit", 525, 395, 107, 40}}},
        {10, "Random Numbers Generator", "menu0",
         {{1019, "Generate New Random Numbers", 7, 386, 410, 50}, {1013, "Exit", 417, 386, 215, 50}}},
        {11, "Frequency Chart", "menu_1",
         {{1011, "Bonus# INCL", 373, 396, 95, 40},
          {1012, "Bonus# EXCL", 468, 396, 95, 40},
          {1017, "Exit", 563, 396, 70, 40}}},
        {12, "Trend Graph", "menu_2",
         {{1011, "Bonus # INCLUDED", 7, 395, 153, 40},
          {1012, "Bonus # EXCLUDED", 160, 395, 153, 40},
          {1015, "Number DN", 313, 395, 106, 40},
          {1016, "Number UP", 419, 395, 106, 40},
          {1017, "Exit", 525, 395, 107, 40}}},
        {13, "Enter New Data", "menu_3",
         {{1000, "Save New Data and Exit", 353, 65, 279, 80}, {1017, "Exit without Saving", 353, 356, 279, 80}},
         MouseHandling::leftAndRight},
    }};
}

}  // namespace

const WindowSpec& windowSpecOf(int viewState) {
    static const std::array<WindowSpec, kWindowCount> table = makeTable();
    assert(viewState >= 0 && viewState < kWindowCount);
    return table[static_cast<std::size_t>(viewState)];
}

}  // namespace kesto5
