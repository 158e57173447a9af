// The exported file imported by a real calendar client: calcurse, in a throwaway data folder.

#include "ICalendarTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrene::test {
namespace {

// Each test gets its own fixture object and so a fresh, empty calcurse folder. A test first calls
// import, which puts the exported text into that folder through calcurse, and then listEvents,
// which reads the same folder back; both go through run.
class CalcurseImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        calcurse_ = QStandardPaths::findExecutable(QStringLiteral("calcurse"));
        if (calcurse_.isEmpty()) {
            GTEST_SKIP() << "calcurse is not installed (scripts/setup installs it)";
        }
        // A fatal failure here keeps the test body from running, so run has a valid folder to pass
        // on.
        ASSERT_TRUE(dir_.isValid());
    }

    // calcurse with its data and configuration in the temporary folder; standard output.
    QString run(const QStringList& arguments, int* exitCode = nullptr) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir_.path());
        // A UTF-8 locale lets calcurse write the Japanese names as the bytes that fromUtf8 decodes
        // below.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(calcurse_, QStringList{QStringLiteral("-D"), dir_.path(),
                                             QStringLiteral("-C"), dir_.path()} +
                                     arguments);
        // False after 60 seconds or if the process never started; the test is marked failed but
        // run still returns what was read.
        EXPECT_TRUE(process.waitForFinished(60000));
        // listEvents passes no pointer, so for listings the exit code is not looked at and only
        // the text is checked.
        if (exitCode != nullptr) {
            *exitCode = process.exitCode();
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Imports text byte for byte and returns calcurse's summary of the counts. The file name is
    // fixed, so a second call overwrites the file, while the entries from the first import stay in
    // calcurse's data.
    QString import(const std::string& text) {
        const QString path = dir_.filePath(QStringLiteral("holidays.ics"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        // Closing flushes QFile's buffer; without it the separate calcurse process could read a
        // file cut short.
        file.close();
        int exitCode = -1;
        const QString report = run({QStringLiteral("-i"), path}, &exitCode);
        EXPECT_EQ(exitCode, 0) << report.toStdString();
        return report;
    }

    // calcurse's listing of the day events of a range, days as YYYY-MM-DD; only those whose
    // text matches pattern when one is given.
    QString listEvents(const QString& from, const QString& to, const QString& pattern = {}) {
        QStringList arguments = {QStringLiteral("--input-datefmt"),
                                 QStringLiteral("4"),
                                 QStringLiteral("--output-datefmt"),
                                 QStringLiteral("%F"),
                                 QStringLiteral("-Q"),
                                 QStringLiteral("--filter-type"),
                                 QStringLiteral("event"),
                                 QStringLiteral("--from"),
                                 from,
                                 QStringLiteral("--to"),
                                 to};
        if (!pattern.isEmpty()) {
            arguments << QStringLiteral("--filter-pattern") << pattern;
        }
        return run(arguments);
    }

    QString calcurse_;
    // Serves as HOME, data folder and configuration folder, and holds the .ics file; it is removed
    // when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(CalcurseImportTest, ImportsEveryHolidayOf2027OnItsDay) {
    const QString report = import(ExportText(2027, 2027, false, false));
    // Holidays must arrive as day events: one written with a time of day would count under apps
    // instead.
    EXPECT_TRUE(report.contains(QStringLiteral("0 apps / 17 events / 0 todos / 0 skipped")))
        << report.toStdString();
    const QString listing = listEvents(QStringLiteral("2027-01-01"), QStringLiteral("2027-12-31"));
    // Heading and entry are matched as one string, which ties the name to its day and needs it to
    // be the first entry there. 22 March stands in for 21 March, a Sunday.
    for (const char* expected :
         {"2027-01-01:\n * 元日\n", "2027-03-22:\n * 振替休日\n", "2027-05-04:\n * みどりの日\n",
          "2027-10-11:\n * スポーツの日\n", "2027-11-23:\n * 勤労感謝の日\n"}) {
        EXPECT_TRUE(listing.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                   << listing.toStdString();
    }
    // Every entry line starts with " * ", so the count shows that nothing beyond the 17 is listed.
    EXPECT_EQ(listing.count(QStringLiteral(" * ")), 17) << listing.toStdString();
}

TEST_F(CalcurseImportTest, ImportsTermsAndRokuyoAndLeavesOutTheSundayOf1986) {
    const QString report = import(ExportText(1986, 1986, true, true));
    // 13 holidays (4 May, a Sunday, is none), 24 solar terms, 365 六曜.
    EXPECT_TRUE(report.contains(QStringLiteral("0 apps / 402 events / 0 todos / 0 skipped")))
        << report.toStdString();
    // Four days: the holidays of 3 and 5 May, the Sunday between them, and 6 May, where the solar
    // term must come ahead of that day's 六曜.
    const QString may = listEvents(QStringLiteral("1986-05-03"), QStringLiteral("1986-05-06"));
    EXPECT_FALSE(may.contains(QStringLiteral("国民の休日"))) << may.toStdString();
    EXPECT_TRUE(may.contains(QStringLiteral("憲法記念日"))) << may.toStdString();
    EXPECT_TRUE(may.contains(QStringLiteral("こどもの日"))) << may.toStdString();
    EXPECT_TRUE(may.contains(QStringLiteral("1986-05-06:\n * 立夏\n"))) << may.toStdString();
}

// The 選日 of 2026 as tavrene --export-ics - --years 2026 --senjitsu writes them: calcurse lists
// the published 天赦日 and no others.
TEST_F(CalcurseImportTest, ListsThe2026TenshaDaysOfTheSenjitsuExport) {
    ExportSelection selection{2026, 2026, false, false};
    selection.senjitsu = true;
    const std::string text = ExportText(selection);
    const QString report = import(text);
    // The expected number comes from the collector for the same selection, so this checks that the
    // export and import lose nothing; the listing below checks the days themselves.
    const int events = static_cast<int>(CollectEvents(selection).size());
    EXPECT_TRUE(
        report.contains(QStringLiteral("0 apps / %1 events / 0 todos / 0 skipped").arg(events)))
        << report.toStdString();
    // The anchors admit only entries whose whole text is 天赦日, not names that merely contain it.
    const QString listing = listEvents(QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"),
                                       QStringLiteral("^天赦日$"));
    // Full equality, so an extra, missing or shifted day fails. calcurse puts a blank line between
    // days and none after the last.
    EXPECT_EQ(listing, QStringLiteral("2026-03-05:\n * 天赦日\n\n"
                                      "2026-05-04:\n * 天赦日\n\n"
                                      "2026-05-20:\n * 天赦日\n\n"
                                      "2026-07-19:\n * 天赦日\n\n"
                                      "2026-10-01:\n * 天赦日\n\n"
                                      "2026-12-16:\n * 天赦日\n"))
        << listing.toStdString();
}

// Every kind of the almanac, with the phases' times in their names, as calcurse shows them.
TEST_F(CalcurseImportTest, ImportsEveryKindOfTheAlmanac) {
    ExportSelection selection{2027, 2027, true, true};
    selection.zassetsu = true;
    selection.moon = true;
    selection.senjitsu = true;
    selection.choku = true;
    const QString report = import(ExportText(selection));
    const int events = static_cast<int>(CollectEvents(selection).size());
    EXPECT_TRUE(
        report.contains(QStringLiteral("0 apps / %1 events / 0 todos / 0 skipped").arg(events)))
        << report.toStdString();
    // The same day as both ends gives that one day, so the entries below need no date heading and
    // may stand in any order.
    const QString day = listEvents(QStringLiteral("2027-01-22"), QStringLiteral("2027-01-22"));
    for (const char* expected :
         {" * 満月 21:17\n", " * 土用の丑の日\n", " * 天一天上\n", " * 建\n", " * 婁\n"}) {
        EXPECT_TRUE(day.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << day.toStdString();
    }
    // The parentheses make both anchors apply to both names. The range is limited to summer
    // because 土用 also falls in other seasons, as on 22 January above.
    const QString summer = listEvents(QStringLiteral("2027-07-01"), QStringLiteral("2027-08-31"),
                                      QStringLiteral("^(土用入り|土用の丑の日)$"));
    EXPECT_TRUE(summer.contains(QStringLiteral(" * 土用入り\n"))) << summer.toStdString();
    EXPECT_TRUE(summer.contains(QStringLiteral(" * 土用の丑の日\n"))) << summer.toStdString();
}

// calcurse keeps no UIDs: a second import of the same file adds every holiday again, as the
// help says.
TEST_F(CalcurseImportTest, ASecondImportAddsEveryHolidayAgain) {
    // Exported once, so both imports get identical bytes.
    const std::string text = ExportText(ExportSelection{2027, 2027, false, false});
    import(text);
    const QString report = import(text);
    EXPECT_TRUE(report.contains(QStringLiteral("0 apps / 17 events / 0 todos / 0 skipped")))
        << report.toStdString();
    const QString listing = listEvents(QStringLiteral("2027-01-01"), QStringLiteral("2027-12-31"));
    // Both copies stand under one heading, directly after each other.
    EXPECT_TRUE(listing.contains(QStringLiteral("2027-01-01:\n * 元日\n * 元日\n")))
        << listing.toStdString();
    EXPECT_EQ(listing.count(QStringLiteral(" * ")), 2 * 17) << listing.toStdString();
}

} // namespace
} // namespace tavrene::test
