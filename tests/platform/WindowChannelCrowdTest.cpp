// The channel under more clients than it should hold at once, and in a process that has run out
// of descriptors: it serves a bounded number at a time, waits instead of spinning, and still
// answers the request that comes after the crowd.

#include "PeerProcess.h"
#include "platform/WindowChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavrene {
namespace {

using test::PeerProcess;

// Clients that connect and then say nothing; closed when the crowd goes.
class Crowd {
  public:
    Crowd(const QString& name, int size) {
        const QByteArray path = QFile::encodeName(WindowChannel::SocketPath(name));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        for (int i = 0; i < size; ++i) {
            const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (socket < 0) {
                break;
            }
            if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
                0) {
                ::close(socket);
                break;
            }
            sockets_.push_back(socket);
        }
    }
    ~Crowd() {
        for (const int socket : sockets_) {
            ::close(socket);
        }
    }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;
    int size() const { return static_cast<int>(sockets_.size()); }

  private:
    std::vector<int> sockets_;
};

// The process's open sockets: what the channel holds, and not the files that the sanitizers'
// runtime or a library opens now and then.
int OpenSockets(qint64 pid) {
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    const QStringList descriptors = QDir(folder).entryList(QDir::Files | QDir::System);
    return static_cast<int>(
        std::count_if(descriptors.cbegin(), descriptors.cend(), [&folder](const QString& entry) {
            char target[64] = {};
            const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + entry);
            const ssize_t length = ::readlink(path.constData(), target, sizeof target - 1);
            return length > 0 && std::strncmp(target, "socket:", 7) == 0;
        }));
}

// User and system time the process has used, in clock ticks.
qint64 CpuTicks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis: state is the first, utime the 12th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

QString UniqueName() {
    return QStringLiteral("crowd ") + QUuid::createUuid().toString();
}

TEST(WindowChannelCrowd, ManyClientsAtOnceAreServedAFewAtATime) {
    const QString name = UniqueName();
    PeerProcess listener(QStringLiteral(CHANNEL_PEER), {QStringLiteral("listen"), name});
    ASSERT_EQ(listener.nextLine(), QStringLiteral("listening"));
    // The listening socket and whatever else the peer keeps open while idle.
    const int idle = OpenSockets(listener.processId());
    ASSERT_GT(idle, 0);
    {
        const Crowd crowd(name, 4 * WindowChannel::MaxClients);
        ASSERT_EQ(crowd.size(), 4 * WindowChannel::MaxClients);
        // Each silent client is held until its time is up, then the next ones are taken.
        int most = 0;
        const QDeadlineTimer deadline(2500);
        while (!deadline.hasExpired()) {
            most = std::max(most, OpenSockets(listener.processId()) - idle);
            QThread::msleep(5);
        }
        EXPECT_GT(most, 0) << "no client was taken";
        EXPECT_LE(most, WindowChannel::MaxClients);
    }
    EXPECT_TRUE(WindowChannel::send(name, WindowChannel::Request::Raise, 5000));
    EXPECT_EQ(listener.nextLine(), QStringLiteral("raise"));
}

TEST(WindowChannelCrowd, OutOfDescriptorsTheListenerWaitsInsteadOfSpinning) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    // UndefinedBehaviorSanitizer checks an object's type by probing its memory through a pipe,
    // which a process out of descriptors cannot make: every check there fails, in a constructor
    // as anywhere. The release build runs this test.
    GTEST_SKIP() << "a sanitizer build cannot run out of descriptors";
#endif
#endif
    const QString name = UniqueName();
    PeerProcess listener(QStringLiteral(CHANNEL_PEER),
                         {QStringLiteral("listen"), name, QStringLiteral("2")});
    ASSERT_EQ(listener.nextLine(), QStringLiteral("listening"));
    {
        // More than it can take in the time measured, even as the first ones time out.
        const Crowd crowd(name, 40);
        ASSERT_EQ(crowd.size(), 40);
        QThread::msleep(100);
        const qint64 before = CpuTicks(listener.processId());
        QElapsedTimer wall;
        wall.start();
        QThread::msleep(1500);
        const qint64 used = CpuTicks(listener.processId()) - before;
        const qint64 elapsedTicks = wall.elapsed() * ::sysconf(_SC_CLK_TCK) / 1000;
        ASSERT_GE(before, 0);
        // Spinning takes all the processor time it is given; waiting takes next to none.
        EXPECT_LT(used * 10, elapsedTicks)
            << used << " of " << elapsedTicks << " ticks on the processor";
        EXPECT_TRUE(listener.running());
    }
    EXPECT_TRUE(WindowChannel::send(name, WindowChannel::Request::Raise, 5000));
    EXPECT_EQ(listener.nextLine(), QStringLiteral("raise"));
}

} // namespace
} // namespace tavrene
