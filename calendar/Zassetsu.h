#pragma once
// The 雑節 of the days of 1970..2050 at JST, as the national almanac (暦要項) defines them, from
// the same moments and day rule as the 二十四節気.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavrene {

enum class Zassetsu : std::uint8_t {
    Setsubun,       // 節分
    HiganIri,       // 彼岸入り
    HiganAke,       // 彼岸明け
    SpringShanichi, // 社日 of spring (春社)
    AutumnShanichi, // 社日 of autumn (秋社)
    Hachijuhachiya, // 八十八夜
    Nyubai,         // 入梅
    Hangesho,       // 半夏生
    DoyoIri,        // 土用入り
    DoyoUshi,       // 土用の丑の日
    Nihyakutoka,    // 二百十日
    Nihyakuhatsuka, // 二百二十日
};
inline constexpr int kZassetsuCount = 12;

// The names as almanacs print them; both 社日 read 社日.
extern const std::array<std::u16string_view, kZassetsuCount> ZassetsuNames;

// A set of 雑節: bit 1 << kind.
using ZassetsuSet = std::uint16_t;

constexpr ZassetsuSet ZassetsuBit(Zassetsu kind) {
    return static_cast<ZassetsuSet>(1u << static_cast<unsigned>(kind));
}

// Which of two 戊 days, five days either side of an equinox on a 癸 day, is the 社日.
enum class ShanichiTie : std::uint8_t {
    ByEquinoxMoment, // the earlier when the equinox comes before noon JST, else the later
    Earlier,         // always the earlier, as some almanacs print it
};

// The 雑節 of the days firstDay, firstDay + 1, … one set a day; none outside 1970..2050.
void ZassetsuOfDays(int firstDay, std::span<ZassetsuSet> sets, ShanichiTie tie);

// The 雑節 of one day number.
ZassetsuSet ZassetsuOn(int dayNumber, ShanichiTie tie);

// Day numbers first..last, both included.
struct DayRange {
    int first = -1;
    int last = -1;
};

// The 土用 holding a day: from its 土用入り to the eve of the next 四立; first -1 if none.
DayRange DoyoHolding(int dayNumber);

} // namespace tavrene
