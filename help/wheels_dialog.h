#pragma once

#include "help/dialogs.h"

namespace kesto5 {

// The help of the "Wheels" view.
DialogResource wheelsDialog();

}  // namespace kesto5
