#pragma once

#include "help/dialogs.h"

namespace kesto5 {

// The help of the "My Tickets" view.
DialogResource ticketsDialog();

}  // namespace kesto5
