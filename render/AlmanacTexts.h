#pragma once
// The almanac's texts as the page, its tips and its reading aloud give them; each formatted
// here only.

#include "calendar/Almanac.h"

#include <string>
#include <string_view>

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

} // namespace tavrene
