// Entries of the calendars list that reach the same files: how a new entry lies to the listed
// ones, and a settings file that already holds such entries read with each file once; a
// discover pattern matched anew at each read.

#include "events/CalendarOverlap.h"
#include "events/CalendarReading.h"
#include "settings/CalendarSection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace tavrene::test {
namespace {

// The relation is that of the first path to the second, so /a/b/c is Inside /a/b and /a Contains
// /a/b/c.ics. /a/bc merely begins with the text of /a/b and must stay Apart in both directions.
// The root has cases of its own because it already ends in the separator: appending another before
// comparing would look for "//" and miss /a.
TEST(CalendarOverlapTest, PathsAreRelatedByWholeNames) {
    struct Case {
        const char* path;
        const char* other;
        PathRelation expected;
    };
    for (const Case& c :
         {Case{"/a/b", "/a/b", PathRelation::Same}, Case{"/a/b/c", "/a/b", PathRelation::Inside},
          Case{"/a", "/a/b/c.ics", PathRelation::Contains},
          Case{"/a/bc", "/a/b", PathRelation::Apart}, Case{"/a/b", "/a/bc", PathRelation::Apart},
          Case{"/a", "/", PathRelation::Inside}, Case{"/", "/a", PathRelation::Contains}})
        EXPECT_EQ(RelatePaths(c.path, c.other), c.expected) << c.path << " " << c.other;
}

// The folders "root/work" (歯医者) and "root/home" (会食, 誕生会), and the link "alias" to work.
class CalendarFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before anything is read, for the whole process; the events start at 01:00 UTC, which
        // is 10:00 in Tokyo.
        setenv("TZ", "Asia/Tokyo", 1);
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("root/work")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("root/home")));
        write("root/work/a.ics", "a", "歯医者");
        write("root/home/b.ics", "b", "会食");
        write("root/home/c.ics", "c", "誕生会");
        // The target comes first, the link's name second: the same files are now reachable under a
        // path that shares no folder name with root/work.
        ASSERT_TRUE(QFile::link(QString::fromStdString(path("root/work")),
                                QString::fromStdString(path("alias"))));
    }

    std::string path(const char* relative) const {
        return dir.filePath(QString::fromUtf8(relative)).toStdString();
    }

    // Each call makes a file with exactly one event, so event counts in the tests equal file
    // counts. A failed open ends only this helper, not the test that called it.
    void write(const char* relative, const char* uid, const char* summary) const {
        QFile file(QString::fromStdString(path(relative)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QByteArray has to come first, since two plain C strings cannot be added. The file is
        // flushed and closed when it goes out of scope, before a test reads it.
        file.write(
            QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\n"
                       "UID:") +
            uid + "\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270305T010000Z\r\nSUMMARY:" + summary +
            "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }

    QTemporaryDir dir;
};

// A settings file's entries, in their order, and the events each entry is read with.
struct ListCase {
    const char* what;
    std::vector<const char*> entries; // relative to the test's folder
    // Matched to entries by index; the numbers of each case add up to the 3 events on disk.
    std::vector<int> eventsPerEntry;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.what;
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class OverlappingListTest : public CalendarFilesTest,
                            public ::testing::WithParamInterface<ListCase> {};

TEST_P(OverlappingListTest, EachFileIsReadOnceByTheFirstEntryThatReachesIt) {
    std::string section = "[Calendars]\nCount=" + std::to_string(GetParam().entries.size()) + "\n";
    // The keys count from 1, the vector from 0: the first entry becomes Path1.
    for (std::size_t i = 0; i < GetParam().entries.size(); ++i)
        section += "Path" + std::to_string(i + 1) + "=" + path(GetParam().entries[i]) + "\n";
    const std::optional<IniText> text = ParseIniText(section);
    ASSERT_TRUE(text);
    const CalendarsState state = ReadCalendarSources(ReadCalendarSection(*text));
    // Has to stop the test on a mismatch, as the loop below indexes the expected counts by source.
    ASSERT_EQ(state.sources.size(), GetParam().eventsPerEntry.size());
    std::map<std::string, int> summaries;
    for (std::size_t i = 0; i < state.sources.size(); ++i) {
        int events = 0;
        for (const UserCalendar& calendar : state.sources[i].calendars)
            events += calendar.eventCount;
        EXPECT_EQ(events, GetParam().eventsPerEntry[i]) << "entry " << i + 1;
        // An entry left with nothing says why: an earlier one reads its files.
        if (events == 0) {
            EXPECT_GT(state.sources[i].alreadyRead, 0u) << "entry " << i + 1;
        }
    }
    ASSERT_NE(state.shown, nullptr);
    std::size_t shownEvents = 0;
    for (const UserCalendar& calendar : *state.shown)
        shownEvents += std::size_t(calendar.eventCount);
    // The merged list holds each event once. With root/work, alias and root/home, reading the link
    // again would give 4.
    EXPECT_EQ(shownEvents, 3u);
}

// Order decides who gets the files: root/home/b.ics listed first takes 1 event and leaves root the
// other 2, while root listed first leaves nothing for alias.
INSTANTIATE_TEST_SUITE_P(
    Lists, OverlappingListTest,
    ::testing::Values(
        ListCase{"the same folder written two ways", {"root", "root/home/../home/."}, {3, 0}},
        ListCase{"a link to a listed folder", {"root/work", "alias", "root/home"}, {1, 0, 2}},
        ListCase{"a root over listed calendars", {"root/home", "root/work", "root"}, {2, 1, 0}},
        ListCase{"a calendar inside a listed root", {"root", "alias"}, {3, 0}},
        ListCase{"a file inside a listed calendar", {"root/home/b.ics", "root"}, {1, 2}}));

TEST_F(CalendarFilesTest, NewEntriesAreFoundWithinOrOverTheListed) {
    const std::vector<CalendarSource> listed{{path("root/work"), 1}, {path("root/home"), 1}};
    struct Case {
        CalendarSource added;
        std::vector<std::size_t> within;
        std::vector<std::size_t> contained;
    };
    for (const Case& c :
         {Case{{path("alias"), 1}, {0}, {}}, Case{{path("root/home/b.ics"), 1}, {1}, {}},
          Case{{path("root"), 1}, {}, {0, 1}}, Case{{path("root/*"), 1, 1}, {0, 1}, {}},
          Case{{path("root/*"), 1, 0}, {}, {}}, Case{{path("elsewhere"), 1}, {}, {}}}) {
        const ListOverlap overlap = FindListOverlap(c.added, listed);
        EXPECT_EQ(overlap.within, c.within) << c.added.path;
        EXPECT_EQ(overlap.contained, c.contained) << c.added.path;
    }
}

TEST_F(CalendarFilesTest, ADiscoverPatternFindsTheFoldersMadeSinceTheLastRead) {
    const std::vector<CalendarSource> sources{{path("root/*"), 1, 1, "", 0x123456}};
    // The pattern finds work and home; the same sources are read again below, so a third calendar
    // can only come from matching anew.
    EXPECT_EQ(ReadCalendarSources(sources).sources[0].calendars.size(), 2u);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("root/club")));
    write("root/club/d.ics", "d", "遠足");
    const CalendarsState state = ReadCalendarSources(sources);
    ASSERT_EQ(state.sources[0].calendars.size(), 3u);
    // The entry's one colour goes to all calendars its pattern finds, the new folder's included.
    for (const UserCalendar& calendar : state.sources[0].calendars)
        EXPECT_EQ(calendar.color, 0x123456u) << calendar.path;
    // The folder above the wildcard has to be watched, because a new calendar folder appears
    // there.
    EXPECT_TRUE(state.watchPaths.contains(QString::fromStdString(path("root"))));
}

// A pattern over accounts: an account folder made before its calendars is watched, so that its
// first calendar is seen when it comes.
TEST_F(CalendarFilesTest, APatternOverAccountsWatchesAnAccountWithoutCalendarsYet) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("accounts/a/calendars/work")));
    // This account has no calendars folder, so the full pattern matches nothing through it.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("accounts/new")));
    const std::vector<CalendarSource> sources{{path("accounts/*/calendars/*"), 1, 1}};
    const QStringList watched = ReadCalendarSources(sources).watchPaths;
    // Every level is expected: the fixed part, both folders matching the first wildcard, and below
    // account a the calendars folder and the calendar itself.
    for (const char* folder : {"accounts", "accounts/a", "accounts/new", "accounts/a/calendars",
                               "accounts/a/calendars/work"})
        EXPECT_TRUE(watched.contains(QString::fromStdString(path(folder)))) << folder;
}

} // namespace
} // namespace tavrene::test
