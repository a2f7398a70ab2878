#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "archive/selection_state.h"

namespace kesto5 {

class DrawArchive;
struct ReportRequest;

// The dates a view's calendar can select, as --date may choose them.
enum class DateChoice {
    none,
    anyDraw,         // every draw of the archive
    recentOrNewDraw  // the last 312 draws and the day after the last, the new draw
};

// A view's answer as a table or JSON (`kesto5 report NAME`).
struct ViewReport {
    std::string_view name;
    std::string_view summary;  // one line of the help
    void (*write)(const DrawArchive& archive, const ReportRequest& request, std::ostream& out) = nullptr;
};

// One view as the command line knows it: its name, how a user reaches it, what it lets
// a user choose (the options `render` and `report` take for it, and their ranges) and
// its report. The window itself (title, buttons, menu, paint) is its row of the window
// table, by `viewState`.
struct ViewDescription {
    std::string_view name;  // `kesto5 render NAME`
    ViewState viewState = ViewState::mainOnly;
    // The main window's button or menu item that opens it, or opens its date view when
    // it is a follow-on view (which its date view then opens with button 1020); 0 for
    // the main window itself.
    int openedBy = 0;
    // --window: the spans its "Draws to Test" menu offers; 0, 0 when it has none.
    int firstSpan = 0, lastSpan = 0;
    bool bonus = false;   // --bonus: it has the bonus buttons
    bool number = false;  // --number: it tests a number (chosen in the regression view when it has no number menu)
    DateChoice date = DateChoice::none;  // --date
    bool clicks = false;  // --click: it answers the mouse
    bool seed = false;    // --seed: it shows a random pick
    ViewReport report{};  // no name when it has none

    bool hasReport() const { return !report.name.empty(); }
    bool hasSpans() const { return lastSpan != 0; }
};

// Every view, in the order of their view states.
std::span<const ViewDescription> viewDescriptions();
// The view of that render name, or of that report name; nullptr when none has it.
const ViewDescription* findView(std::string_view name);
const ViewDescription* findReport(std::string_view name);
// "main, frequency, ...": the render names or the report names, for messages and help.
std::string viewNames();
std::string reportNames();

}  // namespace kesto5
