// The section [Calendars]: what a hand-edited or damaged section reads as, and how saving a
// shorter or longer list rewrites it without touching the rest of the file.

#include "settings/CalendarSection.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tavrene {
namespace {

// The section under test follows another one, as it would in a real file. Text that does not parse
// yields an entry no case expects, so the comparison fails with a readable value instead of
// reading an empty optional.
std::vector<CalendarSource> Read(const std::string& section) {
    const std::optional<IniText> text = ParseIniText("[Option]\nEto=1\n[Calendars]\n" + section);
    return text ? ReadCalendarSection(*text) : std::vector<CalendarSource>{{"parse failed", 0}};
}

// One section body, without its header line, and the list it must read as. The label names the
// case in failure messages.
struct SectionCase {
    const char* what;
    std::string section;
    std::vector<CalendarSource> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SectionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SectionCase& c, std::ostream* os) {
    *os << c.what;
}

class CalendarSectionReadTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(CalendarSectionReadTest, ReadsTheSoundEntries) {
    EXPECT_EQ(Read(GetParam().section), GetParam().expected) << GetParam().what;
}

// Count is an upper bound on the entry numbers, not a promise: with 2000000000 and only Path1 and
// Path3 present, the gap is skipped and both are read, while Count=1 hides Path2. A missing or
// negative count reads as no entries. A repeated path keeps its first entry, so /a stays hidden
// although Shown2 is 1. Damaged optional values fall back to their defaults without costing the
// entry; #-12345 has the length of a colour but a sign among its digits.
INSTANTIATE_TEST_SUITE_P(
    Sections, CalendarSectionReadTest,
    ::testing::Values(
        SectionCase{"two entries",
                    "Count=2\nPath1=/a\nShown1=1\nPath2=/b b\nShown2=0\n",
                    {{"/a", 1}, {"/b b", 0}}},
        SectionCase{"no count", "Path1=/a\nShown1=1\n", {}},
        SectionCase{"count not a number", "Count=two\nPath1=/a\n", {}},
        SectionCase{"negative count", "Count=-1\nPath1=/a\n", {}},
        SectionCase{"count beyond 64 bits", "Count=99999999999999999999\nPath1=/a\n", {{"/a", 1}}},
        SectionCase{"count beyond the entries",
                    "Count=2000000000\nPath1=/a\nPath3=/c\n",
                    {{"/a", 1}, {"/c", 1}}},
        SectionCase{"count below the entries", "Count=1\nPath1=/a\nPath2=/b\n", {{"/a", 1}}},
        SectionCase{
            "missing and empty paths", "Count=3\nPath2=\nShown1=0\nPath3=/c\n", {{"/c", 1}}},
        SectionCase{"relative path", "Count=2\nPath1=cal\nPath2=~/cal\n", {}},
        SectionCase{"not UTF-8", "Count=2\nPath1=/\x97\x5C\nPath2=/\xC3(\n", {}},
        SectionCase{"UTF-8 path", "Count=1\nPath1=/home/u/予定\n", {{"/home/u/予定", 1}}},
        SectionCase{
            "repeated path", "Count=2\nPath1=/a\nShown1=0\nPath2=/a\nShown2=1\n", {{"/a", 0}}},
        SectionCase{"shown is off only at 0",
                    "Count=3\nPath1=/a\nShown1=yes\nPath2=/b\nShown2=0\nPath3=/c\n",
                    {{"/a", 1}, {"/b", 0}, {"/c", 1}}},
        SectionCase{"keys in any case", "COUNT=1\npath1=/a\nSHOWN1=0\n", {{"/a", 0}}},
        SectionCase{"a pattern, a name and a colour",
                    "Count=1\nPath1=/c/*\nDiscover1=1\nName1=仕事 用\nColor1=#1e90FF\n",
                    {{"/c/*", 1, 1, "仕事 用", 0x1E90FF}}},
        SectionCase{"names and colours that cannot be kept are the calendar's own",
                    "Count=4\nPath1=/a\nName1=\nColor1=1E90FF\nPath2=/b\nName2=\x97\x5C\n"
                    "Color2=#12345\nPath3=/c\nColor3=#GGGGGG\nPath4=/d\nDiscover4=yes\n"
                    "Color4=#-12345\n",
                    {{"/a", 1}, {"/b", 1}, {"/c", 1}, {"/d", 1}}},
        SectionCase{"read-only as chosen, else unset",
                    "Count=4\nPath1=/a\nReadOnly1=1\nPath2=/b.ics\nReadOnly2=0\nPath3=/c\n"
                    "ReadOnly3=yes\nPath4=/d\nReadOnly4=\n",
                    {{"/a", 1, 0, "", std::nullopt, 1},
                     {"/b.ics", 1, 0, "", std::nullopt, 0},
                     {"/c", 1},
                     {"/d", 1}}}));

TEST(CalendarSectionTest, PathsThatCannotBeKeptAreRecognised) {
    // Refused are paths that are not absolute, hold a control character, end in a space or are not
    // valid UTF-8. A line break would let the rest of the path become a line of its own in the
    // file.
    for (const char* path : {"", "relative", "/a\nb", "/a\rb", "/tab\tin", "/ends ", "/\xFF"})
        EXPECT_FALSE(StorableCalendarPath(path)) << path;
    // Characters that mean something elsewhere in an INI file, such as = ; and #, are fine inside
    // a path, as are inner spaces.
    for (const char* path : {"/", "/a b", "/home/u/予定.ics", "/x=y;#z"})
        EXPECT_TRUE(StorableCalendarPath(path)) << path;
}

// Gives a test its own temporary directory, so a settings file exists there only once the test has
// written or saved one.
class CalendarSectionFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path() const { return SettingsFilePath(dir_.path()); }

    // The file is opened without text translation, so the \r\n line ends in the tests reach it
    // unchanged. A failed assertion here leaves only this function; the calling test continues.
    void write(const std::string& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }

    // A file that cannot be opened reads as an empty string.
    std::string read() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    // Saves the calendars into the file as it is and reads them back.
    std::vector<CalendarSource> saveAndLoad(const std::vector<CalendarSource>& calendars) {
        // Loading first fills the other settings from the file, so the save changes nothing but
        // the calendars. The checks are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        AppSettings settings;
        EXPECT_TRUE(LoadSettings(path(), settings));
        settings.calendars = calendars;
        EXPECT_TRUE(SaveSettings(path(), settings));
        // A fresh object makes sure the result comes from the file and not from the settings just
        // saved.
        AppSettings loaded;
        EXPECT_TRUE(LoadSettings(path(), loaded));
        return loaded.calendars;
    }

    QTemporaryDir dir_;
};

TEST_F(CalendarSectionFileTest, ShorterAndLongerListsRewriteOnlyTheSection) {
    // Entry 2 has no Shown line and must read as shown. The comment and Other=x inside the section
    // stand for lines that belong to no entry and have to survive every save.
    const std::string before = "; mine\r\n[Form]\r\nLeft=3\r\n[Calendars]\r\n; kept\r\n"
                               "Count=3\r\nPath1=/old1\r\nShown1=1\r\nPath2=/old2\r\n"
                               "Other=x\r\nPath3=/old3\r\nShown3=0\r\n[Print]\r\nMtop=9\r\n";
    write(before);
    AppSettings settings;
    ASSERT_TRUE(LoadSettings(path(), settings));
    ASSERT_EQ(settings.calendars,
              (std::vector<CalendarSource>{{"/old1", 1}, {"/old2", 1}, {"/old3", 0}}));

    const std::vector<CalendarSource> one{{"/new", 0}};
    EXPECT_EQ(saveAndLoad(one), one);
    const std::string afterOne = read();
    // Entry 1 is rewritten where it stood, and the lines of entries 2 and 3 disappear from both
    // sides of Other=x.
    EXPECT_NE(afterOne.find("[Calendars]\r\n; kept\r\nCount=1\r\nPath1=/new\r\nShown1=0\r\n"
                            "Other=x\r\n[Print]\r\nMtop=9\r\n"),
              std::string::npos)
        << afterOne;
    EXPECT_TRUE(afterOne.starts_with("; mine\r\n[Form]\r\nLeft=3\r\n")) << afterOne;
    EXPECT_EQ(afterOne.find("old"), std::string::npos) << afterOne;

    const std::vector<CalendarSource> three{{"/x", 1}, {"/y", 0}, {"/z", 1}};
    EXPECT_EQ(saveAndLoad(three), three);
    // Entry 1 keeps its place before Other=x, while the added entries go to the end of the
    // section, ahead of [Print].
    EXPECT_NE(read().find("Shown1=1\r\nOther=x\r\nPath2=/y\r\nShown2=0\r\nPath3=/z\r\nShown3=1"
                          "\r\n[Print]"),
              std::string::npos)
        << read();

    // An existing section is kept for an empty list, with Count=0 and no entry lines.
    EXPECT_TRUE(saveAndLoad({}).empty());
    EXPECT_NE(read().find("[Calendars]\r\n; kept\r\nCount=0\r\nOther=x\r\n[Print]"),
              std::string::npos)
        << read();
}

TEST_F(CalendarSectionFileTest, NamesColoursAndPatternsAreKeptAndRemovedWithTheirEntry) {
    // The stale name and colour belong to entry 1, which the save replaces, so they must not pass
    // to the new calendar with that number.
    write("[Calendars]\nCount=1\nPath1=/old\nName1=stale\nColor1=#000000\n");
    const std::vector<CalendarSource> chosen{{"/c/*", 0, 1, "家族", 0x00FF7F, 1},
                                             {"/b", 1, 0, "", std::nullopt, 0}};
    EXPECT_EQ(saveAndLoad(chosen), chosen);
    // The line break on both sides makes each search match a whole line. The colour must be
    // written with six digits, leading zeros included.
    for (const char* line : {"\nDiscover1=1\n", "\nName1=家族\n", "\nColor1=#00FF7F\n",
                             "\nReadOnly1=1\n", "\nReadOnly2=0\n"})
        EXPECT_NE(read().find(line), std::string::npos) << line << read();
    // A name that would break its line is not kept; the entry is.
    const std::vector<CalendarSource> plain{{"/b", 1, 0, "a\nPath1=/x"}};
    EXPECT_EQ(saveAndLoad(plain), (std::vector<CalendarSource>{{"/b", 1}}));
    // Defaults write no key: an entry without pattern, name, colour or read-only choice leaves
    // none of these words in the file.
    for (const char* gone : {"Discover", "Name", "Color", "ReadOnly", "/x"})
        EXPECT_EQ(read().find(gone), std::string::npos) << gone << "\n" << read();
}

// Unlike an existing section, which is rewritten with Count=0, a file without one gets none for an
// empty list.
TEST_F(CalendarSectionFileTest, NoCalendarsAddNoSection) {
    const std::string before = "[Option]\nEto=1\n";
    write(before);
    EXPECT_TRUE(saveAndLoad({}).empty());
    EXPECT_EQ(read().find("Calendars"), std::string::npos) << read();
}

TEST_F(CalendarSectionFileTest, PathsThatCannotBeKeptAreLeftOutAndTheRestNumberedOn) {
    // Written as it is, the first path would add the line Eto=0 to the file. No file exists yet,
    // so this also needs LoadSettings to succeed on a missing one.
    const std::vector<CalendarSource> saved{
        {"/a\nEto=0", 1}, {"/good", 0}, {"relative", 1}, {"/\xFF", 1}, {"/予定.ics", 1}};
    EXPECT_EQ(saveAndLoad(saved), (std::vector<CalendarSource>{{"/good", 0}, {"/予定.ics", 1}}));
    EXPECT_EQ(read().find("Eto=0"), std::string::npos) << read();
}

TEST_F(CalendarSectionFileTest, ListLongerThanTheLimitKeepsItsFirstEntries) {
    std::vector<CalendarSource> many;
    // Numbered paths and alternating shown values tell the entries apart, so the last one loaded
    // can be recognised as the last within the limit.
    for (std::size_t i = 0; i < kMaxCalendarSources + 5; ++i)
        many.push_back({"/c" + std::to_string(i), std::uint8_t(i % 2)});
    const std::vector<CalendarSource> loaded = saveAndLoad(many);
    ASSERT_EQ(loaded.size(), kMaxCalendarSources);
    EXPECT_EQ(loaded.back(), many[kMaxCalendarSources - 1]);
}

} // namespace
} // namespace tavrene
