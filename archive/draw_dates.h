#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesto5 {

// A calendar date; weekday 0 = Sunday.
struct DrawDate {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
    std::int16_t weekday = 0;
    friend bool operator==(const DrawDate&, const DrawDate&) = default;
};

inline constexpr DrawDate firstDrawDate{1995, 9, 17, 0};

extern const std::array<std::string_view, 7> weekdayNames;   // 0 = "Sunday"
extern const std::array<std::string_view, 13> monthNames;    // 1 = "January"; index 0 unused

// A month as the calendar lays it out; firstWeekday 1 = Sunday .. 7 = Saturday.
struct CalendarMonth {
    std::int16_t firstWeekday = 0;
    std::int16_t dayCount = 0;
    friend bool operator==(const CalendarMonth&, const CalendarMonth&) = default;
};

// The date of history index i (one draw a day from firstDrawDate). Right for every
// 16-bit index, -32768..32767; the archive uses 0..drawCount.
DrawDate drawDateOf(int historyIndex);
// "1995-09-17".
std::string formatIsoDate(const DrawDate& date);
// Days from the first draw to a calendar date, so the history index of the draw of
// that day when it is one; none for a date that does not exist (1997-02-30).
std::optional<long> dayIndexOfDate(int year, int month, int day);
// "Sunday September 17, 1995"; a one-digit day takes a leading space.
std::string formatDrawDate(const DrawDate& date);
// As formatDrawDate, with two spaces after the weekday.
std::string formatTrendEndDate(const DrawDate& date);

// Right for every month from March 1900 to January 2400; a month outside 1..12
// gives an empty month (no days).
CalendarMonth calendarMonthOf(int year, int month);
// Day of month shown in calendar row 1..6, column 1..7, or 0 for a blank cell.
int calendarCellDay(const CalendarMonth& month, int row, int column);
// "Sun" .. "Sat".
std::string shortWeekdayName(int weekday);
// Month name, two spaces, year, centred with blanks to at least 30 characters.
std::string monthHeadingText(int year, int month);
// formatDrawDate of the date, centred with blanks to at least 50 characters.
std::string dateLineText(const DrawDate& date);
// formatDrawDate(drawDateOf(dateCursor)).
std::string cursorDateText(int dateCursor);
// cursorDateText padded to 29, then " (N Draw)" or " (N Draws)" with N = dateCursor + 1.
std::string cursorDateCountText(int dateCursor);
// The same for any date text: padded on the right to 29 characters (a longer text
// is left as it is), then the draw count of dateCursor.
std::string dateCountText(std::string_view dateText, int dateCursor);

}  // namespace kesto5
