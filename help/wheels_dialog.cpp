/*
 * Supplies the help text of the wheels view as one dialog, laid out in dialog units and returned
 * by value for the common list of dialogs to take over.
 */
#include "help/wheels_dialog.h"

namespace kesto5 {

DialogResource wheelsDialog() {
    using Kind = DialogItem::Kind;
    // The six texts stand 4 units apart: the first starts at 4 and is 27 high, so it ends at 31
    // and the next begins at 35. A longer text needs a taller rectangle, and everything below it,
    // okY and the dialog's height have to move by the same amount. The button is centred, (300 -
    // 40) / 2 = 130, and ends at 196 + 18 = 214, inside the height of 221.
    return {"DIALOG_WHEELS", "Wheels Help", 30, 14, 300, 221, false,
            {
                {Kind::text, "A Wheel plays your chosen Numbers on the fewest Tickets the Program knows that keep a Guarantee: '3 if 4' means that whenever 4 of the 5 drawn Numbers are among yours, some Ticket holds 3 of them.", 6, 4, 288, 27},
                {Kind::text, "Click the Left Mouse Button over 6 to 39 Numbers, or type them; the Right Button (or B and a Number) makes a Key, a Number on every Ticket: the Guarantee then holds when the Keys are drawn.", 6, 35, 288, 27},
                {Kind::text, "Choose the Guarantee from its Menu. Every Wheel is checked against every possible Draw before it is shown; the Table gives, for each count drawn among your Numbers, the least Best Match and how often the Best Ticket matches 0 to 5.", 6, 66, 288, 36},
                {Kind::text, "'Previous Page' and 'Next Page' show the Tickets a Page at a time; 'Add to My Tickets' keeps them all, played from the next Draw.", 6, 106, 288, 27},
                {Kind::text, "The Chance of the Guarantee's Condition and the Cost in Tickets stand below the Grid: a Wheel changes which Combinations are played, never the Odds of any Ticket.", 6, 137, 288, 27},
                {Kind::text, "Tab moves between the Buttons and Enter presses one.", 6, 168, 288, 18},
            },
            130, 196};
}

}  // namespace kesto5
