#pragma once
// What a pointer move over the page does to the tip over the sexagenary names.

#include "calendar/MonthGrid.h"

#include <string_view>

namespace tavrene {

enum class TipAction {
    Keep, // leave the tip as it is, shown or hidden
    Hide,
    Show, // show the reading next to the pointer
};

struct TipDecision {
    TipAction action = TipAction::Keep;
    std::u16string_view reading; // hiragana, for Show
};

// The hit test of a pointer at (x, y) in page pixels, with gridTop as last drawn. With the
// sexagenary names off the tip is left alone: nothing of them is on the page to explain.
TipDecision HitTestHoverTip(const MonthGrid& grid, bool showEto, int gridTop, int x, int y);

} // namespace tavrene
