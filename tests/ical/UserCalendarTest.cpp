// Reading the user's calendars in-process: bad files skipped and counted, names and colours,
// collection roots, overrides across files, and the limits of expansion.

#include "ical/UserCalendar.h"
#include "ical/CalendarColor.h"
#include "ical/CalendarLocation.h"
#include "ical/CalendarOccurrences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace tavrene::test {
namespace {

namespace fs = std::filesystem;

// The header takes calendar-level lines such as X-WR-CALNAME, which have to stand before the first
// component. Like the body, it must bring its own CRLFs.
std::string Calendar(const std::string& body, const std::string& header = "") {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + header + body +
           "END:VCALENDAR\r\n";
}

// The DTSTAMP is the same for every event made here, so two copies that differ in nothing else tie
// on it and the reading order decides between them.
std::string Event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines +
           "END:VEVENT\r\n";
}

// Gives each test its own directory on the real file system, since links, pipes and permissions
// are part of what is tested. Most tests write files under root_, then go through read() and
// March2027(); some pass text directly to the reader.
class UserCalendarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
        // mkdtemp writes the final name over the six X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/tavrene-calendars-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        // The overload with an error code doesn't throw on a file system error, so a leftover
        // directory can't fail a test that has passed.
        std::error_code error;
        fs::remove_all(root_, error);
    }

    // Creates the missing folders on the way. The temporary stream closes at the end of its
    // statement, so the file is complete on disk when this returns. Writing a path again replaces
    // its contents.
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Takes the path through both stages, first finding the calendars and then reading each one. A
    // path can give several calendars, one, or none.
    std::vector<UserCalendar> read(const fs::path& path) {
        std::vector<UserCalendar> calendars;
        ReadOptions options;
        // Stands in for the table of Windows zone names and knows just the one the tests use; an
        // empty string means the name is unknown.
        options.windowsZones = [](const std::string& name) {
            return name == "Tokyo Standard Time" ? std::string("Asia/Tokyo") : std::string();
        };
        for (const CalendarLocation& location : LocateCalendars(path.string())) {
            // The size before the push is the calendar's position, 0 for the first. It picks the
            // palette colour when the calendar names none.
            calendars.push_back(ReadUserCalendar(location, calendars.size(), options));
        }
        return calendars;
    }

    // Both end days are included. Reading and expanding stay separate so that a test can look at
    // the counts of the calendars before it expands them.
    static std::vector<Occurrence> March2027(const std::vector<UserCalendar>& calendars,
                                             ExpansionReport* report = nullptr,
                                             const ExpansionLimits& limits = {}) {
        return OccurrencesInDays(calendars, DayOfDate(2027, 3, 1), DayOfDate(2027, 3, 31), limits,
                                 report);
    }

    fs::path root_;
};

// Mixes files that fail in different ways with good ones. A file that can't be read counts in
// unreadableFiles, while a bad event in a readable file counts in skippedEvents and leaves its
// neighbours alone.
TEST_F(UserCalendarTest, SkipsAndCountsBadFilesAndStillShowsTheGoodOnes) {
    const fs::path vdir = root_ / "work";
    write(vdir / "good.ics",
          Calendar(Event("good", "DTSTART;TZID=Asia/Tokyo:20270305T093000\r\nSUMMARY:Good\r\n")));
    write(vdir / "garbage.ics", "\x01\x02 not a calendar\n");
    // The event without DTSTART comes before the good one in the same file, so the reader has to
    // go on after skipping it.
    write(vdir / "nostart.ics", Calendar(Event("nostart", "SUMMARY:No start\r\n") +
                                         Event("fine", "DTSTART:20270306T010000Z\r\n"
                                                       "SUMMARY:Fine\r\n")));
    write(vdir / "badyear.ics", Calendar(Event("y", "DTSTART:99991231T000000Z\r\n")));
    // Larger than the limit, without taking the disk: a sparse file.
    write(vdir / "huge.ics", "");
    // One byte over 16 MiB. truncate extends the empty file without writing data, so only its
    // reported size is large.
    ASSERT_EQ(truncate((vdir / "huge.ics").c_str(), 16 * 1024 * 1024 + 1), 0);
    // Opening a pipe to read normally waits until something opens it to write. Nothing does here,
    // so a reader that treated it as a plain file would hang the test.
    ASSERT_EQ(mkfifo((vdir / "fifo.ics").c_str(), 0600), 0);
    // The two links point at each other, so following either one ends in an error; each counts as
    // an unreadable file of its own.
    fs::create_symlink("loop-b.ics", vdir / "loop-a.ics");
    fs::create_symlink("loop-a.ics", vdir / "loop-b.ics");
    fs::create_symlink("missing", vdir / "dangling.ics");
    // A folder can carry the .ics ending too; inside a calendar it is an unreadable entry, not a
    // calendar of its own.
    fs::create_directories(vdir / "folder.ics");
    const std::vector<UserCalendar> calendars = read(vdir);
    ASSERT_EQ(calendars.size(), 1u);
    EXPECT_EQ(calendars[0].unreadableFiles, 7); // garbage, huge, fifo, two loops, dangling, folder
    EXPECT_EQ(calendars[0].skippedEvents, 2);   // no DTSTART, year out of range
    EXPECT_EQ(calendars[0].eventCount, 2);
    const std::vector<Occurrence> march = March2027(calendars);
    ASSERT_EQ(march.size(), 2u);
    EXPECT_EQ(march[0].summary, "Good");
    EXPECT_EQ(march[1].summary, "Fine");
}

TEST_F(UserCalendarTest, SkipsAFileItCannotOpen) {
    // Permission bits don't stop root, so the file would be read and the count would be 0.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    write(root_ / "c" / "locked.ics", Calendar(Event("l", "DTSTART:20270306T010000Z\r\n")));
    // With no permission bits the file is found but can't be opened. TearDown can still delete it,
    // because removal needs write access to the folder and not to the file.
    ASSERT_EQ(chmod((root_ / "c" / "locked.ics").c_str(), 0), 0);
    const std::vector<UserCalendar> calendars = read(root_ / "c");
    ASSERT_EQ(calendars.size(), 1u);
    EXPECT_EQ(calendars[0].unreadableFiles, 1);
}

TEST_F(UserCalendarTest, NamesAndColoursComeFromTheFilesThenTheCalendarThenThePath) {
    struct Case {
        const char* folder;
        const char* displayname; // nullptr: no file
        const char* color;
        const char* header;
        const char* name;
        std::uint32_t rgb;
    };
    // Case a has every source, and its files win over the header; the newline is trimmed and the
    // last two hex digits are dropped. Cases b and c fall back to header properties, with the
    // colour name matched in any letter case. In d a blank name and an unknown colour count as
    // absent, leaving the folder's name and the fourth palette colour.
    const Case cases[] = {
        {"a", "仕事\n", "#1E90FFCC\n", "X-WR-CALNAME:Other\r\nCOLOR:red\r\n", "仕事", 0x1E90FF},
        {"b", nullptr, nullptr, "X-WR-CALNAME:家族\r\nCOLOR:Turquoise\r\n", "家族", 0x40E0D0},
        {"c", nullptr, nullptr, "NAME:Club\r\nX-APPLE-CALENDAR-COLOR:#00FF00\r\n", "Club",
         0x00FF00},
        {"d", "  \n", "not a colour", "", "d", kCalendarPalette[3]},
    };
    for (const Case& c : cases) {
        const fs::path folder = root_ / "root" / c.folder;
        write(folder / "e.ics", Calendar(Event("e", "DTSTART;VALUE=DATE:20270301\r\n"), c.header));
        if (c.displayname != nullptr) {
            write(folder / "displayname", c.displayname);
        }
        if (c.color != nullptr) {
            write(folder / "color", c.color);
        }
    }
    // A collection root: each subfolder a calendar, in name order; dot folders are not.
    fs::create_directories(root_ / "root" / ".cache");
    const std::vector<UserCalendar> calendars = read(root_ / "root");
    // The loop indexes cases by the calendar's position, so a different count has to end the test
    // here.
    ASSERT_EQ(calendars.size(), std::size(cases));
    for (std::size_t i = 0; i < calendars.size(); ++i) {
        EXPECT_EQ(calendars[i].name, cases[i].name) << cases[i].folder;
        EXPECT_EQ(calendars[i].color, cases[i].rgb) << cases[i].folder;
    }
    // One file: its own name without .ics.
    write(root_ / "export.ics", Calendar(Event("x", "DTSTART;VALUE=DATE:20270301\r\n")));
    const std::vector<UserCalendar> file = read(root_ / "export.ics");
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].name, "export");
    // A path that doesn't exist gives no calendar at all, not one that is empty.
    EXPECT_TRUE(read(root_ / "nothing-here").empty());
}

// WCAG's contrast ratio with white.
double ContrastWithWhite(std::uint32_t rgb) {
    // Turns one channel of 0 to 255 into linear light, undoing the sRGB curve: a short straight
    // part near black and a power curve above it. The luminance weights hold only for such linear
    // values.
    const auto channel = [](std::uint32_t value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * channel(rgb >> 16 & 0xFF) +
                             0.7152 * channel(rgb >> 8 & 0xFF) + 0.0722 * channel(rgb & 0xFF);
    // White's luminance is 1, so the numerator is 1 + 0.05. Black gives 1.05 / 0.05 = 21, the
    // highest ratio, and white itself gives 1.
    return 1.05 / (luminance + 0.05);
}

TEST(CalendarPaletteTest, EveryColourReadsOnWhiteAndNoneRepeats) {
    for (std::size_t i = 0; i < kCalendarPalette.size(); ++i) {
        // 4.5 is WCAG's AA minimum for text of normal size, so a colour added to the palette has
        // to be dark enough for text on white.
        EXPECT_GE(ContrastWithWhite(kCalendarPalette[i]), 4.5) << std::hex << kCalendarPalette[i];
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(kCalendarPalette[i], kCalendarPalette[j]);
        }
    }
    // Past its end the palette starts over: a position of size + 2 gives the entry at 2, so
    // further calendars reuse colours.
    EXPECT_EQ(PaletteColor(kCalendarPalette.size() + 2), kCalendarPalette[2]);
}

// Surrounding blanks and letter case don't matter, and eight digits are read as six plus an alpha
// that is dropped. Three or seven digits and a digit past F are refused. A name has to match in
// full: "reddish" isn't taken for red.
TEST(CalendarColorTest, ReadsHexAndCssNamesOnly) {
    EXPECT_EQ(ParseCalendarColor(" #a0B1c2 \n"), 0xA0B1C2u);
    EXPECT_EQ(ParseCalendarColor("#a0b1c2ff"), 0xA0B1C2u);
    EXPECT_EQ(ParseCalendarColor("RebeccaPurple"), 0x663399u);
    EXPECT_EQ(ParseCalendarColor("#abc"), std::nullopt);
    EXPECT_EQ(ParseCalendarColor("#a0b1cg"), std::nullopt);
    EXPECT_EQ(ParseCalendarColor("#a0b1c2f"), std::nullopt);
    EXPECT_EQ(ParseCalendarColor("reddish"), std::nullopt);
    EXPECT_EQ(ParseCalendarColor(""), std::nullopt);
}

TEST_F(UserCalendarTest, OverridesJoinTheirSeriesAcrossFilesAndStandAloneWithout) {
    const fs::path folder = root_ / "c";
    // The series is 1 to 3 March at 10:00. Its override is in another file, so the two can only be
    // joined once the calendar's files have been read.
    write(folder / "1.ics", Calendar(Event("s", "DTSTART;TZID=Asia/Tokyo:20270301T100000\r\n"
                                                "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Series\r\n")));
    write(folder / "2.ics",
          Calendar(Event("s", "RECURRENCE-ID;TZID=Asia/Tokyo:20270302T100000\r\n"
                              "DTSTART;TZID=Asia/Tokyo:20270320T100000\r\nSUMMARY:Moved\r\n") +
                   Event("orphan", "RECURRENCE-ID:20270310T010000Z\r\n"
                                   "DTSTART:20270311T010000Z\r\nSUMMARY:Invited once\r\n")));
    write(folder / "3.ics",
          Calendar(Event("gone", "DTSTART;VALUE=DATE:20270301\r\nRRULE:FREQ=DAILY\r\n"
                                 "STATUS:CANCELLED\r\nSUMMARY:Cancelled series\r\n")));
    const std::vector<UserCalendar> calendars = read(folder);
    ASSERT_EQ(calendars.size(), 1u);
    // An override isn't counted beside its series, and the cancelled series isn't counted at all.
    // The override without a master counts as an event.
    EXPECT_EQ(calendars[0].eventCount, 2); // the series and the lone instance
    std::vector<std::string> shown;
    for (const Occurrence& occurrence : March2027(calendars)) {
        shown.push_back(occurrence.summary + "@" + std::to_string(FirstDayOf(occurrence)));
    }
    // Offsets from day1 start at 0, so day1 + 19 is 20 March. The series loses the 2nd, which
    // reappears there as Moved, and the lone instance shows on the 11th, its DTSTART, not on the
    // 10th its RECURRENCE-ID names.
    const std::int64_t day1 = DayOfDate(2027, 3, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Series@" + std::to_string(day1),
                                               "Series@" + std::to_string(day1 + 2),
                                               "Invited once@" + std::to_string(day1 + 10),
                                               "Moved@" + std::to_string(day1 + 19)}));
}

TEST_F(UserCalendarTest, AnEventTouchesEachLocalDayItCrossesAndAnAllDayEndIsExclusive) {
    // The third event names its zone the Windows way, so its end is Tokyo midnight only if the
    // lookup given by read() is used.
    write(root_ / "c" / "e.ics",
          Calendar(Event("late", "DTSTART:20270310T140000Z\r\nDTEND:20270310T160000Z\r\n") +
                   Event("zero", "DTSTART;TZID=Asia/Tokyo:20270312T000000\r\n") +
                   Event("ends", "DTSTART;TZID=Tokyo Standard Time:20270313T220000\r\n"
                                 "DTEND;TZID=Tokyo Standard Time:20270314T000000\r\n") +
                   Event("days", "DTSTART;VALUE=DATE:20270320\r\nDTEND;VALUE=DATE:20270322\r\n")));
    const std::vector<Occurrence> march = March2027(read(root_ / "c"));
    ASSERT_EQ(march.size(), 4u);
    const std::int64_t day1 = DayOfDate(2027, 3, 1);
    // First and last day of each event, in order of start. A timed event that ends exactly at
    // midnight doesn't touch the day that begins there, but one without length still has the day
    // it starts on. The DTEND date of 22 March is left out, so the last day is the 21st.
    const std::pair<std::int64_t, std::int64_t> expected[] = {
        {day1 + 9, day1 + 10},  // 23:00-01:00 in Tokyo
        {day1 + 11, day1 + 11}, // no length, at midnight
        {day1 + 12, day1 + 12}, // up to midnight
        {day1 + 19, day1 + 20}, // two dates
    };
    for (std::size_t i = 0; i < march.size(); ++i) {
        EXPECT_EQ(FirstDayOf(march[i]), expected[i].first) << i;
        EXPECT_EQ(LastDayOf(march[i]), expected[i].second) << i;
    }
}

// Sets rules that need too many steps against ones that only look costly. Both must return, and
// only an expansion that was cut short may be reported as limited.
TEST_F(UserCalendarTest, RulesThatWouldRunForeverStopAtTheirLimits) {
    struct Case {
        const char* rule;
        const char* start;
        std::size_t occurrences; // in March 2027; at most this many when limited
        bool limited;
    };
    // COUNT=1000000 from 1990 is fine daily, with about 13,600 steps up to March 2027, but
    // secondly from 2020 it reaches the limit long before that month. Nine o'clock UTC on 31 days
    // plus DTSTART at midnight makes 32. An interval of 32767 weeks is about 628 years, so the
    // second instance lies far past 2027.
    const Case cases[] = {
        {"FREQ=SECONDLY", "20270301T000000Z", 100000, true},
        {"FREQ=SECONDLY", "20200101T000000Z", 100000, true},
        {"FREQ=SECONDLY;COUNT=1000000", "20200101T000000Z", 0, true},
        {"FREQ=SECONDLY;COUNT=1000000", "20270301T000000Z", 100000, true},
        {"FREQ=DAILY;COUNT=1000000", "19900101T000000Z", 31, false},
        {"FREQ=DAILY;COUNT=5", "20270329T000000Z", 3, false},
        // Never matching: only DTSTART, which is always an instance.
        {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30", "20270301T000000Z", 1, false},
        {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30;COUNT=5", "20270301T000000Z", 1, false},
        {"FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30", "20270301T000000Z", 1, true},
        {"FREQ=MINUTELY;BYHOUR=9;BYMINUTE=0", "20270301T000000Z", 32, false}, // and DTSTART
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", "20000101T000000Z", 0, false},
        {"FREQ=DAILY;BYMONTH=4;BYMONTHDAY=31", "20000101T000000Z", 0, false},
        {"FREQ=WEEKLY;INTERVAL=32767", "18000101T000000Z", 0, false},
    };
    for (const Case& c : cases) {
        const UserCalendar calendar = ReadUserCalendarText(
            Calendar(Event("r", std::string("DTSTART:") + c.start + "\r\nRRULE:" + c.rule +
                                    "\r\nSUMMARY:R\r\n")),
            "rules", {});
        ExpansionReport report;
        const std::vector<Occurrence> march = March2027({calendar}, &report);
        // Where a limited expansion stops depends on the limits, so only an upper bound is
        // checked; an expansion that finished must match exactly.
        if (c.limited) {
            EXPECT_LE(march.size(), c.occurrences) << c.rule << " from " << c.start;
        } else {
            EXPECT_EQ(march.size(), c.occurrences) << c.rule << " from " << c.start;
        }
        // Stops the test on a wrong count, since the check below reads the first entry.
        ASSERT_EQ(report.limitedEvents.size(), c.limited ? 1u : 0u)
            << c.rule << " from " << c.start;
        if (c.limited) {
            EXPECT_EQ(report.limitedEvents[0].summary, "R");
        }
    }
}

// One UID written more than once: one master and one override per instance, the newest by
// SEQUENCE, then LAST-MODIFIED, then DTSTAMP, then the last read.
TEST_F(UserCalendarTest, OneCopyOfAnItemWrittenTwiceIsShown) {
    // The rows go down the order of precedence. In most, a lower-ranking property favours the
    // other copy, so a comparison in the wrong order would pick the wrong one: SEQUENCE:3 wins
    // despite a DTSTAMP six years older. Having a LAST-MODIFIED beats having none, even against a
    // newer DTSTAMP. In the last row everything ties and the later copy wins.
    const struct {
        const char* what;
        const char* first;  // revision lines of the copy read first, summary "First"
        const char* second; // of the copy read second, summary "Second"
        const char* stamp;  // DTSTAMP of the first copy; the second's is 20260101T000000Z
        const char* shown;
    } cases[] = {
        {"sequence", "SEQUENCE:3\r\n", "SEQUENCE:1\r\n", "20200101T000000Z", "First"},
        {"sequence before modified", "SEQUENCE:2\r\nLAST-MODIFIED:20200101T000000Z\r\n",
         "SEQUENCE:1\r\nLAST-MODIFIED:20250101T000000Z\r\n", "20260101T000000Z", "First"},
        {"modified before stamp", "LAST-MODIFIED:20250101T000000Z\r\n",
         "LAST-MODIFIED:20200101T000000Z\r\n", "20200101T000000Z", "First"},
        {"modified or none", "", "LAST-MODIFIED:20200101T000000Z\r\n", "20300101T000000Z",
         "Second"},
        {"stamp", "", "", "20300101T000000Z", "First"},
        {"reading order", "", "", "20260101T000000Z", "Second"},
    };
    // Both copies have the same dates and rule and differ only in revision and summary, so the
    // summary alone tells which one was kept.
    const auto copy = [](const std::string& revision, const std::string& stamp,
                         const std::string& summary) {
        const std::string body =
            revision + "DTSTART;VALUE=DATE:20270301\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:" + summary +
            "\r\n";
        return "BEGIN:VEVENT\r\nUID:u\r\nDTSTAMP:" + stamp + "\r\n" + body + "END:VEVENT\r\n";
    };
    // The same override written twice: shown once, on the 10th instead of the 8th.
    const std::string moved = Event("u", "RECURRENCE-ID;VALUE=DATE:20270308\r\n"
                                         "DTSTART;VALUE=DATE:20270310\r\nSUMMARY:Moved\r\n");
    for (const auto& c : cases) {
        // The override is written after each copy of the master. It must apply whichever master is
        // kept, and must not show twice.
        const UserCalendar calendar =
            ReadUserCalendarText(Calendar(copy(c.first, c.stamp, "First") + moved +
                                          copy(c.second, "20260101T000000Z", "Second") + moved),
                                 "dup", {});
        EXPECT_EQ(calendar.eventCount, 1) << c.what;
        std::vector<std::string> shown;
        for (const Occurrence& occurrence : March2027({calendar})) {
            shown.push_back(occurrence.summary);
        }
        // Weekly from 1 March gives the 1st, 8th, 15th, 22nd and 29th. The 8th moves to the 10th,
        // so Moved stays in second place.
        EXPECT_EQ(shown, (std::vector<std::string>{c.shown, "Moved", c.shown, c.shown, c.shown}))
            << c.what;
    }
}

// Copies split over the files of one calendar are joined; two calendars are never merged.
TEST_F(UserCalendarTest, CopiesJoinWithinACalendarOnly) {
    const std::string older = Calendar(Event("u", "SEQUENCE:1\r\nDTSTART;VALUE=DATE:20270301\r\n"
                                                  "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Old\r\n"));
    // The newer copy also removes the 2nd. If the older copy were merged instead of dropped, its
    // instance of that day would show through.
    const std::string newer = Calendar(
        Event("u", "SEQUENCE:2\r\nDTSTART;VALUE=DATE:20270301\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"
                   "EXDATE;VALUE=DATE:20270302\r\nSUMMARY:New\r\n"));
    // The older copy has the later file name, so a reader that went by name order and kept the
    // last copy would show Old here.
    write(root_ / "c" / "work" / "b.ics", older);
    write(root_ / "c" / "work" / "a.ics", newer);
    write(root_ / "c" / "home" / "a.ics", older);
    const std::vector<UserCalendar> calendars = read(root_ / "c");
    ASSERT_EQ(calendars.size(), 2u);
    std::vector<std::string> shown;
    for (const Occurrence& occurrence : March2027(calendars)) {
        // The occurrence's calendar field is an index into the vector that was expanded. Adding 1
        // turns the offset into the day of the month.
        shown.push_back(calendars[occurrence.calendar].name + ":" + occurrence.summary + "@" +
                        std::to_string(FirstDayOf(occurrence) - DayOfDate(2027, 3, 1) + 1));
    }
    // Both calendars have events on the same days, and their order within a day isn't the subject
    // here, so the lines are sorted before comparing.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"home:Old@1", "home:Old@2", "home:Old@3",
                                               "work:New@1", "work:New@3"}));
}

// Closing the window sets the flag while a large calendar is read: the read stops after the
// file it is reading, however many are left.
TEST_F(UserCalendarTest, ACancelledReadStopsBetweenFiles) {
    const fs::path vdir = root_ / "large";
    constexpr int kFiles = 200;
    for (int i = 0; i < kFiles; ++i) {
        write(vdir / ("e" + std::to_string(i) + ".ics"),
              Calendar(Event("e" + std::to_string(i),
                             "DTSTART;TZID=Tokyo Standard Time:20270305T093000\r\n")));
    }
    const std::vector<CalendarLocation> locations = LocateCalendars(vdir.string());
    ASSERT_EQ(locations.size(), 1u);
    // Two flags, because the lookup runs in both reads: cancel is the one the reader watches, and
    // cancelOnZone decides whether the lookup sets it. Both are declared before the options that
    // refer to them, so they outlive those.
    std::atomic<bool> cancel{false};
    std::atomic<bool> cancelOnZone{false};
    ReadOptions options;
    options.cancel = &cancel;
    // Each file's Windows zone is looked up while the file is read.
    options.windowsZones = [&](const std::string& name) {
        if (cancelOnZone) {
            cancel = true;
        }
        return name == "Tokyo Standard Time" ? std::string("Asia/Tokyo") : std::string();
    };
    // The first read runs with cancelling off and shows that all 200 files are readable, so the
    // single event of the second read can only come from the cancel.
    EXPECT_EQ(ReadUserCalendar(locations[0], 0, options).eventCount, kFiles);
    cancelOnZone = true;
    const UserCalendar cancelled = ReadUserCalendar(locations[0], 0, options);
    // The flag goes up during the first file, whose event is still kept. The 199 files left unread
    // aren't counted as unreadable, and the events pointer is set even for a read that was cut
    // short.
    EXPECT_EQ(cancelled.eventCount, 1);
    EXPECT_EQ(cancelled.unreadableFiles, 0);
    ASSERT_NE(cancelled.events, nullptr);
}

TEST_F(UserCalendarTest, CalendarsReadOnSeveralThreadsAtOnceAgreeWithOneThread) {
    std::string body;
    const char* zones[] = {"America/New_York", "Europe/Berlin", "Australia/Sydney", "Asia/Tokyo"};
    // Spreads the events over four zones, so that threads need the same zones at the same time.
    // The start day stays within 1 to 9 because only one digit follows "2027030", and i % 6 varies
    // the seconds from 00 to 50.
    for (int i = 0; i < 40; ++i) {
        body += Event("e" + std::to_string(i),
                      std::string("DTSTART;TZID=") + zones[i % 4] + ":2027030" +
                          std::to_string(1 + i % 9) + "T0930" + std::to_string(i % 6) +
                          "0\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\nSUMMARY:E" +
                          std::to_string(i) + "\r\n");
    }
    const std::string text = Calendar(body);
    // Does the whole job, from parsing the text to expanding March, on every call. The threads
    // therefore share the constant text and whatever the libraries keep for the process, but no
    // calendar.
    const auto shown = [&text] {
        std::string out;
        for (const Occurrence& o : March2027({ReadUserCalendarText(text, "t", {})})) {
            out += o.summary + ":" + std::to_string(o.start) + ";";
        }
        return out;
    };
    const std::string alone = shown();
    // An empty result would match other empty ones, and the comparison below would show nothing.
    ASSERT_FALSE(alone.empty());
    // Sized before the first thread starts and not resized after, so the references the threads
    // hold stay valid. Each thread writes only its own element, which is why no lock is needed.
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (std::string& result : results) {
        threads.emplace_back([&result, &shown] { result = shown(); });
    }
    // The results may be read only after the joins, which also have to happen before the thread
    // objects are destroyed: destroying a joinable std::thread ends the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string& result : results) {
        EXPECT_EQ(result, alone);
    }
}

} // namespace
} // namespace tavrene::test
