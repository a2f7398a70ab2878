/*
 * Turns the parsed options of a subcommand into a RenderRequest for one view. bindViewOptions
 * first holds the options against kChoiceRules, so one the view does not take is refused before
 * any value is read. It then parses each value through take, within the ranges the view and the
 * archive set, and gathers the clicks last. The first failure ends the work, and its message names
 * the view in the style ViewNaming selects.
 */
#include "app/view_options.h"

#include <optional>
#include <vector>

#include "app/argument_values.h"
#include "graphics/geometry.h"

namespace kesto5 {

namespace {

std::string nameOf(const ViewDescription& view, ViewNaming naming) {
    return naming == ViewNaming::reports ? std::string(view.report.name) : std::string(view.name);
}

std::string subjectOf(const ViewDescription& view, ViewNaming naming) {
    return naming == ViewNaming::reports ? nameOf(view, naming) : "the " + nameOf(view, naming) + " view";
}

// "; only cumulative and trend do": the few views that take an option, when they are few.
std::string onlyTakers(bool (*takes)(const ViewDescription&), ViewNaming naming) {
    std::vector<std::string> names;
    for (const ViewDescription& v : viewDescriptions())
        if ((naming == ViewNaming::views || v.hasReport()) && takes(v)) names.push_back(nameOf(v, naming));
    // With no taker, or more than three, the hint is left out and the message ends after "takes no
    // ...".
    if (names.empty() || names.size() > 3) return {};
    std::string text = "; only " + names.front();
    // The last name is joined by "and", those before it by commas: three names read "a, b and c
    // do".
    for (std::size_t i = 1; i < names.size(); ++i) text += (i + 1 == names.size() ? " and " : ", ") + names[i];
    return text + (names.size() == 1 ? " does" : " do");
}

// Pairs an option with the test of whether a view takes it. The test is a plain function pointer,
// so the lambdas in the table can capture nothing.
struct ChoiceRule {
    std::string_view option;
    std::string_view what;  // "takes no <what>"
    bool (*takes)(const ViewDescription&);
};

// The order decides which option is named when several are out of place. An option missing from
// this table would be accepted for a view that does not take it.
constexpr ChoiceRule kChoiceRules[] = {
    {"--window", "window", [](const ViewDescription& v) { return v.hasSpans(); }},
    {"--bonus", "bonus", [](const ViewDescription& v) { return v.bonus; }},
    {"--number", "number", [](const ViewDescription& v) { return v.number; }},
    {"--date", "date", [](const ViewDescription& v) { return v.date != DateChoice::none; }},
    {"--click", "clicks", [](const ViewDescription& v) { return v.clicks; }},
    {"--seed", "seed", [](const ViewDescription& v) { return v.seed; }},
};

Outcome<RenderClick> clickOf(const std::string& value) {
    // The bounds are written out in the text and have to follow kClientWidth and kClientHeight,
    // which the test below uses.
    static constexpr std::string_view allowed = "X,Y or X,Y,right with X 0..637, Y 0..439";
    const std::size_t comma = value.find(',');
    // Without a first comma the search must not run: npos + 1 wraps to 0 and would start again at
    // the front.
    const std::size_t second = comma == std::string::npos ? comma : value.find(',', comma + 1);
    const std::string xs = value.substr(0, comma);
    // For 12,34,right the commas are at 2 and 5, so the count is 2 and gives 34. Without a second
    // comma the count is huge, and substr stops at the end of the text.
    const std::string ys = comma == std::string::npos ? "" : value.substr(comma + 1, second - comma - 1);
    const std::optional<std::string> button =
        second == std::string::npos ? std::nullopt : std::optional(value.substr(second + 1));
    const std::optional<int> x = parseWholeNumber(xs), y = parseWholeNumber(ys);
    if (!x || !y || *x >= kClientWidth || *y >= kClientHeight || (button && *button != "right" && *button != "left"))
        return badValue("--click", value, allowed);
    return RenderClick{*x, *y, button == "right"};
}

// Parses the value of `option`, when given, into `field`.
template <typename T, typename Parse>
Status take(const ParsedArguments& parsed, std::string_view option, std::optional<T>& field, Parse parse) {
    const std::string* value = parsed.find(option);
    if (value == nullptr) return {};
    // Reached only with the option given, so an empty field means that it was not.
    field = KESTO5_TRY(parse(*value));
    return {};
}

}  // namespace

Outcome<RenderRequest> bindViewOptions(const ViewDescription& view, ViewNaming naming, const DrawArchive& archive,
                                       const ParsedArguments& parsed) {
    const std::string subject = subjectOf(view, naming);
    for (const ChoiceRule& rule : kChoiceRules)
        if (parsed.has(rule.option) && !rule.takes(view))
            return Failure{std::string(rule.option) + ": " + subject + " takes no " + std::string(rule.what) +
                           onlyTakers(rule.takes, naming)};

    RenderRequest request;
    request.view = view.name;
    const std::string context = " for " + subject;
    KESTO5_TRY(take(parsed, "--bonus", request.bonus, [](const std::string& v) { return bonusOption("--bonus", v); }));
    std::optional<int> span;
    KESTO5_TRY(take(parsed, "--window", span, [&](const std::string& v) {
        return numberOption("--window", v, view.firstSpan, view.lastSpan, context);
    }));
    if (span) request.span = spanOfNumber(*span);
    KESTO5_TRY(take(parsed, "--number", request.number,
                    [](const std::string& v) { return numberOption("--number", v, 1, kNumbers); }));
    // The entry views reach the last 312 draws and the day after the last.
    const bool recent = view.date == DateChoice::recentOrNewDraw;
    // With 1000 draws an entry view takes the indexes 688 to 1000, where 1000 is the draw not yet
    // held; the other views take 0 to 999.
    const int firstDate = recent ? archive.drawCount() - kRingSlots : 0;
    const int lastDate = recent ? archive.drawCount() : archive.drawCount() - 1;
    KESTO5_TRY(take(parsed, "--date", request.dateCursor, [&](const std::string& v) {
        return drawDateOption("--date", v, firstDate, lastDate, context);
    }));
    KESTO5_TRY(take(parsed, "--seed", request.seed, [](const std::string& v) { return numberOption("--seed", v, 0, 999999); }));
    // The option may be repeated, and each value becomes a click of its own.
    for (const std::string& value : parsed.all("--click")) {
        request.clicks.push_back(KESTO5_TRY(clickOf(value)));
    }
    return request;
}

}  // namespace kesto5
