/*
 * Checks the era text of single years: one era normally, but in a year of change the new era's 元年
 * comes first, then the old era's last year.
 */
#include "calendar/EraText.h"

#include <gtest/gtest.h>

using namespace tavrene;

TEST(EraText, YearsAcrossTheEras) {
    struct Case {
        int year;
        std::u16string_view text;
    };
    const Case cases[] = {
        {1970, u"昭和45年"}, {1988, u"昭和63年"}, {1989, u"平成元年, 昭和64年"}, {1990, u"平成2年"},
        {2013, u"平成25年"}, {2018, u"平成30年"}, {2019, u"令和元年, 平成31年"}, {2020, u"令和2年"},
        {2026, u"令和8年"},  {2050, u"令和32年"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeEraText(c.year), c.text) << c.year;
    }
}
