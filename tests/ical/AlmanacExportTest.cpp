// The almanac in the calendar file: what libical reads back from it, the published days of each
// kind as events, the names, categories and UIDs.

#include "ICalendarTestSupport.h"

#include "ical/ICalendarWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace tavrene::test {
namespace {

// The first two flags in the braces are 六曜 and 二十四節気. Holidays have no flag here: they are
// exported even when all the flags are false.
ExportSelection Everything(int firstYear, int lastYear) {
    ExportSelection selection{firstYear, lastYear, true, true};
    selection.zassetsu = true;
    selection.moon = true;
    selection.senjitsu = true;
    selection.choku = true;
    return selection;
}

// The days (YYYYMMDD) of the events of a category and summary.
std::set<std::string> DaysOf(const ParsedCalendar& calendar, const std::string& category,
                             const std::string& summary) {
    // A set, so two equal events on one day count once; doubled events show up in the count and
    // UID tests instead.
    std::set<std::string> days;
    for (const ParsedEvent& e : calendar.events) {
        if (e.category == category && e.summary == summary) {
            days.insert(e.date);
        }
    }
    return days;
}

// One export of 2024 to 2027 is written and parsed once for the suite, and the tests share it
// through pointers to const. Expected days in these tests must lie within those four years.
class AlmanacExportTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        text_ = new std::string(ExportText(Everything(2024, 2027)));
        calendar_ = new ParsedCalendar(ParseWithLibical(*text_));
    }
    static void TearDownTestSuite() {
        delete calendar_;
        delete text_;
    }
    static const std::string* text_;
    static const ParsedCalendar* calendar_;
};
const std::string* AlmanacExportTest::text_ = nullptr;
const ParsedCalendar* AlmanacExportTest::calendar_ = nullptr;

TEST_F(AlmanacExportTest, LibicalReadsItBackWithoutErrors) {
    const ParsedCalendar& calendar = *calendar_;
    ASSERT_TRUE(calendar.parsed);
    EXPECT_EQ(calendar.errorCount, 0);
    EXPECT_TRUE(calendar.restrictionsOk);
    EXPECT_EQ(calendar.errorsAfterRestrictions, 0);
    EXPECT_TRUE(calendar.allDayDates);
    // Compares with the events collected before writing, so one lost or doubled on the way through
    // the file changes the count.
    EXPECT_EQ(calendar.events.size(), CollectEvents(Everything(2024, 2027)).size());
    const std::string name = "日本の祝日・二十四節気・六曜・雑節・月相・選日・十二直・二十八宿";
    EXPECT_EQ(calendar.properties.at("NAME"), name);
    EXPECT_EQ(calendar.properties.at("X-WR-CALNAME"), name);
    // Eight categories from fewer switches: the choku flag alone brings both 十二直 and 二十八宿.
    const std::set<std::string> categories = {"祝日", "二十四節気", "六曜",   "雑節",
                                              "月相", "選日",       "十二直", "二十八宿"};
    for (const ParsedEvent& e : calendar.events) {
        ASSERT_TRUE(categories.count(e.category)) << e.uid << ' ' << e.category;
        // Only the phases say more than their name.
        EXPECT_EQ(e.description.empty(), e.category != "月相") << e.uid;
    }
}

// Days from published lists: 新日本カレンダー's 天赦日 of 2026; the national almanac's 雑節 of 2024
// (社日 after an equinox at 12:06 on a 癸 day) and its phases; a summer 土用 with one 丑 day and
// one with two; almanac pages for 十二直 and 二十八宿.
TEST_F(AlmanacExportTest, PublishedDaysAreEventsOfTheirKind) {
    // The sets must match exactly, so an extra day fails as well as a missing one. A phase's
    // summary includes its time, so a moment off by one minute leaves the set empty. For 社日 in
    // spring 2024, the 彼岸 rows (17 and 23 March) put the equinox in their middle, on the 20th. A 癸
    // day is five days from the 戊 day on either side, and a moment after noon takes the later one:
    // 20 + 5 = 25 March.
    const struct {
        const char* category;
        const char* summary;
        const char* from;
        const char* to;
        std::set<std::string> days; // every such event from..to
    } cases[] = {
        {"選日",
         "天赦日",
         "20260101",
         "20261231",
         {"20260305", "20260504", "20260520", "20260719", "20261001", "20261216"}},
        {"雑節", "社日", "20240101", "20241231", {"20240325", "20240921"}},
        {"雑節", "節分", "20240101", "20251231", {"20240203", "20250202"}},
        {"雑節", "彼岸入り", "20240101", "20241231", {"20240317", "20240919"}},
        {"雑節", "彼岸明け", "20240101", "20241231", {"20240323", "20240925"}},
        {"雑節", "八十八夜", "20240101", "20241231", {"20240501"}},
        {"雑節", "入梅", "20240101", "20241231", {"20240610"}},
        {"雑節", "半夏生", "20240101", "20241231", {"20240701"}},
        {"雑節", "二百十日", "20240101", "20241231", {"20240831"}},
        {"雑節", "二百二十日", "20240101", "20241231", {"20240910"}},
        {"雑節", "土用の丑の日", "20240701", "20240831", {"20240724", "20240805"}},
        {"雑節", "土用の丑の日", "20260701", "20260831", {"20260726"}},
        {"雑節", "土用入り", "20260701", "20260731", {"20260720"}},
        {"月相", "満月 21:17", "20270101", "20270131", {"20270122"}},
        {"月相", "新月 5:24", "20270101", "20270131", {"20270108"}},
        {"月相", "新月 0:56", "20270201", "20270228", {"20270207"}},
        {"月相", "満月 20:38", "20260301", "20260331", {"20260303"}},
        {"十二直", "建", "20261216", "20261216", {"20261216"}},
        {"二十八宿", "箕", "20261216", "20261216", {"20261216"}},
        {"十二直", "平", "20240331", "20240331", {"20240331"}},
        {"二十八宿", "星", "20240331", "20240331", {"20240331"}},
    };
    for (const auto& c : cases) {
        std::set<std::string> days;
        for (const std::string& day : DaysOf(*calendar_, c.category, c.summary)) {
            // Dates are eight digits with the year first, so comparing them as text orders them by
            // time. Both ends count: a row with from equal to to asks about that single day, which
            // suits names that come back every few days, such as 建.
            if (day >= c.from && day <= c.to) {
                days.insert(day);
            }
        }
        EXPECT_EQ(days, c.days) << c.category << ' ' << c.summary;
    }
    // 2026-03-05, among the most crowded days: four 選日, each an event of its own.
    std::set<std::string> senjitsu;
    // Collects by date instead of by name, so an unexpected fifth name on this day would fail too.
    for (const ParsedEvent& e : calendar_->events) {
        if (e.date == "20260305" && e.category == "選日") {
            senjitsu.insert(e.summary);
        }
    }
    EXPECT_EQ(senjitsu, (std::set<std::string>{"一粒万倍日", "天赦日", "三隣亡", "寅の日"}));
}

// The age is counted in days from the new moon to noon of the event's day, not to the moment of
// the phase. From 5:24 on 8 January to 12:00 is 6 h 36 min, or 0.275 days, shown as 0.3. Fourteen
// days later, at noon on the 22nd, it is 14.275, shown as 14.3, although the full moon itself
// comes at 21:17.
TEST_F(AlmanacExportTest, APhaseGivesItsMomentAndTheNoonAge) {
    for (const ParsedEvent& e : calendar_->events) {
        if (e.date == "20270122" && e.category == "月相") {
            EXPECT_EQ(e.description, "満月の瞬間: 2027年1月22日 21:17 日本標準時\n"
                                     "正午月齢 (1月22日 12:00 の月齢): 14.3");
        }
        if (e.date == "20270108" && e.category == "月相") {
            EXPECT_EQ(e.description, "新月の瞬間: 2027年1月8日 5:24 日本標準時\n"
                                     "正午月齢 (1月8日 12:00 の月齢): 0.3");
        }
    }
    // The raw line as written; libical folds it further on and escapes the line break.
    EXPECT_NE(text_->find("DESCRIPTION:満月の瞬間: 2027年1月22日 21:17"), std::string::npos);
    // The doubled backslash looks for the two characters backslash and n, which stand for a line
    // break inside an iCalendar text. The real CR LF at the end checks that the line stops right
    // after the age.
    EXPECT_NE(text_->find("日本標準時\\n正午月齢 (1月22日 12:00 の月齢): 14.3\r\n"),
              std::string::npos);
}

// Each kind's full set of names over a year: all twelve 選日 whatever the screen shows, the
// eleven names of 雑節, one 十二直 and one 二十八宿 every day, and the phases in order.
TEST_F(AlmanacExportTest, EveryNameOfEachKindOverAYear) {
    std::map<std::string, std::set<std::string>> names;
    std::map<std::string, int> counts;
    std::string lastPhase;
    for (const ParsedEvent& e : calendar_->events) {
        // The shared calendar holds four years; the counts below are right for 2026 alone.
        if (e.date.compare(0, 4, "2026") != 0) {
            continue;
        }
        ++counts[e.category];
        if (e.category == "月相") {
            // Drops the time after the space: "満月 21:17" becomes "満月". Otherwise nearly every
            // phase would be a name of its own.
            const std::string phase = e.summary.substr(0, e.summary.find(' '));
            names[e.category].insert(phase);
            // Compares neighbours, so the same phase twice in a row fails. This relies on the
            // events coming in date order; lastPhase starts empty, so the first phase passes.
            EXPECT_NE(phase, lastPhase) << e.date;
            lastPhase = phase;
        } else {
            names[e.category].insert(e.summary);
        }
    }
    // Indexing a kind that had no events creates an empty set, so the comparison fails with a
    // readable message instead of throwing.
    EXPECT_EQ(names["選日"],
              (std::set<std::string>{"一粒万倍日", "天赦日", "不成就日", "三隣亡", "八専", "十方暮",
                                     "天一天上", "甲子", "庚申", "己巳", "寅の日", "巳の日"}));
    EXPECT_EQ(names["雑節"], (std::set<std::string>{"節分", "彼岸入り", "彼岸明け", "社日",
                                                    "八十八夜", "入梅", "半夏生", "土用入り",
                                                    "土用の丑の日", "二百十日", "二百二十日"}));
    EXPECT_EQ(names["月相"], (std::set<std::string>{"新月", "上弦", "満月", "下弦"}));
    EXPECT_EQ(names["十二直"].size(), 12u);
    EXPECT_EQ(names["二十八宿"].size(), 28u);
    // 2026 is not a leap year, so one event a day makes 365; another year here may need 366.
    EXPECT_EQ(counts["十二直"], 365);
    EXPECT_EQ(counts["二十八宿"], 365);
    // A lunation lasts about 29.53 days, so a year has 365 / 29.53 * 4, about 49.4 phases. The
    // range leaves room for where the first one falls and for their uneven spacing.
    EXPECT_GE(counts["月相"], 49);
    EXPECT_LE(counts["月相"], 51);
}

// Calendar programs recognise an event by its UID, so a changed one would make a repeated import
// add the event a second time.
TEST(AlmanacExportUids, UniqueOverEveryYearAndStable) {
    std::set<std::string> uids;
    const std::vector<CalendarEvent> events = CollectEvents(Everything(1970, 2050));
    for (const CalendarEvent& e : events) {
        uids.insert(EventUid(e));
    }
    EXPECT_EQ(uids.size(), events.size());
    // Fixed texts, so a change in the UID format fails even if the UIDs stay unique. The number
    // separates events of one kind on the same day: 0, 1, 3 and 10 on 2026-03-05 are the places,
    // counted from 0, of that day's four names in the list of twelve 選日 above. Holidays and 六曜
    // carry no number.
    for (const char* uid :
         {"20260305-senjitsu-0@tavrene", "20260305-senjitsu-1@tavrene",
          "20260305-senjitsu-3@tavrene", "20260305-senjitsu-10@tavrene",
          "20240325-zassetsu-3@tavrene", "20240921-zassetsu-4@tavrene", "20270122-moon-2@tavrene",
          "20261216-choku-0@tavrene", "20261216-shuku-6@tavrene", "20270101-holiday@tavrene",
          "20270101-rokuyo@tavrene"}) {
        EXPECT_TRUE(uids.count(uid)) << uid;
    }
    // Another stamp, and a one-year export of the same days, give the same UIDs.
    const ParsedCalendar one = ParseWithLibical(ExportText(Everything(2026, 2026), 1'900'000'000));
    // With no events the loop below would pass without checking anything.
    ASSERT_FALSE(one.events.empty());
    for (const ParsedEvent& e : one.events) {
        EXPECT_TRUE(uids.count(e.uid)) << e.uid;
    }
}

// Without the almanac the file is what earlier versions wrote: no NAME, the old name, no
// DESCRIPTION; with it the name lists what it holds.
TEST(AlmanacExportHeader, TheNameSaysWhatTheFileHolds) {
    // Compared byte for byte, so property order and CR LF line ends count too. DTEND is exclusive:
    // the one-day event of 1 January ends on the 2nd.
    const std::string kHolidayFileStart = "BEGIN:VCALENDAR\r\n"
                                          "VERSION:2.0\r\n"
                                          "PRODID:-//Tavrene//Tavrene 9.8.7//JA\r\n"
                                          "CALSCALE:GREGORIAN\r\n"
                                          "X-WR-CALNAME:日本の祝日\r\n"
                                          "BEGIN:VEVENT\r\n"
                                          "UID:20270101-holiday@tavrene\r\n"
                                          "DTSTAMP:20270115T080000Z\r\n"
                                          "DTSTART;VALUE=DATE:20270101\r\n"
                                          "DTEND;VALUE=DATE:20270102\r\n"
                                          "SUMMARY:元日\r\n"
                                          "CATEGORIES:祝日\r\n"
                                          "TRANSP:TRANSPARENT\r\n";
    const auto selection = [](bool rokuyo, bool sekki, bool zassetsu, bool moon, bool senjitsu,
                              bool choku) {
        ExportSelection s{2027, 2027, rokuyo, sekki};
        s.zassetsu = zassetsu;
        s.moon = moon;
        s.senjitsu = senjitsu;
        s.choku = choku;
        return s;
    };
    // 六曜 and 二十四節気 alone keep the old name, as the second row shows. Once one of the other kinds
    // is chosen, the name lists them all, so 六曜 appears in the last row.
    const struct {
        ExportSelection selection;
        const char* name;
        bool nameProperty;
    } cases[] = {
        {selection(false, false, false, false, false, false), "日本の祝日", false},
        {selection(true, true, false, false, false, false), "日本の祝日", false},
        {selection(false, false, true, true, false, false), "日本の祝日・雑節・月相", true},
        {selection(false, false, false, false, true, false), "日本の祝日・選日", true},
        {selection(true, false, false, false, false, true), "日本の祝日・六曜・十二直・二十八宿",
         true},
    };
    for (const auto& c : cases) {
        const std::string text = ExportText(c.selection);
        const ParsedCalendar calendar = ParseWithLibical(text);
        EXPECT_EQ(calendar.errorCount, 0) << c.name;
        EXPECT_TRUE(calendar.restrictionsOk) << c.name;
        EXPECT_EQ(calendar.properties.at("X-WR-CALNAME"), c.name);
        // count() lets the absence of NAME be checked; at() would throw for a missing property.
        EXPECT_EQ(calendar.properties.count("NAME"), c.nameProperty ? 1u : 0u) << c.name;
        if (c.nameProperty) {
            EXPECT_EQ(calendar.properties.at("NAME"), c.name);
        } else {
            EXPECT_EQ(text.find("DESCRIPTION"), std::string::npos);
            // Takes the header and the first event, up to its end line. The row with 六曜 and 二十四節気
            // must give the same start, so the holiday has to come before the other events of 1
            // January.
            EXPECT_EQ(text.substr(0, text.find("END:VEVENT\r\n")), kHolidayFileStart);
        }
    }
}

} // namespace
} // namespace tavrene::test
