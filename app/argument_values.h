#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "archive/selection_state.h"
#include "base/outcome.h"

namespace kesto5 {

// The values the command line accepts, parsed strictly.

// A plain decimal number of at most nine digits, nothing else.
std::optional<int> parseWholeNumber(std::string_view text);
// A real calendar date written YYYY-MM-DD.
std::optional<std::chrono::year_month_day> parseIsoDate(std::string_view text);
// The history index of the draw of a YYYY-MM-DD date, when it is one of `first`..`last`.
std::optional<int> historyIndexOfIsoDate(std::string_view text, int first, int last);

// The same for an option's value, failing with the line that names the option and
// what it allows. `context` is empty or starts with a blank (" for frequency").
Outcome<int> numberOption(std::string_view option, const std::string& value, int low, int high,
                          std::string_view context = {});
// "included" or "excluded".
Outcome<Bonus> bonusOption(std::string_view option, const std::string& value);
// A draw date among history indices `first`..`last`.
Outcome<int> drawDateOption(std::string_view option, const std::string& value, int first, int last,
                            std::string_view context = {});

}  // namespace kesto5
