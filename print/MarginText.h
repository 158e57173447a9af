#pragma once
// Margins as the page setup dialog shows and reads them: tenths of a millimetre written as
// millimetres with one decimal ("15.0"), and the rule of one click on a margin's arrows.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrene {

inline constexpr std::int32_t kMaxMargin = 4000; // 400.0 mm

// The margin a text gives, in tenths of a millimetre, held between lowerLimit and kMaxMargin;
// 0 for an empty or malformed text. Blanks and control characters around it are ignored; at
// most three digits before the point are accepted, and only the first decimal is read.
std::int32_t ParseMarginText(std::u16string_view text, std::int32_t lowerLimit);

// The value as "%3.1f" of value * 0.1 writes it, with '.' whatever the locale.
std::u16string FormatMargin(std::int32_t tenths);

// The margin after a click on an arrow of an up-down that is not bound to its edit:
// typed is ParseMarginText of the edit, after the up-down's position once it stepped, before
// its position before. The up-down's position follows the result.
std::int32_t MarginAfterClick(std::int32_t typed, std::int32_t after, std::int32_t before,
                              std::int32_t lowerLimit);

} // namespace tavrene
