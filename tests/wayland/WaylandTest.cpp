// The program on Wayland, under GNOME's compositor (mutter) headless, checked in the Wayland
// protocol log of the first instance (WAYLAND_DEBUG=1): a second start hands over its
// activation token, which the first uses to come forward (xdg_activation_v1.activate); and
// the reading tip, which Qt cannot move once shown there, is shown anew at the new place.

#include "platform/WindowChannel.h"
#include "tests/faults/FaultTestSupport.h"
#include "tests/wayland/WaylandSession.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace tavrene::wayland {
namespace {

using faults::EndedCleanly;
using faults::InstanceName;
using faults::WaitUntil;

class WaylandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!session.isReady()) {
            GTEST_SKIP() << "no Wayland compositor: " << session.problem();
        }
        // The instance channel is found in the session's runtime folder.
        previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", session.runtimeDir().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", previousRuntime_); }

    // Starts program with the session's environment and, when asked, the protocol log, which
    // then collects in the process's merged output.
    void Start(QProcess& process, const QString& program, const QStringList& arguments,
               bool protocolLog, const QByteArray& token = {}) {
        QProcessEnvironment environment = session.clientEnvironment();
        if (protocolLog) {
            environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
        }
        environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        if (!token.isEmpty()) {
            environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QString::fromLatin1(token));
        }
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
    }
    static QByteArray Collect(QProcess& process, QByteArray& log) {
        log += process.readAll();
        return log;
    }

    WaylandSession session;
    QByteArray previousRuntime_;
};

TEST_F(WaylandTest, SecondStartHandsItsActivationTokenToTheFirst) {
    // The program in a folder of its own, so that its settings stay there.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = QDir(folder.path()).filePath(QStringLiteral("tavrene"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program));

    QProcess first;
    QByteArray log;
    Start(first, program, {}, true);
    ASSERT_TRUE(WaitUntil([&] {
        Collect(first, log);
        return WindowChannel::exists(InstanceName(), 200) && log.contains("ack_configure");
    })) << log.right(4000).toStdString();

    const QByteArray token = "tavrene-test-token_TIME4242";
    QProcess second;
    Start(second, program, {}, false, token);
    ASSERT_TRUE(second.waitForFinished(60000));
    const QRegularExpression activate(
        QStringLiteral(R"(xdg_activation_v1@\d+\.activate\("%1", wl_surface@\d+\))")
            .arg(QString::fromLatin1(token)));
    EXPECT_TRUE(WaitUntil(
        [&] { return activate.match(QString::fromUtf8(Collect(first, log))).hasMatch(); }, 30000))
        << "no activation with the token in the first instance's protocol log";

    ASSERT_TRUE(WindowChannel::send(InstanceName(), WindowChannel::Request::Close, 10000));
    EXPECT_TRUE(EndedCleanly(first));
}

// Wayland gives programs no positions of their windows: a close there keeps the stored one,
// and writes the size.
TEST_F(WaylandTest, ACloseKeepsTheStoredPosition) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = QDir(folder.path()).filePath(QStringLiteral("tavrene"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program));
    const QString settings = QDir(folder.path()).filePath(QStringLiteral("Tavrene.ini"));
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Form]\nLeft=250\nTop=120\nWidth=820\nHeight=760\n");
    }
    QProcess window;
    QByteArray log;
    Start(window, program, {}, true);
    ASSERT_TRUE(WaitUntil([&] {
        Collect(window, log);
        return WindowChannel::exists(InstanceName(), 200) && log.contains("ack_configure");
    })) << log.right(4000).toStdString();
    ASSERT_TRUE(WindowChannel::send(InstanceName(), WindowChannel::Request::Close, 10000));
    EXPECT_TRUE(EndedCleanly(window));

    const QSettings stored(settings, QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Form/Left")).toInt(), 250);
    EXPECT_EQ(stored.value(QStringLiteral("Form/Top")).toInt(), 120);
    EXPECT_GT(stored.value(QStringLiteral("Form/Width")).toInt(), 400);
    EXPECT_GT(stored.value(QStringLiteral("Form/Height")).toInt(), 400);
}

// Where a popup is anchored in its parent, for each popup made in a part of the log.
std::vector<QPoint> PopupAnchors(const QByteArray& part) {
    std::vector<QPoint> anchors;
    static const QRegularExpression anchor(
        QStringLiteral(R"(xdg_positioner@\d+\.set_anchor_rect\((-?\d+), (-?\d+), )"));
    std::optional<QPoint> last;
    for (const QByteArray& line : part.split('\n')) {
        const QRegularExpressionMatch match = anchor.match(QString::fromUtf8(line));
        if (match.hasMatch()) {
            last = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
        } else if (line.contains(".get_popup(") && last) {
            anchors.push_back(*last);
        }
    }
    return anchors;
}

TEST_F(WaylandTest, TipIsShownAnewAtTheNextName) {
    QProcess peer;
    QByteArray log;
    Start(peer, QStringLiteral(TAVRENE_TIP_PEER), {}, true);
    ASSERT_TRUE(peer.waitForFinished(120000)) << Collect(peer, log).right(4000).toStdString();
    Collect(peer, log);
    ASSERT_EQ(peer.exitCode(), 0) << log.right(4000).toStdString();

    const qsizetype first = log.indexOf("tip-step first");
    const qsizetype second = log.indexOf("tip-step second");
    const qsizetype done = log.indexOf("tip-step done");
    ASSERT_TRUE(first >= 0 && second > first && done > second) << log.right(4000).toStdString();
    const QByteArray doneLine = log.mid(done, log.indexOf('\n', done) - done);
    EXPECT_TRUE(doneLine.contains("shown 旧暦 閏11月1日 / 旧暦 閏11月2日"))
        << doneLine.toStdString();

    const std::vector<QPoint> before = PopupAnchors(log.mid(first, second - first));
    const std::vector<QPoint> after = PopupAnchors(log.mid(second, done - second));
    ASSERT_EQ(before.size(), 1u) << "the tip was not shown as a popup";
    ASSERT_EQ(after.size(), 1u) << "no new popup for the next name";
    EXPECT_EQ(after.front() - before.front(), QPoint(101, 0))
        << "the new popup is not at the new place";
}

} // namespace
} // namespace tavrene::wayland
