#include "platform/qt/instance_channel.h"

#include <unistd.h>

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <QTimer>

#include <optional>
#include <string_view>

#include "base/file_descriptor.h"

namespace kesto5 {

namespace {

// A peer that has sent no whole request by then is dropped, so that a stuck or idle
// one never holds a connection for the rest of the run.
constexpr int kRequestPatienceMilliseconds = 2000;

}  // namespace

RaiseListener::RaiseListener(Raise raise) : server_(std::make_unique<QLocalServer>()), raise_(std::move(raise)) {}

RaiseListener::~RaiseListener() = default;

Outcome<std::unique_ptr<RaiseListener>> RaiseListener::listen(RaiseSocket socket, Raise raise) {
    std::unique_ptr<RaiseListener> listener(new RaiseListener(std::move(raise)));
    // The server owns the descriptor once it listens on it; until then it is ours.
    FileDescriptor fd(socket.release());
    if (!listener->server_->listen(fd.get()))
        return Failure{"cannot serve its socket: " + listener->server_->errorString().toStdString()};
    fd.release();
    RaiseListener* self = listener.get();
    QObject::connect(self->server_.get(), &QLocalServer::newConnection, self->server_.get(), [self] {
        while (QLocalSocket* socket = self->server_->nextPendingConnection()) self->serve(socket);
    });
    return listener;
}

void RaiseListener::serve(QLocalSocket* socket) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    QTimer::singleShot(kRequestPatienceMilliseconds, socket, drop);
    const std::optional<uid_t> sender = peerUser(static_cast<int>(socket->socketDescriptor()));
    if (!sender) {
        drop();
        return;
    }
    auto answer = [this, socket, drop, sender] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() >= static_cast<qint64>(kLongestRaiseRequest)) drop();
            return;
        }
        const QByteArray line = socket->readLine(kLongestRaiseRequest + 1);
        const Outcome<ActivationRequest> request =
            parseRaiseRequest(std::string_view(line.constData(), static_cast<std::size_t>(line.size())), *sender, ::geteuid());
        if (!request) {
            drop();
            return;
        }
        raise_(*request);
        socket->write(kRaiseAnswer);
        // Sends what was written first.
        socket->disconnectFromServer();
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, answer);
    if (socket->bytesAvailable() > 0) answer();
}

}  // namespace kesto5
