// What the event dialog reads of an item: texts unescaped, times as written (an override's own,
// or the master's moved to the occurrence), the repeat as a choice only when the choice writes
// the same rule, the alarm only when one choice says it, and why the event may not be changed.

#include "ical/EventFields.h"

#include "ItemTestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrene::test {
namespace {

// A fixed time for every EditSeries call here, so that no input to it varies between runs.
constexpr std::int64_t kNow = 1'798'000'000;

// The trigger follows the property name directly, so the caller supplies the separator as well:
// ":-PT5M" gives a plain value, while ";VALUE=DURATION:-PT15M" puts a parameter before it.
std::string Alarm(const std::string& trigger, const std::string& action = "DISPLAY") {
    return "BEGIN:VALARM\r\nACTION:" + action + "\r\nDESCRIPTION:x\r\nTRIGGER" + trigger +
           "\r\nEND:VALARM\r\n";
}

// Thunderbird's way: its own X-MOZ lines, TRIGGER with VALUE=DURATION, escaped texts.
const std::string kThunderbird = ItemCalendar(ItemEvent(
    "tb", "X-MOZ-GENERATION:3\r\nCREATED:20270101T000000Z\r\nSUMMARY:会議\\, 二回目\r\n"
          "LOCATION:本社\\;三階\r\nDESCRIPTION:議題:\\n予算\r\n"
          "RRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\nDTSTART;TZID=Asia/Tokyo:20270301T100000\r\n"
          "DTEND;TZID=Asia/Tokyo:20270301T110000\r\nX-MOZ-LASTACK:20270101T000000Z\r\n" +
              Alarm(";VALUE=DURATION:-PT15M") + "X-MOZ-SNOOZE-TIME:20270301T005000Z\r\n"));

// A weekly series with an override that moved and renamed its instance.
const std::string kSeries = ItemCalendar(
    ItemEvent("s",
              "DTSTART;TZID=Asia/Tokyo:20270301T100000\r\nDTEND;TZID=Asia/Tokyo:20270301T110000\r\n"
              "RRULE:FREQ=WEEKLY\r\nSUMMARY:週例\r\n" +
                  Alarm(":-PT5M")) +
    ItemEvent("s",
              "RECURRENCE-ID;TZID=Asia/Tokyo:20270315T100000\r\n"
              "DTSTART;TZID=Asia/Tokyo:20270316T150000\r\nDTEND;TZID=Asia/Tokyo:20270316T163000\r\n"
              "SUMMARY:特別\r\n"));

// Wall time in March 2027 with its zone by name. The second flag stays false because it marks UTC,
// as the target "named in UTC" below shows by setting it and leaving the zone empty.
ItemTime Tokyo(int day, int hour, int minute = 0) {
    return {2027, 3, day, hour, minute, 0, false, false, "Asia/Tokyo"};
}

// Each case reads one item for one target and compares every field. Expected times are in the
// event's own zone, whatever form names the occurrence: 22 March 01:00 UTC names the Tokyo
// instance at 10:00, and that is how its start is read back.
TEST(EventFieldsTest, ReadsTextsTimesRepeatAndAlarmAsTheDialogShowsThem) {
    const struct {
        const char* what;
        std::string text;
        // An empty second member asks for the series itself, otherwise it names an occurrence by
        // its original start. Tokyo(15, 10) therefore finds the override that now starts on the
        // 16th at 15:00.
        ItemTarget target;
        const char* summary;
        // Without DTEND or DURATION a timed event ends where it starts, and an all-day one ends on
        // the next day, so 20270310 pairs with 20270311. An all-day end is exclusive: P2D from the
        // 20th gives the 22nd.
        std::string start, end; // ValueText
        // True also for an override and for a series that repeats by RDATE alone, not just where
        // the component read has an RRULE.
        bool allDay, recurring;
        // RepeatChoice::None says that the event does not repeat, which differs from unset. An
        // override has no rule of its own, so its case expects the master's Weekly.
        std::optional<RepeatChoice> repeat; // unset: a custom rule
        // A rule is given without its "RRULE:" prefix, but RDATEs keep their property name, since
        // the dates alone would not tell which property they came from. Empty whenever repeat
        // holds a choice.
        std::string customRule;
        // Unset covers two alarms at once, a trigger after the start and an action that mails. The
        // override without a VALARM reads as -1 although its master has one at 5 minutes: alarms
        // are not inherited, while the plain occurrence of the same series gives 5.
        std::optional<int> alarm; // minutes before; -1: off; unset: no choice says it
    } cases[] = {
        {"Thunderbird",
         kThunderbird,
         {"tb", {}},
         "会議, 二回目",
         "20270301T100000",
         "20270301T110000",
         false,
         true,
         RepeatChoice::Weekly,
         "",
         15},
        {"all-day without an end",
         ItemCalendar(ItemEvent(
             "d", "DTSTART;VALUE=DATE:20270310\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:記念日\r\n")),
         {"d", {}},
         "記念日",
         "20270310",
         "20270311",
         true,
         true,
         RepeatChoice::Yearly,
         "",
         -1},
        {"DURATION in UTC",
         ItemCalendar(
             ItemEvent("u", "DTSTART:20270305T230000Z\r\nDURATION:PT2H\r\nSUMMARY:夜\r\n")),
         {"u", {}},
         "夜",
         "20270305T230000Z",
         "20270306T010000Z",
         false,
         false,
         RepeatChoice::None,
         "",
         -1},
        // Four real hours from 23:00 cross New York's change to summer time at 02:00.
        {"DURATION over a change of offset",
         ItemCalendar(ItemEvent("ny",
                                "DTSTART;TZID=America/New_York:20270313T230000\r\nDURATION:PT4H\r\n"
                                "SUMMARY:夜行\r\n")),
         {"ny", {}},
         "夜行",
         "20270313T230000",
         "20270314T040000",
         false,
         false,
         RepeatChoice::None,
         "",
         -1},
        {"DURATION in days",
         ItemCalendar(
             ItemEvent("p", "DTSTART;VALUE=DATE:20270320\r\nDURATION:P2D\r\nSUMMARY:旅\r\n")),
         {"p", {}},
         "旅",
         "20270320",
         "20270322",
         true,
         false,
         RepeatChoice::None,
         "",
         -1},
        {"an override's own fields",
         kSeries,
         {"s", Tokyo(15, 10)},
         "特別",
         "20270316T150000",
         "20270316T163000",
         false,
         true,
         RepeatChoice::Weekly,
         "",
         -1},
        {"an occurrence without override, named in UTC",
         kSeries,
         {"s", ItemTime{2027, 3, 22, 1, 0, 0, false, true, ""}},
         "週例",
         "20270322T100000",
         "20270322T110000",
         false,
         true,
         RepeatChoice::Weekly,
         "",
         5},
        {"a custom rule",
         ItemCalendar(ItemEvent(
             "c", "DTSTART:20270301T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE\r\n"
                  "SUMMARY:隔週\r\n" +
                      Alarm(":-PT10M") + Alarm(":-P1D"))),
         {"c", {}},
         "隔週",
         "20270301T100000",
         "20270301T100000",
         false,
         true,
         std::nullopt,
         "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE",
         std::nullopt},
        {"RDATEs",
         ItemCalendar(
             ItemEvent("r", "DTSTART:20270301T100000\r\nRDATE:20270305T100000,20270309T100000\r\n"
                            "SUMMARY:飛び\r\n")),
         {"r", {}},
         "飛び",
         "20270301T100000",
         "20270301T100000",
         false,
         true,
         std::nullopt,
         "RDATE:20270305T100000,20270309T100000",
         -1},
        {"an alarm after the start",
         ItemCalendar(
             ItemEvent("a", "DTSTART:20270301T100000\r\nSUMMARY:後\r\n" + Alarm(":PT10M"))),
         {"a", {}},
         "後",
         "20270301T100000",
         "20270301T100000",
         false,
         false,
         RepeatChoice::None,
         "",
         std::nullopt},
        {"an alarm that mails",
         ItemCalendar(ItemEvent("m", "DTSTART:20270301T100000\r\nSUMMARY:郵\r\n" +
                                         Alarm(":-PT10M", "EMAIL"))),
         {"m", {}},
         "郵",
         "20270301T100000",
         "20270301T100000",
         false,
         false,
         RepeatChoice::None,
         "",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadFields read = ReadEventFields(c.text, c.target);
        EXPECT_TRUE(read.verdict.ok()) << read.verdict.detail;
        // Stops here on failure, because the reference below would otherwise be bound through an
        // empty optional.
        ASSERT_TRUE(read.fields);
        const EventFields& f = *read.fields;
        EXPECT_EQ(f.summary, c.summary);
        EXPECT_EQ(ValueText(f.start), c.start);
        EXPECT_EQ(ValueText(f.end), c.end);
        // ValueText writes no zone, as the Tokyo cases show, so two equal-looking times could
        // still lie in different zones. This holds them together.
        EXPECT_EQ(f.start.zone, f.end.zone);
        EXPECT_EQ(f.allDay, c.allDay);
        EXPECT_EQ(f.recurring, c.recurring);
        // Both sides must agree on being set before either is dereferenced. A custom rule passes
        // with both unset and is then compared by its text.
        ASSERT_EQ(f.repeat.has_value(), c.repeat.has_value());
        if (c.repeat) {
            EXPECT_EQ(f.repeat->choice, *c.repeat);
        }
        EXPECT_EQ(f.customRule, c.customRule);
        ASSERT_EQ(f.alarm.has_value(), c.alarm.has_value());
        if (c.alarm) {
            // Zero would count as on, meaning an alarm at the start itself; -1 alone stands for
            // off.
            EXPECT_EQ(f.alarm->on, *c.alarm >= 0);
            // An alarm that is off must still read as 0 minutes: max(-1, 0) is 0, while 15 stays
            // 15.
            EXPECT_EQ(f.alarm->minutesBefore, std::max(*c.alarm, 0));
        }
    }
    // Location, description and weekdays have no column in the table, so they are checked on this
    // one item. The fields are copied out, as the result they come from ends with the statement.
    const EventFields thunderbird = *ReadEventFields(kThunderbird, {"tb", {}}).fields;
    EXPECT_EQ(thunderbird.location, "本社;三階");
    EXPECT_EQ(thunderbird.description, "議題:\n予算");
    EXPECT_EQ(thunderbird.start.zone, "Asia/Tokyo");
    // Bit 0 is Monday and bit 2 Wednesday, so BYDAY=MO,WE gives 0b101.
    EXPECT_EQ(thunderbird.repeat->weekdays, 0b101U);
}

// A rule maps to a choice only when the choice writes the same rule; read back and handed to
// EditSeries unchanged, it leaves the item as it was, though its parts are in another order and
// the series has exceptions that a new rule would orphan.
TEST(EventFieldsTest, ARuleIsAChoiceOnlyWhenTheChoiceWritesTheSameRule) {
    // Every rule is put on the same event, starting on the 10th, so the start decides some cases:
    // BYMONTHDAY=10 is the plain Monthly choice, and BYMONTHDAY=11 has to stay custom. INTERVAL=1
    // is the default, and WKST has no effect on a weekly rule with interval 1, so neither keeps a
    // rule from being a choice.
    const struct {
        const char* rule;
        std::optional<RepeatRule> expected; // unset: custom
    } cases[] = {
        {"FREQ=DAILY;COUNT=5",
         [] {
             RepeatRule r(RepeatChoice::Daily);
             r.count = 5;
             return r;
         }()},
        {"BYDAY=FR,TH,WE,TU,MO;FREQ=WEEKLY", RepeatRule(RepeatChoice::Weekdays)},
        {"FREQ=WEEKLY;BYDAY=WE,MO;WKST=SU",
         [] {
             RepeatRule r(RepeatChoice::Weekly);
             // The days form a set of bits, so WE,MO and MO,WE give the same value.
             r.weekdays = 0b101;
             return r;
         }()},
        {"FREQ=MONTHLY;BYMONTHDAY=10", RepeatRule(RepeatChoice::Monthly)},
        {"FREQ=MONTHLY;BYDAY=2WE",
         [] {
             RepeatRule r(RepeatChoice::MonthlyByWeekday);
             r.weekdays = 0b100;
             // With bit 2 for Wednesday this is 2WE, the second Wednesday, which in March 2027 is
             // the 10th, the start itself.
             r.weekOfMonth = 2;
             return r;
         }()},
        {"FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20271231T000000Z",
         [] {
             RepeatRule r(RepeatChoice::MonthlyByWeekday);
             r.weekdays = 0b10000;
             // Counted from the end of the month, so -1 with bit 4 is the last Friday. The start
             // is a Wednesday, yet the rule is still a choice: here the weekday comes from the
             // rule and not from DTSTART.
             r.weekOfMonth = -1;
             // The end is kept as the text of the rule, with its UTC mark, so it can be written
             // back unchanged.
             r.until = "20271231T000000Z";
             return r;
         }()},
        {"FREQ=YEARLY;INTERVAL=1", RepeatRule(RepeatChoice::Yearly)},
        {"FREQ=MONTHLY;BYMONTHDAY=11", std::nullopt},
        {"FREQ=MONTHLY;BYDAY=MO,TU", std::nullopt},
        {"FREQ=WEEKLY;BYDAY=1MO", std::nullopt},
        {"FREQ=YEARLY;INTERVAL=2", std::nullopt},
        {"FREQ=HOURLY", std::nullopt},
        {"FREQ=DAILY;BYHOUR=9,18", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Wednesday 10 March 2027.
        const std::string text =
            ItemCalendar(ItemEvent("e", std::string("DTSTART:20270310T090000\r\nRRULE:") + c.rule +
                                            "\r\nEXDATE:20270317T090000\r\nSUMMARY:x\r\n"));
        const ReadFields read = ReadEventFields(text, {"e", {}});
        ASSERT_TRUE(read.fields);
        ASSERT_EQ(read.fields->repeat.has_value(), c.expected.has_value());
        if (!c.expected) {
            // A custom rule comes back exactly as written, with its parts neither reordered nor
            // normalised.
            EXPECT_EQ(read.fields->customRule, c.rule);
            continue;
        }
        const RepeatRule& got = *read.fields->repeat;
        EXPECT_EQ(got.choice, c.expected->choice);
        EXPECT_EQ(got.weekdays, c.expected->weekdays);
        EXPECT_EQ(got.weekOfMonth, c.expected->weekOfMonth);
        EXPECT_EQ(got.count, c.expected->count);
        EXPECT_EQ(got.until, c.expected->until);
        EventEdit edit;
        // Only the repeat is set in the edit, so any change reported below could come from nothing
        // else.
        edit.repeat = got;
        const PatchResult same = EditSeries(text, "e", edit, kNow);
        EXPECT_TRUE(same.verdict.ok()) << same.verdict.detail;
        // Sameness goes by meaning and not by text: "BYDAY=FR,TH,WE,TU,MO;FREQ=WEEKLY" read as
        // Weekdays must not be rewritten in another order. Opening and saving the dialog would
        // otherwise alter the item.
        EXPECT_FALSE(same.changed);
    }
}

// The start, 1 March 2027, is a Monday and so fits the days chosen; with a count of 4 the series
// is 1, 3, 8 and 10 March.
TEST(EventFieldsTest, ANewRuleIsWrittenWholeWithItsDaysAndEnd) {
    const std::string text =
        ItemCalendar(ItemEvent("n", "DTSTART:20270301T100000\r\nSUMMARY:x\r\n"));
    EventEdit edit;
    RepeatRule rule(RepeatChoice::Weekly);
    rule.weekdays = 0b101;
    rule.count = 4;
    edit.repeat = rule;
    const PatchResult result = EditSeries(text, "n", edit, kNow);
    ASSERT_TRUE(result.verdict.ok()) << result.verdict.detail;
    // The line break is part of the search, so nothing may follow the count in the rule.
    EXPECT_NE(result.text.find("RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=4\r\n"), std::string::npos)
        << result.text;
    // Reading the written text again shows that the new rule is itself one that maps back to a
    // choice, with the count and days it was given.
    const ReadFields read = ReadEventFields(result.text, {"n", {}});
    ASSERT_TRUE(read.fields && read.fields->repeat);
    EXPECT_EQ(read.fields->repeat->count, 4);
    EXPECT_EQ(read.fields->repeat->weekdays, 0b101U);
}

// Two kinds of refusal differ in what the caller still gets. An invitation is found and readable,
// so its fields come along with the verdict; where no event can be identified, there are no
// fields.
TEST(EventFieldsTest, SaysWhyAnEventCannotBeChangedAndReadsWhatItCan) {
    const std::string invitation = ItemCalendar(ItemEvent(
        "i", "DTSTART:20270301T100000\r\nSUMMARY:招待\r\nORGANIZER:mailto:a@example.org\r\n"
             "ATTENDEE:mailto:b@example.org\r\n"));
    const ReadFields invited = ReadEventFields(invitation, {"i", {}});
    EXPECT_EQ(invited.verdict.refusal, ItemRefusal::Invitation);
    ASSERT_TRUE(invited.fields);
    EXPECT_EQ(invited.fields->summary, "招待");

    // Tokyo(16, 10) fails for a series that has an override on the 16th: that is where the
    // instance was moved to, at 15:00, while its name remains the 15th at 10:00, and the weekly
    // Monday rule has no instance on a Tuesday.
    const struct {
        const char* what;
        std::string text;
        ItemTarget target;
        ItemRefusal refusal;
    } refused[] = {
        {"a missing UID", kSeries, {"other", {}}, ItemRefusal::NoSuchEvent},
        {"a missing occurrence", kSeries, {"s", Tokyo(16, 10)}, ItemRefusal::NoSuchEvent},
        {"no calendar", "hello", {"s", {}}, ItemRefusal::NotAnItem},
    };
    for (const auto& c : refused) {
        const ReadFields read = ReadEventFields(c.text, c.target);
        EXPECT_EQ(read.verdict.refusal, c.refusal) << c.what << ": " << read.verdict.detail;
        EXPECT_FALSE(read.fields) << c.what;
    }
}

} // namespace
} // namespace tavrene::test
