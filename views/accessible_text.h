#pragma once

#include <string>
#include <vector>

namespace kesto5 {

class AnalysisWindow;
class Session;

// What each view's canvas shows, as lines of text in reading order, for a screen reader:
// its headings with the selection they name, then its figures, computed by the same
// analyses the paint draws them from. Each is a column of the view's row in the window
// table.
using AccessibleLines = std::vector<std::string>;

AccessibleLines describeFrequencyAnalyzer(Session& session, AnalysisWindow& window);
AccessibleLines describeRegressionAnalyzer(Session& session, AnalysisWindow& window);
AccessibleLines describeConjunctionAnalyzer(Session& session, AnalysisWindow& window);
AccessibleLines describeOverdueChart(Session& session, AnalysisWindow& window);
AccessibleLines describeDateSelection(Session& session, AnalysisWindow& window);
AccessibleLines describePatterns(Session& session, AnalysisWindow& window);
AccessibleLines describeSkippingTable(Session& session, AnalysisWindow& window);
AccessibleLines describeRandomGenerator(Session& session, AnalysisWindow& window);
AccessibleLines describeFrequencyChart(Session& session, AnalysisWindow& window);
AccessibleLines describeTrendGraph(Session& session, AnalysisWindow& window);
AccessibleLines describeDrawEntry(Session& session, AnalysisWindow& window);
AccessibleLines describeMainWindow(Session& session, AnalysisWindow& window);

// The cell under a keyboard grid's cursor, as a screen reader tells it when the cursor
// moves there: its number, and whether (and how) it is chosen. Each is the column of a
// keyboard view's row in the window table.
std::string cursorCellOfEntry(Session& session, AnalysisWindow& window);
std::string cursorCellOfTickets(Session& session, AnalysisWindow& window);
std::string cursorCellOfWheels(Session& session, AnalysisWindow& window);
// The conjunction and patterns views choose one number, the tested one.
std::string cursorCellOfTested(Session& session, AnalysisWindow& window);

// "7: 51 draws", "8: 1 draw": a number and a count of draws, as each bar is read.
std::string countLine(int number, int count);
// A text as the canvas shows it, without the blanks that only pad its field.
std::string trimmed(std::string text);

}  // namespace kesto5
