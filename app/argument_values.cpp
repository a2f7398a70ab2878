#include "app/argument_values.h"

#include "app/archive_export.h"
#include "archive/draw_dates.h"

namespace kesto5 {

std::optional<int> parseWholeNumber(std::string_view text) {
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
    if (!date.ok()) return std::nullopt;
    return date;
}

std::optional<int> historyIndexOfIsoDate(std::string_view text, int first, int last) {
    const std::optional<std::chrono::year_month_day> date = parseIsoDate(text);
    if (!date) return std::nullopt;
    const std::chrono::year_month_day origin{std::chrono::year{firstDrawDate.year},
                                             std::chrono::month{static_cast<unsigned>(firstDrawDate.month)},
                                             std::chrono::day{static_cast<unsigned>(firstDrawDate.day)}};
    const long index = (std::chrono::sys_days{*date} - std::chrono::sys_days{origin}).count();
    // The day count must land on the draw of that very date.
    if (index < first || index > last || isoDate(drawDateOf(static_cast<int>(index))) != text) return std::nullopt;
    return static_cast<int>(index);
}

}  // namespace kesto5
