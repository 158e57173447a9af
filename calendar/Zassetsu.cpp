#include "calendar/Zassetsu.h"

#include "calendar/DayNumber.h"
#include "calendar/MomentTables.h"
#include "calendar/Sexagenary.h"

#include <algorithm>
#include <iterator>

namespace tavrene {

namespace {

// 二十四節気 indices (LunisolarCalendar.h).
constexpr int kShunbun = 0;  // 春分
constexpr int kRikka = 3;    // 立夏
constexpr int kRisshu = 9;   // 立秋
constexpr int kShubun = 12;  // 秋分
constexpr int kRitto = 15;   // 立冬
constexpr int kRisshun = 21; // 立春

constexpr int kTsuchinoe = 4; // the stem 戊
constexpr int kUshi = 1;      // the branch 丑
constexpr int kNoon = 720;    // minute of the day

// 雑節 a number of days from a solar term: 節分 the eve of 立春; 彼岸入り and 彼岸明け three days
// before and after 春分 and 秋分; 八十八夜, 二百十日 and 二百二十日 the 88th, 210th and 220th day
// counting 立春 as the first.
struct TermOffsetRule {
    Zassetsu kind;
    int term;
    int days;
};
constexpr TermOffsetRule kTermOffsetRules[] = {
    {Zassetsu::Setsubun, kRisshun, -1},     {Zassetsu::HiganIri, kShunbun, -3},
    {Zassetsu::HiganAke, kShunbun, 3},      {Zassetsu::HiganIri, kShubun, -3},
    {Zassetsu::HiganAke, kShubun, 3},       {Zassetsu::Hachijuhachiya, kRisshun, 87},
    {Zassetsu::Nihyakutoka, kRisshun, 209}, {Zassetsu::Nihyakuhatsuka, kRisshun, 219},
};

// 雑節 on the day the sun's apparent longitude reaches a value: 入梅 80°, 半夏生 100°.
struct LongitudeRule {
    Zassetsu kind;
    int degrees;
};
constexpr LongitudeRule kLongitudeRules[] = {{Zassetsu::Nyubai, 80}, {Zassetsu::Hangesho, 100}};

// 土用: from the day the sun reaches 297°, 27°, 117° or 207° (土用入り) to the eve of the 四立
// that follows (立春, 立夏, 立秋, 立冬). Its 丑 days are the 土用の丑の日.
struct DoyoRule {
    int degrees;
    int endTerm;
};
constexpr DoyoRule kDoyoRules[] = {{297, kRisshun}, {27, kRikka}, {117, kRisshu}, {207, kRitto}};

// 社日: the 戊 day nearest 春分 (春社) and 秋分 (秋社).
struct ShanichiRule {
    Zassetsu kind;
    int term;
};
constexpr ShanichiRule kShanichiRules[] = {{Zassetsu::SpringShanichi, kShunbun},
                                           {Zassetsu::AutumnShanichi, kShubun}};

// The 社日 under each tie rule.
struct ShanichiDays {
    std::int32_t byEquinoxMoment = -1;
    std::int32_t earlier = -1;
};

// Every day of one year that a rule above names.
struct ZassetsuYear {
    std::array<std::int32_t, std::size(kTermOffsetRules)> offsetDays{};
    std::array<std::int32_t, std::size(kLongitudeRules)> longitudeDays{};
    std::array<DayRange, std::size(kDoyoRules)> doyo{};
    std::array<ShanichiDays, std::size(kShanichiRules)> shanichi{};
};

constexpr int kFirstYear = kFirstSunLongitudeYear;
constexpr int kYearCount = kLastSunLongitudeYear - kFirstSunLongitudeYear + 1;

// The moment a solar term comes in a Gregorian year (each comes once a year).
constexpr std::int32_t TermMinute(int year, int term) {
    const std::int32_t start = FirstMinuteOfDay(DayNumber(year, 1, 1));
    auto entry = static_cast<std::size_t>(
        std::lower_bound(kSolarTermMinutes.begin(), kSolarTermMinutes.end(), start) -
        kSolarTermMinutes.begin());
    while (SolarTermIndexOfEntry(entry) != term) {
        ++entry;
    }
    return kSolarTermMinutes[entry];
}

constexpr int TermDay(int year, int term) {
    return JstDayOfMinute(TermMinute(year, term));
}

constexpr std::size_t SunLongitudeColumn(int degrees) {
    return static_cast<std::size_t>(
        std::find(kSunLongitudeDegrees.begin(), kSunLongitudeDegrees.end(), degrees) -
        kSunLongitudeDegrees.begin());
}

constexpr bool TableHoldsEveryLongitude() {
    bool holds = true;
    for (const LongitudeRule& rule : kLongitudeRules) {
        holds = holds && SunLongitudeColumn(rule.degrees) < kSunLongitudeDegrees.size();
    }
    for (const DoyoRule& rule : kDoyoRules) {
        holds = holds && SunLongitudeColumn(rule.degrees) < kSunLongitudeDegrees.size();
    }
    return holds;
}
static_assert(TableHoldsEveryLongitude(), "the generator must compute every longitude named");

constexpr int SunLongitudeDay(int year, int degrees) {
    const std::size_t row =
        static_cast<std::size_t>(year - kFirstYear) * kSunLongitudeDegrees.size();
    return JstDayOfMinute(kSunLongitudeMinutes[row + SunLongitudeColumn(degrees)]);
}

// The 戊 day nearest the equinox day; on a 癸 day the 戊 days five days either side are equally
// near, and the national almanac takes the one nearer the moment itself: the earlier when the
// equinox comes before noon.
constexpr ShanichiDays NearestTsuchinoeDays(std::int32_t equinoxMinute) {
    const int day = JstDayOfMinute(equinoxMinute);
    const int ahead = (kTsuchinoe - StemOf(SexagenaryIndexOfDay(day)) + 10) % 10;
    if (ahead != 5) {
        const int nearest = ahead < 5 ? day + ahead : day + ahead - 10;
        return {nearest, nearest};
    }
    return {MinuteOfDay(equinoxMinute) < kNoon ? day - 5 : day + 5, day - 5};
}

constexpr ZassetsuYear MakeYear(int year) {
    ZassetsuYear days;
    for (std::size_t i = 0; i < std::size(kTermOffsetRules); ++i) {
        days.offsetDays[i] = TermDay(year, kTermOffsetRules[i].term) + kTermOffsetRules[i].days;
    }
    for (std::size_t i = 0; i < std::size(kLongitudeRules); ++i) {
        days.longitudeDays[i] = SunLongitudeDay(year, kLongitudeRules[i].degrees);
    }
    for (std::size_t i = 0; i < std::size(kDoyoRules); ++i) {
        days.doyo[i] = {SunLongitudeDay(year, kDoyoRules[i].degrees),
                        TermDay(year, kDoyoRules[i].endTerm) - 1};
    }
    for (std::size_t i = 0; i < std::size(kShanichiRules); ++i) {
        days.shanichi[i] = NearestTsuchinoeDays(TermMinute(year, kShanichiRules[i].term));
    }
    return days;
}

constexpr std::array<ZassetsuYear, kYearCount> MakeYears() {
    std::array<ZassetsuYear, kYearCount> years{};
    for (int i = 0; i < kYearCount; ++i) {
        years[static_cast<std::size_t>(i)] = MakeYear(kFirstYear + i);
    }
    return years;
}

constexpr std::array<ZassetsuYear, kYearCount> kZassetsuYears = MakeYears();

const ZassetsuYear* YearRow(int year) {
    if (year < kFirstYear || year >= kFirstYear + kYearCount) {
        return nullptr;
    }
    return &kZassetsuYears[static_cast<std::size_t>(year - kFirstYear)];
}

constexpr bool Holds(const DayRange& range, int dayNumber) {
    return dayNumber >= range.first && dayNumber <= range.last;
}

// Marks the days of one year's rules that fall in the span of days.
class DayMarker {
  public:
    DayMarker(int firstDay, std::span<ZassetsuSet> sets) : first_(firstDay), sets_(sets) {}
    int First() const { return first_; }
    int Last() const { return first_ + static_cast<int>(sets_.size()) - 1; }
    void Mark(int dayNumber, Zassetsu kind) {
        if (dayNumber >= First() && dayNumber <= Last()) {
            sets_[static_cast<std::size_t>(dayNumber - first_)] |= ZassetsuBit(kind);
        }
    }

  private:
    int first_;
    std::span<ZassetsuSet> sets_;
};

void MarkYear(const ZassetsuYear& year, ShanichiTie tie, DayMarker& marker) {
    for (std::size_t i = 0; i < std::size(kTermOffsetRules); ++i) {
        marker.Mark(year.offsetDays[i], kTermOffsetRules[i].kind);
    }
    for (std::size_t i = 0; i < std::size(kLongitudeRules); ++i) {
        marker.Mark(year.longitudeDays[i], kLongitudeRules[i].kind);
    }
    for (const DayRange& doyo : year.doyo) {
        marker.Mark(doyo.first, Zassetsu::DoyoIri);
        const int last = std::min(doyo.last, marker.Last());
        for (int day = std::max(doyo.first, marker.First()); day <= last; ++day) {
            if (BranchOf(SexagenaryIndexOfDay(day)) == kUshi) {
                marker.Mark(day, Zassetsu::DoyoUshi);
            }
        }
    }
    for (std::size_t i = 0; i < std::size(kShanichiRules); ++i) {
        const ShanichiDays& days = year.shanichi[i];
        marker.Mark(tie == ShanichiTie::Earlier ? days.earlier : days.byEquinoxMoment,
                    kShanichiRules[i].kind);
    }
}

} // namespace

const std::array<std::u16string_view, kZassetsuCount> ZassetsuNames = {
    u"節分", u"彼岸入り", u"彼岸明け", u"社日",         u"社日",     u"八十八夜",
    u"入梅", u"半夏生",   u"土用入り", u"土用の丑の日", u"二百十日", u"二百二十日",
};

void ZassetsuOfDays(int firstDay, std::span<ZassetsuSet> sets, ShanichiTie tie) {
    std::fill(sets.begin(), sets.end(), ZassetsuSet{0});
    if (sets.empty()) {
        return;
    }
    DayMarker marker(firstDay, sets);
    for (int year = YearOfDayNumber(firstDay); year <= YearOfDayNumber(marker.Last()); ++year) {
        if (const ZassetsuYear* row = YearRow(year)) {
            MarkYear(*row, tie, marker);
        }
    }
}

ZassetsuSet ZassetsuOn(int dayNumber, ShanichiTie tie) {
    ZassetsuSet set = 0;
    ZassetsuOfDays(dayNumber, {&set, 1}, tie);
    return set;
}

DayRange DoyoHolding(int dayNumber) {
    const ZassetsuYear* year = YearRow(YearOfDayNumber(dayNumber));
    if (year == nullptr) {
        return {};
    }
    for (const DayRange& doyo : year->doyo) {
        if (Holds(doyo, dayNumber)) {
            return doyo;
        }
    }
    return {};
}

} // namespace tavrene
