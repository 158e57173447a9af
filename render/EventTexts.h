#pragma once
// The texts of the user's events, one function each, for the day cells, the hover tip and the
// screen reader: an event is worded in one place only.

#include "ical/Occurrence.h"
#include "ical/PageEvents.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrene {

// A timed event that began on an earlier day is marked so on the days it runs through:
// 「→夜行バス」. Its start time belongs to the first day; the arrow says the event was already
// running when the day began, and reads the same in colour and in black-and-white print. On its
// last day it reads with its end instead: 「〜3:00 夜間メンテナンス」.
inline constexpr char16_t kContinuedMark = u'→';
inline constexpr char16_t kUntilMark = u'〜';

// The title as one line: tabs and line breaks as spaces; 「(件名なし)」 when there is none.
std::u16string EventTitle(const Occurrence& occurrence);

// What a day's list shows of an occurrence on day (days since 1970-01-01): 「9:30 歯医者」 on
// the day a timed event starts, the title alone for an all-day event, 「〜6:00 夜行バス」 on the
// last day of a timed one begun earlier, the continued mark and the title on a day between.
std::u16string EventLineText(const Occurrence& occurrence, std::int64_t day);

// The part of EventLineText before the title: 「9:30 」, 「〜6:00 」, 「→」 or nothing.
std::u16string EventLinePrefix(const Occurrence& occurrence, std::int64_t day);

// The cell's last line when not every event fits: 「ほか 3 件」.
std::u16string MoreEventsText(int count);

// An occurrence's time as the tip shows it: 「9:30〜10:30」, 「9:30」 without length, 「終日」
// for one all-day day, 「3月1日〜3月3日」 for several, 「3月1日 22:00〜3月2日 6:00」 for a timed
// event over several days.
std::u16string EventSpanText(const Occurrence& occurrence);

// A day lists its first events in the tip and in what a screen reader hears, and counts the rest
// (「ほか N 件」): a rule that repeats every minute would otherwise make a tip taller than any
// screen.
inline constexpr std::size_t kMostListedEvents = 30;

// The tip's lines for a day's events, one an event: 「9:30〜10:30 歯医者（駅前）［仕事］」.
std::u16string EventsTipText(const PageEvents& events, const std::vector<const Occurrence*>& day);

// The screen reader's words for a day's events: 「予定 2 件: 9:30 歯医者、19:00 会食」; empty for
// none.
std::u16string EventsDescription(const std::vector<const Occurrence*>& onDay, std::int64_t day);

// A calendar colour (0xRRGGBB) darkened, hue kept, until text in it reads on white (a contrast
// of at least 4.5 : 1); a colour dark enough already is kept as it is.
std::uint32_t ReadableTextColor(std::uint32_t rgb);

} // namespace tavrene
