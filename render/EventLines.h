#pragma once
// Where a day cell lists its events: rows of small text below what the cell already shows
// (DayCellLayout), each row a coloured mark and a line, clipped to its row; when not every
// event fits, the last row reads 「ほか N 件」. In cell pixels at 100 %, as DayCellLayout.

#include "render/DayCellLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrene {

inline constexpr int kEventTextHeight = 10;
inline constexpr int kEventLineStep = kEventTextHeight + 2;
inline constexpr int kEventMarkSize = 6;                    // the calendar's square
inline constexpr int kEventTextIndent = kEventMarkSize + 2; // the text after it
inline constexpr int kEventRowsBottom = rokuyoBox.bottom;   // clear of the focus frame
inline constexpr int kEventMinRowWidth = kEventTextIndent + 2 * kEventTextHeight;

// One event as the cell lists it.
struct EventEntry {
    std::u16string text;     // EventLineText
    std::uint32_t color = 0; // the calendar's, 0xRRGGBB
};

struct EventLine {
    LayoutBox row;           // the line's room in the cell; nothing is drawn outside it
    LayoutBox mark;          // the calendar's square; empty for 「ほか N 件」
    int textLeft = 0;        // the text's top-left corner is (textLeft, row.top)
    std::u16string text;     // cut to the row at a character
    std::uint32_t color = 0; // the mark's colour
    bool more = false;       // 「ほか N 件」
};

// The rows left for events in a cell laid out so: from under the lowest text that starts at
// the cell's left down to the bottom, each as wide as the texts beside it allow; rows too narrow
// for a title are left out.
std::vector<LayoutBox> EventRows(const DayCellLayout& layout);

// The lines of a day's entries in the rows: one a row while all fit, else the last row tells how
// many are not listed.
std::vector<EventLine> LayOutEventLines(const std::vector<LayoutBox>& rows,
                                        const std::vector<EventEntry>& entries);

// The day's events in a cell of source's month as the page lists them; none without events.
std::vector<EventLine> EventLinesOfCell(const PageSource& source, const DayCell& cell);

// The day (since 1970-01-01) of a cell of source's month.
std::int64_t DayOfCell(const PageSource& source, const DayCell& cell);

// The longest start of text no wider than width (CellTextWidth), cut between characters.
std::u16string FitText(const std::u16string& text, int width, int height);

} // namespace tavrene
