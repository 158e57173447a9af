// One item read again after an edit: the calendar with that item swapped in, and the month's
// events changed only where its events were, give what reading the whole folder again gives.

#include "ical/ItemReread.h"

#include "ical/CalendarLocation.h"
#include "ical/ItemPatch.h"

#include "ItemTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace tavrene::test {
namespace {

namespace fs = std::filesystem;

// A folder with two calendars is edited file by file, and after each edit two results must agree:
// the month patched by CalendarWithItem and MonthWithItem, and the month built from a full read of
// the folder. The patched state is carried from one edit to the next, so an error in one step
// would show in later ones. The second test covers the items that CalendarWithItem declines, for
// which a full read is needed.
constexpr std::int64_t kNow = 1'798'000'000;

using Shown = std::tuple<std::int64_t, std::int64_t, bool, std::string, std::string, std::uint32_t>;

// Turns the occurrences into tuples that can be compared and sorted as plain values. The last
// field is the calendar's index, so an event under the wrong calendar counts as a difference.
std::vector<Shown> ShownOf(const PageEvents& events) {
    std::vector<Shown> shown;
    for (const Occurrence& o : events.occurrences) {
        shown.emplace_back(o.start, o.end, o.allDay, o.summary, o.location, o.calendar);
    }
    return shown;
}

// Gives each test the same folder: home with one event and work with a single event, a weekly
// series and a yearly date. The edits touch only work, so home shows that the other calendar's
// events survive a swap.
class ItemRereadTest : public ItemFolderTest {
  protected:
    void SetUp() override {
        ItemFolderTest::SetUp();
        write(root_ / "home" / "home.ics",
              ItemCalendar(ItemEvent("home", "DTSTART;VALUE=DATE:20270305\r\nSUMMARY:家\r\n")));
        write(root_ / "work" / "plain.ics",
              ItemCalendar(ItemEvent("plain", "DTSTART:20270303T093000\r\nDTEND:20270303T103000\r\n"
                                              "SUMMARY:歯医者\r\nLOCATION:駅前\r\n")));
        // In March 2027 this series gives the 1st, 22nd and 29th at 10:00, nothing on the 8th, and
        // the occurrence of the 15th on the 16th at 15:00.
        write(root_ / "work" / "weekly.ics",
              ItemCalendar(ItemEvent("weekly", "DTSTART;TZID=Asia/Tokyo:20270301T100000\r\n"
                                               "DTEND;TZID=Asia/Tokyo:20270301T110000\r\n"
                                               "RRULE:FREQ=WEEKLY\r\nEXDATE;TZID=Asia/Tokyo:"
                                               "20270308T100000\r\nSUMMARY:週例\r\n") +
                           ItemEvent("weekly", "RECURRENCE-ID;TZID=Asia/Tokyo:20270315T100000\r\n"
                                               "DTSTART;TZID=Asia/Tokyo:20270316T150000\r\n"
                                               "DTEND;TZID=Asia/Tokyo:20270316T160000\r\n"
                                               "SUMMARY:特別\r\n")));
        write(root_ / "work" / "day.ics",
              ItemCalendar(ItemEvent("day", "DTSTART;VALUE=DATE:20270310\r\nRRULE:FREQ=YEARLY\r\n"
                                            "SUMMARY:記念日\r\n")));
    }
    // Home is read before work, and each calendar gets the list's current size as its number, so
    // its number equals its position: home 0, work 1. The tests rely on this when they index with
    // 1.
    std::shared_ptr<ShownCalendars> readAll() const {
        auto calendars = std::make_shared<ShownCalendars>();
        for (const char* name : {"home", "work"}) {
            for (const CalendarLocation& location : LocateCalendars((root_ / name).string())) {
                calendars->push_back(ReadUserCalendar(location, calendars->size(), {}));
            }
        }
        return calendars;
    }
};

// The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
std::string Patched(const PatchResult& result) {
    EXPECT_TRUE(result.verdict.ok()) << result.verdict.detail;
    return result.text;
}

TEST_F(ItemRereadTest, SwappingTheItemGivesWhatReadingTheFolderAgainGives) {
    const fs::path work = root_ / "work";
    // The order matters: each edit gets the file as the earlier ones left it, and the last one
    // changes a title that the first one set.
    const struct {
        const char* what;
        fs::path file;
        std::function<std::string(const std::string&)> edit; // old text to new; empty: removed
    } edits[] = {
        {"a new title", work / "plain.ics",
         [](const std::string& text) {
             EventEdit edit;
             edit.summary = "眼科";
             return Patched(EditSeries(text, "plain", edit, kNow));
         }},
        {"the series moved a day on", work / "weekly.ics",
         [](const std::string& text) {
             EventEdit edit;
             // From Monday 1 March to Tuesday the 2nd; the excluded day and the override have to
             // move along.
             edit.start = ItemTime{2027, 3, 2, 10, 0, 0, false, false, "Asia/Tokyo"};
             return Patched(EditSeries(text, "weekly", edit, kNow));
         }},
        {"one occurrence changed", work / "weekly.ics",
         [](const std::string& text) {
             EventEdit edit;
             edit.location = "会議室";
             // 23 March is an occurrence only since the previous edit moved the series to
             // Tuesdays. It is named by its instant, 01:00Z for 10:00 in Tokyo, and moved to
             // 13:00.
             edit.start = ItemTime{2027, 3, 23, 13, 0, 0, false, false, "Asia/Tokyo"};
             return Patched(EditOccurrence(
                 text, {"weekly", ItemTime{2027, 3, 23, 1, 0, 0, false, true, ""}}, edit, kNow));
         }},
        {"a new item", work / "new.ics",
         [](const std::string&) {
             // The old text is ignored, as this file does not exist yet. The three occurrences, 20
             // to 22 March, all lie in the month under test.
             return ItemCalendar(ItemEvent("new",
                                           "DTSTART:20270320T080000\r\nDTEND:20270320T090000\r\n"
                                           "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:新規\r\n"));
         }},
        {"the item removed", work / "day.ics", [](const std::string&) { return std::string(); }},
        {"the new title edited again", work / "plain.ics",
         [](const std::string& text) {
             EventEdit edit;
             edit.summary = "歯医者";
             return Patched(EditSeries(text, "plain", edit, kNow));
         }},
    };
    auto calendars = readAll();
    ASSERT_EQ(calendars->size(), 2U);
    PageEvents month = EventsOfMonth(calendars, 2027, 3);
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        // A missing file is passed as an empty text, and an empty result means that the file is to
        // be removed.
        const std::string text = e.edit(fs::exists(e.file) ? read(e.file) : "");
        if (text.empty()) {
            fs::remove(e.file);
        } else {
            write(e.file, text);
        }
        // The same text that went to disk is handed over directly; for a removed item it is empty.
        const std::optional<RereadCalendar> change =
            CalendarWithItem((*calendars)[1], e.file.string(), text, {});
        ASSERT_TRUE(change);
        // A copy of the list, so the previous calendars and the month built from them stay as they
        // were while the new month is made.
        auto changed = std::make_shared<ShownCalendars>(*calendars);
        (*changed)[1] = change->calendar;
        const PageEvents swapped = MonthWithItem(month, changed, 1, *change);

        const auto full = readAll();
        const PageEvents expected = EventsOfMonth(full, 2027, 3);
        std::vector<Shown> got = ShownOf(swapped);
        std::vector<Shown> want = ShownOf(expected);
        // The month still holds the state before the edit. Without this check, an edit that
        // changed nothing visible would let the comparison below pass without proving anything.
        EXPECT_NE(got, ShownOf(month)); // the edit shows
        // Ties in the page's order (same times and title) may fall either way.
        EXPECT_TRUE(
            std::is_sorted(swapped.occurrences.begin(), swapped.occurrences.end(), ShownBefore));
        // Sorting by all fields puts tied events in one order on both sides.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        EXPECT_EQ(change->calendar.eventCount, (*full)[1].eventCount);
        // Other months expand the swapped calendar as a full read does.
        EXPECT_EQ(ShownOf(EventsOfMonth(changed, 2028, 3)), ShownOf(EventsOfMonth(full, 2028, 3)));
        // The next edit builds on the swapped state and not on the full read.
        calendars = changed;
        month = swapped;
    }
}

TEST_F(ItemRereadTest, AnItemThatCannotBeSwappedAloneAsksForAFullRead) {
    const auto calendars = readAll();
    const UserCalendar& work = (*calendars)[1];
    const std::string plain = (root_ / "work" / "plain.ics").string();
    // The weekly series' UID in another file: a full read joins them.
    EXPECT_FALSE(CalendarWithItem(
        work, plain,
        ItemCalendar(ItemEvent("weekly",
                               "RECURRENCE-ID;TZID=Asia/Tokyo:20270322T100000\r\n"
                               "DTSTART;TZID=Asia/Tokyo:20270322T120000\r\nSUMMARY:x\r\n")),
        {}));
    // A text that cannot be read as a calendar gives no result, which differs from the empty text
    // that removes an item.
    EXPECT_FALSE(CalendarWithItem(work, plain, "not a calendar", {}));
    // The counterpart: the same path with its own unchanged content is accepted, so the refusals
    // above come from the texts.
    EXPECT_TRUE(CalendarWithItem(work, plain, read(root_ / "work" / "plain.ics"), {}));

    // An event whose copy lies in another file.
    write(root_ / "work" / "copy.ics",
          ItemCalendar(ItemEvent("plain", "DTSTART:20270303T093000\r\nSUMMARY:写し\r\n")));
    // Read again because the calendars from the start of the test do not know the new file.
    const auto spread = readAll();
    // The very text accepted above is now declined, because another file of the calendar has the
    // same UID.
    EXPECT_FALSE(CalendarWithItem((*spread)[1], plain, read(root_ / "work" / "plain.ics"), {}));
}

} // namespace
} // namespace tavrene::test
