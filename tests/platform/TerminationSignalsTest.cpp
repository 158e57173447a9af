#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

using namespace tavrene;

namespace {

// Sends signalNumber to this process and answers events until the watch reports it.
QList<QVariant> RaiseAndWait(TerminationSignals& watch, int signalNumber) {
    QSignalSpy spy(&watch, &TerminationSignals::terminationRequested);
    ::raise(signalNumber);
    spy.wait(5000);
    return spy.isEmpty() ? QList<QVariant>() : spy.takeFirst();
}

class TerminationSignalsTest : public ::testing::TestWithParam<int> {};

// The death tests run in a child process started afresh, which has its own application object.
TEST_P(TerminationSignalsTest, MoreSignalsWhileTheCloseRunsAreNotReportedAndEndNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int signalNumber = GetParam();
    EXPECT_EXIT(
        {
            TerminationSignals watch(nullptr);
            if (!watch.isWatching())
                std::_Exit(3);
            QSignalSpy spy(&watch, &TerminationSignals::terminationRequested);
            // Back to back, before the loop has seen the first, and then once it has.
            ::raise(signalNumber);
            ::raise(SIGHUP);
            ::raise(SIGTERM);
            spy.wait(5000);
            ::raise(SIGINT);
            ::raise(signalNumber);
            QTest::qWait(200); // the loop reads what came
            if (spy.size() != 1 || spy.front().front().toInt() != signalNumber)
                std::_Exit(4);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_P(TerminationSignalsTest, ARepeatWhenTheCloseHangsEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int signalNumber = GetParam();
    EXPECT_EXIT(
        {
            TerminationSignals watch(nullptr, std::chrono::milliseconds(100));
            if (!watch.isWatching())
                std::_Exit(3);
            if (RaiseAndWait(watch, signalNumber).size() != 1)
                std::_Exit(4);
            // The close is stuck: no events are answered past the time it had.
            ::usleep(300 * 1000);
            ::raise(SIGTERM);
            std::_Exit(5);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(TerminationSignalsWatchTest, OnlyOneWatchAtATimeAndTheHandlersGoWithIt) {
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &before), 0);
    {
        TerminationSignals first(nullptr);
        ASSERT_TRUE(first.isWatching());
        const TerminationSignals second(nullptr);
        EXPECT_FALSE(second.isWatching());
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // A new watch may begin once the old one has gone, and hears what it should.
    TerminationSignals again(nullptr);
    ASSERT_TRUE(again.isWatching());
    const QList<QVariant> report = RaiseAndWait(again, SIGHUP);
    ASSERT_EQ(report.size(), 1);
    EXPECT_EQ(report.front().toInt(), SIGHUP);
}

} // namespace
