/*
 * Checks the arguments of `render`, draws the requested view and writes it as a PNG. The picture
 * comes from one of two paths: the GUI library for a framed window, or a headless session that
 * reachView steers to the view. Both end in the same encoded bytes, which are written only once
 * drawing has succeeded, so an earlier failure leaves the output file untouched. Wrong arguments
 * return kExitUsage, later failures kExitFailure.
 */
#include "app/render_command.h"

#include <ostream>
#include <utility>

#include "app/argument_values.h"
#include "app/cli.h"
#include "app/gui_library.h"
#include "app/output_file.h"
#include "app/render_scenario.h"
#include "app/view_options.h"
#include "base/shown_text.h"
#include "graphics/builtin_glyph_source.h"
#include "graphics/png_encoder.h"

namespace kesto5 {

namespace {

struct RenderArguments {
    RenderRequest request;
    std::string output;
    int scale = 1;
    bool frame = false;
};

// The operand is dereferenced unchecked: the subcommand's table must require it, and a request for
// help, which parses without one, must be handled before this call.
Outcome<RenderArguments> renderArgumentsOf(const DrawArchive& archive, const ParsedArguments& parsed) {
    const ViewDescription* view = findView(*parsed.operand);
    if (view == nullptr) return Failure{"unknown view " + quoted(*parsed.operand) + "; allowed: " + viewNames()};
    RenderArguments r;
    r.request = KESTO5_TRY(bindViewOptions(*view, ViewNaming::views, archive, parsed));
    if (const std::string* scale = parsed.find("--scale")) r.scale = KESTO5_TRY(numberOption("--scale", *scale, 1, kMaxScale));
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

    // A seed fixes the time of day, in hundredths of a second, so a random pick can be repeated:
    // 366101 stands for 01:01:01.01.
    const TimeOfDay time = parsed.request.seed ? timeOfDayOfSeed(static_cast<unsigned long long>(*parsed.request.seed))
                                               : currentTimeOfDay();
    Outcome<std::string> png = Failure{"no picture"};
    if (parsed.frame) {
        // The real window's widgets are Qt's: their library is loaded only for this.
        const Outcome<const GuiEntry*> gui = loadGuiLibrary();
        if (!gui) {
            err << "kesto5: " << gui.error() << '\n';
            return kExitFailure;
        }
        png = (*gui)->renderFramed(archive, store != nullptr ? store->dataDir().c_str() : nullptr,
                                   store != nullptr ? store->base() : archive, parsed.request, time);
        if (!png) {
            err << "kesto5: cannot draw the window: " << png.error() << '\n';
            return kExitFailure;
        }
    } else {
        // The font as it was drawn at build time: a picture needs neither a screen nor Qt.
        const BuiltInGlyphSource glyphs(parsed.scale);
        HeadlessHost host(glyphs);
        // The session gets its own copy, as the caller's archive is const. Locals are destroyed in
        // reverse order, so the session goes before the archive, host and glyphs it was built on.
        DrawArchive shown = archive;
        Session session(host, shown, time);
        // The store must be attached before reachView, which starts the session.
        if (store != nullptr) session.useStore(*store, {});
        reachView(session, host, parsed.request);
        png = encodePng(host.topFramebuffer());
        if (!png) {
            err << "kesto5: " << png.error() << '\n';
            return kExitFailure;
        }
    }
    if (const Status written = writeOutputFile(parsed.output, *png, out, storeFiles); !written) {
        err << "kesto5: " << written.error() << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace kesto5
