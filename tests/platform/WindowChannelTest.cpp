/*
 * Checks the local socket through which one process asks another, by window name, to raise, close
 * or show a day. Most fixture tests send to a helper process and read the lines it prints; raw
 * sockets stand in for clients that send malformed or unfinished requests. A refused request shows
 * twice: the client gets no answer, and the next line from the listener belongs to the following
 * valid request. The remaining tests look at the socket file itself: its place, its permissions,
 * and who may remove or replace it.
 */
#include "platform/WindowChannel.h"
#include "PeerProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QUuid>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

using test::PeerProcess;
using test::ProcessEventsUntil;

QString UniqueName() {
    // Titles may hold any character; the channel must cope with spaces, slashes and kanji.
    return QStringLiteral("Tavrene ヘルプ/../") + QUuid::createUuid().toString();
}

// Another process listening under a fresh name.
class WindowChannelTest : public testing::Test {
  protected:
    // No test may connect before this line: until then the socket may not exist yet.
    void SetUp() override { ASSERT_EQ(listener.nextLine(), QStringLiteral("listening")); }

    // Writes payload as a client of the listener; true when it answered with anything.
    bool answered(const QByteArray& payload, int holdMs = 0) {
        QLocalSocket socket;
        socket.connectToServer(WindowChannel::SocketPath(name));
        if (!socket.waitForConnected(2000)) {
            // Returning false alone would look like a dropped request and let the garbage tests
            // pass with no listener there.
            ADD_FAILURE() << "listener not reachable";
            return false;
        }
        socket.write(payload);
        socket.waitForBytesWritten(2000);
        // The wait ends when the listener closes the connection. Bytes that came before that stay
        // readable, so an answer can still be counted afterwards.
        socket.waitForDisconnected(5000 + holdMs);
        return socket.bytesAvailable() > 0;
    }

    // Must stay above the listener: members are initialized in the order of their declaration, and
    // the listener's arguments use the name.
    const QString name = UniqueName();
    PeerProcess listener{QStringLiteral(CHANNEL_PEER), {QStringLiteral("listen"), name}};
};

TEST_F(WindowChannelTest, RaiseAndCloseReachTheListener) {
    EXPECT_TRUE(WindowChannel::exists(name));
    EXPECT_TRUE(WindowChannel::send(name, WindowChannel::Request::Raise));
    EXPECT_EQ(listener.nextLine(), QStringLiteral("raise"));
    EXPECT_TRUE(WindowChannel::send(name, WindowChannel::Request::Raise));
    EXPECT_EQ(listener.nextLine(), QStringLiteral("raise"));
    EXPECT_TRUE(WindowChannel::send(name, WindowChannel::Request::Close));
    EXPECT_EQ(listener.nextLine(), QStringLiteral("close"));
    // The peer ends by itself on a close request, with no kill and no closing of its input.
    EXPECT_EQ(listener.waitForExit(), 0);
    EXPECT_FALSE(WindowChannel::exists(name)) << "a closed listener takes its socket away";
}

TEST_F(WindowChannelTest, GarbageAndHugeMessagesAreDroppedAndTheListenerGoesOn) {
    // Most of these miss a valid request by one detail: letter case, a space, a carriage return,
    // the missing line end or a longer word. The last two are 1 MiB each, one without any line end
    // and one made of nothing else.
    const QByteArray payloads[] = {
        "hello\n",
        "RAISE\n",
        "raise \n",
        "raise\r\n",
        " raise\n",
        "raise",
        "closed\n",
        QByteArray(1 << 20, 'x'),
        QByteArray(1 << 20, '\n'),
    };
    for (const QByteArray& payload : payloads) {
        EXPECT_FALSE(answered(payload)) << payload.left(10).toStdString();
    }
    EXPECT_TRUE(WindowChannel::send(name, WindowChannel::Request::Raise));
    // The listener's lines are read in order, so a payload wrongly taken for a request would show
    // up here first.
    EXPECT_EQ(listener.nextLine(), QStringLiteral("raise")) << "nothing before the real request";
}

// A raise request may carry the asking start's activation token: bounded printable ASCII, with
// no space; a request with anything else in its place is garbage and dropped whole.
TEST_F(WindowChannelTest, RaiseCarriesAnActivationTokenAndNothingElse) {
    // Exactly the limit must pass; the first garbage entry adds one more T to it and must fail.
    const QByteArray longest(WindowChannel::MaxActivationTokenBytes, 'T');
    const QByteArray tokens[] = {"gnome-shell/Tavrene/4242-0-host_TIME1234", "a", longest};
    for (const QByteArray& token : tokens) {
        EXPECT_TRUE(WindowChannel::send(name, WindowChannel::Request::Raise, 2000, token));
        EXPECT_EQ(listener.nextLine(), QStringLiteral("raise ") + QLatin1String(token));
    }
    // Between them these hold a space, a tab, control characters, DEL and bytes above ASCII inside
    // the token, extra spaces around it, and a token on a request that takes none. The entry with
    // a zero byte gives its length, 12, because a plain C string would end at the zero and lose
    // the rest.
    const QByteArray garbage[] = {
        "raise " + longest + "T\n",
        "raise two words\n",
        "raise tab\there\n",
        "raise ctrl\x01\n",
        "raise del\x7f\n",
        "raise \xe3\x83\x88\n",
        "raise  double\n",
        "raise token \n",
        "close token\n",
        QByteArray("raise nul\0x\n", 12),
    };
    for (const QByteArray& payload : garbage) {
        EXPECT_FALSE(answered(payload)) << payload.left(20).toStdString();
    }
    // A sender never puts a bad token on the wire: the request goes without it.
    EXPECT_TRUE(WindowChannel::send(name, WindowChannel::Request::Raise, 2000, "two words"));
    // The send succeeded although its token holds a space, and the listener saw a plain raise.
    EXPECT_EQ(listener.nextLine(), QStringLiteral("raise")) << "nothing before the real request";
}

// A reminder asks for the window at a day: a real date in one form, nothing else with it.
TEST_F(WindowChannelTest, ShowDayCarriesOneRealDate) {
    EXPECT_TRUE(WindowChannel::sendDay(name, QDate(2027, 3, 3)));
    EXPECT_EQ(listener.nextLine(), QStringLiteral("show 2027-03-03"));
    // A default QDate is invalid, so the call reports failure, and the next line read below shows
    // that no request came of it.
    EXPECT_FALSE(WindowChannel::sendDay(name, QDate()));
    // 2027 is no leap year, so its 29 February is refused, while that of 2028 is taken below. The
    // others lack the leading zeros, the hyphens, the date or the line end, or carry something
    // extra.
    const QByteArray garbage[] = {"show 2027-02-29\n", "show 2027-3-3\n", "show 2027-03-03 x\n",
                                  "show 20270303\n",   "show \n",         "show 2027-03-03"};
    for (const QByteArray& payload : garbage) {
        EXPECT_FALSE(answered(payload)) << payload.toStdString();
    }
    EXPECT_TRUE(WindowChannel::sendDay(name, QDate(2028, 2, 29)));
    EXPECT_EQ(listener.nextLine(), QStringLiteral("show 2028-02-29"))
        << "nothing before the real request";
}

TEST_F(WindowChannelTest, ASlowClientNeitherBlocksOthersNorIsServed) {
    QLocalSocket slow;
    slow.connectToServer(WindowChannel::SocketPath(name));
    ASSERT_TRUE(slow.waitForConnected(2000));
    slow.write("rai");
    // No event loop runs here, so the bytes are pushed out by hand; the listener is then left
    // holding half a request.
    slow.flush();

    // This must get through while the slow client is still connected, so the listener cannot be
    // waiting on one client at a time.
    EXPECT_TRUE(WindowChannel::send(name, WindowChannel::Request::Raise));
    EXPECT_EQ(listener.nextLine(), QStringLiteral("raise"));

    EXPECT_TRUE(slow.waitForDisconnected(10000)) << "the listener drops a client that stalls";
    EXPECT_EQ(slow.bytesAvailable(), 0);
    EXPECT_TRUE(listener.running());
}

TEST_F(WindowChannelTest, ALiveListenerKeepsItsName) {
    QObject owner;
    WindowChannel second(name, &owner);
    // The name belongs to a live process, so listening must fail and leave that process's socket
    // in place, as the request after it proves.
    EXPECT_FALSE(second.listen());
    EXPECT_TRUE(WindowChannel::send(name, WindowChannel::Request::Raise));
    EXPECT_EQ(listener.nextLine(), QStringLiteral("raise"));
}

TEST(WindowChannel, TheSocketIsTheUsersAloneAndNothingIsLeftBesideIt) {
    const QString name = UniqueName();
    QObject owner;
    WindowChannel channel(name, &owner);
    ASSERT_TRUE(channel.listen());
    const QFileInfo socket(WindowChannel::SocketPath(name));
    // The User flags tell what the current user may do and repeat the owner's rights here, so they
    // are masked out. What remains must grant nothing to group or others.
    EXPECT_EQ(socket.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    // The pattern would also match a lock or temporary file named after the socket. QDir::System
    // is needed for sockets to be listed at all.
    const QStringList beside = socket.dir().entryList({socket.fileName() + QStringLiteral("*")},
                                                      QDir::System | QDir::Files);
    EXPECT_EQ(beside, QStringList{socket.fileName()});
}

// A listener whose file was taken away (a cleaner of the runtime folder) and replaced by a later
// listener's must not remove the later one's file when it closes.
TEST(WindowChannel, ClosingRemovesOnlyTheListenersOwnSocket) {
    const QString name = UniqueName();
    const QString path = WindowChannel::SocketPath(name);
    QObject owner;
    // Created on the heap so that it can be destroyed while the second listener, declared after
    // it, is still alive.
    auto* first = new WindowChannel(name, &owner);
    ASSERT_TRUE(first->listen());
    ASSERT_TRUE(QFile::remove(path));
    WindowChannel second(name, &owner);
    ASSERT_TRUE(second.listen());

    delete first;
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(WindowChannel::exists(name));
}

TEST(WindowChannel, SendToANameNobodyListensOnFails) {
    EXPECT_FALSE(WindowChannel::send(UniqueName(), WindowChannel::Request::Raise));
    EXPECT_FALSE(WindowChannel::exists(UniqueName()));
}

TEST(WindowChannel, SocketPathHidesTheNameInTheRuntimeFolder) {
    // Used as a path, this name would climb out of the folder. Below, one space more at the end
    // must give another socket, so names are not trimmed.
    const QString path = WindowChannel::SocketPath(QStringLiteral("../../etc/x ヘルプ"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("tavrene-")));
    EXPECT_NE(path, WindowChannel::SocketPath(QStringLiteral("../../etc/x ヘルプ ")));
}

TEST(WindowChannel, AStaleSocketOfAKilledListenerDoesNotBlockListening) {
    const QString name = UniqueName();
    {
        PeerProcess killed(QStringLiteral(CHANNEL_PEER), {QStringLiteral("listen"), name});
        ASSERT_EQ(killed.nextLine(), QStringLiteral("listening"));
        // Killed rather than closed, so the listener has no chance to remove its socket file.
        killed.kill();
    }
    ASSERT_TRUE(QFileInfo::exists(WindowChannel::SocketPath(name))) << "the socket is left over";

    QObject owner;
    WindowChannel channel(name, &owner);
    int raises = 0;
    QObject::connect(&channel, &WindowChannel::raiseRequested, &owner, [&] { ++raises; });
    ASSERT_TRUE(channel.listen());

    PeerProcess sender(QStringLiteral(CHANNEL_PEER),
                       {QStringLiteral("send"), name, QStringLiteral("raise")});
    // The channel lives in this process and answers only while its events are handled. Blocking in
    // waitForExit() first would leave the sender without its answer.
    EXPECT_TRUE(ProcessEventsUntil([&] { return !sender.running(); }));
    EXPECT_EQ(sender.waitForExit(), 0);
    // QProcess keeps the output it has read, so the line is still there after the sender has
    // ended.
    EXPECT_EQ(sender.nextLine(), QStringLiteral("sent"));
    EXPECT_EQ(raises, 1);
}

} // namespace
} // namespace tavrene
