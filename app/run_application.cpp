#include "app/run_application.h"

#include <QApplication>

#include <iostream>
#include <memory>
#include <optional>

#include "platform/instance_lock.h"
#include "store/draw_store.h"
#include "platform/qt/font_setup.h"
#include "platform/qt/qt_glyph_source.h"
#include "platform/qt/qt_host.h"
#include "views/analysis_window.h"

namespace kesto5 {

int runApplication(const char* programName, const WindowOptions& options) {
    InstanceLock::Attempt lock = InstanceLock::acquire();
    if (lock.status == InstanceLock::Status::heldElsewhere) return 0;
    // Without a lock file the program still runs; it only cannot tell a second start.
    if (lock.status == InstanceLock::Status::failed) std::cerr << "kesto5: " << lock.error << '\n';

    usePrivateFontConfiguration();
    QtHost::prepareApplication();
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName("CV");
    std::string fontError;
    const std::unique_ptr<QtGlyphSource> glyphs = QtGlyphSource::load(&fontError);
    if (!glyphs) {
        std::cerr << "kesto5: " << fontError << '\n';
        return 1;
    }

    // The saved draws are laid over the built-in ones. A store that cannot be read is
    // told (here and in a message box), left alone, and saving is off for the run.
    DrawArchive archive = DrawArchive::builtIn();
    std::optional<DrawStore> store;
    Status loaded;
    if (!options.builtinOnly) {
        const Outcome<std::string> dir =
            options.dataDir.empty() ? DrawStore::defaultDataDir() : Outcome<std::string>(options.dataDir);
        if (dir) {
            store.emplace(*dir);
            loaded = store->loadInto(archive);
        } else {
            loaded = Failure{dir.error()};
        }
        if (!loaded) std::cerr << "kesto5: " << loaded.error() << '\n';
    }
    QtHost host(app, *glyphs);
    Session session(host, archive, currentTimeOfDay());
    if (store)
        session.useStore(*store, loaded);
    else if (!loaded)
        session.turnSavingOff(loaded.error());
    session.start();
    return host.run();
}

}  // namespace kesto5
