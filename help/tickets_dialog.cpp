/*
 * Supplies the help dialog for the view that keeps played tickets, as one entry returned by value
 * with its wording, layout and button position.
 */
#include "help/tickets_dialog.h"

namespace kesto5 {

DialogResource ticketsDialog() {
    using Kind = DialogItem::Kind;
    // The values follow the field order of DialogResource, ending with the button's position. The
    // texts fill the space exactly: the last one starts at 150 and is 18 high, so it ends at 168,
    // where the button begins. The button ends at 186 in a box 190 high, so another line of text
    // needs a larger height and a larger okY.
    return {"DIALOG_TICKETS", "My Tickets Help", 30, 14, 300, 190, false,
            {
                {Kind::text, "Keep the Numbers you Play as Tickets, see what every Draw did to them, and look any Five Numbers up in the whole History.", 6, 4, 288, 18},
                {Kind::text, "To choose Numbers click the Left Mouse Button over them, or type them on the Keyboard; click again to deselect. 'Add Ticket' keeps the Five chosen Numbers as a Ticket played from the Next Draw on.", 6, 26, 288, 27},
                {Kind::text, "The List shows each Ticket's Numbers, the Draws it is played for and how many Draws matched 3, 4 and 5 of them. Numbers the Newest Draw hit are in Red Boxes.", 6, 57, 288, 27},
                {Kind::text, "'Previous Ticket' and 'Next Ticket' (or a Click on the List) select a Ticket; its Counts are shown below the List. 'Remove Ticket' takes the selected Ticket away after asking.", 6, 88, 288, 27},
                {Kind::text, "'Look Up History' checks the Five chosen Numbers against every Draw: their Best Match with its Dates, and how often they matched beside what Chance gives.", 6, 119, 288, 27},
                {Kind::text, "Tickets are kept with the Saved Draws; Tab moves between the Buttons and Enter presses one.", 6, 150, 288, 18},
            },
            130, 168};
}

}  // namespace kesto5
