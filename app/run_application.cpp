#include "app/run_application.h"

#include <QApplication>

#include <iostream>
#include <memory>
#include <optional>

#include "platform/instance_lock.h"
#include "platform/runtime_directory.h"
#include "platform/qt/font_setup.h"
#include "platform/qt/qt_glyph_source.h"
#include "platform/qt/qt_host.h"
#include "views/analysis_window.h"

namespace kesto5 {

int runApplication(int argc, char** argv) {
    const Outcome<RuntimeDirectory> place = findRuntimeDirectory();
    if (!place) std::cerr << "kesto5: cannot tell a second start: " << place.error() << '\n';
    else if (!place->note.empty()) std::cerr << "kesto5: " << place->note << '\n';
    std::optional<InstanceLock::Attempt> lock;
    if (place) {
        lock = InstanceLock::acquire(place->path);
        if (lock->status == InstanceLock::Status::heldElsewhere) return 0;
        if (!lock->note.empty()) std::cerr << "kesto5: " << lock->note << '\n';
        // Without a lock file the program still runs; it only cannot tell a second start.
        if (lock->status == InstanceLock::Status::failed) std::cerr << "kesto5: " << lock->error << '\n';
    }

    usePrivateFontConfiguration();
    QtHost::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName("CV");
    std::string fontError;
    const std::unique_ptr<QtGlyphSource> glyphs = QtGlyphSource::load(&fontError);
    if (!glyphs) {
        std::cerr << "kesto5: " << fontError << '\n';
        return 1;
    }

    DrawArchive archive = DrawArchive::builtIn();
    QtHost host(app, *glyphs);
    Session session(host, archive, currentTimeOfDay());
    session.start();
    return host.run();
}

}  // namespace kesto5
