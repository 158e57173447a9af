// The dialog's choices as a query: an empty group lets every day through, いずれか and すべて.

#include "daysearch/DayChoices.h"

#include <gtest/gtest.h>

using namespace tavrene;

TEST(DayChoices, GroupsMakeTheQuery) {
    const SenjitsuSet ichiryumanbai = SenjitsuBit(Senjitsu::Ichiryumanbai);
    const SenjitsuSet tensha = SenjitsuBit(Senjitsu::Tensha);
    // Nothing is chosen here, so each group that selects days becomes its full mask instead of 0,
    // which would match no day. The list of 選日 stays empty, meaning no condition.
    const DayQuery none = QueryOf({}, 10, 20);
    EXPECT_EQ(none.firstDay, 10);
    EXPECT_EQ(none.lastDay, 20);
    EXPECT_EQ(none.weekdays, kAnyWeekday);
    EXPECT_EQ(none.rokuyo, kAnyRokuyo);
    EXPECT_EQ(none.choku, kAnyChoku);
    EXPECT_EQ(none.shuku, kAnyShuku);
    EXPECT_TRUE(none.senjitsu.empty());
    EXPECT_EQ(none.notSenjitsu, 0);

    DayChoices choices;
    choices.weekdays = kHolidayBit;
    choices.rokuyo = 1;
    choices.choku = 1u << 11;
    choices.shuku = 1u << 27;
    // The | works on ints, hence the cast back to the set's type.
    choices.include = static_cast<SenjitsuSet>(ichiryumanbai | tensha);
    choices.exclude = SenjitsuBit(Senjitsu::Fujoju);
    const DayQuery any = QueryOf(choices, 0, 1);
    EXPECT_EQ(any.weekdays, kHolidayBit);
    EXPECT_EQ(any.rokuyo, 1);
    EXPECT_EQ(any.choku, 1u << 11);
    EXPECT_EQ(any.shuku, 1u << 27);
    // Each entry of the vector is an alternative, and a day must have all bits of one entry. Two
    // chosen 選日 thus give two entries, and with includeAll a single one holding both bits.
    EXPECT_EQ(any.senjitsu, (std::vector<SenjitsuSet>{ichiryumanbai, tensha}));
    EXPECT_EQ(any.notSenjitsu, SenjitsuBit(Senjitsu::Fujoju));
    choices.includeAll = true;
    EXPECT_EQ(QueryOf(choices, 0, 1).senjitsu,
              (std::vector<SenjitsuSet>{static_cast<SenjitsuSet>(ichiryumanbai | tensha)}));
}
