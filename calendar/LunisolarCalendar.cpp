/*
 * Answers which lunar month and day, and which solar term, belong to a day number. At compile time
 * TermsOfMonths sorts the 中気 into the spans between new moons and NumberMonths turns that into
 * kLunarMonths; at run time the look-ups are binary searches over that table and the solar-term
 * moments. Moments are reduced to their Japanese calendar day before they are compared, so the
 * time of day does not matter. Both moment tables must be in ascending order.
 */
#include "calendar/LunisolarCalendar.h"

#include "calendar/DayNumber.h"
#include "calendar/MomentTables.h"

#include <algorithm>

namespace tavrene {

namespace {

constexpr int kWinterSolsticeIndex = 18; // 270 degrees
// The last new moon bounds the month before it and starts none of its own.
constexpr std::size_t kMonthCount = kNewMoonMinutes.size() - 1;

// A 中気 is a term at a multiple of 30 degrees: an even index.
struct MonthTerms {
    bool hasPrincipalTerm = false;
    bool holdsWinterSolstice = false;
};

constexpr std::array<MonthTerms, kMonthCount> TermsOfMonths() {
    std::array<MonthTerms, kMonthCount> terms{};
    std::size_t month = 0;
    for (std::size_t entry = 0; entry < kSolarTermMinutes.size(); ++entry) {
        const int index = SolarTermIndexOfEntry(entry);
        if (index % 2 != 0) {
            continue;
        }
        const int day = JstDayOfMinute(kSolarTermMinutes[entry]);
        // Both tables ascend, so one pass suffices. A term on the day of a new moon goes to the
        // month beginning that day, even if its moment comes earlier.
        while (month < kMonthCount && day >= JstDayOfMinute(kNewMoonMinutes[month + 1])) {
            ++month;
        }
        if (month == kMonthCount) {
            break;
        }
        if (day >= JstDayOfMinute(kNewMoonMinutes[month])) {
            terms[month].hasPrincipalTerm = true;
            terms[month].holdsWinterSolstice |= index == kWinterSolsticeIndex;
        }
    }
    return terms;
}

// Numbers each span from one 11月 (the month holding 冬至) to the next: in a span of 13 months
// the first month without a 中気 is the leap month and repeats the number before it.
constexpr std::array<LunarMonthStart, kMonthCount> NumberMonths() {
    const std::array<MonthTerms, kMonthCount> terms = TermsOfMonths();
    std::array<LunarMonthStart, kMonthCount> months{};
    for (std::size_t i = 0; i < kMonthCount; ++i) {
        months[i].firstDay = JstDayOfMinute(kNewMoonMinutes[i]);
    }
    // kMonthCount stands for no 冬至 month seen yet; the months before the first one and after the
    // last get no number.
    std::size_t start = kMonthCount;
    for (std::size_t i = 0; i < kMonthCount; ++i) {
        if (!terms[i].holdsWinterSolstice) {
            continue;
        }
        if (start != kMonthCount) {
            // Twelve apart leaves 11 months in between, numbered 12, 1 .. 10; thirteen apart
            // leaves 12, so one must repeat a number.
            const bool leapYear = i - start == 13;
            // Starting as taken in an ordinary span keeps a month without a 中気 from being marked
            // leap there.
            bool leapTaken = !leapYear;
            int number = 11;
            months[start].number = 11;
            for (std::size_t m = start + 1; m < i; ++m) {
                if (!leapTaken && !terms[m].hasPrincipalTerm) {
                    leapTaken = true;
                    months[m].leap = 1;
                } else {
                    number = number % 12 + 1;
                }
                months[m].number = static_cast<std::int8_t>(number);
            }
        }
        start = i;
        months[i].number = 11;
    }
    return months;
}

constexpr std::array<LunarMonthStart, kMonthCount> kLunarMonths = NumberMonths();

// The whole display range lies inside numbered months.
static_assert(kLunarMonths.front().firstDay < DayNumber(1970, 1, 1));
static_assert(kLunarMonths.back().firstDay > DayNumber(2050, 12, 31));

} // namespace

const std::array<std::u16string_view, kRokuyoCount> RokuyoNames = {
    u"大安", u"赤口", u"先勝", u"友引", u"先負", u"仏滅",
};

// Entry i stands at 15 × i degrees from 春分: 冬至, entry 18, at 270.
const std::array<std::u16string_view, kSolarTermCount> SolarTermNames = {
    u"春分", u"清明", u"穀雨", u"立夏", u"小満", u"芒種", u"夏至", u"小暑",
    u"大暑", u"立秋", u"処暑", u"白露", u"秋分", u"寒露", u"霜降", u"立冬",
    u"小雪", u"大雪", u"冬至", u"小寒", u"大寒", u"立春", u"雨水", u"啓蟄",
};

const LunarMonthStart* FindLunarMonth(int dayNumber) {
    // The last month starting on or before the day; the last entry only bounds its forerunner.
    const auto after = std::upper_bound(
        kLunarMonths.begin(), kLunarMonths.end(), dayNumber,
        [](int day, const LunarMonthStart& month) { return day < month.firstDay; });
    if (after == kLunarMonths.begin() || after == kLunarMonths.end()) {
        return nullptr;
    }
    const LunarMonthStart* month = &*(after - 1);
    // A month outside the numbered spans counts as not found.
    return month->number == 0 ? nullptr : month;
}

LunarDate LunarDateOf(int dayNumber) {
    const LunarMonthStart* month = FindLunarMonth(dayNumber);
    if (month == nullptr) {
        return {};
    }
    return {month->number, month->leap != 0, dayNumber - month->firstDay + 1};
}

SolarTermDay NextSolarTermFrom(int dayNumber) {
    const auto at = std::lower_bound(
        kSolarTermMinutes.begin(), kSolarTermMinutes.end(), dayNumber,
        [](std::int32_t minutes, int day) { return JstDayOfMinute(minutes) < day; });
    if (at == kSolarTermMinutes.end()) {
        return {};
    }
    return {JstDayOfMinute(*at),
            SolarTermIndexOfEntry(static_cast<std::size_t>(at - kSolarTermMinutes.begin()))};
}

SolarTermDay SolarTermInEffect(int dayNumber) {
    // A term falling on the day itself is already in effect for the whole of that day.
    const auto after = std::upper_bound(
        kSolarTermMinutes.begin(), kSolarTermMinutes.end(), dayNumber,
        [](int day, std::int32_t minutes) { return day < JstDayOfMinute(minutes); });
    if (after == kSolarTermMinutes.begin()) {
        return {};
    }
    const std::size_t entry = static_cast<std::size_t>(after - kSolarTermMinutes.begin()) - 1;
    return {JstDayOfMinute(kSolarTermMinutes[entry]), SolarTermIndexOfEntry(entry)};
}

int SolarTermOn(int dayNumber) {
    // The search from a day includes the day itself, so equal days mean a term falls on it.
    const SolarTermDay next = NextSolarTermFrom(dayNumber);
    return next.day == dayNumber ? next.index : -1;
}

} // namespace tavrene
