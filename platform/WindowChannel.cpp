#include "platform/WindowChannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <optional>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace tavrene {

namespace {

// Both requests are one short line, a raise request with a token at most "raise " + token +
// "\n"; anything longer than this without a line end is garbage.
constexpr qint64 MaxRequestBytes = 7 + WindowChannel::MaxActivationTokenBytes;
// A client that has not sent its line by then is dropped.
constexpr int RequestTimeoutMs = 1000;
// How long listen() waits to learn whether another process answers under the name.
constexpr int ProbeTimeoutMs = 500;
constexpr char Acknowledgement = '+';

QByteArray RequestLine(WindowChannel::Request request, const QByteArray& token = {}) {
    if (request == WindowChannel::Request::Close) {
        return QByteArrayLiteral("close\n");
    }
    return token.isEmpty() ? QByteArrayLiteral("raise\n") : "raise " + token + '\n';
}

struct ParsedRequest {
    WindowChannel::Request request;
    QByteArray token;
};

std::optional<ParsedRequest> ParseRequestLine(const QByteArray& line) {
    if (line == RequestLine(WindowChannel::Request::Close)) {
        return ParsedRequest{WindowChannel::Request::Close, {}};
    }
    if (line == RequestLine(WindowChannel::Request::Raise)) {
        return ParsedRequest{WindowChannel::Request::Raise, {}};
    }
    const QByteArray prefix = QByteArrayLiteral("raise ");
    if (!line.startsWith(prefix) || !line.endsWith('\n')) {
        return std::nullopt;
    }
    const QByteArray token = line.mid(prefix.size(), line.size() - prefix.size() - 1);
    if (!WindowChannel::IsActivationToken(token)) {
        return std::nullopt;
    }
    return ParsedRequest{WindowChannel::Request::Raise, token};
}

// The socket is in a user-only directory already; this also keeps out other users' processes
// that might be given the descriptor or the directory some other way (root aside).
bool PeerIsSameUser([[maybe_unused]] qintptr descriptor) {
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) !=
        0) {
        return false;
    }
    return credentials.uid == getuid();
#else
    return true;
#endif
}

void Drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

} // namespace

WindowChannel::WindowChannel(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

WindowChannel::~WindowChannel() {
    if (server_ != nullptr) {
        server_->close();
    }
}

QString WindowChannel::SocketPath(const QString& name) {
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty()) {
        return {};
    }
    // Never the name itself in the path: it may hold separators or any other character.
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    return directory + QStringLiteral("/tavrene-") + QString::fromLatin1(hash.toHex().left(32));
}

bool WindowChannel::listen() {
    if (server_ != nullptr && server_->isListening()) {
        return true;
    }
    const QString path = SocketPath(name_);
    if (path.isEmpty()) {
        return false;
    }
    // Checked before binding: a user-only socket is bound aside and renamed into place, which
    // would silently take the name from a live listener.
    if (exists(name_, ProbeTimeoutMs)) {
        return false;
    }
    // Nobody answers, so whatever is there was left by a process that died.
    QLocalServer::removeServer(path);
    if (server_ == nullptr) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &WindowChannel::acceptConnections);
    }
    return server_->listen(path);
}

void WindowChannel::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        serve(socket);
    }
}

void WindowChannel::serve(QLocalSocket* socket) {
    if (!PeerIsSameUser(socket->socketDescriptor())) {
        Drop(socket);
        return;
    }
    socket->setReadBufferSize(MaxRequestBytes);
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, [socket] { Drop(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
    deadline->start(RequestTimeoutMs);
    if (socket->bytesAvailable() > 0) {
        readRequest(socket);
    }
}

void WindowChannel::readRequest(QLocalSocket* socket) {
    const QByteArray pending = socket->peek(MaxRequestBytes);
    const qsizetype lineEnd = pending.indexOf('\n');
    if (lineEnd < 0) {
        if (pending.size() >= MaxRequestBytes) {
            Drop(socket);
        }
        return;
    }
    const std::optional<ParsedRequest> request = ParseRequestLine(pending.left(lineEnd + 1));
    if (!request) {
        Drop(socket);
        return;
    }
    socket->readAll();
    socket->write(&Acknowledgement, 1);
    socket->flush();
    socket->disconnectFromServer();
    socket->deleteLater();
    if (request->request == Request::Raise) {
        emit raiseRequested(request->token);
    } else {
        emit closeRequested();
    }
}

bool WindowChannel::IsActivationToken(const QByteArray& token) {
    if (token.isEmpty() || token.size() > MaxActivationTokenBytes) {
        return false;
    }
    return std::all_of(token.cbegin(), token.cend(), [](char c) { return c > ' ' && c < 0x7f; });
}

bool WindowChannel::send(const QString& name, Request request, int timeoutMs,
                         const QByteArray& activationToken) {
    const QString path = SocketPath(name);
    if (path.isEmpty()) {
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
        return false;
    }
    socket.write(
        RequestLine(request, IsActivationToken(activationToken) ? activationToken : QByteArray()));
    socket.flush();
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() ||
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            return false;
        }
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == Acknowledgement;
}

bool WindowChannel::exists(const QString& name, int timeoutMs) {
    const QString path = SocketPath(name);
    if (path.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(path);
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

} // namespace tavrene
