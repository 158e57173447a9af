#pragma once
// Calendar files for the window's tests: an event of March 2027, written as a sync program
// writes it; two calendar folders holding one each; what the window shows of them.

#include "app/TTavreneForm.h"
#include "events/EventsService.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tavrene::testing {

// An event of one hour on a day of March 2027.
inline QByteArray EventText(const char* uid, const char* summary, int day) {
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20270101T000000Z\r\n"
                          "DTSTART:202703%3T093000\r\nDTEND:202703%3T103000\r\nSUMMARY:%2\r\n"
                          "END:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(QLatin1String(uid), QString::fromUtf8(summary))
        .arg(day, 2, 10, QLatin1Char('0'))
        .toUtf8();
}

// Written as a sync program writes: a hidden scratch file renamed into place.
inline void WriteAtomically(const QString& path, const QByteArray& bytes) {
    const QString scratch = QFileInfo(path).absolutePath() + QStringLiteral("/.scratch.tmp");
    QFile file(scratch);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    ASSERT_EQ(
        std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(path).constData()),
        0);
}

// The folders "work" (歯医者 on the 10th) and "home" (会食 on the 12th) in folder.
struct TwoCalendars {
    QString work;
    QString home;
};
inline TwoCalendars MakeTwoCalendars(const QString& folder) {
    TwoCalendars made{folder + QStringLiteral("/work"), folder + QStringLiteral("/home")};
    EXPECT_TRUE(QDir().mkpath(made.work));
    EXPECT_TRUE(QDir().mkpath(made.home));
    WriteAtomically(made.work + QStringLiteral("/a.ics"), EventText("a", "歯医者", 10));
    WriteAtomically(made.home + QStringLiteral("/b.ics"), EventText("b", "会食", 12));
    return made;
}

// The summaries the window's page shows for March 2027, sorted.
inline std::vector<std::string> ShownSummaries(TTavreneForm& form) {
    std::vector<std::string> summaries;
    if (const auto events = form.eventsService().eventsFor(2027, 3)) {
        for (const Occurrence& occurrence : events->occurrences)
            summaries.push_back(occurrence.summary);
    }
    std::sort(summaries.begin(), summaries.end());
    return summaries;
}

} // namespace tavrene::testing
