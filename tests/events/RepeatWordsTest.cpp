// The words of a repeat the dialog's choices cannot show, and the rule as written when no
// words would say it truly.

#include "events/RepeatWords.h"

#include <gtest/gtest.h>

namespace tavrene {
namespace {

// Each row gives RepeatWords a rule and compares the whole answer. Rows above the comment inside
// the table expect Japanese words; rows below it expect the rule back character for character. In
// the worded rows an interval changes the lead: WEEKLY with INTERVAL=2 gives 2 週間ごと, without it
// 毎週. A negative day counts from the end, so BYMONTHDAY=10,-1 ends in 末日.
TEST(RepeatWordsTest, RulesReadAsWordsOrAsWritten) {
    const struct {
        const char* rule;
        // Equal to the rule where no wording is acceptable, so a rule that gains a wording must
        // get its words here.
        const char* words;
    } cases[] = {
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE", "2 週間ごと (月・水)"},
        {"FREQ=WEEKLY;BYDAY=SA,SU", "毎週 (土・日)"},
        {"FREQ=MONTHLY;BYMONTHDAY=1,15", "毎月 1・15 日"},
        {"FREQ=MONTHLY;BYMONTHDAY=-1", "毎月 末日"},
        {"FREQ=MONTHLY;BYMONTHDAY=10,-1", "毎月 10 日・末日"},
        {"FREQ=MONTHLY;INTERVAL=3;BYDAY=-1FR", "3 か月ごと 最終 金曜日"},
        {"FREQ=MONTHLY;BYDAY=1MO,3MO", "毎月 第 1 月曜日・第 3 月曜日"},
        {"FREQ=MONTHLY;BYDAY=-2TH", "毎月 最後から 2 番目の 木曜日"},
        {"FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", "毎年 3 月 第 2 日曜日"},
        {"FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=1", "毎年 1・7 月 1 日"},
        {"FREQ=DAILY;INTERVAL=2;COUNT=5", "2 日ごと、5 回"},
        {"FREQ=WEEKLY;BYDAY=MO;UNTIL=20270331", "毎週 (月)、2027/03/31 まで"},
        {"FREQ=DAILY;UNTIL=20270331T145959Z", "毎日、2027/03/31 14:59 UTC まで"},
        {"FREQ=HOURLY;INTERVAL=3", "3 時間ごと"},
        {"freq=minutely;interval=15;wkst=su", "15 分ごと"},
        // Parts the words would leave out or misstate.
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
         "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"},
        {"FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13", "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13"},
        {"FREQ=YEARLY;BYDAY=20MO", "FREQ=YEARLY;BYDAY=20MO"},
        {"FREQ=WEEKLY;BYDAY=2MO", "FREQ=WEEKLY;BYDAY=2MO"},
        {"FREQ=MONTHLY;BYDAY=1MO,WE", "FREQ=MONTHLY;BYDAY=1MO,WE"},
        {"FREQ=DAILY;BYMONTH=12", "FREQ=DAILY;BYMONTH=12"},
        {"FREQ=DAILY;COUNT=3;UNTIL=20270101", "FREQ=DAILY;COUNT=3;UNTIL=20270101"},
        {"FREQ=DAILY;COUNT=3;COUNT=4", "FREQ=DAILY;COUNT=3;COUNT=4"},
        {"FREQ=DAILY;INTERVAL=0", "FREQ=DAILY;INTERVAL=0"},
        {"FREQ=DAILY;UNTIL=2027T331", "FREQ=DAILY;UNTIL=2027T331"},
        {"FREQ=FORTNIGHTLY", "FREQ=FORTNIGHTLY"},
        {"RSCALE=CHINESE;FREQ=YEARLY", "RSCALE=CHINESE;FREQ=YEARLY"},
        {"20270101,20270105", "20270101,20270105"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
        // rule tells which row failed.
        EXPECT_EQ(RepeatWords(c.rule), c.words) << c.rule;
    }
}

} // namespace
} // namespace tavrene
