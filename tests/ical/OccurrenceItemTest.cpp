// From an occurrence the page shows to the item that holds it and the name an edit gives it
// there: the file, the UID and the original start, which the patcher must find again.

#include "ical/OccurrenceItem.h"

#include "ical/CalendarLocation.h"
#include "ical/ItemPatch.h"

#include "ItemTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tavrene::test {
namespace {

namespace fs = std::filesystem;

// 2026-12-23T04:26:40Z, the time given to the edits as now.
constexpr std::int64_t kNow = 1'798'000'000;

// A plain event; a weekly series in Tokyo with an EXDATE and one moved instance; a daily one in
// New York over its change to summer time; a yearly all-day one; a floating one whose later
// instances a THISANDFUTURE override shifted.
const struct {
    const char* file;
    std::string text;
} kItems[] = {
    {"plain.ics",
     ItemCalendar(ItemEvent("plain", "DTSTART:20270303T093000\r\nDTEND:20270303T103000\r\n"
                                     "SUMMARY:歯医者\r\n"))},
    {"weekly.ics",
     ItemCalendar(
         ItemEvent("weekly", "DTSTART;TZID=Asia/Tokyo:20270301T100000\r\n"
                             "DTEND;TZID=Asia/Tokyo:20270301T110000\r\nRRULE:FREQ=WEEKLY\r\n"
                             "EXDATE;TZID=Asia/Tokyo:20270308T100000\r\nSUMMARY:週例\r\n") +
         ItemEvent("weekly", "RECURRENCE-ID;TZID=Asia/Tokyo:20270315T100000\r\n"
                             "DTSTART;TZID=Asia/Tokyo:20270316T150000\r\n"
                             "DTEND;TZID=Asia/Tokyo:20270316T160000\r\nSUMMARY:特別\r\n"))},
    {"york.ics", ItemCalendar(ItemEvent("york", "DTSTART;TZID=America/New_York:20270312T090000\r\n"
                                                "DURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=4\r\n"
                                                "SUMMARY:電話\r\n"))},
    {"day.ics", ItemCalendar(ItemEvent("day", "DTSTART;VALUE=DATE:20270310\r\nRRULE:FREQ=YEARLY\r\n"
                                              "SUMMARY:記念日\r\n"))},
    {"future.ics",
     ItemCalendar(ItemEvent("future", "DTSTART:20270320T070000\r\nDTEND:20270320T080000\r\n"
                                      "RRULE:FREQ=DAILY;COUNT=5\r\nSUMMARY:朝\r\n") +
                  ItemEvent("future", "RECURRENCE-ID;RANGE=THISANDFUTURE:20270322T070000\r\n"
                                      "DTSTART:20270322T090000\r\nDTEND:20270322T100000\r\n"
                                      "SUMMARY:朝\r\n"))},
};

// Returns a reference, so the fallback for an unknown name is a static string that outlives the
// call, as the table itself does.
const std::string& OriginalOf(const std::string& file) {
    for (const auto& item : kItems) {
        if (item.file == file) {
            return item.text;
        }
    }
    static const std::string none;
    return none;
}

class OccurrenceItemTest : public ItemFolderTest {
  protected:
    // Reads everything from disk again on each call, so a test sees its own edits by calling it
    // once more. The path may be a folder above the calendars, a calendar's folder or a single
    // file. Each calendar is read with the size of the list before it is added, which is the index
    // it then has.
    PageEvents march(const fs::path& path) const {
        auto calendars = std::make_shared<ShownCalendars>();
        for (const CalendarLocation& location : LocateCalendars(path.string())) {
            calendars->push_back(ReadUserCalendar(location, calendars->size(), {}));
        }
        return EventsOfMonth(calendars, 2027, 3);
    }

    // Summary and start are both needed, since the instances of a series share their summary. The
    // pointer goes into the given events, so those must be kept in a variable for as long as it is
    // used; null means no match.
    static const Occurrence* at(const PageEvents& events, const std::string& summary,
                                std::int64_t start) {
        for (const Occurrence& occurrence : events.occurrences) {
            if (occurrence.summary == summary && occurrence.start == start) {
                return &occurrence;
            }
        }
        return nullptr;
    }
};

// Seconds of the local wall clock with no zone applied, so Wall(3, 9, 30) is the start of 3 March
// plus 34200.
std::int64_t Wall(int day, int hour, int minute = 0) {
    return (DayOfDate(2027, 3, day) * 24 + hour) * 3600 + minute * 60;
}

// Each case goes from the page to the item and back: find the occurrence, check the name an edit
// would use, make the edit, and look for the result on a page read anew.
TEST_F(OccurrenceItemTest, AnOccurrenceNamesItsFileUidAndOriginalStartForAnEditThatFindsIt) {
    const fs::path vdir = root_ / "cal";
    for (const auto& item : kItems) {
        write(vdir / item.file, item.text);
    }
    // The original start is where the rule put the instance, not where it is shown. The moved one
    // appears on the 16th at 15:00 but is named by the 15th at 10:00 in Tokyo, 01:00Z. Times with
    // a zone are named in UTC, all-day ones by date, and floating ones by their clock time without
    // a Z: the shifted instance shown at 09:00 on the 23rd keeps 07:00.
    const struct {
        const char* summary;
        std::int64_t start; // local wall-clock, as the page shows it
        const char* file;
        const char* uid;
        const char* original; // ValueText of target.occurrence; null: the series
    } cases[] = {
        {"歯医者", Wall(3, 9, 30), "plain.ics", "plain", nullptr},
        {"週例", Wall(1, 10), "weekly.ics", "weekly", "20270301T010000Z"},
        {"週例", Wall(22, 10), "weekly.ics", "weekly", "20270322T010000Z"},
        {"特別", Wall(16, 15), "weekly.ics", "weekly", "20270315T010000Z"},
        // 9:00 in New York: 23:00 in Tokyo before the change, 22:00 after it.
        {"電話", Wall(12, 23), "york.ics", "york", "20270312T140000Z"},
        {"電話", Wall(15, 22), "york.ics", "york", "20270315T130000Z"},
        {"記念日", Wall(10, 0), "day.ics", "day", "20270310"},
        {"朝", Wall(20, 7), "future.ics", "future", "20270320T070000"},
        {"朝", Wall(23, 9), "future.ics", "future", "20270323T070000"},
    };
    const PageEvents events = march(root_);
    // The five files in one folder make one calendar, not five.
    ASSERT_EQ(events.calendars->size(), 1U);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.summary) + " " + std::to_string(c.start));
        const Occurrence* occurrence = at(events, c.summary, c.start);
        ASSERT_NE(occurrence, nullptr);
        const std::optional<OccurrenceItem> item = ItemOfOccurrence(events, *occurrence);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->calendarPath, vdir.string());
        EXPECT_EQ(item->itemPath, (vdir / c.file).string());
        EXPECT_EQ(item->target.uid, c.uid);
        EXPECT_FALSE(item->spread);
        // Fatal on a mismatch, because the value is dereferenced below whenever an original start
        // is expected.
        ASSERT_EQ(item->target.occurrence.has_value(), c.original != nullptr);
        EXPECT_EQ(item->recurring, c.original != nullptr);
        if (c.original == nullptr) {
            continue;
        }
        EXPECT_EQ(ValueText(*item->target.occurrence), c.original);
        // The round trip: the patcher finds that very occurrence in the file (a THISANDFUTURE
        // item is the one the editor refuses as a whole).
        EventEdit edit;
        // Only the summary is set, so the edited occurrence must turn up under the new title at
        // its old start.
        edit.summary = "変更";
        const PatchResult result = EditOccurrence(read(item->itemPath), item->target, edit, kNow);
        // The refusal comes after the naming checks, which therefore hold for this item too.
        // Nothing is written, so there is nothing to restore.
        if (std::string(c.uid) == "future") {
            EXPECT_EQ(result.verdict.refusal, ItemRefusal::ThisAndFuture);
            continue;
        }
        ASSERT_TRUE(result.verdict.ok()) << result.verdict.detail;
        write(item->itemPath, result.text);
        const PageEvents after = march(root_);
        EXPECT_NE(at(after, "変更", c.start), nullptr);
        // An equal count shows that the edit replaced the instance: no second copy appeared beside
        // it, and no other instance of the series was lost.
        EXPECT_EQ(after.occurrences.size(), events.occurrences.size());
        write(item->itemPath, OriginalOf(c.file)); // the next case starts from the fixture
    }
}

// An event is spread when its UID occurs in more than one file of the calendar, whether as a plain
// copy or as a series in one file and its override in another.
TEST_F(OccurrenceItemTest, AnEventFromSeveralFilesIsSpreadAndASingleFileCalendarIsItsItem) {
    const fs::path vdir = root_ / "cal";
    write(vdir / "a.ics",
          ItemCalendar(ItemEvent("copy", "DTSTART:20270305T100000\r\nSUMMARY:写し\r\n") +
                       ItemEvent("weekly", "DTSTART:20270301T100000\r\n"
                                           "RRULE:FREQ=WEEKLY\r\nSUMMARY:週例\r\n")));
    write(vdir / "b.ics",
          ItemCalendar(ItemEvent("copy", "DTSTART:20270305T100000\r\nSUMMARY:写し\r\n")));
    // The override of the series in a.ics stands alone here. It moves the instance of 8 March from
    // 10:00 to 12:00, and both its own occurrence and those of the series must count as spread.
    write(vdir / "c.ics",
          ItemCalendar(ItemEvent("weekly", "RECURRENCE-ID:20270308T100000\r\n"
                                           "DTSTART:20270308T120000\r\nSUMMARY:別\r\n")));
    // The one UID held by a single file, which shows that several files in a folder do not make an
    // event spread by themselves.
    write(vdir / "d.ics",
          ItemCalendar(ItemEvent("alone", "DTSTART:20270306T100000\r\nSUMMARY:一つ\r\n")));
    const PageEvents events = march(vdir);
    const struct {
        const char* summary;
        std::int64_t start;
        bool spread;
    } cases[] = {
        {"写し", Wall(5, 10), true},
        {"週例", Wall(1, 10), true},
        {"別", Wall(8, 12), true},
        {"一つ", Wall(6, 10), false},
    };
    for (const auto& c : cases) {
        const Occurrence* occurrence = at(events, c.summary, c.start);
        ASSERT_NE(occurrence, nullptr) << c.summary;
        const std::optional<OccurrenceItem> item = ItemOfOccurrence(events, *occurrence);
        ASSERT_TRUE(item) << c.summary;
        EXPECT_EQ(item->spread, c.spread) << c.summary;
    }

    const fs::path single = root_ / "single.ics";
    // Index 1 is weekly.ics; the lookup of its moved instance below depends on the order of the
    // table.
    write(single, kItems[1].text);
    const PageEvents file = march(single);
    const Occurrence* occurrence = at(file, "特別", Wall(16, 15));
    ASSERT_NE(occurrence, nullptr);
    const std::optional<OccurrenceItem> item = ItemOfOccurrence(file, *occurrence);
    ASSERT_TRUE(item);
    // For a calendar that is one file, the calendar and the item have the same path.
    EXPECT_EQ(item->calendarPath, single.string());
    EXPECT_EQ(item->itemPath, single.string());
    EXPECT_EQ(ValueText(*item->target.occurrence), "20270315T010000Z");

    // A copy, as the occurrence found is const and belongs to the page. With a series number that
    // no calendar has, the lookup must return nothing instead of reading past the end.
    Occurrence foreign = *occurrence;
    foreign.series = UINT32_MAX; // not from a calendar's series
    EXPECT_FALSE(ItemOfOccurrence(file, foreign));
}

} // namespace
} // namespace tavrene::test
