#include "app/run_application.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "app/window_glyphs.h"
#include "platform/instance_lock.h"
#include "platform/qt/display_check.h"
#include "platform/qt/font_setup.h"
#include "platform/qt/instance_channel.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_messages.h"
#include "platform/qt/whole_scale.h"
#include "platform/raise_socket.h"
#include "platform/runtime_directory.h"
#include "store/draw_store.h"
#include "views/session.h"

namespace kesto5 {

namespace {

void tell(const std::string& line) {
    if (!line.empty()) std::cerr << "kesto5: " << line << '\n';
}

// A second start: the running program is asked to bring its window forward, with the
// token this start was launched with. The answer comes over a local socket.
int raiseRunningInstance(const std::string& runtimeDirectory) {
    const Status asked = askToRaise(raiseSocketPath(runtimeDirectory), activationFromEnvironment());
    if (asked) return 0;
    tell("another instance is running, but " + asked.error());
    return 1;
}

}  // namespace

int runApplication(const char* programName, const WindowOptions& options) {
    // The toolkit sees no argument but the program's name, so that none of ours is
    // taken for one of its own.
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};

    // Checked first: without a display this start can show nothing, neither a window
    // of its own nor, on some other screen, the window of a run that has one.
    std::optional<DisplayCheck> display(std::in_place);
    if (display->problem()) {
        tell("cannot open a display: " + *display->problem() + "; the subcommands (kesto5 --help) need none");
        return 1;
    }
    const Outcome<RuntimeDirectory> place = findRuntimeDirectory();
    std::optional<InstanceLock> lock;
    std::optional<RaiseSocket> raiseSocket;
    if (!place) {
        tell("cannot tell whether another instance is running: " + place.error());
    } else {
        // XDG_RUNTIME_DIR stays as the session set it, even where the lock had to go
        // elsewhere: the Wayland compositor's socket is found through it.
        tell(place->note);
        Outcome<InstanceLock::Acquired> attempt = InstanceLock::acquire(place->path);
        if (!attempt) {
            // Without the lock the program still runs; it only cannot tell a second start.
            tell("cannot tell whether another instance is running: " + attempt.error());
        } else {
            tell(attempt->note);
            if (!attempt->lock) return raiseRunningInstance(place->path);
            lock = std::move(attempt->lock);
            // At once, so that a second start from now on finds it.
            Outcome<RaiseSocket> opened = RaiseSocket::open(raiseSocketPath(place->path));
            if (opened) raiseSocket = std::move(*opened);
            else tell("a second start cannot bring this window forward: " + opened.error());
        }
    }

    if (const Status fonts = usePrivateFontConfiguration(); !fonts) tell(fonts.error());
    dropHarmlessQtWarnings();
    // The screens' whole scales come from the application itself where Qt's own rounding
    // gives them; a second application object, with the scales named, only where a screen
    // takes another (a factor named by hand, a small work area).
    const bool probed = !roundedFactorsAreQtsOwn();
    if (probed) settleWholeScale(programName);
    QtHost::prepareApplication();
    std::optional<QApplication> application(std::in_place, argc, argv);
    if (const std::optional<QByteArray> scales = probed ? std::nullopt : otherWholeScales()) {
        application.reset();
        useWholeScales(*scales);
        application.emplace(argc, argv);
    }
    QApplication& app = *application;
    display.reset();
    // What a screen reader calls the program. The captions keep their own titles (only a
    // display name would be added to them), and the X11 class is set apart, as kesto5.
    QApplication::setApplicationName(QStringLiteral("Kesto 5 Analyzer"));
    // Ties the window to its desktop entry, for the icon and name a desktop shows.
    QGuiApplication::setDesktopFileName("io.github.kesto5.Kesto5Analyzer");
    // The canvas is drawn at the screen's whole scale, with the font as it was drawn for
    // that scale when the program was built: drawing it through Qt here would cost more
    // than everything else before the first paint.
    const std::unique_ptr<GlyphSource> glyphs = windowGlyphs(QtHost::screenScale());

    // The saved draws are laid over the built-in ones. A store that cannot be read is
    // told (here and in a message box), left alone, and saving is off for the run.
    DrawArchive archive = DrawArchive::builtIn();
    std::optional<DrawStore> store;
    Status loaded;
    if (!options.builtinOnly) {
        const Outcome<std::string> dir =
            options.dataDir.empty() ? DrawStore::defaultDataDir() : Outcome<std::string>(options.dataDir);
        if (dir) {
            store.emplace(*dir, archive);
            if (Outcome<DrawArchive> stored = store->load(); stored) archive = std::move(*stored);
            else loaded = Failure{stored.error()};
        } else {
            loaded = Failure{dir.error()};
        }
        if (!loaded) tell(loaded.error());
    }

    QtHost host(app, *glyphs, windowGlyphs);
    if (store) store->onNoticeableWait([&host] { host.showBusy(); });
    std::unique_ptr<RaiseListener> listener;
    if (raiseSocket) {
        Outcome<std::unique_ptr<RaiseListener>> listening = RaiseListener::listen(
            std::move(*raiseSocket), [&host](const ActivationRequest& request) { host.raiseFrame(request); });
        if (listening) listener = std::move(*listening);
        else tell("a second start cannot bring this window forward: " + listening.error());
    }
    Session session(host, archive, currentTimeOfDay());
    if (store)
        session.useStore(*store, loaded);
    else if (!loaded)
        session.turnSavingOff(loaded.error());
    session.start();
    return host.run();
}

}  // namespace kesto5
