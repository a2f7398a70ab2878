#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace kesto5 {

// The values the command line accepts, parsed strictly.

// A plain decimal number of at most nine digits, nothing else.
std::optional<int> parseWholeNumber(std::string_view text);
// A real calendar date written YYYY-MM-DD.
std::optional<std::chrono::year_month_day> parseIsoDate(std::string_view text);
// The history index of the draw of a YYYY-MM-DD date, when it is one of `first`..`last`.
std::optional<int> historyIndexOfIsoDate(std::string_view text, int first, int last);

}  // namespace kesto5
