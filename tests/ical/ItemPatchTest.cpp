// Edits of an item's text: only the touched lines change, recurrence identifiers keep DTSTART's
// form, a moved series takes its exceptions along, and edits that would lose or invent an
// instance are refused. What outside readers make of the results: item_patch_readers.py.

#include "ical/ItemPatch.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrene::test {
namespace {

// Calendar texts held in strings are passed to EditSeries, EditOccurrence, DeleteOccurrence and
// DeleteEvent, and the PatchResult is checked: its verdict, its new text and its flags. The calls
// return new text and leave their input alone, so the tests can share kSeries, and a test that
// makes two edits starts the second from the original unless it passes on the first result.
// Expected texts are mostly pieces spanning several lines, which pins the order of properties as
// well as their values. The time of the edit is an argument, so every new stamp is
// 20261223T042640Z.
constexpr std::int64_t kNow = 1'798'000'000; // 2026-12-23T04:26:40Z

// One fixed offset without daylight saving: 10:00 in Tokyo is 01:00Z on the same day, which is how
// the UTC values in kSeries match its local ones.
const std::string kZone = "BEGIN:VTIMEZONE\nTZID:Asia/Tokyo\nBEGIN:STANDARD\n"
                          "DTSTART:19700101T000000\nTZOFFSETFROM:+0900\nTZOFFSETTO:+0900\n"
                          "TZNAME:JST\nEND:STANDARD\nEND:VTIMEZONE\n";

// A weekly series at 10:00 Tokyo with an EXDATE in UTC, an override that only renamed its
// instance and one that moved its instance; LF line breaks, as some programs write.
const std::string kSeries = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//EN\n" + kZone +
                            "BEGIN:VEVENT\nUID:s\nDTSTAMP:20260101T000000Z\n"
                            "DTSTART;TZID=Asia/Tokyo:20260105T100000\n"
                            "DTEND;TZID=Asia/Tokyo:20260105T110000\n"
                            "RRULE:FREQ=WEEKLY;UNTIL=20260302T010000Z\n"
                            "EXDATE:20260112T010000Z\n"
                            "SUMMARY:週例\nSEQUENCE:3\nx-kept;odd=1:値\n"
                            "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:週例\nTRIGGER:-PT5M\n"
                            "X-WR-ALARMUID:A1\nEND:VALARM\nEND:VEVENT\n"
                            "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID;TZID=Asia/Tokyo:20260119T100000\n"
                            "DTSTAMP:20260101T000000Z\nDTSTART;TZID=Asia/Tokyo:20260119T100000\n"
                            "DTEND;TZID=Asia/Tokyo:20260119T110000\nSUMMARY:特別\nEND:VEVENT\n"
                            "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID;TZID=Asia/Tokyo:20260126T100000\n"
                            "DTSTAMP:20260101T000000Z\nDTSTART;TZID=Asia/Tokyo:20260127T150000\n"
                            "DTEND;TZID=Asia/Tokyo:20260127T160000\nSUMMARY:週例\nEND:VEVENT\n"
                            "END:VCALENDAR\n";

// The month comes last because most calls mean January: Tokyo(2, 10, 2) is 2 February, 10:00. The
// two flags after the seconds mark a date without a time and a time in UTC.
ItemTime Tokyo(int day, int hour, int month = 1) {
    return {2026, month, day, hour, 0, 0, false, false, "Asia/Tokyo"};
}

// Utc(2, 1, 2) is the same instant as Tokyo(2, 10, 2). The zone name stays empty because the flag
// already says UTC.
ItemTime Utc(int day, int hour, int month = 1) {
    return {2026, month, day, hour, 0, 0, false, true, ""};
}

// A plain substring search: a piece without line breaks at its ends also matches inside a longer
// line, which is why many pieces include them.
bool Has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

TEST(ItemPatchTest, ChangingTheTitleTouchesItsLineAndTheStampsOnly) {
    // Fields of the edit that are not set leave the event's values alone.
    EventEdit edit;
    edit.summary = "週例会議, 改";
    const PatchResult result = EditSeries(kSeries, "s", edit, kNow);
    ASSERT_TRUE(result.verdict.ok()) << result.verdict.detail;
    std::string expected = kSeries;
    // Only the first match is replaced, and the master comes first in kSeries. The third event has
    // the same SUMMARY line and both overrides the same DTSTAMP, so the expected text also says
    // that these stay untouched. The searched piece must exist, or replace throws.
    const auto replace = [&](const std::string& from, const std::string& to) {
        expected.replace(expected.find(from), from.size(), to);
    };
    // The comma is escaped in the written value. The alarm's DESCRIPTION has the old title too and
    // keeps it.
    replace("SUMMARY:週例\n", "SUMMARY:週例会議\\, 改\n");
    replace("DTSTAMP:20260101T000000Z\n", "DTSTAMP:20261223T042640Z\n");
    // The master had no LAST-MODIFIED, so one is added after its last property and before its
    // first nested component.
    replace("BEGIN:VALARM", "LAST-MODIFIED:20261223T042640Z\nBEGIN:VALARM");
    EXPECT_EQ(result.text, expected); // SEQUENCE stays: no time changed
}

TEST(ItemPatchTest, MovingTheSeriesMovesItsExceptionsAlongInDtstartsForm) {
    EventEdit edit;
    // From Monday to Tuesday, exactly 24 hours. No end is given, so DTEND has to follow to keep
    // the length of one hour.
    edit.start = Tokyo(6, 10);
    const PatchResult result = EditSeries(kSeries, "s", edit, kNow);
    ASSERT_TRUE(result.verdict.ok()) << result.verdict.detail;
    const std::string& text = result.text;
    // UNTIL moves by the same day; left at 2 March 01:00Z it would cut off the last occurrence,
    // now on 3 March. The EXDATE 12 January 01:00Z is 10:00 in Tokyo, moves to the 13th and is
    // written with DTSTART's TZID instead of in UTC.
    EXPECT_TRUE(Has(text, "DTSTART;TZID=Asia/Tokyo:20260106T100000\n"
                          "DTEND;TZID=Asia/Tokyo:20260106T110000\n"
                          "RRULE:FREQ=WEEKLY;UNTIL=20260303T010000Z\n"
                          "EXDATE;TZID=Asia/Tokyo:20260113T100000\n"))
        << text;
    // A changed time raises SEQUENCE from 3 to 4, unlike the change of title above.
    EXPECT_TRUE(Has(text, "SEQUENCE:4\n"));
    // The renamed instance moves with its series; the rescheduled one keeps its own time.
    EXPECT_TRUE(Has(text, "RECURRENCE-ID;TZID=Asia/Tokyo:20260120T100000\n"
                          "DTSTAMP:20261223T042640Z\nDTSTART;TZID=Asia/Tokyo:20260120T100000\n"
                          "DTEND;TZID=Asia/Tokyo:20260120T110000\n"))
        << text;
    // RECURRENCE-ID goes from the 26th to the 27th because it has to name an occurrence of the
    // moved series, or the override would belong to none. Its DTSTART was already on the 27th at
    // 15:00 and stays there.
    EXPECT_TRUE(Has(text, "RECURRENCE-ID;TZID=Asia/Tokyo:20260127T100000\n"
                          "DTSTAMP:20261223T042640Z\nDTSTART;TZID=Asia/Tokyo:20260127T150000\n"))
        << text;
}

TEST(ItemPatchTest, TheRuleFollowsAMovedStartOrTheMoveIsRefused) {
    // 7 January 2026 is the first Wednesday of its month, at 03:00Z, so the start fits each rule
    // in the table before the edit.
    const auto series = [](const std::string& rule) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:r\r\n"
               "DTSTAMP:20260101T000000Z\r\nDTSTART:20260107T030000Z\r\n"
               "DTEND:20260107T040000Z\r\nRRULE:" +
               rule + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    EventEdit nextDay;
    nextDay.start = Utc(8, 3);
    EventEdit laterHour;
    laterHour.start = Utc(7, 5);
    // A plain weekday can step on: WE,SU becomes TH,MO. 1WE cannot become 1TH: January 2026 begins
    // on a Thursday, so the day after its first Wednesday, the 8th, is already the second
    // Thursday. The rules with BYMONTHDAY and BYHOUR are refused when the move changes the part
    // they name; a later hour leaves BYMONTHDAY=7 as it is.
    const struct {
        const char* rule;
        // A reference to one of the two edits above, which have to outlive the table.
        const EventEdit& edit;
        const char* moved; // null: refused
    } cases[] = {
        {"FREQ=WEEKLY;BYDAY=WE,SU;COUNT=5", nextDay, "FREQ=WEEKLY;BYDAY=TH,MO;COUNT=5"},
        {"FREQ=WEEKLY;BYDAY=WE", laterHour, "FREQ=WEEKLY;BYDAY=WE"},
        {"FREQ=MONTHLY;BYDAY=1WE", nextDay, nullptr},
        {"FREQ=MONTHLY;BYMONTHDAY=7", nextDay, nullptr},
        {"FREQ=MONTHLY;BYMONTHDAY=7", laterHour, "FREQ=MONTHLY;BYMONTHDAY=7"},
        {"FREQ=DAILY;BYHOUR=3,15", laterHour, nullptr},
    };
    for (const auto& c : cases) {
        const PatchResult result = EditSeries(series(c.rule), "r", c.edit, kNow);
        if (c.moved == nullptr) {
            EXPECT_EQ(result.verdict.refusal, ItemRefusal::BadEdit) << c.rule;
        } else {
            // A wrongly refused row fails here as well, since a refusal carries no text, and then
            // the detail tells why. The line break at the end makes sure nothing follows the rule.
            EXPECT_TRUE(Has(result.text, std::string("RRULE:") + c.moved + "\r\n"))
                << c.rule << ": " << result.verdict.detail;
        }
    }
}

TEST(ItemPatchTest, AnExcludedDayOfATimedSeriesStaysAWholeDay) {
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\n"
                             "UID:e\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260107T030000Z\r\n"
                             "RRULE:FREQ=DAILY;COUNT=9\r\nEXDATE;VALUE=DATE:20260109\r\n"
                             "END:VEVENT\r\nEND:VCALENDAR\r\n";
    EventEdit move;
    // 26 hours later: one day and two hours.
    move.start = Utc(8, 5);
    const PatchResult moved = EditSeries(text, "e", move, kNow);
    ASSERT_TRUE(moved.verdict.ok()) << moved.verdict.detail;
    // Only the day part can apply to a date, so the 9th becomes the 10th and the value stays a
    // DATE.
    EXPECT_TRUE(Has(moved.text, "\r\nEXDATE;VALUE=DATE:20260110\r\n")) << moved.text;
    EventEdit title;
    title.summary = "x";
    // In the unedited text 9 January 03:00Z would be the third daily occurrence, but the excluded
    // date covers the whole day, so there is no occurrence to edit.
    EXPECT_EQ(EditOccurrence(text, {"e", Utc(9, 3)}, title, kNow).verdict.refusal,
              ItemRefusal::BadEdit);
}

TEST(ItemPatchTest, OneOccurrenceGetsAnOverrideCopiedFromItsMaster) {
    EventEdit edit;
    edit.summary = "今回だけ";
    // The occurrence as the window knows it: an instant, written here in UTC.
    const PatchResult made = EditOccurrence(kSeries, {"s", Utc(2, 1, 2)}, edit, kNow);
    ASSERT_TRUE(made.verdict.ok()) << made.verdict.detail;
    // The master's lines in their order, with the occurrence's own start and end and a
    // RECURRENCE-ID after DTSTART. RRULE and EXDATE are left out, as the override stands for one
    // occurrence and must not repeat. SEQUENCE stays 3 because only the title changed, and the
    // alarm is copied whole.
    const std::string override = "BEGIN:VEVENT\nUID:s\nDTSTAMP:20261223T042640Z\n"
                                 "DTSTART;TZID=Asia/Tokyo:20260202T100000\n"
                                 "RECURRENCE-ID;TZID=Asia/Tokyo:20260202T100000\n"
                                 "DTEND;TZID=Asia/Tokyo:20260202T110000\n"
                                 "SUMMARY:今回だけ\nSEQUENCE:3\nx-kept;odd=1:値\n"
                                 "LAST-MODIFIED:20261223T042640Z\n"
                                 "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:週例\nTRIGGER:-PT5M\n"
                                 "X-WR-ALARMUID:A1\nEND:VALARM\nEND:VEVENT\n";
    // Inserted just before the calendar's end; everything else, the master's DTSTAMP included,
    // must stay the same.
    EXPECT_EQ(made.text, std::string(kSeries).insert(kSeries.rfind("END:VCALENDAR"), override));

    // The same occurrence again: its override is edited, no second one is made.
    edit.summary = "やはり今回だけ";
    // Named in Tokyo time now, in UTC before: the override has to be found by its instant and not
    // by the way the time is written.
    const PatchResult again = EditOccurrence(made.text, {"s", Tokyo(2, 10, 2)}, edit, kNow);
    ASSERT_TRUE(again.verdict.ok()) << again.verdict.detail;
    // The new title has three more characters of three bytes each. The stamps keep their length,
    // and a second override would add far more than 9 bytes.
    EXPECT_EQ(again.text.size(), made.text.size() + 9);
    EXPECT_TRUE(Has(again.text, "SUMMARY:やはり今回だけ\n"));
}

TEST(ItemPatchTest, DeletingOneOccurrenceExcludesItInDtstartsFormAndDropsItsOverride) {
    // 19 January is the occurrence whose override only renamed it.
    const PatchResult result = DeleteOccurrence(kSeries, {"s", Tokyo(19, 10)}, kNow);
    ASSERT_TRUE(result.verdict.ok()) << result.verdict.detail;
    // The new EXDATE gets a line of its own after the old one, which keeps its UTC form.
    EXPECT_TRUE(Has(result.text, "EXDATE:20260112T010000Z\n"
                                 "EXDATE;TZID=Asia/Tokyo:20260119T100000\n"));
    // This title stands only in the override, so its absence shows that the override is gone.
    EXPECT_FALSE(Has(result.text, "特別"));
    EXPECT_TRUE(Has(result.text, "SEQUENCE:4\n"));

    const std::string allDay =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\n"
        "UID:d\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260101\r\n"
        "RRULE:FREQ=YEARLY\r\nSUMMARY:元日\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // The second yearly occurrence, as a date: the first flag is set and the time fields are zero.
    const ItemTime day{2027, 1, 1, 0, 0, 0, true, false, ""};
    const PatchResult dated = DeleteOccurrence(allDay, {"d", day}, kNow);
    ASSERT_TRUE(dated.verdict.ok()) << dated.verdict.detail;
    // EXDATE holds a date-time unless told otherwise, so VALUE=DATE is needed to match a DTSTART
    // that is a date. Without an earlier EXDATE the line goes after RRULE.
    EXPECT_TRUE(Has(dated.text, "RRULE:FREQ=YEARLY\r\nEXDATE;VALUE=DATE:20270101\r\n"));
}

TEST(ItemPatchTest, RefusesEditsThatWouldLoseOrInventInstances) {
    EventEdit weekly;
    // kSeries repeats weekly and has an EXDATE and two overrides tied to that rule. The change is
    // refused although a daily rule from 5 January would reach the same Mondays.
    weekly.repeat = RepeatChoice::Daily;
    EventEdit backwards;
    // 09:00 on the 5th, while the start stays at 10:00.
    backwards.end = Tokyo(5, 9);
    EventEdit nowhere;
    nowhere.start = ItemTime{2026, 1, 5, 10, 0, 0, false, false, "Mars/Olympus"};
    EventEdit title;
    title.summary = "x";
    // The series runs on Mondays from 5 January to 2 March. 6 January is a Tuesday, 12 January at
    // 10:00 Tokyo is the EXDATE's 01:00Z, and 9 March is one week past UNTIL. Deleting an
    // occurrence that is already excluded is a refusal, not a silent success.
    const struct {
        const char* what;
        PatchResult result;
        ItemRefusal refusal;
    } cases[] = {
        {"a new repeat with exceptions", EditSeries(kSeries, "s", weekly, kNow),
         ItemRefusal::ExceptionsOrphaned},
        {"an end before the start", EditSeries(kSeries, "s", backwards, kNow),
         ItemRefusal::BadEdit},
        {"an unknown zone", EditSeries(kSeries, "s", nowhere, kNow), ItemRefusal::UnknownZone},
        {"a time that is no occurrence", EditOccurrence(kSeries, {"s", Tokyo(6, 10)}, title, kNow),
         ItemRefusal::BadEdit},
        {"an excluded occurrence", DeleteOccurrence(kSeries, {"s", Tokyo(12, 10)}, kNow),
         ItemRefusal::BadEdit},
        {"past UNTIL", EditOccurrence(kSeries, {"s", Tokyo(9, 10, 3)}, title, kNow),
         ItemRefusal::BadEdit},
        {"another UID", EditSeries(kSeries, "t", title, kNow), ItemRefusal::NoSuchEvent},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.verdict.refusal, c.refusal) << c.what << ": " << c.result.verdict.detail;
        EXPECT_FALSE(c.result.changed) << c.what;
        // A refusal returns an empty text, not the original, so a caller must look at the verdict
        // before it writes the result.
        EXPECT_EQ(c.result.text, "") << c.what;
    }
}

TEST(ItemPatchTest, ANewZoneComesFromTheSystemUnderItsPlainName) {
    EventEdit edit;
    edit.start = ItemTime{2026, 1, 5, 9, 0, 0, false, false, "America/New_York"};
    edit.end = ItemTime{2026, 1, 5, 10, 0, 0, false, false, "America/New_York"};
    const PatchResult result = EditSeries(kSeries, "s", edit, kNow);
    ASSERT_TRUE(result.verdict.ok()) << result.verdict.detail;
    EXPECT_TRUE(Has(result.text, "BEGIN:VTIMEZONE\nTZID:America/New_York\n")) << result.text;
    // libical's built-in zones have a TZID with this word in its prefix; it must not get into the
    // file.
    EXPECT_FALSE(Has(result.text, "freeassociation"));
    EXPECT_FALSE(Has(result.text, "\r\n")); // the file's own line breaks
    // 10:00 Tokyo on the 12th, as far from the start as before, in the new zone.
    EXPECT_TRUE(Has(result.text, "EXDATE;TZID=America/New_York:20260112T090000\n"));
}

TEST(ItemPatchTest, ANewDescriptionDropsItsHtmlCopiesAndEmptyTextsAreRemoved) {
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\n"
                             "UID:h\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260107T030000Z\r\n"
                             "SUMMARY:題\r\nLOCATION;LANGUAGE=ja:東京\r\n"
                             "DESCRIPTION;ALTREP=\"data:text/html,%3Cb%3Eold\";LANGUAGE=ja:old\r\n"
                             "X-ALT-DESC;FMTTYPE=text/html:<b>old</b>\r\nEND:VEVENT\r\n"
                             "END:VCALENDAR\r\n";
    EventEdit edit;
    // The line feed has to be written as the two characters \n, or it would end the content line.
    edit.description = "new\nline";
    // A text set to empty asks for removal, unlike one that is not set.
    edit.summary = "";
    edit.location = "大阪";
    const PatchResult result = EditSeries(text, "h", edit, kNow);
    ASSERT_TRUE(result.verdict.ok()) << result.verdict.detail;
    // ALTREP pointed to an HTML copy of the old text and goes; LANGUAGE still applies and stays.
    EXPECT_TRUE(Has(result.text, "\r\nDESCRIPTION;LANGUAGE=ja:new\\nline\r\n"));
    EXPECT_TRUE(Has(result.text, "\r\nLOCATION;LANGUAGE=ja:大阪\r\n"));
    EXPECT_FALSE(Has(result.text, "SUMMARY"));
    // The old text stood in three places: the value, the ALTREP data and X-ALT-DESC. One search
    // covers them all.
    EXPECT_FALSE(Has(result.text, "old"));
}

TEST(ItemPatchTest, AZoneTheFileNamesButNobodyKnowsIsKeptAsItIs) {
    // Outlook at times names a Windows zone and writes no VTIMEZONE for it.
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\n"
                             "UID:w\r\nDTSTAMP:20260101T000000Z\r\n"
                             "DTSTART;TZID=Somewhere Standard Time:20260107T090000\r\n"
                             "DTEND;TZID=Somewhere Standard Time:20260107T100000\r\n"
                             "RRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // One day after the start, in the same zone name. Its offset is unknown, so only the local
    // times can be compared: 24 hours on, the end goes from the 7th at 10:00 to the 8th at 10:00.
    const ItemTime later{2026, 1, 8, 9, 0, 0, false, false, "Somewhere Standard Time"};
    EventEdit move;
    move.start = later;
    const PatchResult moved = EditSeries(text, "w", move, kNow);
    // Mars/Olympus is refused in the test above; this name is accepted because the file already
    // uses it.
    ASSERT_TRUE(moved.verdict.ok()) << moved.verdict.detail;
    EXPECT_TRUE(Has(moved.text, "DTEND;TZID=Somewhere Standard Time:20260108T100000\r\n"));
    EXPECT_FALSE(Has(moved.text, "VTIMEZONE"));
    EventEdit title;
    title.summary = "x";
    // The second of three daily occurrences, found by its local time in the same zone name. The
    // edit starts from the unmoved text.
    const PatchResult one = EditOccurrence(text, {"w", later}, title, kNow);
    ASSERT_TRUE(one.verdict.ok()) << one.verdict.detail;
    EXPECT_TRUE(Has(one.text, "RECURRENCE-ID;TZID=Somewhere Standard Time:20260108T090000\r\n"));
}

TEST(ItemPatchTest, AnAlarmChoiceRetimesASingleAlarmAndKeepsItsOtherLines) {
    EventEdit edit;
    // An alarm 30 minutes before the start.
    edit.alarm = AlarmChoice{true, 30};
    const PatchResult retimed = EditSeries(kSeries, "s", edit, kNow);
    ASSERT_TRUE(retimed.verdict.ok()) << retimed.verdict.detail;
    // The line after TRIGGER is still there, so the alarm was changed in place and not written
    // anew.
    EXPECT_TRUE(Has(retimed.text, "TRIGGER:-PT30M\nX-WR-ALARMUID:A1\n"));
    // This asks for no alarm at all, whereas an edit without an alarm choice keeps the existing
    // one.
    edit.alarm = AlarmChoice{false, 0};
    const PatchResult none = EditSeries(kSeries, "s", edit, kNow);
    ASSERT_TRUE(none.verdict.ok()) << none.verdict.detail;
    EXPECT_FALSE(Has(none.text, "VALARM"));
}

TEST(ItemPatchTest, NothingChangedNothingToWriteAndTheLastEventEmptiesTheItem) {
    EventEdit same;
    same.summary = "週例";
    const PatchResult unchanged = EditSeries(kSeries, "s", same, kNow);
    EXPECT_TRUE(unchanged.verdict.ok());
    // Setting the title it already has is no change, so not even the stamps are renewed.
    EXPECT_FALSE(unchanged.changed);
    EXPECT_EQ(unchanged.text, kSeries);
    const PatchResult deleted = DeleteEvent(kSeries, "s");
    EXPECT_TRUE(deleted.verdict.ok());
    // All three events share the UID and go together. The VTIMEZONE that is left does not count as
    // content.
    EXPECT_TRUE(deleted.itemEmpty);
}

} // namespace
} // namespace tavrene::test
