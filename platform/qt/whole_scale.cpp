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

// The client area at scale 1: the canvas and the menu bar above it.
constexpr int kMenuBarHeight = 19;

}  // namespace

int wholeScaleFor(double factor, int availableWidth, int availableHeight) {
    int scale = std::clamp(static_cast<int>(std::lround(factor)), 1, kMaxScale);
    while (scale > 1 && (kClientWidth * scale > availableWidth || (kClientHeight + kMenuBarHeight) * scale > availableHeight))
        --scale;
    return scale;
}

void settleWholeScale(const char* programName) {
    QStringList factors;
    {
        int argc = 1;
        char* argv[] = {const_cast<char*>(programName), nullptr};
        // The factor as Qt would use it, fractions and all.
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
        const QGuiApplication probe(argc, argv);
        for (const QScreen* screen : QGuiApplication::screens()) {
            const double factor = screen->devicePixelRatio();
            const QSize available = screen->availableGeometry().size() * factor;
            factors << QString::number(wholeScaleFor(factor, available.width(), available.height()));
        }
    }
    if (factors.isEmpty()) return;
    qputenv("QT_SCREEN_SCALE_FACTORS", factors.join(QLatin1Char(';')).toLatin1());
    qunsetenv("QT_SCALE_FACTOR");
}

}  // namespace kesto5
