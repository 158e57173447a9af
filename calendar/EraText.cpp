/*
 * Turns numbers into plain digits and Western years into Japanese era years, by subtracting the
 * year before each era began.
 */
#include "calendar/EraText.h"

namespace tavrene {

std::u16string DecimalText(int value) {
    std::u16string digits;
    // The body runs once even for 0, which gives "0".
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    return digits;
}

namespace {

std::u16string EraYear(std::u16string_view era, int eraYear) {
    std::u16string text(era);
    text += eraYear == 1 ? std::u16string(u"元") : DecimalText(eraYear);
    text += u'年';
    return text;
}

} // namespace

std::u16string MakeEraText(int year) {
    // 令和 from 1 May 2019, 平成 from 8 January 1989, 昭和 before.
    if (year >= 2020) {
        // 2020 - 2018 gives 令和2年; 2019 itself needs two names below.
        return EraYear(u"令和", year - 2018);
    }
    if (year == 2019) {
        return u"令和元年, 平成31年";
    }
    if (year >= 1990) {
        return EraYear(u"平成", year - 1988);
    }
    if (year == 1989) {
        return u"平成元年, 昭和64年";
    }
    return EraYear(u"昭和", year - 1925);
}

} // namespace tavrene
