// The exported file imported by khal, which keeps its events by UID: in a throwaway vdir.

#include "ICalendarTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrene::test {
namespace {

class KhalImportTest : public ::testing::Test {
  protected:
    // GTEST_SKIP and a failed ASSERT both return from here, and GoogleTest then leaves out the
    // test body, so run() is not reached without a khal_ and a configuration.
    void SetUp() override {
        khal_ = QStandardPaths::findExecutable(QStringLiteral("khal"));
        if (khal_.isEmpty()) {
            GTEST_SKIP() << "khal is not installed (scripts/setup installs it)";
        }
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("holidays")));
        QFile config(dir_.filePath(QStringLiteral("config")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // Only %1 is a place marker for arg(); %H, %M, %Y and the like have no digit after the
        // percent sign and reach khal unchanged. The file is flushed when config goes out of scope
        // at the end of SetUp, before khal first reads it.
        config.write(QStringLiteral("[calendars]\n[[holidays]]\npath = %1\n[locale]\n"
                                    "timeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                                    "longdateformat = %Y-%m-%d\n"
                                    "datetimeformat = %Y-%m-%d %H:%M\n"
                                    "longdatetimeformat = %Y-%m-%d %H:%M\n")
                         .arg(vdir())
                         .toUtf8());
    }

    QString vdir() const { return dir_.filePath(QStringLiteral("holidays")); }

    // khal with its configuration and cache in the temporary folder; standard output.
    QString run(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        // Fixes the output encoding, since the holiday names are decoded as UTF-8 below whatever
        // locale the tests run under.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(khal_,
                      QStringList{QStringLiteral("-c"), dir_.filePath(QStringLiteral("config"))} +
                          arguments);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. The wait must come before the exit code and output are read; its limit
        // is 60 seconds.
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Each call writes over the same holidays.ics, so a second import brings the new text from the
    // same path. The file is closed first, so that khal, another process, sees all the bytes;
    // --batch keeps it from asking questions that nobody would answer.
    void import(const std::string& text) {
        const QString path = dir_.filePath(QStringLiteral("holidays.ics"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.data(), static_cast<qint64>(text.size()));
        file.close();
        run({QStringLiteral("import"), QStringLiteral("--batch"), path});
    }

    QString khal_;
    // Made when the fixture is constructed, before SetUp, and removed with its contents when the
    // fixture is destroyed.
    QTemporaryDir dir_;
};

// A later export of the same years, imported again, replaces each holiday by its UID: one file
// and one listing per holiday, as the help says.
TEST_F(KhalImportTest, ASecondImportUpdatesTheHolidaysByUid) {
    import(ExportText(2027, 2027, false, false, 1'800'000'000));
    import(ExportText(2027, 2027, false, false, 1'800'086'400));
    // Japan has 17 holidays in 2027, the substitute one included. Had the second import added
    // events instead of replacing them, there would be 34 files.
    EXPECT_EQ(QDir(vdir()).entryList({QStringLiteral("*.ics")}, QDir::Files).size(), 17);
    // 2027 is not a leap year, so 365 days from 1 January reach 31 December.
    const QString listing =
        run({QStringLiteral("list"), QStringLiteral("2027-01-01"), QStringLiteral("365d")});
    EXPECT_EQ(listing.count(QStringLiteral("元日")), 1) << listing.toStdString();
    // This name is given to any substitute holiday, so a count of 1 holds only for a year with a
    // single one, as 2027 has on 22 March.
    EXPECT_EQ(listing.count(QStringLiteral("振替休日")), 1) << listing.toStdString();
    EXPECT_EQ(listing.count(QStringLiteral("勤労感謝の日")), 1) << listing.toStdString();
}

} // namespace
} // namespace tavrene::test
