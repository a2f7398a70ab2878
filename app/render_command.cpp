#include "app/render_command.h"

#include <optional>
#include <ostream>

#include "app/archive_export.h"
#include "app/output_file.h"
#include "archive/shown_text.h"
#include "app/argument_values.h"
#include "app/cli.h"
#include "app/gui_library.h"
#include "app/render_scenario.h"
#include "archive/draw_dates.h"
#include "resources/command_ids.h"
#include "graphics/builtin_glyph_source.h"
#include "graphics/png_encoder.h"

namespace kesto5 {

namespace {

struct RenderArguments {
    RenderRequest request;
    std::string output;
    std::optional<unsigned long long> seed;
    int scale = 1;
    bool frame = false;
};

Outcome<RenderClick> clickOf(const std::string& value) {
    static constexpr std::string_view allowed = "X,Y or X,Y,right with X 0..637, Y 0..439";
    RenderClick click;
    const std::size_t comma = value.find(',');
    const std::size_t second = comma == std::string::npos ? comma : value.find(',', comma + 1);
    const std::string xs = value.substr(0, comma);
    const std::string ys = comma == std::string::npos ? "" : value.substr(comma + 1, second - comma - 1);
    const std::optional<std::string> button =
        second == std::string::npos ? std::nullopt : std::optional(value.substr(second + 1));
    const std::optional<int> x = parseWholeNumber(xs), y = parseWholeNumber(ys);
    if (!x || !y || *x >= kClientWidth || *y >= kClientHeight || (button && *button != "right" && *button != "left"))
        return badValue("--click", value, allowed);
    click.x = *x;
    click.y = *y;
    click.right = button == "right";
    return click;
}

Outcome<RenderArguments> renderArgumentsOf(const DrawArchive& archive, const ParsedArguments& parsed) {
    RenderArguments r;
    r.request.view = *parsed.operand;
    const RenderableView* view = findRenderableView(r.request.view);
    if (view == nullptr) return Failure{"unknown view " + quoted(r.request.view) + "; allowed: " + renderableViewNames()};
    const std::string viewName(view->name);
    auto refuse = [&](std::string_view option, bool takes, std::string_view what) -> Status {
        if (takes || !parsed.has(option)) return {};
        return Failure{std::string(option) + ": the " + viewName + " view " + std::string(what)};
    };
    for (const Status& s : {refuse("--bonus", view->takesBonus, "has no bonus buttons"),
                           refuse("--window", view->maxWindow != 0, "has no span menu"),
                           refuse("--number", view->takesNumber, "takes no number"),
                           refuse("--date", view->takesDate, "takes no date"),
                           refuse("--click", view->takesClicks, "takes no clicks"),
                           refuse("--seed", view->takesSeed, "takes no seed")})
        if (!s) return Failure{s.error()};

    // The entry views reach the last 312 draws and the day after the last.
    const bool entry = view->openButton == commands::kOpenEntrySelectDate;
    const int firstDate = entry ? archive.drawCount() - kRingSlots : 0;
    const int lastDate = entry ? archive.drawCount() : archive.drawCount() - 1;
    Status status;
    // Parses an option's value into `field`, keeping the first failure.
    auto take = [&](std::string_view option, auto parse, auto& field) {
        const std::string* value = parsed.find(option);
        if (value == nullptr || !status) return;
        const auto outcome = parse(*value);
        if (outcome)
            field = *outcome;
        else
            status = Failure{outcome.error()};
    };
    take("--bonus", [](const std::string& v) { return bonusOption("--bonus", v); }, r.request.bonusCount);
    take("--window", [&](const std::string& v) {
        return numberOption("--window", v, view->minWindow, view->maxWindow, " for the " + viewName + " view");
    }, r.request.window);
    take("--number", [](const std::string& v) { return numberOption("--number", v, 1, kNumbers); }, r.request.number);
    take("--date", [&](const std::string& v) {
        return drawDateOption("--date", v, firstDate, lastDate, " of the " + viewName + " view");
    }, r.request.dateCursor);
    take("--seed", [](const std::string& v) { return numberOption("--seed", v, 0, 999999); }, r.seed);
    take("--scale", [](const std::string& v) { return numberOption("--scale", v, 1, kMaxScale); }, r.scale);
    if (!status) return Failure{status.error()};
    for (const std::string& value : parsed.all("--click")) {
        const Outcome<RenderClick> click = clickOf(value);
        if (!click) return Failure{click.error()};
        r.request.clicks.push_back(*click);
    }
    const std::string* output = parsed.find("--output");
    if (output == nullptr) return Failure{"render needs --output FILE.png"};
    r.output = *output;
    r.frame = parsed.has("--frame");
    // The framed picture is the real widgets at one device pixel a pixel.
    if (r.frame && r.scale != 1) return Failure{"--scale: --frame draws the window at scale 1 only"};
    return r;
}

}  // namespace

int runRender(const DrawArchive& archive, DrawStore* store, const ParsedArguments& arguments,
              std::span<const std::string> storeFiles, std::ostream& out, std::ostream& err) {
    const Outcome<RenderArguments> request = renderArgumentsOf(archive, arguments);
    if (!request) {
        err << "kesto5: " << request.error() << '\n';
        return kExitUsage;
    }
    const RenderArguments& parsed = *request;

    const TimeOfDay time = parsed.seed ? timeOfDayOfSeed(*parsed.seed) : currentTimeOfDay();
    std::string png;
    if (parsed.frame) {
        // The real window's widgets are Qt's: their library is loaded only for this.
        std::string error;
        const GuiEntry* gui = loadGuiLibrary(error);
        if (gui == nullptr) {
            err << "kesto5: " << error << '\n';
            return kExitFailure;
        }
        if (!gui->renderFramed(archive, parsed.request, time, png, error)) {
            err << "kesto5: cannot draw the window: " << error << '\n';
            return kExitFailure;
        }
    } else {
        // The font as it was drawn at build time: a picture needs neither a screen nor Qt.
        const BuiltInGlyphSource glyphs(parsed.scale);
        HeadlessHost host(glyphs);
        DrawArchive shown = archive;
        Session session(host, shown, time);
        if (store != nullptr) session.useStore(*store, {});
        reachView(session, host, parsed.request);
        png = encodePng(host.topFramebuffer());
        if (png.empty()) {
            err << "kesto5: cannot encode the picture\n";
            return kExitFailure;
        }
    }
    if (const Status written = writeOutputFile(parsed.output, png, out, storeFiles); !written) {
        err << "kesto5: " << written.error() << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace kesto5
