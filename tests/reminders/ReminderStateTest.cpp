// The remembered alarms through their file's text, and what is forgotten.
#include "reminders/ReminderState.h"
#include "reminders/AlarmSchedule.h"

#include <gtest/gtest.h>

namespace tavrene {
namespace {

TEST(ReminderState, TextReadsBackWithAnyUid) {
    ReminderState state;
    Acknowledge(state, AlarmKey{"plain@example.org", 1'800'000'000, 0, 1'799'999'100});
    // Tabs part the fields and newlines end the lines, so a uid holding them has to be escaped in
    // the text. The backslash followed by n must come back as those two characters, not as a
    // newline. The negative times lie before 1970.
    Acknowledge(state, AlarmKey{"tab\there\\n\nline\r", -86400, 3, -90000});
    Snooze(state, AlarmKey{"snoozed", 1'800'000'000, 1, 1'799'999'000}, 1'800'000'300);
    const ReminderState read = ParseStateText(StateText(state));
    EXPECT_EQ(read.acknowledged, state.acknowledged);
    ASSERT_EQ(read.snoozed.size(), 1U);
    EXPECT_EQ(read.snoozed[0].key, state.snoozed[0].key);
    EXPECT_EQ(read.snoozed[0].until, 1'800'000'300);
    EXPECT_EQ(StateText(read), StateText(state));
}

TEST(ReminderState, DamagedLinesAreSkippedAlone) {
    // After its kind a line has the key's last number, its second and its third, then the uid: 10,
    // 20, 0, good reads as {good, 20, 0, 10}. A snoozed line has the snooze's end before the uid,
    // so without it the line is a field short.
    const ReminderState read = ParseStateText("shown\t10\t20\t0\tgood\n"
                                              "shown\t1x\t20\t0\tbad-number\n"
                                              "shown\t10\t20\t0\t\n"
                                              "snoozed\t10\t20\t0\tmissing-until\n"
                                              "garbage\n\n"
                                              "snoozed\t30\t40\t2\t99\tlast-without-newline");
    ASSERT_EQ(read.acknowledged.size(), 2U); // a snoozed alarm counts as shown
    EXPECT_EQ(read.acknowledged[0], (AlarmKey{"good", 20, 0, 10}));
    ASSERT_EQ(read.snoozed.size(), 1U);
    EXPECT_EQ(read.snoozed[0].key, (AlarmKey{"last-without-newline", 40, 2, 30}));
    EXPECT_EQ(read.snoozed[0].until, 99);
}

TEST(ReminderState, PruneForgetsOnlyWhatCannotComeBack) {
    const std::int64_t now = 1'800'000'000;
    ReminderState state;
    // The limit itself is forgotten: an alarm exactly kMissedReach before now goes, one second
    // later it stays.
    Acknowledge(state, AlarmKey{"old", 0, 0, now - kMissedReach});
    Acknowledge(state, AlarmKey{"recent", 0, 0, now - kMissedReach + 1});
    // Twice as old as the limit, but its snooze ends 60 seconds from now, so it stays in both
    // lists.
    Snooze(state, AlarmKey{"old-snoozed", 0, 0, now - 2 * kMissedReach}, now + 60);
    // This snooze ended exactly kMissedReach ago, so the alarm leaves both lists.
    Snooze(state, AlarmKey{"snooze-long-over", 0, 0, now - 3 * kMissedReach}, now - kMissedReach);
    Prune(state, now);
    ASSERT_EQ(state.acknowledged.size(), 2U);
    EXPECT_EQ(state.acknowledged[0].uid, "recent");
    EXPECT_EQ(state.acknowledged[1].uid, "old-snoozed");
    ASSERT_EQ(state.snoozed.size(), 1U);
    EXPECT_EQ(state.snoozed[0].key.uid, "old-snoozed");
}

} // namespace
} // namespace tavrene
