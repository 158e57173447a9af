#pragma once
// A calendar's colour as 0xRRGGBB: from a vdir's color file or the calendar's COLOR or
// X-APPLE-CALENDAR-COLOR, else from a fixed palette by the calendar's position.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrene {

// Dark enough for small text on white (contrast 4.5:1 or more) and for black-and-white print,
// apart from each other in hue, and none the page's own red (Sundays, holidays) or blue
// (Saturdays).
inline constexpr std::array<std::uint32_t, 8> kCalendarPalette = {
    0x2E7D32, // green
    0x6A1B9A, // purple
    0xB45309, // amber brown
    0x00695C, // teal
    0xAD1457, // magenta
    0x37474F, // slate
    0x1A5276, // navy teal
    0x795548, // brown
};

// "#RRGGBB", "#RRGGBBAA" or a CSS colour name, with surrounding blanks; nothing else.
std::optional<std::uint32_t> ParseCalendarColor(std::string_view text);

// The palette's colour for the calendar at a position in the list, repeating after eight.
std::uint32_t PaletteColor(std::size_t position);

} // namespace tavrene
