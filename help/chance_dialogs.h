#pragma once

#include <vector>

#include "help/dialogs.h"

namespace kesto5 {

// The help of the views that ask whether the draws are chance: "Is It Chance?" and
// "Backtest of the Ratings".
std::vector<DialogResource> chanceDialogs();

}  // namespace kesto5
