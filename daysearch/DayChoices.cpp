/*
 * Holds the ready-made choices of the day search and turns a set of choices into a DayQuery.
 */
#include "daysearch/DayChoices.h"

namespace tavrene {

namespace {

// Bit 0 is Sunday and bit 6 Saturday; the holiday bit adds holidays that fall on other weekdays.
constexpr WeekdaySet kWeekend = 1u << 0 | 1u << 6 | kHolidayBit;
constexpr RokuyoSet kTaian = 1u << 0;      // RokuyoNames
constexpr RokuyoSet kButsumetsu = 1u << 5; // RokuyoNames

} // namespace

// The values are positional, in the order of DayChoices: weekdays, rokuyo, include, includeAll,
// exclude, choku, shuku.
const std::array<DayPreset, kDayPresetCount> kDayPresets = {{
    {u"結婚式・結納（大安の土日祝）", {kWeekend, kTaian, 0, false, 0, 0, 0}},
    {u"開業・財布（一粒万倍日、不成就日を除く）",
     {0, 0, SenjitsuBit(Senjitsu::Ichiryumanbai), false, SenjitsuBit(Senjitsu::Fujoju), 0, 0}},
    {u"最上の吉日（一粒万倍日と天赦日）",
     {0, 0,
      static_cast<SenjitsuSet>(SenjitsuBit(Senjitsu::Ichiryumanbai) |
                               SenjitsuBit(Senjitsu::Tensha)),
      true, 0, 0, 0}},
    {u"引っ越し（三隣亡・仏滅を除く土日祝）",
     {kWeekend, static_cast<RokuyoSet>(kAnyRokuyo & ~kButsumetsu), 0, false,
      SenjitsuBit(Senjitsu::Sanrinbo), 0, 0}},
}};

DayQuery QueryOf(const DayChoices& choices, int firstDay, int lastDay) {
    DayQuery query;
    query.firstDay = firstDay;
    query.lastDay = lastDay;
    query.weekdays = choices.weekdays != 0 ? choices.weekdays : kAnyWeekday;
    query.rokuyo = choices.rokuyo != 0 ? choices.rokuyo : kAnyRokuyo;
    query.choku = choices.choku != 0 ? choices.choku : kAnyChoku;
    query.shuku = choices.shuku != 0 ? choices.shuku : kAnyShuku;
    // Passed on as it is, since zero already excludes nothing.
    query.notSenjitsu = choices.exclude;
    // With two kinds checked, すべて gives one entry holding both bits and いずれか gives two entries of
    // one bit each. With none checked the list stays empty.
    if (choices.include != 0 && choices.includeAll) {
        query.senjitsu.push_back(choices.include);
    } else {
        for (int kind = 0; kind < kSenjitsuCount; ++kind) {
            const SenjitsuSet bit = SenjitsuBit(static_cast<Senjitsu>(kind));
            if ((choices.include & bit) != 0) {
                query.senjitsu.push_back(bit);
            }
        }
    }
    return query;
}

} // namespace tavrene
