#pragma once
// Where each text of a day cell goes, as boxes in the cell at 100 %: the places fixed by the
// layout (PageLayout.h) and the almanac's, which flow into the room those leave. The renderer
// draws the almanac's at these boxes, the hover tip looks in them, and the tests measure them.

#include "render/PageLayout.h"
#include "render/PageRenderer.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavrene {

enum class CellPart : std::uint8_t {
    DayNumber,
    Holiday,
    DaySexagenary,
    SolarTerm,
    Rokuyo,
    Zassetsu,   // kind: the Zassetsu
    Moon,       // the phase's disc
    Senjitsu,   // kind: the Senjitsu, shown as its label
    ChokuShuku, // 「建 牛」
    MoonTime,   // kind: the phase; 「満月 21:17」 on paper
};

struct CellPlace {
    CellPart part = CellPart::DayNumber;
    std::int8_t kind = 0;
    // From the cell's top-left corner; a text's top-left corner is the box's, and the box is as
    // wide as the text and one pixel taller than its character height.
    LayoutBox box;
};

struct DayCellLayout {
    std::array<CellPlace, 32> places{};
    int count = 0;
    int unplaced = 0; // texts that found no room; none for the days of 1970..2050
};

// The almanac's day for a cell of source's month, when the page shows any of it; else null.
const AlmanacDay* ShownAlmanacDay(const PageSource& source, const DayCell& cell);

// Every text the cell shows, in drawing order.
DayCellLayout LayOutDayCell(const PageSource& source, const DayCell& cell);

// The 選日 kinds whose labels the month's cells show, a bit per kind.
SenjitsuSet SenjitsuLabelsOnPage(const PageSource& source);

// The width of a text in the page face at a character height: full-width characters are one
// height wide, ASCII half of it (IPAGothic, as the face it stands in for).
int CellTextWidth(std::u16string_view text, int height);

} // namespace tavrene
