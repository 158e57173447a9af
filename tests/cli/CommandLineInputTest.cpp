// The real program meeting what would end it inside a library: a calendar nested deeper than
// libical's stack allows, a Qt platform Qt has no plugin for, rules without end.

#include "CommandLineFixture.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace tavrene::test {
namespace {

QByteArray Nested(int depth, const QByteArray& uid) {
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n";
    text += QByteArray("BEGIN:X-A\r\n").repeated(depth - 1);
    text += QByteArray("END:X-A\r\n").repeated(depth - 1);
    return text + "BEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20270310T090000\r\nSUMMARY:" + uid +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The calendar itself is one level: 64 levels are read, 65 and 300,000 (which ended the
// program with SIGSEGV) are unreadable files, and the calendar's other files are shown.
TEST_F(CommandLineTest, AFileNestedTooDeeplyIsSkippedAndCounted) {
    const QString folder = dir_.filePath(QStringLiteral("calendars/work"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char* name;
        int depth;
    } files[] = {{"limit", 64}, {"over", 65}, {"deep", 300000}};
    for (const auto& f : files) {
        QFile file(folder + u'/' + QLatin1String(f.name) + QStringLiteral(".ics"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Nested(f.depth, f.name));
    }
    const Outcome outcome = run({"--agenda", "--tsv", "--months", "2027-03", "--calendar", folder});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, QStringLiteral("2027-03-10T09:00\t2027-03-10T09:00\tlimit\twork\n"));
    EXPECT_EQ(
        outcome.err,
        QStringLiteral("tavrene: '%1': skipped 2 unreadable files and 0 events\n").arg(folder));
}

// Every occurrence of a long span is listed; only a runaway rule stops at the bound, and says so.
TEST_F(CommandLineTest, ALongAgendaListsEveryOccurrenceAndARunawayRuleStopsWithALine) {
    const QString folder = dir_.filePath(QStringLiteral("calendars/club"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto write = [&folder](const char* uid, const char* lines) {
        QFile file(folder + u'/' + QLatin1String(uid) + QStringLiteral(".ics"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
                              "BEGIN:VEVENT\r\nDTSTAMP:20260101T000000Z\r\nUID:") +
                   uid + "\r\nSUMMARY:" + uid + "\r\n" + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n");
    };
    write("daily", "DTSTART;VALUE=DATE:20100101\r\nRRULE:FREQ=DAILY\r\n");
    write("weekdays", "DTSTART;TZID=Asia/Tokyo:20200106T090000\r\nDURATION:PT30M\r\n"
                      "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\r\n");
    extraEnv_.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
    const Outcome years =
        run({"--agenda", "--tsv", "--months", "2010-01..2030-12", "--calendar", folder});
    EXPECT_EQ(years.exitCode, 0);
    EXPECT_TRUE(years.err.isEmpty()) << years.err.toStdString();
    // 7,670 days of 2010-2030, and the weekdays from 6 January 2020 to the end of 2030.
    EXPECT_EQ(years.out.count(QStringLiteral("\tdaily\tclub\n")), 7670);
    EXPECT_EQ(years.out.count(QStringLiteral("\tweekdays\tclub\n")), 2867);
    EXPECT_TRUE(
        years.out.endsWith(QStringLiteral("2030-12-31\t2031-01-01\tdaily\tclub\n"
                                          "2030-12-31T09:00\t2030-12-31T09:30\tweekdays\tclub\n")));

    write("seconds", "DTSTART:20270301T000000Z\r\nRRULE:FREQ=SECONDLY\r\n");
    const Outcome month = run({"--agenda", "--tsv", "--months", "2027-03", "--calendar", folder});
    EXPECT_EQ(month.exitCode, 0);
    EXPECT_EQ(month.out.count(QStringLiteral("\tseconds\tclub\n")), 100000);
    EXPECT_EQ(month.out.count(QStringLiteral("\tdaily\tclub\n")), 31);
    EXPECT_EQ(month.err,
              QStringLiteral("tavrene: '%1': the event 'seconds' reached the expansion limit and "
                             "is shown in part\n")
                  .arg(folder));
}

// Qt ended the program with an abort for a platform it has no plugin for; a name with options
// or a list with one it has is Qt's to use.
TEST_F(CommandLineTest, AnUnknownQtPlatformIsAUsageError) {
    const struct {
        QStringList arguments;
        const char* variable; // QT_QPA_PLATFORM, or nullptr
        const char* lang;
        int exitCode;
        const char* named; // in the one line on standard error
    } cases[] = {
        {{"--print-pdf", "a.pdf", "-platform", "nosuch"},
         nullptr,
         "C.UTF-8",
         2,
         "tavrene: -platform: no Qt platform 'nosuch' (available: "},
        {{"--print-pdf", "a.pdf", "--platform", "NoSuch:opt;none"},
         nullptr,
         "C.UTF-8",
         2,
         "'NoSuch:opt;none'"},
        {{"--export-ics", "a.ics", "-platform", "nosuch"}, nullptr, "C.UTF-8", 2, "'nosuch'"},
        {{"--agenda", "-platform", "nosuch"},
         nullptr,
         "ja_JP.UTF-8",
         2,
         "tavrene: -platform で指定した Qt プラットフォーム「nosuch」はありません（使えるもの: "},
        {{"-platform", "nosuch"}, nullptr, "C.UTF-8", 2, "'nosuch'"},
        {{}, "nosuch", "C.UTF-8", 2, "tavrene: QT_QPA_PLATFORM: no Qt platform 'nosuch'"},
        // The PDF mode chooses its own platform; -platform names one Qt has.
        {{"--print-pdf", "b.pdf", "--months", "2027-01"}, "nosuch", "C.UTF-8", 0, nullptr},
        {{"--print-pdf", "c.pdf", "--months", "2027-01", "-platform", "OffScreen:foo=1"},
         nullptr,
         "C.UTF-8",
         0,
         nullptr},
        {{"--print-pdf", "d.pdf", "--months", "2027-01", "-platform", "nosuch;offscreen"},
         nullptr,
         "C.UTF-8",
         0,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        extraEnv_.clear();
        if (c.variable != nullptr) {
            extraEnv_.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromUtf8(c.variable));
        }
        const QStringList before = workFiles();
        const Outcome outcome = run(c.arguments, QString::fromLatin1(c.lang));
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
            EXPECT_EQ(workFiles().size(), before.size() + 1);
            continue;
        }
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.named))) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains(QStringLiteral("offscreen")));
        EXPECT_EQ(outcome.err.count(u'\n'), 1);
        EXPECT_TRUE(outcome.out.isEmpty());
        EXPECT_EQ(workFiles(), before);
    }
}

} // namespace
} // namespace tavrene::test
