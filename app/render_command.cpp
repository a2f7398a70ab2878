#include "app/render_command.h"

#include <optional>
#include <ostream>

#include "app/archive_export.h"
#include "app/argument_values.h"
#include "app/cli.h"
#include "app/render_scenario.h"
#include "archive/draw_dates.h"
#include "platform/font/builtin_glyph_source.h"
#include "views/png_encoder.h"

namespace kesto5 {

namespace {

struct RenderArguments {
    RenderRequest request;
    std::string output;
    std::optional<unsigned long long> seed;
};

std::string viewList() {
    std::string list;
    for (const RenderableView& v : renderableViews()) list += (list.empty() ? "" : ", ") + std::string(v.name);
    return list;
}

bool parseNumber(const std::string& text, int low, int high, int& value) {
    const std::optional<int> n = parseWholeNumber(text);
    if (!n || *n < low || *n > high) return false;
    value = *n;
    return true;
}

// Returns an error message, or an empty string when the arguments are good.
std::string parse(const std::vector<std::string>& args, const DrawArchive& archive, RenderArguments& parsed) {
    if (args.size() < 2) return "render needs a VIEW; allowed: " + viewList();
    parsed.request.view = args[1];
    const RenderableView* view = findRenderableView(args[1]);
    if (view == nullptr) return "unknown view '" + args[1] + "'; allowed: " + viewList();
    const std::string viewName(view->name);
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return name + " needs a value";
        const std::string& value = args[++i];
        int n = 0;
        if (name == "--output") {
            parsed.output = value;
        } else if (name == "--bonus") {
            if (!view->takesBonus) return "--bonus: the " + viewName + " view has no bonus buttons";
            if (value == "included") parsed.request.bonusCount = kBonusIncluded;
            else if (value == "excluded") parsed.request.bonusCount = kBonusExcluded;
            else return "--bonus: '" + value + "' is not allowed; allowed: included, excluded";
        } else if (name == "--window") {
            if (view->maxWindow == 0) return "--window: the " + viewName + " view has no span menu";
            if (!parseNumber(value, view->minWindow, view->maxWindow, n))
                return "--window: '" + value + "' is not allowed; allowed: " + std::to_string(view->minWindow) + ".." +
                       std::to_string(view->maxWindow);
            parsed.request.window = n;
        } else if (name == "--number") {
            if (!view->takesNumber) return "--number: the " + viewName + " view takes no number";
            if (!parseNumber(value, 1, kNumbers, n)) return "--number: '" + value + "' is not allowed; allowed: 1..39";
            parsed.request.number = n;
        } else if (name == "--date") {
            if (!view->takesDate) return "--date: the " + viewName + " view takes no date";
            // The entry views reach the last 312 draws and the day after the last.
            const bool entry = view->openButton == 1006;
            const int first = entry ? archive.drawCount() - kRingSlots : 0;
            const int last = entry ? archive.drawCount() : archive.drawCount() - 1;
            const std::optional<int> index = historyIndexOfIsoDate(value, first, last);
            if (!index)
                return "--date: '" + value + "' is not a selectable date of the " + viewName + " view; allowed: " +
                       isoDate(drawDateOf(first)) + " to " + isoDate(drawDateOf(last)) + " as YYYY-MM-DD";
            parsed.request.dateCursor = *index;
        } else if (name == "--click") {
            if (!view->takesClicks) return "--click: the " + viewName + " view takes no clicks";
            RenderClick click;
            const std::size_t comma = value.find(',');
            const std::size_t second = value.find(',', comma == std::string::npos ? comma : comma + 1);
            const std::string xs = value.substr(0, comma);
            const std::string ys = comma == std::string::npos ? "" : value.substr(comma + 1, second - comma - 1);
            const std::string button = second == std::string::npos ? "" : value.substr(second + 1);
            if (!parseNumber(xs, 0, kClientWidth - 1, click.x) || !parseNumber(ys, 0, kClientHeight - 1, click.y) ||
                !(button.empty() || button == "right" || button == "left"))
                return "--click: '" + value + "' is not allowed; allowed: X,Y or X,Y,right with X 0..637, Y 0..439";
            click.right = button == "right";
            parsed.request.clicks.push_back(click);
        } else if (name == "--seed") {
            if (!view->takesSeed) return "--seed: the " + viewName + " view takes no seed";
            if (!parseNumber(value, 0, 999999, n)) return "--seed: '" + value + "' is not allowed; allowed: 0..999999";
            parsed.seed = static_cast<unsigned long long>(n);
        } else {
            return "unknown option '" + name +
                   "'; allowed: --output, --bonus, --window, --number, --date, --click, --seed";
        }
    }
    if (parsed.output.empty()) return "render needs --output FILE.png";
    return {};
}

}  // namespace

int runRender(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    RenderArguments parsed;
    DrawArchive archive = DrawArchive::builtIn();
    if (const std::string error = parse(args, archive, parsed); !error.empty()) {
        err << "kesto5: " << error << '\n';
        return kExitUsage;
    }

    // The font as it was drawn at build time: a picture needs neither a screen nor Qt.
    const BuiltInGlyphSource glyphs;
    HeadlessHost host(glyphs);
    Session session(host, archive, parsed.seed ? timeOfDayOfSeed(*parsed.seed) : currentTimeOfDay());
    reachView(session, host, parsed.request);

    const std::string png = encodePng(host.topFramebuffer());
    if (png.empty()) {
        err << "kesto5: cannot encode the picture\n";
        return kExitFailure;
    }
    std::string error;
    if (!replaceFile(parsed.output, png, error)) {
        err << "kesto5: " << error << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace kesto5
