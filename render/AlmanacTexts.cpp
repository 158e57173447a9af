/*
 * Puts the almanac's numbers for a day into Japanese text, from short cell labels to full
 * explanations. Names come from fixed tables through one bounds-checked lookup, and an empty text
 * is the common answer for a value that is absent or out of range. The longer texts are joined
 * from the shorter ones and test for that emptiness, so a missing part drops its whole entry and
 * leaves no fragment behind.
 */
#include "render/AlmanacTexts.h"

#include "calendar/Choku.h"
#include "calendar/EraText.h"
#include "calendar/Shuku.h"

#include <array>
#include <chrono>

namespace tavrene {

namespace {

// Labels short enough for four or five to share a cell, as pocket almanacs abbreviate them.
constexpr std::array<std::u16string_view, kSenjitsuCount> kSenjitsuLabels = {
    u"万倍", u"天赦", u"不成就", u"三隣亡", u"八専",   u"十方暮",
    u"天一", u"甲子", u"庚申",   u"己巳",   u"寅の日", u"巳の日",
};

// How each 雑節 is found (Zassetsu.h); 社日 and 土用 depend on the day and are written out
// by ZassetsuRuleText.
constexpr std::array<std::u16string_view, kZassetsuCount> kZassetsuRules = {
    u"立春の前日",
    u"",
    u"",
    u"春分に最も近い戊の日",
    u"秋分に最も近い戊の日",
    u"立春から数えて88日目",
    u"太陽黄経80度の日",
    u"太陽黄経100度の日",
    u"",
    u"",
    u"立春から数えて210日目",
    u"立春から数えて220日目",
};

// Negative indexes count as out of range too, so callers can pass a kind or phase unchecked. The
// view points into the table, which must outlive it.
template <typename Table> std::u16string_view Entry(const Table& table, int index) {
    if (index < 0 || index >= static_cast<int>(table.size())) {
        return {};
    }
    return table[static_cast<std::size_t>(index)];
}

std::chrono::year_month_day DateOf(int dayNumber) {
    using namespace std::chrono;
    // Day number 2 is therefore 1 January 1900.
    constexpr sys_days epoch = year{1899} / December / 30; // day number 0 (DayNumber.h)
    return year_month_day(epoch + days(dayNumber));
}

// 「7月20日」
std::u16string MonthDayText(int dayNumber) {
    const std::chrono::year_month_day date = DateOf(dayNumber);
    return DecimalText(static_cast<int>(static_cast<unsigned>(date.month()))) + u"月" +
           DecimalText(static_cast<int>(static_cast<unsigned>(date.day()))) + u"日";
}

std::u16string DoyoSpanText(int dayNumber) {
    const DayRange doyo = DoyoHolding(dayNumber);
    // A negative first day is taken as no 土用 around this day.
    if (doyo.first < 0) {
        return {};
    }
    return MonthDayText(doyo.first) + u" 〜 " + MonthDayText(doyo.last);
}

// Holds for 0 to 99 only: 5 gives "05".
std::u16string TwoDigits(int value) {
    return std::u16string(1, static_cast<char16_t>(u'0' + value / 10)) +
           static_cast<char16_t>(u'0' + value % 10);
}

} // namespace

std::u16string_view SenjitsuLabel(int kind) {
    return Entry(kSenjitsuLabels, kind);
}

std::u16string_view SenjitsuName(int kind) {
    return Entry(SenjitsuNames, kind);
}

std::u16string_view ZassetsuName(int kind) {
    return Entry(ZassetsuNames, kind);
}

// Minute 545 of the day reads 9:05, the hour without a leading zero. An unknown phase or a minute
// outside the day gives an empty text, which the callers take as no phase.
std::u16string MoonPhaseText(const MoonPhaseTime& phase) {
    const std::u16string_view name = Entry(MoonPhaseNames, phase.phase);
    if (name.empty() || phase.minuteOfDay < 0 || phase.minuteOfDay >= 24 * 60) {
        return {};
    }
    return std::u16string(name) + u' ' + DecimalText(phase.minuteOfDay / 60) + u':' +
           TwoDigits(phase.minuteOfDay % 60);
}

// 148 tenths read "月齢 14.8"; a negative value means no age and gives an empty text.
std::u16string MoonAgeText(int tenths) {
    if (tenths < 0) {
        return {};
    }
    return u"月齢 " + DecimalText(tenths / 10) + u'.' + DecimalText(tenths % 10);
}

// The age is only ever added to a phase: on a day without one the text stays empty, even when the
// age is known.
std::u16string MoonPhaseTipText(const AlmanacDay& day) {
    std::u16string text = MoonPhaseText(day.moonPhase);
    const std::u16string age = MoonAgeText(day.noonMoonAgeTenths);
    if (!text.empty() && !age.empty()) {
        text += u' ' + age;
    }
    return text;
}

// Both names or nothing: one alone would not show which of the two it is.
std::u16string ChokuShukuText(const AlmanacDay& day) {
    const std::u16string_view choku = Entry(ChokuNames, day.choku);
    const std::u16string_view shuku = Entry(ShukuNames, day.shuku);
    if (choku.empty() || shuku.empty()) {
        return {};
    }
    return std::u16string(choku) + u' ' + std::u16string(shuku);
}

std::u16string ZassetsuRuleText(int kind, int dayNumber) {
    // The month decides which equinox is named: January to June take the spring one, July to
    // December the autumn one.
    const bool spring = static_cast<unsigned>(DateOf(dayNumber).month()) < 7;
    const std::u16string equinox = spring ? u"春分" : u"秋分";
    switch (static_cast<Zassetsu>(kind)) {
    case Zassetsu::HiganIri:
        return equinox + u"の3日前";
    case Zassetsu::HiganAke:
        return equinox + u"の3日後";
    case Zassetsu::DoyoIri:
    case Zassetsu::DoyoUshi: {
        const std::u16string span = DoyoSpanText(dayNumber);
        if (span.empty()) {
            return {};
        }
        return kind == static_cast<int>(Zassetsu::DoyoIri) ? u"土用入り " + span
                                                           : u"土用 " + span + u" の丑の日";
    }
    default:
        // These rules do not depend on the day; a kind outside the table gives an empty text.
        return std::u16string(Entry(kZassetsuRules, kind));
    }
}

// Explains only the chosen kinds whose label differs from the full name, since the others explain
// themselves. The wide space goes in before each entry but the first, so none is left at the end.
std::u16string SenjitsuKeyText(SenjitsuSet kinds) {
    std::u16string key;
    for (int kind = 0; kind < kSenjitsuCount; ++kind) {
        if (((kinds >> kind) & 1) == 0 || SenjitsuLabel(kind) == SenjitsuName(kind)) {
            continue;
        }
        if (!key.empty()) {
            key += u'　';
        }
        key += std::u16string(SenjitsuLabel(kind)) + u'＝' + std::u16string(SenjitsuName(kind));
    }
    return key;
}

// The order of the steps is the order of the list, and within 雑節 and 選日 the items follow the
// kind's number.
std::vector<AlmanacItem> AlmanacItemsOfDay(const AlmanacDay& day, const AlmanacLayers& layers) {
    std::vector<AlmanacItem> items;
    // The flag stands in the loop's condition, so a hidden layer ends the loop before its first
    // round.
    for (int kind = 0; layers.zassetsu && kind < kZassetsuCount; ++kind) {
        if ((day.zassetsu >> kind) & 1) {
            items.push_back({u"雑節", std::u16string(ZassetsuName(kind))});
        }
    }
    const std::u16string phase = MoonPhaseText(day.moonPhase);
    if (layers.moon && !phase.empty()) {
        items.push_back({u"月相", phase, day.moonPhase.minuteOfDay});
    }
    for (int kind = 0; kind < kSenjitsuCount; ++kind) {
        // The shift binds tighter than the last mask, so this tests one bit of the kinds that the
        // day has and the page shows. A hidden layer is 0 and matches nothing, so no separate flag
        // is needed.
        if ((day.senjitsu & layers.senjitsu) >> kind & 1) {
            items.push_back({u"選日", std::u16string(SenjitsuName(kind))});
        }
    }
    const std::u16string chokuShuku = ChokuShukuText(day);
    if (layers.chokuShuku && !chokuShuku.empty()) {
        items.push_back({u"十二直・二十八宿", chokuShuku});
    }
    return items;
}

} // namespace tavrene
