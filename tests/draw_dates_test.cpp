/*
 * Checks the conversion between a draw's index and its date, the month grid, and the texts built
 * from them. Index 0 is Sunday 1995-09-17 and each index is one day, so a date needs no storage of
 * its own. The conversions are compared with std::chrono over whole ranges, and tables of known
 * values pin the edges and the exact spacing. Dates count weekdays from 0 for Sunday, while months
 * and grid columns count from 1.
 */
#include "archive/draw_dates.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "archive/draw_archive.h"

namespace kesto5 {
namespace {

namespace chr = std::chrono;

struct IndexCase {
    int index;
    // In the order year, month, day, weekday, with 0 for Sunday.
    DrawDate date;
    const char* text;
};

TEST(DrawDates, KnownIndices) {
    const IndexCase cases[] = {
        {0, {1995, 9, 17, 0}, "Sunday September 17, 1995"},
        {14, {1995, 10, 1, 0}, "Sunday October  1, 1995"},
        {165, {1996, 2, 29, 4}, "Thursday February 29, 1996"},
        {166, {1996, 3, 1, 5}, "Friday March  1, 1996"},
        {472, {1997, 1, 1, 3}, "Wednesday January  1, 1997"},
        {528, {1997, 2, 26, 3}, "Wednesday February 26, 1997"},
        {529, {1997, 2, 27, 4}, "Thursday February 27, 1997"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(drawDateOf(c.index), c.date);
        // A one-digit day is padded to two places, hence the double blank in "October  1".
        EXPECT_EQ(formatDrawDate(drawDateOf(c.index)), c.text);
        EXPECT_EQ(cursorDateText(c.index), c.text);
    }
    EXPECT_EQ(drawDateOf(0), firstDrawDate);
}

// The independent reference: day arithmetic on sys_days carries over months and leap years, and a
// negative index goes back before the first draw.
chr::year_month_day gregorianDateOf(int index) {
    return chr::year_month_day{chr::sys_days{chr::year{1995} / chr::September / 17} + chr::days{index}};
}

// Every index a 16-bit history position can take, not only the 529 built-in ones:
// the archive may grow to 32,767 draws, where index + 17 no longer fits 16 bits.
TEST(DrawDates, AgreesWithGregorianCalendarOverWholeIndexRange) {
    int mismatches = 0;
    // The counter is an int because a 16-bit one could never pass 32,767 to end the loop.
    for (int i = -32768; i <= kMaxDrawCount; ++i) {
        const chr::year_month_day expected = gregorianDateOf(i);
        const DrawDate got = drawDateOf(i);
        // c_encoding numbers Sunday as 0, the same as DrawDate's weekday.
        const unsigned weekday = chr::weekday{chr::sys_days{expected}}.c_encoding();
        const bool same = got.year == int{expected.year()} && got.month == static_cast<int>(unsigned{expected.month()}) &&
                          got.day == static_cast<int>(unsigned{expected.day()}) &&
                          got.weekday == static_cast<int>(weekday);
        // Every mismatch is counted, but only the first five are printed, so a broken formula
        // doesn't flood the log with up to 65,536 messages.
        if (!same && ++mismatches <= 5)
            ADD_FAILURE() << "index " << i << ": got " << got.year << '-' << got.month << '-' << got.day << " weekday "
                          << got.weekday << ", expected " << int{expected.year()} << '-' << unsigned{expected.month()}
                          << '-' << unsigned{expected.day()} << " weekday " << weekday;
    }
    EXPECT_EQ(mismatches, 0);
}

// The ISO text and the day index of a date undo drawDateOf for every index.
TEST(DrawDates, IsoDatesAndDayIndices) {
    for (int i = -32768; i <= kMaxDrawCount; ++i) {
        const DrawDate d = drawDateOf(i);
        ASSERT_EQ(dayIndexOfDate(d.year, d.month, d.day), std::optional<long>(i)) << i;
    }
    EXPECT_EQ(formatIsoDate(drawDateOf(0)), "1995-09-17");
    EXPECT_EQ(formatIsoDate(drawDateOf(529)), "1997-02-27");
    // A day before the first draw is still a valid date and gives a negative index; refusing it is
    // left to the caller.
    EXPECT_EQ(dayIndexOfDate(1995, 9, 16), std::optional<long>(-1));
    EXPECT_EQ(dayIndexOfDate(2400, 1, 1), std::optional<long>(147664));
    // Dates that don't exist give nullopt and are not carried into the next month: 1997 has no
    // February 29, April no 31, and there is no month 0 or 13.
    for (const auto& [y, m, d] : {std::array{1997, 2, 29}, {1997, 2, 30}, {1996, 13, 1}, {1996, 0, 1}, {1996, 4, 31}, {1996, 1, 0}})
        EXPECT_EQ(dayIndexOfDate(y, m, d), std::nullopt) << y << '-' << m << '-' << d;
    EXPECT_EQ(dayIndexOfDate(1996, 2, 29), std::optional<long>(165));
}

TEST(DrawDates, LargestIndicesKeepTheirDates) {
    // 32,751 is the first index whose day count overflows a 16-bit sum.
    EXPECT_EQ(drawDateOf(32750), (DrawDate{2085, 5, 17, 4}));
    // 32,751 + 17 = 32,768, one more than a signed 16-bit value holds; the date must simply move
    // on by one day.
    EXPECT_EQ(drawDateOf(32751), (DrawDate{2085, 5, 18, 5}));
    EXPECT_EQ(drawDateOf(kMaxDrawCount), (DrawDate{2085, 6, 3, 0}));
}

TEST(DrawDates, TrendEndDateHasTwoSpacesAfterWeekday) {
    // The second blank after the weekday is separate from the padding of the day, so "October  1"
    // below has both.
    EXPECT_EQ(formatTrendEndDate(drawDateOf(528)), "Wednesday  February 26, 1997");
    EXPECT_EQ(formatTrendEndDate(drawDateOf(14)), "Sunday  October  1, 1995");
}

struct MonthCase {
    int year, month;
    // The weekday of the 1st, from 1 for Sunday, and then the number of days: September 1995
    // begins on a Friday and has 30 days, so {6, 30}.
    CalendarMonth expected;
};

TEST(CalendarMonth, KnownMonths) {
    // The century years separate the leap rules: 2000 is divisible by 400 and has a February 29,
    // while 1900 and 2100 are not and have none.
    const MonthCase cases[] = {
        {1995, 9, {6, 30}},
        {1996, 2, {5, 29}},
        {1997, 2, {7, 28}},
        {2000, 2, {3, 29}},
        {1900, 3, {5, 31}},  // 1900 has no leap day; its March starts on a Thursday
        {2100, 2, {2, 28}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month);
        EXPECT_EQ(calendarMonthOf(c.year, c.month), c.expected);
    }
}

TEST(CalendarMonth, AgreesWithGregorianCalendarFrom1900To2400) {
    int mismatches = 0;
    for (int y = 1900; y <= 2400; ++y) {
        for (int m = 1; m <= 12; ++m) {
            // Cuts the range to March 1900 through January 2400.
            if ((y == 1900 && m < 3) || (y == 2400 && m > 1)) continue;
            const chr::year_month ym{chr::year{y}, chr::month{static_cast<unsigned>(m)}};
            // Adding 1 turns chrono's Sunday, 0, into the calendar's 1, and the last day of the
            // month serves as its length.
            const CalendarMonth expected{
                static_cast<std::int16_t>(chr::weekday{chr::sys_days{ym / 1}}.c_encoding() + 1),
                static_cast<std::int16_t>(unsigned{(ym / chr::last).day()})};
            if (calendarMonthOf(y, m) != expected && ++mismatches <= 5) ADD_FAILURE() << y << '-' << m;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CalendarMonth, MonthOutsideYearHasNoDays) {
    for (int m : {0, 13, -1}) {
        const CalendarMonth month = calendarMonthOf(1996, m);
        EXPECT_EQ(month.dayCount, 0) << m;
        // All 42 cells of the grid must be blank, so drawing such a month shows no day.
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 7; ++c) EXPECT_EQ(calendarCellDay(month, r, c), 0);
    }
}

TEST(CalendarGrid, September1995) {
    const CalendarMonth september = calendarMonthOf(1995, 9);
    // The 1st is a Friday, column 6, so a cell holds (row - 1) * 7 + column - 5: row 3, column 1
    // gives 14 + 1 - 5 = 10.
    EXPECT_EQ(calendarCellDay(september, 1, 6), 1);
    EXPECT_EQ(calendarCellDay(september, 1, 7), 2);
    EXPECT_EQ(calendarCellDay(september, 3, 1), 10);
    EXPECT_EQ(calendarCellDay(september, 5, 7), 30);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(calendarCellDay(september, 1, c), 0) << "row 1, column " << c;
    // Five blanks and 30 days fill exactly 35 cells, which leaves the sixth row empty.
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(calendarCellDay(september, 6, c), 0) << "row 6, column " << c;
}

// Ties the calendar's 1-based weekday to the dates' 0-based one: every draw date
// must sit in its own weekday's column, inside the six rows.
TEST(CalendarGrid, EveryDrawDateSitsInItsWeekdayColumn) {
    for (int i = 0; i <= kMaxDrawCount; ++i) {
        const DrawDate date = drawDateOf(i);
        const CalendarMonth month = calendarMonthOf(date.year, date.month);
        const int column = date.weekday + 1;
        bool found = false;
        // Six rows are enough for any month: 31 days starting on a Saturday take 6 + 31 = 37 of
        // the 42 cells.
        for (int r = 1; r <= 6 && !found; ++r) found = calendarCellDay(month, r, column) == date.day;
        if (!found) {
            ADD_FAILURE() << "index " << i;
            // One failure is enough, since a wrong column would most likely repeat for thousands
            // of dates.
            break;
        }
    }
}

TEST(CalendarTexts, WeekdayHeaders) {
    const char* shortNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int w = 0; w < 7; ++w) EXPECT_EQ(shortWeekdayName(w), shortNames[w]);
}

struct CentredCase {
    std::string text;
    std::string core;
    // The length of the whole text, blanks on both sides included.
    std::size_t length;
};

TEST(CalendarTexts, HeadingAndDateLineAreCentredWithBlanks) {
    // Blanks are added in pairs, one on each side, until the heading has at least 30 characters or
    // the date line at least 50. "September  1995" has 15 and needs eight pairs, giving 31; a date
    // of 28 characters needs eleven, giving exactly 50.
    const CentredCase cases[] = {
        {monthHeadingText(1995, 9), "September  1995", 31},
        {monthHeadingText(1997, 2), "February  1997", 30},  // reaches 30 exactly and stops
        {dateLineText(drawDateOf(0)), "Sunday September 17, 1995", 51},
        {dateLineText(drawDateOf(528)), "Wednesday February 26, 1997", 51},
        {dateLineText(drawDateOf(10)), "Wednesday September 27, 1995", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.core);
        EXPECT_EQ(c.text.size(), c.length);
        // If the sides were uneven, this division would round down and the comparison below would
        // fail.
        const std::size_t side = (c.length - c.core.size()) / 2;
        EXPECT_EQ(c.text, std::string(side, ' ') + c.core + std::string(side, ' '));
    }
}

struct CountTextCase {
    std::string text;
    std::string expected;
};

TEST(CursorDateCountText, PadsToColumn29ThenCountsDraws) {
    // The date is filled up to 29 characters and one more blank follows, so the bracket lines up
    // for shorter dates. A text of 30 characters, as in the last row, is not cut and just gets the
    // one blank. The number is the index plus one, since index 0 is the first draw.
    const CountTextCase cases[] = {
        {cursorDateCountText(0), "Sunday September 17, 1995     (1 Draw)"},
        {cursorDateCountText(1), "Monday September 18, 1995     (2 Draws)"},
        {cursorDateCountText(10), "Wednesday September 27, 1995  (11 Draws)"},
        {cursorDateCountText(528), "Wednesday February 26, 1997   (529 Draws)"},
        {dateCountText("Wednesday  September 27, 1995", 10), "Wednesday  September 27, 1995 (11 Draws)"},
        {dateCountText("Wednesday   September 27, 1995", 0), "Wednesday   September 27, 1995 (1 Draw)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
}  // namespace kesto5
