// The notification's texts.
#include "ReminderTestSupport.h"

#include "reminders/ReminderText.h"

#include <gtest/gtest.h>

namespace tavrene::test {
namespace {

AlarmMoment Dentist() {
    AlarmMoment moment;
    moment.summary = "歯医者";
    moment.location = "駅前歯科";
    moment.startUtc = Utc("20270303T003000Z");
    // Wall-clock time is counted as if it were UTC, so the local 9:30 is written with a Z although
    // the true start is 0:30 UTC.
    moment.startWall = Utc("20270303T093000Z"); // 9:30 in Tokyo
    return moment;
}

TEST(ReminderText, SummaryHasTheStartOrAllDay) {
    AlarmMoment moment = Dentist();
    EXPECT_EQ(ReminderSummary(moment, false), "9:30 歯医者");
    EXPECT_EQ(ReminderSummary(moment, true), "9:30 歯医者（見逃した通知）");
    // Only the wall-clock time moves, so the summary must take its hour from there. The hour has
    // no leading zero, the minutes keep theirs.
    moment.startWall = Utc("20270303T000500Z");
    EXPECT_EQ(ReminderSummary(moment, false), "0:05 歯医者");
    moment.allDay = true;
    EXPECT_EQ(ReminderSummary(moment, false), "終日 歯医者");
}

TEST(ReminderText, TimeUntilTheStart) {
    // Today and tomorrow depend on the local date of now, so the zone is fixed before the all-day
    // cases.
    const LocalZone zone("Asia/Tokyo");
    const AlarmMoment moment = Dentist();
    const std::int64_t start = moment.startUtc;
    // With 14 minutes 40 seconds left the text still says 15 minutes; with 10 seconds left it
    // gives no number.
    const std::pair<std::int64_t, const char*> cases[] = {
        {start - 15 * 60, "15 分後"},        {start - 15 * 60 + 20, "15 分後"},
        {start - 90 * 60, "1 時間 30 分後"}, {start - 2 * 3600, "2 時間後"},
        {start - 2 * 86400, "2 日後"},       {start - 10, "まもなく開始"},
        {start + 20 * 60, "20 分前に開始"},
    };
    for (const auto& [now, text] : cases) {
        EXPECT_EQ(TimeUntilText(moment, now), text) << now - start;
    }
    AlarmMoment allDay = moment;
    allDay.allDay = true;
    allDay.startWall = Utc("20270303T000000Z");
    // Local days: 23:30 on the 2nd in Tokyo is the day before.
    EXPECT_EQ(TimeUntilText(allDay, Utc("20270302T143000Z")), "明日");
    // 15:00 UTC is midnight in Tokyo, so the 3rd has just begun. In the next case it is 28
    // February there, three days before 3 March.
    EXPECT_EQ(TimeUntilText(allDay, Utc("20270302T150000Z")), "今日");
    EXPECT_EQ(TimeUntilText(allDay, Utc("20270227T150000Z")), "3 日後");
}

TEST(ReminderText, BodyLeavesOutAMissingPlace) {
    AlarmMoment moment = Dentist();
    EXPECT_EQ(ReminderBody(moment, "仕事", moment.startUtc - 900), "駅前歯科\n15 分後\n仕事");
    moment.location.clear();
    // Without a place its line goes as well, leaving no empty line at the top.
    EXPECT_EQ(ReminderBody(moment, "仕事", moment.startUtc - 900), "15 分後\n仕事");
}

} // namespace
} // namespace tavrene::test
