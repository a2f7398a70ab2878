#include "archive/draw_dates.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <span>

namespace kesto5 {

const std::array<std::string_view, 7> weekdayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
const std::array<std::string_view, 13> monthNames{"",        "January",  "February", "March",  "April",
                                                  "May",     "June",     "July",     "August", "September",
                                                  "October", "November", "December"};

namespace {

// February's entry is only a starting value: each computation sets it for its year.
constexpr std::array<int, 13> daysInMonth{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// trunc(2.59 * k) for k = M' - 2 = 1..12, the month term of the weekday formula.
constexpr std::array<int, 13> monthTerm{0, 2, 5, 7, 10, 12, 15, 18, 20, 23, 25, 28, 31};

constexpr int kCountColumn = 29;  // where the draw count starts in cursorDateCountText
constexpr std::size_t kHeadingWidth = 30;
constexpr std::size_t kDateLineWidth = 50;

std::string_view nameAt(std::span<const std::string_view> names, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[static_cast<std::size_t>(index)]
                                                                         : std::string_view{};
}

// A day of month in two characters, a single digit after one space.
std::string twoDigitDay(int day) {
    std::string text = std::to_string(day);
    if (text.size() < 2) text.insert(0, 1, ' ');
    return text;
}

std::string longDate(const DrawDate& date, std::string_view afterWeekday) {
    std::string text(nameAt(weekdayNames, date.weekday));
    text += afterWeekday;
    text += nameAt(monthNames, date.month);
    text += ' ';
    text += twoDigitDay(date.day);
    text += ", ";
    text += std::to_string(date.year);
    return text;
}

// Adds one blank at each end until the text is at least `width` long, so that it
// covers a longer text drawn in the same place before.
std::string centred(std::string text, std::size_t width) {
    while (text.size() < width) text = ' ' + text + ' ';
    return text;
}

}  // namespace

DrawDate drawDateOf(int historyIndex) {
    // The day count is kept wider than 16 bits: index + 17 no longer fits from
    // index 32751 on, and the archive may grow to 32,767 draws.
    long d = long{historyIndex} + 17;  // day 17 of September 1995 is index 0
    int year = 1995;
    int month = 9;
    // Eight years from a September hold two leap days, four years one, as long as
    // every fourth year is a leap year (1901 to 2099). Earlier dates step back the
    // same way, so every 16-bit index gets its date.
    while (d < 1) {
        d += 2922;
        year -= 8;
    }
    while (d > 2922) {
        d -= 2922;
        year += 8;
    }
    while (d > 1461) {
        d -= 1461;
        year += 4;
    }
    std::array<int, 13> length = daysInMonth;
    for (;;) {
        length[2] = (year - 1984) % 4 == 0 ? 29 : 28;
        if (d > length[static_cast<std::size_t>(month)]) {
            d -= length[static_cast<std::size_t>(month)];
            if (++month > 12) {
                month = 1;
                ++year;
                length[2] = 28;
            }
        }
        if (d <= length[static_cast<std::size_t>(month)]) break;
    }
    const int weekday = (historyIndex % 7 + 7) % 7;  // index 0 is a Sunday
    return DrawDate{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month), static_cast<std::int16_t>(d),
                    static_cast<std::int16_t>(weekday)};
}

std::string formatIsoDate(const DrawDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::optional<long> dayIndexOfDate(int year, int month, int day) {
    using namespace std::chrono;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return std::nullopt;
    const year_month_day first{std::chrono::year{firstDrawDate.year},
                               std::chrono::month{static_cast<unsigned>(firstDrawDate.month)},
                               std::chrono::day{static_cast<unsigned>(firstDrawDate.day)}};
    return static_cast<long>((sys_days{date} - sys_days{first}).count());
}

std::string formatDrawDate(const DrawDate& date) { return longDate(date, " "); }

std::string formatTrendEndDate(const DrawDate& date) { return longDate(date, "  "); }

CalendarMonth calendarMonthOf(int year, int month) {
    if (month < 1 || month > 12) return CalendarMonth{};
    int dayCount = daysInMonth[static_cast<std::size_t>(month)];
    if (month == 2) dayCount = (year % 4 == 0 && year % 100 != 0) || year == 2000 ? 29 : 28;

    // January and February count as months 13 and 14 of the year before.
    const int y = month < 3 ? year - 1 : year;
    const int m = month < 3 ? month + 12 : month;
    const int f = y > 2000 ? 1 : 0;
    const int t = (y + y / 4) - f * ((y - 2000) / 100) + monthTerm[static_cast<std::size_t>(m - 2)];
    const int firstWeekday = t % 7 + 1;  // 1 = Sunday
    return CalendarMonth{static_cast<std::int16_t>(firstWeekday), static_cast<std::int16_t>(dayCount)};
}

int calendarCellDay(const CalendarMonth& month, int row, int column) {
    const int day = 7 * row + column - month.firstWeekday - 6;
    return day >= 1 && day <= month.dayCount ? day : 0;
}

std::string shortWeekdayName(int weekday) { return std::string(nameAt(weekdayNames, weekday).substr(0, 3)); }

std::string monthHeadingText(int year, int month) {
    std::string text(nameAt(monthNames, month));
    text += "  ";
    text += std::to_string(year);
    return centred(std::move(text), kHeadingWidth);
}

std::string dateLineText(const DrawDate& date) { return centred(formatDrawDate(date), kDateLineWidth); }

std::string cursorDateText(int dateCursor) { return formatDrawDate(drawDateOf(dateCursor)); }

std::string cursorDateCountText(int dateCursor) { return dateCountText(cursorDateText(dateCursor), dateCursor); }

std::string dateCountText(std::string_view dateText, int dateCursor) {
    std::string text(dateText);
    if (text.size() < kCountColumn) text.append(kCountColumn - text.size(), ' ');
    text += " (";
    text += std::to_string(dateCursor + 1);
    text += dateCursor == 0 ? " Draw)" : " Draws)";
    return text;
}

}  // namespace kesto5
