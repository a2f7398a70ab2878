#include "platform/qt/instance_channel.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <QThread>

namespace kesto5 {

namespace {

constexpr const char* kSocketName = "kesto5.socket";
const QByteArray kRequest = QByteArrayLiteral("raise\n");
const QByteArray kAnswer = QByteArrayLiteral("raised\n");
// Anything longer than a request without its line end is not one of ours.
constexpr qint64 kLongestRequest = 64;
constexpr int kRetryMilliseconds = 50;

std::string text(const QString& s) { return s.toStdString(); }

}  // namespace

std::string raiseSocketPath(const std::string& runtimeDirectory) { return runtimeDirectory + "/" + kSocketName; }

RaiseListener::RaiseListener(std::function<void()> raise)
    : server_(std::make_unique<QLocalServer>()), raise_(std::move(raise)) {}

RaiseListener::~RaiseListener() = default;

Outcome<std::unique_ptr<RaiseListener>> RaiseListener::listen(const std::string& socketPath, std::function<void()> raise) {
    std::unique_ptr<RaiseListener> listener(new RaiseListener(std::move(raise)));
    const QString path = QString::fromStdString(socketPath);
    // We hold the instance lock, so no one else listens here: what is in the way was
    // left by a run that ended.
    QLocalServer::removeServer(path);
    if (!listener->server_->listen(path))
        return Failure{"cannot listen at " + socketPath + ": " + text(listener->server_->errorString())};
    RaiseListener* self = listener.get();
    QObject::connect(self->server_.get(), &QLocalServer::newConnection, self->server_.get(), [self] {
        while (QLocalSocket* socket = self->server_->nextPendingConnection()) self->serve(socket);
    });
    return listener;
}

void RaiseListener::serve(QLocalSocket* socket) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto answer = [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kLongestRequest) socket->abort();
            return;
        }
        if (socket->readLine() == kRequest) {
            raise_();
            socket->write(kAnswer);
        }
        // Sends what was written first.
        socket->disconnectFromServer();
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, answer);
    if (socket->bytesAvailable() > 0) answer();
}

Status askToRaise(const std::string& socketPath, std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    const QString path = QString::fromStdString(socketPath);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
        const QLocalSocket::LocalSocketError error = socket.error();
        const bool notYetListening =
            error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
        if (!notYetListening || deadline.hasExpired())
            return Failure{"cannot reach it at " + socketPath + ": " + text(socket.errorString())};
        QThread::msleep(kRetryMilliseconds);
    }
    socket.write(kRequest);
    QByteArray reply;
    while (!reply.endsWith('\n')) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            const std::string why = socket.error() == QLocalSocket::SocketTimeoutError
                                        ? "no answer in time"
                                        : text(socket.errorString());
            return Failure{"it did not answer at " + socketPath + ": " + why};
        }
        reply += socket.readAll();
    }
    if (reply != kAnswer) return Failure{"it gave an answer that is not ours at " + socketPath};
    return {};
}

}  // namespace kesto5
