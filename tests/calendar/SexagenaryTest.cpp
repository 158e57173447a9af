/*
 * Checks the table of sixty sexagenary names twice: against the stem and branch tables it is made
 * of, and against entries written out by hand.
 */
#include "calendar/Sexagenary.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavrene;

TEST(Sexagenary, EveryEntryJoinsItsStemAndBranch) {
    // The stems repeat every 10 and the branches every 12, so the pairs repeat only after 60.
    // Index 13 takes stem 3 and branch 1: 丁 and 丑 make 丁丑.
    for (int i = 0; i < kSexagenaryCount; ++i) {
        const SexagenaryName& stem = HeavenlyStems[i % 10];
        const SexagenaryName& branch = EarthlyBranches[i % 12];
        EXPECT_EQ(SexagenaryNames[i].name, std::u16string(stem.name) + std::u16string(branch.name))
            << i;
        EXPECT_EQ(SexagenaryNames[i].reading,
                  std::u16string(stem.reading) + std::u16string(branch.reading))
            << i;
    }
}

TEST(Sexagenary, KnownEntries) {
    struct Case {
        int index;
        std::u16string_view name, reading;
    };
    const Case cases[] = {
        {0, u"甲子", u"きのえね"},      {3, u"丁卯", u"ひのとう"},    {13, u"丁丑", u"ひのとうし"},
        {29, u"癸巳", u"みずのとみ"},   {42, u"丙午", u"ひのえうま"}, {46, u"庚戌", u"かのえいぬ"},
        {54, u"戊午", u"つちのえうま"}, {59, u"癸亥", u"みずのとい"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SexagenaryNames[c.index].name, c.name) << c.index;
        EXPECT_EQ(SexagenaryNames[c.index].reading, c.reading) << c.index;
    }
}
