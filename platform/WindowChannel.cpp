#include "platform/WindowChannel.h"

#include "platform/RuntimeFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavrene {

namespace {

// Both requests are one short line, a raise request with a token at most "raise " + token +
// "\n"; anything longer than this without a line end is garbage.
constexpr qsizetype MaxRequestBytes = 7 + WindowChannel::MaxActivationTokenBytes;
// A client that has not sent its line by then is dropped.
constexpr int RequestTimeoutMs = 1000;
// How long listen() waits to learn whether another process answers under the name.
constexpr int ProbeTimeoutMs = 500;
// How long a client waits before trying again when the listener's queue is full.
constexpr int BusyRetryMs = 5;
// How long the listener waits before accepting again when the process is out of descriptors.
constexpr int DescriptorRetryMs = 250;
constexpr char Acknowledgement = '+';

QByteArray RequestLine(WindowChannel::Request request, const QByteArray& token = {}) {
    if (request == WindowChannel::Request::Close) {
        return QByteArrayLiteral("close\n");
    }
    return token.isEmpty() ? QByteArrayLiteral("raise\n") : "raise " + token + '\n';
}

// "show 2027-03-03\n".
QByteArray DayLine(QDate day) {
    return "show " + day.toString(Qt::ISODate).toLatin1() + '\n';
}

struct ParsedRequest {
    WindowChannel::Request request;
    QByteArray token;
    QDate day; // valid: come forward at this day, whatever request says
};

std::optional<ParsedRequest> ParseRequestLine(const QByteArray& line) {
    const QByteArray show = QByteArrayLiteral("show ");
    if (line.startsWith(show) && line.endsWith('\n')) {
        const QByteArray text = line.mid(show.size(), line.size() - show.size() - 1);
        const QDate day = QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
        if (!day.isValid() || DayLine(day) != line) {
            return std::nullopt;
        }
        return ParsedRequest{WindowChannel::Request::Raise, {}, day};
    }
    if (line == RequestLine(WindowChannel::Request::Close)) {
        return ParsedRequest{WindowChannel::Request::Close, {}, {}};
    }
    if (line == RequestLine(WindowChannel::Request::Raise)) {
        return ParsedRequest{WindowChannel::Request::Raise, {}, {}};
    }
    const QByteArray prefix = QByteArrayLiteral("raise ");
    if (!line.startsWith(prefix) || !line.endsWith('\n')) {
        return std::nullopt;
    }
    const QByteArray token = line.mid(prefix.size(), line.size() - prefix.size() - 1);
    if (!WindowChannel::IsActivationToken(token)) {
        return std::nullopt;
    }
    return ParsedRequest{WindowChannel::Request::Raise, token, {}};
}

// The socket is in a user-only directory already; this also keeps out other users' processes
// that might be given the descriptor or the directory some other way (root aside).
bool PeerIsSameUser(int descriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return false;
    }
    return credentials.uid == getuid();
}

// One owner for a socket descriptor.
class Descriptor {
  public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor_(other.release()) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }

  private:
    int descriptor_;
};

// The socket address of path; nullopt when the path does not fit.
std::optional<sockaddr_un> AddressOf(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (encoded.isEmpty() || static_cast<size_t>(encoded.size()) >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return address;
}

Descriptor NewSocket() {
    return Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

int RemainingMs(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

// A connected socket to the listener at path, or an invalid one when nobody answers there
// before the deadline.
Descriptor ConnectTo(const QString& path, const QDeadlineTimer& deadline) {
    const std::optional<sockaddr_un> address = AddressOf(path);
    if (!address) {
        return Descriptor();
    }
    Descriptor socket = NewSocket();
    if (socket.get() < 0) {
        return Descriptor();
    }
    for (;;) {
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address),
                      sizeof *address) == 0) {
            return socket;
        }
        // A full queue is the listener being busy, not gone: wait for it a little.
        if ((errno != EAGAIN && errno != EINTR) || deadline.hasExpired()) {
            return Descriptor();
        }
        QThread::msleep(static_cast<unsigned long>(std::min(BusyRetryMs, RemainingMs(deadline))));
    }
}

// Waits for events on descriptor until the deadline; false when they did not come.
bool WaitFor(int descriptor, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd watched{descriptor, events, 0};
        const int ready = ::poll(&watched, 1, RemainingMs(deadline));
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool SendAll(int descriptor, const QByteArray& bytes, const QDeadlineTimer& deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::send(descriptor, bytes.constData() + sent,
                                       static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (written > 0) {
            sent += written;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN && WaitFor(descriptor, POLLOUT, deadline)) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

struct ListeningSocket {
    Descriptor socket;
    quint64 device;
    quint64 inode;
};

// A listening socket under path that nobody could connect to with the default permissions: bound
// under a side name, made user-only, then renamed into place over whatever a listener that died
// left there.
std::optional<ListeningSocket> ListenAt(const QString& path) {
    const QString aside = path + QStringLiteral(".%1").arg(::getpid());
    const std::optional<sockaddr_un> address = AddressOf(aside);
    Descriptor socket = NewSocket();
    if (!address || socket.get() < 0) {
        return std::nullopt;
    }
    const QByteArray encodedAside = QFile::encodeName(aside);
    ::unlink(encodedAside.constData());
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        return std::nullopt;
    }
    struct stat status {};
    if (::chmod(encodedAside.constData(), S_IRUSR | S_IWUSR) != 0 ||
        ::listen(socket.get(), SOMAXCONN) != 0 || ::stat(encodedAside.constData(), &status) != 0 ||
        ::rename(encodedAside.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(encodedAside.constData());
        return std::nullopt;
    }
    return ListeningSocket{std::move(socket), status.st_dev, status.st_ino};
}

} // namespace

// One connected client of a listener: it has a second to send one request line.
class WindowChannel::Client : public QObject {
  public:
    Client(int descriptor, WindowChannel* channel)
        : QObject(channel), channel_(channel), socket_(descriptor),
          readable_(new QSocketNotifier(descriptor, QSocketNotifier::Read, this)) {
        connect(readable_, &QSocketNotifier::activated, this, &Client::read);
        QTimer::singleShot(RequestTimeoutMs, this, &Client::drop);
        ++channel_->clients_;
    }

    ~Client() override {
        readable_->setEnabled(false);
        // Closed before counting out: counting out accepts the next client at once, and the
        // member would otherwise close only after that, holding one descriptor over the cap.
        ::close(socket_.release());
        --channel_->clients_;
        channel_->clientDone();
    }

    // Answers a request that was taken.
    void acknowledge() {
        ::send(socket_.get(), &Acknowledgement, 1, MSG_NOSIGNAL);
        drop();
    }

    void drop() {
        readable_->setEnabled(false);
        deleteLater();
    }

  private:
    void read() {
        char chunk[MaxRequestBytes];
        const qsizetype room = MaxRequestBytes - pending_.size();
        const ssize_t received = ::recv(socket_.get(), chunk, static_cast<size_t>(room), 0);
        if (received < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        }
        if (received <= 0) {
            drop();
            return;
        }
        pending_.append(chunk, received);
        const qsizetype lineEnd = pending_.indexOf('\n');
        if (lineEnd >= 0) {
            readable_->setEnabled(false);
            channel_->take(this, pending_.left(lineEnd + 1));
        } else if (pending_.size() >= MaxRequestBytes) {
            drop();
        }
    }

    WindowChannel* channel_;
    Descriptor socket_;
    QSocketNotifier* readable_;
    QByteArray pending_;
};

WindowChannel::WindowChannel(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

WindowChannel::~WindowChannel() {
    stopListening();
    // The clients count themselves out here, while this is still a channel.
    const QObjectList children = this->children();
    for (QObject* child : children) {
        delete dynamic_cast<Client*>(child);
    }
}

QString WindowChannel::SocketPath(const QString& name) {
    const QString directory = UsableRuntimeFolder();
    if (directory.isEmpty()) {
        return {};
    }
    // Never the name itself in the path: it may hold separators or any other character.
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    return directory + QStringLiteral("/tavrene-") + QString::fromLatin1(hash.toHex().left(32));
}

bool WindowChannel::listen() {
    if (listener_ >= 0) {
        return true;
    }
    const QString path = SocketPath(name_);
    // Checked first: taking the name would silently take it from a live listener.
    if (path.isEmpty() || exists(name_, ProbeTimeoutMs)) {
        return false;
    }
    std::optional<ListeningSocket> bound = ListenAt(path);
    if (!bound) {
        return false;
    }
    boundPath_ = path;
    boundDevice_ = bound->device;
    boundInode_ = bound->inode;
    listener_ = bound->socket.release();
    incoming_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &WindowChannel::acceptConnections);
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(DescriptorRetryMs);
    connect(retry_, &QTimer::timeout, this, &WindowChannel::resumeAccepting);
    return true;
}

void WindowChannel::stopListening() {
    if (listener_ < 0) {
        return;
    }
    delete incoming_;
    incoming_ = nullptr;
    delete retry_;
    retry_ = nullptr;
    ::close(listener_);
    listener_ = -1;
    const QByteArray path = QFile::encodeName(boundPath_);
    struct stat status {};
    if (::stat(path.constData(), &status) == 0 && status.st_dev == boundDevice_ &&
        status.st_ino == boundInode_) {
        ::unlink(path.constData());
    }
}

void WindowChannel::acceptConnections() {
    while (clients_ < MaxClients) {
        const int descriptor = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor >= 0) {
            serve(descriptor);
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // The connection stays queued, so the listener stays readable: asking again at once
            // would spin until a descriptor is free. Look again a little later.
            incoming_->setEnabled(false);
            retry_->start();
        }
        return;
    }
    // The rest wait in the queue until a client is done.
    incoming_->setEnabled(false);
}

void WindowChannel::clientDone() {
    // Its descriptor is free again: no need to wait out a pause for want of one.
    if (retry_ != nullptr) {
        retry_->stop();
    }
    resumeAccepting();
}

void WindowChannel::resumeAccepting() {
    if (incoming_ == nullptr || incoming_->isEnabled() || retry_->isActive() ||
        clients_ >= MaxClients) {
        return;
    }
    incoming_->setEnabled(true);
    // What queued meanwhile is taken now; the notifier tells of what comes later.
    acceptConnections();
}

void WindowChannel::serve(int descriptor) {
    if (!PeerIsSameUser(descriptor)) {
        ::close(descriptor);
        return;
    }
    new Client(descriptor, this);
}

void WindowChannel::take(Client* client, const QByteArray& line) {
    const std::optional<ParsedRequest> request = ParseRequestLine(line);
    if (!request) {
        client->drop();
        return;
    }
    client->acknowledge();
    if (request->day.isValid()) {
        emit dayRequested(request->day);
    } else if (request->request == Request::Raise) {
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

namespace {

// Sends one request line and waits for its acknowledgement.
bool SendLine(const QString& path, const QByteArray& line, int timeoutMs) {
    if (path.isEmpty()) {
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    const Descriptor socket = ConnectTo(path, deadline);
    if (socket.get() < 0 || !SendAll(socket.get(), line, deadline)) {
        return false;
    }
    while (WaitFor(socket.get(), POLLIN, deadline)) {
        char answer = 0;
        const ssize_t received = ::recv(socket.get(), &answer, 1, 0);
        if (received == 1) {
            return answer == Acknowledgement;
        }
        if (received == 0 || (errno != EAGAIN && errno != EINTR)) {
            return false;
        }
    }
    return false;
}

} // namespace

bool WindowChannel::send(const QString& name, Request request, int timeoutMs,
                         const QByteArray& activationToken) {
    return SendLine(
        SocketPath(name),
        RequestLine(request, IsActivationToken(activationToken) ? activationToken : QByteArray()),
        timeoutMs);
}

bool WindowChannel::sendDay(const QString& name, QDate day, int timeoutMs) {
    return day.isValid() && SendLine(SocketPath(name), DayLine(day), timeoutMs);
}

bool WindowChannel::exists(const QString& name, int timeoutMs) {
    const QString path = SocketPath(name);
    return !path.isEmpty() && ConnectTo(path, QDeadlineTimer(timeoutMs)).get() >= 0;
}

} // namespace tavrene
