/*
 * Turns the text of command line values into integers, bonus choices and history indices, or into
 * the message the user sees. The optional-returning parsers only accept or refuse. The
 * Outcome-returning ones call them and, on refusal, build a line naming the option, the value
 * given and what is allowed. A date passes through two stages, first as a real calendar date and
 * then as a draw within the caller's bounds.
 */
#include "app/argument_values.h"

#include "app/archive_export.h"
#include "app/options.h"
#include "base/shown_text.h"
#include "archive/draw_dates.h"
#include "archive/selection_state.h"

namespace kesto5 {

std::optional<int> parseWholeNumber(std::string_view text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the loop below cannot
    // overflow. Signs, blanks and empty text are refused, while leading zeros are accepted: "007"
    // gives 7.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    return value;
}

std::optional<std::chrono::year_month_day> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::optional<int> year = parseWholeNumber(text.substr(0, 4));
    const std::optional<int> month = parseWholeNumber(text.substr(5, 2));
    const std::optional<int> day = parseWholeNumber(text.substr(8, 2));
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // Each field may be a number and the date still not exist: 2023-02-29 and 2023-13-01 get this
    // far and are refused here.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::optional<int> historyIndexOfIsoDate(std::string_view text, int first, int last) {
    const std::optional<std::chrono::year_month_day> date = parseIsoDate(text);
    if (!date) return std::nullopt;
    const std::optional<long> index = dayIndexOfDate(static_cast<int>(date->year()), static_cast<int>(unsigned{date->month()}),
                                                     static_cast<int>(unsigned{date->day()}));
    // The comparison is made on the long, before narrowing, so a far-off date cannot wrap into the
    // range.
    if (!index || *index < first || *index > last) return std::nullopt;
    return static_cast<int>(*index);
}

Outcome<int> numberOption(std::string_view option, const std::string& value, int low, int high,
                          std::string_view context) {
    const std::optional<int> n = parseWholeNumber(value);
    if (!n || *n < low || *n > high)
        return badValue(option, value, std::to_string(low) + ".." + std::to_string(high), context);
    return *n;
}

Outcome<Bonus> bonusOption(std::string_view option, const std::string& value) {
    if (value == "included") return Bonus::included;
    if (value == "excluded") return Bonus::excluded;
    return badValue(option, value, "included, excluded");
}

Outcome<int> drawDateOption(std::string_view option, const std::string& value, int first, int last,
                            std::string_view context) {
    // Tested apart from the range so that a malformed date and a real date outside the draws get
    // different messages.
    if (!parseIsoDate(value))
        return Failure{std::string(option) + ": " + quoted(value) + " is not a calendar date in the form YYYY-MM-DD"};
    if (const std::optional<int> index = historyIndexOfIsoDate(value, first, last)) return *index;
    return Failure{std::string(option) + ": " + shownText(value) + " is not a selectable draw" + std::string(context) +
                   "; allowed: " + formatIsoDate(drawDateOf(first)) + " to " + formatIsoDate(drawDateOf(last))};
}

}  // namespace kesto5
