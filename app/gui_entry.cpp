// The entry table of the window library; the only symbol libkesto5_gui.so exports.

#include <QApplication>
#include <QBuffer>
#include <QByteArray>

#include <cstdlib>
#include <exception>
#include <memory>

#include "app/framed_render.h"
#include "app/gui_library.h"
#include "app/run_application.h"
#include "platform/qt/font_setup.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_messages.h"

namespace {

// The framed picture from the real widgets, on the offscreen platform: no screen needed.
bool renderFramedPng(const kesto5::DrawArchive& archive, const kesto5::RenderRequest& request,
                     kesto5::TimeOfDay time, std::string& png, std::string& error) noexcept {
    try {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        kesto5::usePrivateFontConfiguration();
        kesto5::dropHarmlessQtWarnings();
        kesto5::QtHost::prepareApplication();
        int argc = 1;
        char name[] = "kesto5";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        const kesto5::Outcome<QImage> image = kesto5::renderFramed(archive, request, time);
        if (!image) {
            error = image.error();
            return false;
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image->save(&buffer, "PNG")) {
            error = "cannot encode the picture";
            return false;
        }
        png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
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
