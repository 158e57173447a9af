#pragma once
// What a pointer move over the page does to the tip over the sexagenary names, the 六曜 and the
// 二十四節気.

#include "calendar/MonthGrid.h"
#include "render/PageRenderer.h"

#include <string>
#include <string_view>

namespace tavrene {

enum class TipAction {
    Keep, // leave the tip as it is, shown or hidden
    Hide,
    Show, // show the reading next to the pointer
};

struct TipDecision {
    TipAction action = TipAction::Keep;
    std::u16string_view reading; // hiragana, for Show over a sexagenary name
    // For Show over a 六曜: the day's 旧暦 date (lunarMonth 0 otherwise).
    int lunarMonth = 0;
    bool lunarLeap = false;
    int lunarDay = 0;
    // For Show over a 二十四節気 name: the term, its day and its minute (solarTerm -1 otherwise).
    int solarTerm = -1;
    int termMonth = 0;
    int termDay = 0;
    int termMinute = 0;
    // For Show over the almanac: the whole text (a phase and its 正午月齢, a 選日's full name, a
    // 雑節's rule).
    std::u16string text = {};
};

// The tip's text for a Show: the almanac's text, the reading, the 旧暦 date as 「旧暦 11月9日」,
// 「旧暦 閏11月1日」, or a 二十四節気's moment as 「大雪 12月7日 0時17分」.
std::u16string TipText(const TipDecision& decision);

// The hit test of a pointer at (x, y) in page pixels, with gridTop as last drawn. With the
// sexagenary names and the 六曜 off the tip is left alone: nothing is on the page to explain.
TipDecision HitTestHoverTip(const MonthGrid& grid, bool showEto, int gridTop, int x, int y,
                            bool showRokuyo = false, bool showSekki = false);

} // namespace tavrene

namespace tavrene {

// The same for the page as source shows it, the almanac's layers included: over a phase its time
// and the day's 正午月齢 (「満月 21:17 月齢 14.3」), over a day number with the moon shown that
// 正午月齢, over a 選日 label its full name, over a 雑節 how it is found. Anywhere over a day with
// the user's events, those follow (EventsTipText), after what the place shows.
TipDecision HitTestHoverTip(const PageSource& source, int gridTop, int x, int y);

} // namespace tavrene
