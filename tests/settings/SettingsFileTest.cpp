// The settings file read and written through real files in a temporary directory: the
// values, their ranges and their defaults.

#include "SettingsFileFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

TEST_F(SettingsFileTest, PathIsTheFileNameInTheDirectory) {
    EXPECT_EQ(SettingsFilePath(QStringLiteral("/opt/tavrene/")),
              QStringLiteral("/opt/tavrene/Tavrene.ini"));
    EXPECT_EQ(SettingsFilePath(QStringLiteral("/opt/tavrene")),
              QStringLiteral("/opt/tavrene/Tavrene.ini"));
}

TEST_F(SettingsFileTest, NoFileGivesEveryDefaultAndNoFailure) {
    bool ok = false;
    const AppSettings s = load(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.form, (Bounds{0, 0, 800, 600}));
    EXPECT_EQ(s.SettingFormLeft, 0);
    EXPECT_EQ(s.SettingFormTop, 0);
    EXPECT_EQ(s.options, (AppOptions{1, 1}));
    EXPECT_EQ(s.ShownYear, 2014);
    EXPECT_EQ(s.ShownMonth, 1);
    EXPECT_EQ(s.preview, (Bounds{0, 0, 780, 900}));
    EXPECT_EQ(s.MarginLeft, 150);
    EXPECT_EQ(s.MarginTop, 150);
    EXPECT_FALSE(QFile::exists(path())) << "reading must not create the file";
}

// One key's text, and what the record holds after LoadSettings and ValidateSettings.
struct ValueCase {
    const char* section;
    const char* key;
    const char* text;
    int (*field)(const AppSettings&);
    int expected;
};

int FormLeft(const AppSettings& s) {
    return s.form.left;
}
int FormWidth(const AppSettings& s) {
    return s.form.width;
}
int FormHeight(const AppSettings& s) {
    return s.form.height;
}
int Yrmn(const AppSettings& s) {
    return s.options.StartOnCurrentMonth;
}
int Eto(const AppSettings& s) {
    return s.options.ShowEto;
}
int Rokuyo(const AppSettings& s) {
    return s.options.ShowRokuyo;
}
int Sekki(const AppSettings& s) {
    return s.options.ShowSekki;
}
int Moon(const AppSettings& s) {
    return s.options.ShowMoon;
}
int SenjitsuKinds(const AppSettings& s) {
    return s.options.SenjitsuKinds;
}
int Shanichi(const AppSettings& s) {
    return s.options.ShanichiEarlier;
}
int Year(const AppSettings& s) {
    return s.ShownYear;
}
int Month(const AppSettings& s) {
    return s.ShownMonth;
}
int Mleft(const AppSettings& s) {
    return s.MarginLeft;
}
int Mtop(const AppSettings& s) {
    return s.MarginTop;
}
int Zoom(const AppSettings& s) {
    return s.Zoom;
}
int ZoomFit(const AppSettings& s) {
    return s.ZoomFit;
}
int Maximized(const AppSettings& s) {
    return s.Maximized;
}
int PreviewHeight(const AppSettings& s) {
    return s.preview.height;
}

class SettingsValueTest : public SettingsFileTest,
                          public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SettingsValueTest, ReadsAndValidates) {
    const ValueCase& c = GetParam();
    write(QByteArray("[") + c.section + "]\n" + c.key + "=" + c.text + "\n");
    bool ok = false;
    AppSettings s = load(&ok);
    ASSERT_TRUE(ok);
    ValidateSettings(s);
    EXPECT_EQ(c.field(s), c.expected) << c.section << "/" << c.key << "=" << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsValueTest,
    ::testing::Values(
        // Years and months outside their ranges take the reset values; the bounds stay.
        ValueCase{"Option", "Year", "1969", Year, 2014},
        ValueCase{"Option", "Year", "1970", Year, 1970},
        ValueCase{"Option", "Year", "2050", Year, 2050},
        ValueCase{"Option", "Year", "2051", Year, 2014},
        ValueCase{"Option", "Month", "0", Month, 1}, ValueCase{"Option", "Month", "13", Month, 1},
        ValueCase{"Option", "Month", "12", Month, 12}, ValueCase{"Option", "Month", "5", Month, 5},
        // Margins: 0..4000 in tenths of a millimetre.
        ValueCase{"Print", "Mleft", "4000", Mleft, 4000},
        ValueCase{"Print", "Mleft", "4001", Mleft, 150},
        ValueCase{"Print", "Mleft", "-1", Mleft, 150}, ValueCase{"Print", "Mtop", "0", Mtop, 0},
        ValueCase{"Print", "Mtop", "4001", Mtop, 150},
        // Flags: 0 is false, any other integer true, anything else the default, true.
        ValueCase{"Option", "Yrmn", "0", Yrmn, 0}, ValueCase{"Option", "Yrmn", "2", Yrmn, 1},
        ValueCase{"Option", "Yrmn", "abc", Yrmn, 1}, ValueCase{"Option", "Eto", "0", Eto, 0},
        ValueCase{"Option", "Eto", "-1", Eto, 1}, ValueCase{"Option", "Eto", "", Eto, 1},
        // The later flags are off unless exactly 1.
        ValueCase{"Option", "Rokuyo", "1", Rokuyo, 1},
        ValueCase{"Option", "Rokuyo", "2", Rokuyo, 0},
        ValueCase{"Option", "Rokuyo", "-1", Rokuyo, 0}, ValueCase{"Option", "Sekki", "1", Sekki, 1},
        ValueCase{"Option", "Sekki", "abc", Sekki, 0}, ValueCase{"Option", "Sekki", "0", Sekki, 0},
        ValueCase{"Option", "Moon", "1", Moon, 1}, ValueCase{"Option", "Moon", "2", Moon, 0},
        ValueCase{"Option", "Shanichi", "1", Shanichi, 1},
        ValueCase{"Option", "Shanichi", "-1", Shanichi, 0},
        // The kinds of 選日: twelve bits, none of them a choice too; anything else all twelve.
        ValueCase{"Option", "SenjitsuKinds", "0", SenjitsuKinds, 0},
        ValueCase{"Option", "SenjitsuKinds", "1025", SenjitsuKinds, 1025},
        ValueCase{"Option", "SenjitsuKinds", "4095", SenjitsuKinds, 4095},
        ValueCase{"Option", "SenjitsuKinds", "4096", SenjitsuKinds, 4095},
        ValueCase{"Option", "SenjitsuKinds", "-1", SenjitsuKinds, 4095},
        ValueCase{"Option", "SenjitsuKinds", "x", SenjitsuKinds, 4095},
        // The zoom is one of its steps; anything else, between steps included, is 100 %.
        ValueCase{"Form", "Zoom", "50", Zoom, 50}, ValueCase{"Form", "Zoom", "175", Zoom, 175},
        ValueCase{"Form", "Zoom", "300", Zoom, 300}, ValueCase{"Form", "Zoom", "120", Zoom, 100},
        ValueCase{"Form", "Zoom", "49", Zoom, 100}, ValueCase{"Form", "Zoom", "301", Zoom, 100},
        ValueCase{"Form", "Zoom", "-175", Zoom, 100}, ValueCase{"Form", "Zoom", "0", Zoom, 100},
        ValueCase{"Form", "Zoom", "1.75", Zoom, 100},
        // Fitting the page to the window and the maximised window: on only when exactly 1.
        ValueCase{"Form", "ZoomFit", "1", ZoomFit, 1},
        ValueCase{"Form", "ZoomFit", "2", ZoomFit, 0}, ValueCase{"Form", "ZoomFit", "", ZoomFit, 0},
        ValueCase{"Form", "Maximized", "1", Maximized, 1},
        ValueCase{"Form", "Maximized", "-1", Maximized, 0},
        ValueCase{"Form", "Maximized", "yes", Maximized, 0},
        // Not numbers: letters, trailing garbage, more than 32 bits, a lone sign.
        ValueCase{"Form", "Width", "abc", FormWidth, 800},
        ValueCase{"Form", "Height", "12px", FormHeight, 600},
        ValueCase{"Form", "Width", "2147483648", FormWidth, 800},
        ValueCase{"Form", "Width", "-2147483649", FormWidth, 800},
        ValueCase{"Form", "Width", "99999999999999999999", FormWidth, 800},
        ValueCase{"Form", "Width", "-", FormWidth, 800},
        ValueCase{"Form", "Width", "+-5", FormWidth, 800},
        ValueCase{"Form", "Width", "1 2", FormWidth, 800},
        ValueCase{"Preview", "Height", "0x20", PreviewHeight, 900},
        // Numbers: window bounds are taken exactly as written, far off screen included.
        ValueCase{"Form", "Left", "-2147483648", FormLeft, -2147483647 - 1},
        ValueCase{"Form", "Left", "-30000", FormLeft, -30000},
        ValueCase{"Form", "Width", "+1024", FormWidth, 1024},
        ValueCase{"Form", "Width", "  640  ", FormWidth, 640},
        // Sections and keys are matched without regard to case, as in any INI file.
        ValueCase{"form", "WIDTH", "1000", FormWidth, 1000}));

TEST(ValidateSettingsTest, LeavesBoundsPositionsAndFlagsAsTheyAre) {
    AppSettings s;
    s.form = {-100000, 100000, -1, 0};
    s.SettingFormLeft = -99999;
    s.preview = {5, 6, -7, 0};
    s.options = {0, 1};
    AppSettings validated = s;
    ValidateSettings(validated);
    EXPECT_EQ(validated, s);
}

TEST(ResetSettingsTest, PutsEveryResetValueInPlace) {
    AppSettings s;
    s.form = {1, 2, 3, 4};
    s.options = {0, 0};
    s.ShownYear = 1999;
    s.MarginTop = 7;
    ResetSettings(s);
    EXPECT_EQ(s.form, (Bounds{0, 0, 806, 859}));
    EXPECT_EQ(s.options, (AppOptions{1, 1}));
    EXPECT_EQ(s, AppSettings{});
}

} // namespace
} // namespace tavrene
