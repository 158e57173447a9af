#pragma once
// Where a day cell lists its events: rows of small text below what the cell already shows
// (DayCellLayout), each row a coloured mark and a line, clipped to its row; when not every
// event fits, the last row reads 「ほか N 件」. In cell pixels at 100 %, as DayCellLayout.

#include "platform/DialogFont.h"
#include "render/DayCellLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrene {

// At 100 % the lines are as tall as the dialogs' text.
inline constexpr int kEventTextHeight = kDialogFontPixelSize;
inline constexpr int kEventRowsBottom = rokuyoBox.bottom; // clear of the focus frame
// A row narrowed by what stands beside it (the 六曜) is used for a title only when it keeps at
// least this many of the title's characters (all of a shorter one).
inline constexpr int kEventTitleKept = 4;
inline constexpr char16_t kEllipsis = u'…';

// The lines' sizes in page pixels. A page shown larger than 100 % draws them at the smallest
// height that is still kEventTextHeight screen pixels or more, so that a taller cell holds more
// lines rather than only larger ones.
struct EventMetrics {
    int textHeight = kEventTextHeight;
    int LineStep() const { return textHeight + 1; }
    int MarkSize() const { return (textHeight + 1) / 2; } // the calendar's square
    int TextIndent() const { return MarkSize() + 2; }     // the text after it
    int MinRowWidth() const { return TextIndent() + 2 * textHeight; }
};

EventMetrics EventMetricsAtZoom(int zoomPercent);

// One event as the cell lists it.
struct EventEntry {
    std::u16string text;        // EventLineText
    std::uint32_t color = 0;    // the calendar's, 0xRRGGBB
    std::size_t titleStart = 0; // where its title begins (after EventLinePrefix)
};

struct EventLine {
    LayoutBox row;           // the line's room in the cell; nothing is drawn outside it
    LayoutBox mark;          // the calendar's square; empty for 「ほか N 件」
    int textLeft = 0;        // the text's top-left corner is (textLeft, row.top)
    std::u16string text;     // cut to the row at a character, ending in 「…」 when cut
    std::uint32_t color = 0; // the mark's colour
    bool more = false;       // 「ほか N 件」
};

// The rows left for events in a cell laid out so: from under the lowest text that starts at
// the cell's left down to the bottom, each as wide as the texts beside it allow; rows too narrow
// for a title are left out.
std::vector<LayoutBox> EventRows(const DayCellLayout& layout, const EventMetrics& metrics = {});

// The lines of a day's entries in the rows, in order, one a row while each keeps enough of its
// title (kEventTitleKept); when not all are listed so, the last line used tells how many are
// not: the row after the listed ones, or the one before when 「ほか N 件」 is too wide for it.
std::vector<EventLine> LayOutEventLines(const std::vector<LayoutBox>& rows,
                                        const std::vector<EventEntry>& entries,
                                        const EventMetrics& metrics = {});

// The day's events in a cell of source's month as the page lists them; none without events.
std::vector<EventLine> EventLinesOfCell(const PageSource& source, const DayCell& cell,
                                        const EventMetrics& metrics = {});

// The day (since 1970-01-01) of a cell of source's month.
std::int64_t DayOfCell(const PageSource& source, const DayCell& cell);

// text when it is no wider than width (CellTextWidth), else its longest start that is, with
// 「…」, cut between characters.
std::u16string FitText(const std::u16string& text, int width, int height);

} // namespace tavrene
