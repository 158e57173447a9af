#pragma once
// The almanac's texts as the page, its tips and its reading aloud give them; each formatted
// here only.

#include "calendar/Almanac.h"
#include "render/AlmanacLayers.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrene {

// A 選日's label in the day cell: 「万倍」 for 一粒万倍日, 「不成就」 for 不成就日; its full name
// is SenjitsuNames'.
std::u16string_view SenjitsuLabel(int kind);
std::u16string_view SenjitsuName(int kind);
std::u16string_view ZassetsuName(int kind);

// A phase and its time: 「満月 21:17」; empty for a day without one.
std::u16string MoonPhaseText(const MoonPhaseTime& phase);
// A day's 正午月齢: 「月齢 14.3」; empty outside the table.
std::u16string MoonAgeText(int noonMoonAgeTenths);
// The tip over a phase and its reading aloud: 「満月 21:17 月齢 14.3」, with the day's 正午月齢.
std::u16string MoonPhaseTipText(const AlmanacDay& day);

// 十二直 and 二十八宿 as one text: 「建 牛」; empty outside the table.
std::u16string ChokuShukuText(const AlmanacDay& day);

// How a 雑節 of the day dayNumber is found, in words, for its tip: 「秋分に最も近い戊の日」,
// 「土用入り 7月20日 〜 8月6日」.
std::u16string ZassetsuRuleText(int kind, int dayNumber);

// The key to the 選日 labels of kinds that abbreviate their name, in the kinds' order:
// 「万倍＝一粒万倍日　天一＝天一天上」; empty when none of them is among kinds.
std::u16string SenjitsuKeyText(SenjitsuSet kinds);

// One thing of the almanac on a day, as a list of the day (the agenda) gives it: the layer's
// name (「雑節」, 「月相」, 「選日」, 「十二直・二十八宿」) and the page's text for it, 選日 by
// their full names; a phase with its time as its tip gives it, minuteOfDay its minute.
struct AlmanacItem {
    std::u16string_view layer;
    std::u16string text;
    int minuteOfDay = -1; // -1: for the whole day
};

// The day's items that layers show, in the order 雑節, 月相, 選日, 十二直・二十八宿.
std::vector<AlmanacItem> AlmanacItemsOfDay(const AlmanacDay& day, const AlmanacLayers& layers);

} // namespace tavrene
