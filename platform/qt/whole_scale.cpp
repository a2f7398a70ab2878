#include "platform/qt/whole_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/geometry.h"

namespace kesto5 {

namespace {

// The whole scale of each screen of the application running, and whether each screen
// takes it already.
struct ScreenScales {
    QStringList scales;
    bool taken = true;
};

ScreenScales screenScales() {
    ScreenScales found;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const double factor = screen->devicePixelRatio();
        const QSize available = screen->availableGeometry().size() * factor;
        const int scale = wholeScaleFor(factor, available.width(), available.height());
        found.scales << QString::number(scale);
        if (factor != scale) found.taken = false;
    }
    return found;
}

}  // namespace

int wholeScaleFor(double factor, int availableWidth, int availableHeight) {
    int scale = std::clamp(static_cast<int>(std::lround(factor)), 1, kMaxScale);
    while (scale > 1 && (kClientWidth * scale > availableWidth || (kClientHeight + kMenuBarHeight) * scale > availableHeight))
        --scale;
    return scale;
}

bool roundedFactorsAreQtsOwn() {
    // Qt rounds its screens' own factors (as the whole scale rounds, 1.5 up), but neither
    // QT_SCALE_FACTOR's product with them nor a factor named for a screen.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        if (!qEnvironmentVariableIsEmpty(name)) return false;
    return true;
}

void settleWholeScale(const char* programName) {
    ScreenScales found;
    {
        int argc = 1;
        char* argv[] = {const_cast<char*>(programName), nullptr};
        // The factor as Qt would use it, fractions and all.
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
        const QGuiApplication probe(argc, argv);
        found = screenScales();
    }
    if (!found.scales.isEmpty()) useWholeScales(found.scales.join(QLatin1Char(';')).toLatin1());
}

std::optional<QByteArray> otherWholeScales() {
    const ScreenScales found = screenScales();
    if (found.taken) return std::nullopt;
    return found.scales.join(QLatin1Char(';')).toLatin1();
}

void useWholeScales(const QByteArray& scales) {
    qputenv("QT_SCREEN_SCALE_FACTORS", scales);
    qunsetenv("QT_SCALE_FACTOR");
    // Qt takes a named factor of 1 for no factor at all, and the screen's own in its
    // place: where every screen is to take 1, its scaling is turned off instead.
    const QList<QByteArray> each = scales.split(';');
    if (std::all_of(each.begin(), each.end(), [](const QByteArray& scale) { return scale == "1"; }))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

}  // namespace kesto5
