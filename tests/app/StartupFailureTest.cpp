// An exception at start or while running, in a real process: shown once, then exit code 0.

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(StartupFailure, AnExceptionIsShownOnceAndTheProcessExitsWithZero) {
    const struct {
        const char* mode;
        const char* output; // every box shown, then what the run returned
    } cases[] = {
        {"start", "box: [起動中の例外]\nexit: 0\n"},
        {"other", "box: []\nexit: 0\n"},
        {"running", "box: [実行中の例外]\nexit: 0\n"},
    };
    for (const auto& c : cases) {
        QProcess peer;
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(QStringLiteral(STARTUP_FAILURE_PEER), {QString::fromLatin1(c.mode)});
        ASSERT_TRUE(peer.waitForFinished(30000)) << c.mode;
        EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit) << c.mode;
        EXPECT_EQ(peer.exitCode(), 0) << c.mode;
        EXPECT_EQ(peer.readAllStandardOutput().toStdString(), c.output) << c.mode;
    }
}

} // namespace
