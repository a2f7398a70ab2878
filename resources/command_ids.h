#pragma once

// Every command a button, a menu item or the program itself sends to a window, by name.
// The menus, the buttons of the window table and the command table all use these; the
// numbers are the ones the menu resources were written with.

namespace kesto5::commands {

// A run of consecutive ids, both ends included.
struct IdRange {
    int first;
    int last;
    constexpr bool holds(int id) const { return id >= first && id <= last; }
};

// ---- buttons ---------------------------------------------------------------------

// The main window's buttons 1000..1009 open views 1..10.
inline constexpr int kOpenFrequencyAnalyzer = 1000;
inline constexpr int kOpenRegressionAnalyzer = 1001;
inline constexpr int kOpenConjunctionAnalyzer = 1002;
inline constexpr int kOpenOverdueChart = 1003;
inline constexpr int kOpenFrequencyChartSelectDate = 1004;
inline constexpr int kOpenPatterns = 1005;
inline constexpr int kOpenEntrySelectDate = 1006;
inline constexpr int kOpenTrendGraphSelectDate = 1007;
inline constexpr int kOpenSkippingHabitTable = 1008;
inline constexpr int kOpenRandomGenerator = 1009;
inline constexpr IdRange kOpenViewButtons{kOpenFrequencyAnalyzer, kOpenRandomGenerator};
constexpr int openButtonOf(int viewState) { return kOpenFrequencyAnalyzer + viewState - 1; }
constexpr int viewOpenedBy(int button) { return button - kOpenFrequencyAnalyzer + 1; }

// The entry view's save shares its id with the main window's first button.
inline constexpr int kSaveEntry = 1000;
inline constexpr int kExitProgram = 1010;
inline constexpr int kIncludeBonus = 1011;
inline constexpr int kExcludeBonus = 1012;
inline constexpr int kExitView = 1013;  // views 1..10
inline constexpr int kNumberDown = 1015;
inline constexpr int kNumberUp = 1016;
inline constexpr int kExitFollowOnView = 1017;  // views 11..13
inline constexpr int kGenerateRandomPick = 1019;
inline constexpr int kOpenFollowOnView = 1020;

// The date views' steps.
inline constexpr int kOneDrawBack = 1021;
inline constexpr int kOneDrawAhead = 1022;
inline constexpr int kEightDrawsBack = 1023;
inline constexpr int kEightDrawsAhead = 1024;
inline constexpr int kFirstEnteredDraw = 1025;
inline constexpr int kLastEnteredDraw = 1026;
inline constexpr IdRange kDateButtons{kOneDrawBack, kLastEnteredDraw};

// The "My Tickets" view's own buttons.
inline constexpr int kAddTicket = 1030;
inline constexpr int kRemoveTicket = 1031;
inline constexpr int kLookUpPick = 1032;
inline constexpr int kPreviousTicket = 1033;
inline constexpr int kNextTicket = 1034;
inline constexpr IdRange kTicketButtons{kAddTicket, kNextTicket};

// The "Wheels" view's own buttons.
inline constexpr int kWheelPreviousPage = 1040;
inline constexpr int kWheelNextPage = 1041;
inline constexpr int kWheelClear = 1042;
inline constexpr int kWheelAddTickets = 1043;
inline constexpr IdRange kWheelButtons{kWheelPreviousPage, kWheelAddTickets};
// Its "Guarantee" menu: item 500 + 10 t + m chooses "t if m".
inline constexpr IdRange kGuaranteeItems{511, 555};
constexpr int guaranteeItem(int t, int m) { return 500 + 10 * t + m; }

// ---- menu items --------------------------------------------------------------------

inline constexpr int kAbout = 12;

// "Draws to Test": item 100 + n chooses span n (1..6).
inline constexpr IdRange kSpanItems{101, 106};
constexpr int spanItem(int testWindow) { return 100 + testWindow; }
constexpr int spanOfItem(int id) { return id - 100; }

// The main window's help items, one for each of views 1..10; views 1, 2, 3, 4, 6, 9
// and 10 show the same item in their own menus.
inline constexpr int kFrequencyAnalyzerHelp = 109;
inline constexpr int kRegressionAnalyzerHelp = 110;
inline constexpr int kConjunctionAnalyzerHelp = 111;
inline constexpr int kOverdueChartHelp = 112;
inline constexpr int kFrequencyChartOverviewHelp = 113;
inline constexpr int kPatternsHelp = 114;
inline constexpr int kEntryOverviewHelp = 115;
inline constexpr int kTrendGraphOverviewHelp = 116;
inline constexpr int kSkippingHabitTableHelp = 117;
inline constexpr int kRandomGeneratorHelp = 118;
inline constexpr IdRange kMainHelpItems{kFrequencyAnalyzerHelp, kRandomGeneratorHelp};

// The help of the date views and of the views opened on top of them.
inline constexpr int kFrequencyChartSelectDateHelp = 1131;
inline constexpr int kFrequencyChartHelp = 1132;
inline constexpr int kEntrySelectDateHelp = 1151;
inline constexpr int kEnterNewDataHelp = 1152;
inline constexpr int kTrendGraphSelectDateHelp = 1161;
inline constexpr int kTrendGraphHelp = 1162;

// The main window's "More Views" menu opens the views that are no button of it, one item
// each, and each such view has its own help item; room is left for ten.
inline constexpr int kOpenFairnessTests = 120;
inline constexpr int kOpenBacktest = 121;
inline constexpr int kOpenTickets = 122;
inline constexpr int kOpenWheels = 123;
inline constexpr IdRange kMoreViewsItems{120, 129};
inline constexpr int kFairnessTestsHelp = 130;
inline constexpr int kBacktestHelp = 131;
inline constexpr int kTicketsHelp = 132;
inline constexpr int kWheelsHelp = 133;
inline constexpr IdRange kMoreViewsHelpItems{130, 139};

// "Go Back" and "Go Forward", each by 100, 200, 500 and 1000 draws.
inline constexpr int kGoBack100 = 301;
inline constexpr int kGoBack200 = 302;
inline constexpr int kGoBack500 = 303;
inline constexpr int kGoBack1000 = 304;
inline constexpr int kGoForward100 = 401;
inline constexpr int kGoForward200 = 402;
inline constexpr int kGoForward500 = 403;
inline constexpr int kGoForward1000 = 404;
inline constexpr IdRange kGoBackItems{kGoBack100, kGoBack1000};
inline constexpr IdRange kGoForwardItems{kGoForward100, kGoForward1000};

// "Number to Test": item 600 + n chooses number n (1..39).
inline constexpr IdRange kNumberItems{601, 639};
constexpr int numberItem(int number) { return 600 + number; }
constexpr int numberOfItem(int id) { return id - 600; }

// ---- internal commands -----------------------------------------------------------

// Sent by the program to the main window, which hands them to the open view; each draws
// part of that view at once.
inline constexpr int kDrawCalendarContents = 11115;
inline constexpr int kRedrawPatterns = 11116;
inline constexpr int kRedrawSkippingTable = 11117;
inline constexpr int kRedrawEntry = 11118;
inline constexpr IdRange kInternalCommands{kDrawCalendarContents, kRedrawEntry};

}  // namespace kesto5::commands
