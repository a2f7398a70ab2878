#include "app/render_command.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/archive_export.h"
#include "app/cli.h"
#include "app/render_scenario.h"
#include "platform/qt/font_setup.h"
#include "platform/qt/qt_glyph_source.h"

namespace kesto5 {

namespace {

struct RenderArguments {
    RenderRequest request;
    std::string output;
};

std::string viewList() {
    std::string list;
    for (const RenderableView& v : renderableViews()) list += (list.empty() ? "" : ", ") + std::string(v.name);
    return list;
}

bool parseNumber(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 6) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

// Returns an error message, or an empty string when the arguments are good.
std::string parse(const std::vector<std::string>& args, RenderArguments& parsed) {
    if (args.size() < 2) return "render needs a VIEW; allowed: " + viewList();
    parsed.request.view = args[1];
    const RenderableView* view = findRenderableView(args[1]);
    if (view == nullptr) return "unknown view '" + args[1] + "'; allowed: " + viewList();
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return name + " needs a value";
        const std::string& value = args[++i];
        int n = 0;
        if (name == "--output") {
            parsed.output = value;
        } else if (name == "--bonus") {
            if (!view->takesBonus) return "--bonus: the " + std::string(view->name) + " view has no bonus buttons";
            if (value == "included") parsed.request.bonusCount = kBonusIncluded;
            else if (value == "excluded") parsed.request.bonusCount = kBonusExcluded;
            else return "--bonus: '" + value + "' is not allowed; allowed: included, excluded";
        } else if (name == "--window") {
            if (view->maxWindow == 0) return "--window: the " + std::string(view->name) + " view has no span menu";
            if (!parseNumber(value, view->minWindow, view->maxWindow, n))
                return "--window: '" + value + "' is not allowed; allowed: " + std::to_string(view->minWindow) + ".." +
                       std::to_string(view->maxWindow);
            parsed.request.window = n;
        } else if (name == "--number") {
            if (!view->takesNumber) return "--number: the " + std::string(view->name) + " view takes no number";
            if (!parseNumber(value, 1, kNumbers, n)) return "--number: '" + value + "' is not allowed; allowed: 1..39";
            parsed.request.number = n;
        } else {
            return "unknown option '" + name + "'; allowed: --output, --bonus, --window, --number";
        }
    }
    if (parsed.output.empty()) return "render needs --output FILE.png";
    return {};
}

}  // namespace

int runRender(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    RenderArguments parsed;
    if (const std::string error = parse(args, parsed); !error.empty()) {
        err << "kesto5: " << error << '\n';
        return kExitUsage;
    }

    // Rendering never needs a screen, whatever the environment says.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    usePrivateFontConfiguration();
    int argc = 1;
    char name[] = "kesto5";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    std::string fontError;
    const std::unique_ptr<QtGlyphSource> glyphs = QtGlyphSource::load(&fontError);
    if (!glyphs) {
        err << "kesto5: " << fontError << '\n';
        return kExitFailure;
    }

    DrawArchive archive = DrawArchive::builtIn();
    HeadlessHost host(*glyphs);
    Session session(host, archive, currentTimeOfDay());
    reachView(session, host, parsed.request);

    const Framebuffer& fb = host.topFramebuffer();
    const QImage image(fb.rgb().data(), fb.width(), fb.height(), fb.width() * 3, QImage::Format_RGB888);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        err << "kesto5: cannot encode the picture\n";
        return kExitFailure;
    }
    std::string error;
    if (!replaceFile(parsed.output, std::string_view(png.constData(), static_cast<std::size_t>(png.size())), error)) {
        err << "kesto5: " << error << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace kesto5
