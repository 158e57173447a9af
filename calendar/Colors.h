#pragma once
// Colours as 24-bit values in blue-green-red order (0x00BBGGRR).

#include <cstdint>

namespace tavrene {

inline constexpr std::int32_t kColorBlack = 0x000000;
inline constexpr std::int32_t kColorWhite = 0xFFFFFF;
inline constexpr std::int32_t kColorRed = 0x0000FF;  // Sundays and holidays
inline constexpr std::int32_t kColorBlue = 0xFF0000; // Saturdays
inline constexpr std::int32_t kColorLime = 0x00FF00; // today's outline on the screen

} // namespace tavrene
