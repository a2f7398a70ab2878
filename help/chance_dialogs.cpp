/*
 * Supplies two help dialogs as plain data: one explains the tests of whether the draws are random,
 * the other the comparison of ways of picking numbers. The function builds a fresh vector on each
 * call and hands it over by value, so the caller owns the entries and may move them out.
 */
#include "help/chance_dialogs.h"

namespace kesto5 {

namespace {
using Kind = DialogItem::Kind;
}  // namespace

// Written for a player, not a statistician: what the picture shows, what a p-value
// means, and why five tests at once need a stricter line.
std::vector<DialogResource> chanceDialogs() {
    // The figures in the texts depend on each other and must change together. With 39 numbers and
    // a 95 in 100 band, 39 x 0.05 = 1.95 gives "about two of 39"; 1% shared by five tests gives
    // 0.01 / 5 = 0.002. In the backtest, five picks that each match with chance 5/39 give 25/39,
    // about 0.64 matches a draw. The rectangles are stacked by hand: in the first dialog a text at
    // y 26 with height 27 ends at 53, and the next starts at 57. A longer text needs a taller
    // rectangle, and everything below it, the button included, must move down.
    return {
        {"DIALOG_CHANCE", "Is It Chance? Help", 30, 14, 300, 178, false,
         {
             {Kind::text, "Do the draws of the chosen span look like fair random draws, where every number has the same chance every draw?", 6, 4, 288, 18},
             {Kind::text, "The bars show how often each number was drawn. Fair draws keep a number's count inside the yellow band 95 times in 100, so a red bar outside it now and then is usual: about two of 39.", 6, 26, 288, 27},
             {Kind::text, "Five tests follow: each number as often as the others, each as often the bonus number, pairs drawn together, numbers repeated from the draw before, and the gaps between a number's draws.", 6, 57, 288, 27},
             {Kind::text, "Each p-value says how often fair draws give a result at least as far from the even one: 0.5 is every other time, 0.01 once in a hundred. Five tests at once find a rare result more easily, so only a p-value below 0.002 (1% shared by five) is not within chance.", 6, 88, 288, 36},
             {Kind::text, "Select the Number of Draws from the 'Draws to Test' Pop-Up Menu. To change to Bonus Numbers Included or Excluded press Appropriate Button.", 6, 128, 288, 18},
         },
         130, 154},
        {"DIALOG_BACKTEST", "Backtest of the Ratings Help", 30, 14, 300, 170, false,
         {
             {Kind::text, "Would picking by the program's own ratings have done better than a random pick? Every draw with 312 draws before it is predicted from those draws alone, in five ways:", 6, 4, 288, 27},
             {Kind::text, "hot: the five numbers drawn most often; cold: the five drawn least often; overdue: the five highest 'OVERDUE' ratings; rising: the five steepest regression lines; random: a random pick.", 6, 35, 288, 27},
             {Kind::text, "Each line is a way's matches so far minus what chance gives (25 of 39 numbers a draw). Fair draws keep a line inside the yellow band 95 times in 100. The table gives the totals and the p-value: how often chance alone matches at least as many.", 6, 66, 288, 36},
             {Kind::text, "To count the Bonus Numbers in the ratings or not, choose from the 'Bonus Numbers' Pop-Up Menu.", 6, 108, 288, 18},
             {Kind::text, "No way of picking changes the draws: a line far outside the band would mean the draws are not fair.", 6, 128, 288, 18},
         },
         130, 148},
    };
}

}  // namespace kesto5
