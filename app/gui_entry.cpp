// The entry table of the window library; the only symbol libkesto5_gui.so exports.

#include <QApplication>
#include <QImage>

#include <cstddef>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/framed_render.h"
#include "app/gui_library.h"
#include "app/run_application.h"
#include "graphics/png_encoder.h"
#include "platform/qt/font_setup.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_messages.h"

namespace {

// The framed picture from the real widgets, on the offscreen platform: no screen needed.
kesto5::Outcome<std::string> renderFramedPng(const kesto5::DrawArchive& archive, const char* storeDir,
                                             const kesto5::DrawArchive& storeBase, const kesto5::RenderRequest& request,
                                             kesto5::TimeOfDay time) noexcept {
    using kesto5::Failure;
    try {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Without the program's own font configuration the picture would not be the
        // pixels every machine draws.
        KESTO5_TRY(kesto5::usePrivateFontConfiguration());
        kesto5::dropHarmlessQtWarnings();
        kesto5::QtHost::prepareApplication();
        int argc = 1;
        char name[] = "kesto5";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        // The platform plugin is loaded by now, and the picture needs no other: with no
        // path left, the menu bar's icon files are not probed by loading every image
        // format plugin there is (the built-in PNG reader reads them).
        QCoreApplication::setLibraryPaths({});
        std::optional<kesto5::DrawStore> store;
        if (storeDir != nullptr) store.emplace(storeDir, storeBase);
        const QImage image = KESTO5_TRY(kesto5::renderFramed(archive, request, time, store ? &*store : nullptr));
        // Through the program's own encoder, as every other picture, so that a picture
        // of at most 256 colours gets a palette; it reads the image's own rows as they are.
        if (image.format() != QImage::Format_RGB32) throw std::logic_error("the framed picture is not in RGB32");
        return kesto5::encodePng(kesto5::RgbPixels{image.width(), image.height(), image.constBits(),
                                                   static_cast<std::size_t>(image.bytesPerLine()),
                                                   kesto5::PixelLayout::xrgb32});
    } catch (const std::exception& e) {
        return Failure{e.what()};
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const kesto5::GuiEntry* kesto5GuiEntry() {
    static constexpr kesto5::GuiEntry entry{
        .runApplication = kesto5::runApplication,
        .renderFramed = renderFramedPng,
    };
    return &entry;
}
