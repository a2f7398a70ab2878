/*
 * Puts a filter ahead of Qt's message handler that swallows four warnings, known by their text,
 * and hands the rest to the handler it displaced.
 */
#include "platform/qt/qt_messages.h"

#include <QString>
#include <QtGlobal>

namespace kesto5 {

namespace {

QtMessageHandler previousHandler = nullptr;

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
                                 message.startsWith(QLatin1String("QStandardPaths: wrong permissions on runtime directory")) ||
                                 message.startsWith(QLatin1String("QStandardPaths: runtime directory")) ||
                                 message == QLatin1String("This plugin does not support propagateSizeHints()")))
        return;
    // Still null if a message arrives before the installation has stored the old handler; that
    // message is lost.
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

void dropHarmlessQtWarnings() {
    // Runs once: a second installation would save filterMessage as its own predecessor, and the
    // next message passed on would recurse without end.
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(filterMessage);
        return true;
    }();
    (void)installed;
}

}  // namespace kesto5
