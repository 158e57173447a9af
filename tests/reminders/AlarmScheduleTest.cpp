// What the service shows at a given instant, and when it wakes next, driven by a test clock.
#include "ReminderTestSupport.h"

#include "reminders/AlarmSchedule.h"

#include <gtest/gtest.h>

namespace tavrene::test {
namespace {

// Alarms at 9:15 and 10:45 Tokyo time (00:15Z and 01:45Z).
std::vector<UserCalendar> TwoAlarms(const std::string& firstStart = "20270303T093000") {
    return CalendarOf({"UID:dentist\r\nSUMMARY:歯医者\r\nDTSTART;TZID=Asia/Tokyo:" + firstStart +
                           "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\n"
                           "END:VALARM\r\n",
                       "UID:lunch\r\nSUMMARY:昼食\r\nDTSTART;TZID=Asia/Tokyo:20270303T110000\r\n"
                       "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"});
}

std::vector<std::string> Shown(const std::vector<DueAlarm>& due) {
    std::vector<std::string> out;
    for (const DueAlarm& alarm : due) {
        out.push_back(alarm.moment.uid + (alarm.missed ? " missed" : "") +
                      (alarm.snoozed ? " snoozed" : ""));
    }
    return out;
}

class AlarmScheduleTest : public ::testing::Test {
  protected:
    // What the service does at now: shows what is due and remembers it.
    std::vector<std::string> Act(const std::vector<UserCalendar>& calendars, std::int64_t now) {
        const std::vector<DueAlarm> due = DueAlarms(calendars, state, now);
        MarkShown(state, due);
        return Shown(due);
    }

    LocalZone zone{"Asia/Tokyo"};
    ReminderState state;
};

using Names = std::vector<std::string>;

TEST_F(AlarmScheduleTest, ShowsEachAlarmOnceAtItsMoment) {
    const auto calendars = TwoAlarms();
    const std::int64_t first = Utc("20270303T001500Z");
    const Wake wake = NextWake(calendars, state, first - 600);
    EXPECT_EQ(wake.utc, first);
    ASSERT_EQ(wake.alarms.size(), 1U);
    EXPECT_EQ(wake.alarms[0].uid, "dentist");
    EXPECT_EQ(Act(calendars, first - 1), Names{});
    EXPECT_EQ(Act(calendars, first), Names{"dentist"});
    EXPECT_EQ(Act(calendars, first + 1), Names{});
    EXPECT_EQ(NextWake(calendars, state, first).utc, Utc("20270303T014500Z"));
    EXPECT_EQ(Act(calendars, Utc("20270303T014500Z") + 5), Names{"lunch"});
    // Nothing ahead: look again a day later.
    EXPECT_EQ(NextWake(calendars, state, Utc("20270303T020000Z")).utc,
              Utc("20270303T020000Z") + kLookAhead);
}

TEST_F(AlarmScheduleTest, MissedWithinADayShownOnceMarkedOlderDropped) {
    const auto calendars = TwoAlarms();
    // Started a day and half an hour after the first alarm: the second, 23 hours ago, is
    // still in reach.
    EXPECT_EQ(Act(calendars, Utc("20270304T004600Z")), Names{"lunch missed"});
    EXPECT_EQ(Act(calendars, Utc("20270304T004600Z")), Names{});
    ReminderState fresh;
    EXPECT_TRUE(DueAlarms(calendars, fresh, Utc("20270304T014600Z")).empty());
}

TEST_F(AlarmScheduleTest, ClockJumpsShowWhatPassedAndNothingTwice) {
    const auto calendars = TwoAlarms();
    EXPECT_EQ(Act(calendars, Utc("20270303T001500Z")), Names{"dentist"});
    // The clock set back an hour, then three hours ahead.
    EXPECT_EQ(Act(calendars, Utc("20270302T231500Z")), Names{});
    EXPECT_EQ(NextWake(calendars, state, Utc("20270302T231500Z")).utc, Utc("20270303T014500Z"));
    EXPECT_EQ(Act(calendars, Utc("20270303T041500Z")), Names{"lunch missed"});
}

TEST_F(AlarmScheduleTest, SnoozeShowsAgainAfterItUnlessTheAlarmIsGone) {
    const auto calendars = TwoAlarms();
    const std::int64_t first = Utc("20270303T001500Z");
    const auto due = DueAlarms(calendars, state, first);
    ASSERT_EQ(Shown(due), Names{"dentist"});
    MarkShown(state, due);
    Snooze(state, KeyOf(due[0].moment), first + 300);
    const Wake wake = NextWake(calendars, state, first + 10);
    EXPECT_EQ(wake.utc, first + 300);
    EXPECT_TRUE(wake.alarms.empty()) << "lunch comes later";
    EXPECT_EQ(Act(calendars, first + 299), Names{});
    const ReminderState beforeSnoozeEnds = state;
    EXPECT_EQ(Act(calendars, first + 300), Names{"dentist snoozed"});
    EXPECT_EQ(Act(calendars, first + 301), Names{});
    // The event deleted on disk while snoozed: nothing shown, now or later.
    state = beforeSnoozeEnds;
    const auto withoutDentist = CalendarOf({"UID:other\r\nDTSTART:20270303T000000Z\r\n"});
    EXPECT_EQ(Act(withoutDentist, first + 300), Names{});
    EXPECT_EQ(Act(withoutDentist, first + 900), Names{});
    Prune(state, first + 300 + kMissedReach);
    EXPECT_TRUE(state.snoozed.empty());
}

TEST_F(AlarmScheduleTest, AlarmMovedOnDiskIsShownAtItsNewTime) {
    EXPECT_EQ(Act(TwoAlarms(), Utc("20270303T001500Z")), Names{"dentist"});
    // Moved an hour later after it was shown: a new alarm.
    const auto moved = TwoAlarms("20270303T103000");
    EXPECT_EQ(NextWake(moved, state, Utc("20270303T001500Z")).utc, Utc("20270303T011500Z"));
    EXPECT_EQ(Act(moved, Utc("20270303T011500Z")), Names{"dentist"});
}

} // namespace
} // namespace tavrene::test
