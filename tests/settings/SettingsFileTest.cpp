// The settings file read and written through real files in a temporary directory.

#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <initializer_list>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavrene {
namespace {

bool SaveWithFileSizeLimit(const QString& path, const AppSettings& settings, rlim_t limit);

class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path() const { return SettingsFilePath(dir_.path()); }

    void write(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray read() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Loads the file into a record that starts out far from every default and reset value.
    AppSettings load(bool* ok = nullptr) const {
        AppSettings settings = Scrambled();
        const bool result = LoadSettings(path(), settings);
        if (ok != nullptr)
            *ok = result;
        return settings;
    }

    static AppSettings Scrambled() {
        AppSettings s;
        s.form = {-7, -8, 9, 10};
        s.SettingFormLeft = 11;
        s.SettingFormTop = 12;
        s.options = {0, 0, 1, 1, 1, 0, 1, 0x0A5A, 1, 1};
        s.ShownYear = 2033;
        s.ShownMonth = 7;
        s.preview = {13, 14, 15, 16};
        s.MarginLeft = 17;
        s.MarginTop = 18;
        s.Zoom = 250;
        s.ZoomFit = 1;
        s.Maximized = 1;
        s.calendars = {{"/home/u/.calendars/work", 0}, {"/home/u/予定.ics", 1}};
        return s;
    }

    QStringList filesInDir() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    QTemporaryDir dir_;
};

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

TEST_F(SettingsFileTest, SavedSettingsReadBackUnchanged) {
    const AppSettings saved = Scrambled();
    ASSERT_TRUE(SaveSettings(path(), saved));
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, saved);
}

TEST_F(SettingsFileTest, NewFileListsTheKeysInOrder) {
    AppSettings s;
    s.options = {1, 0, 1, 0};
    s.form.left = -5;
    ASSERT_TRUE(SaveSettings(path(), s));
    const std::string expected = "[Form]\nLeft=-5\nTop=0\nWidth=806\nHeight=859\n\n\n"
                                 "[Option]\nLeft=0\nTop=0\nYrmn=1\nEto=0\nYear=2014\nMonth=1\n"
                                 "Rokuyo=1\n\n\n"
                                 "[Preview]\nLeft=0\nTop=0\nWidth=780\nHeight=900\n\n\n"
                                 "[Print]\nMleft=150\nMtop=150\n";
    EXPECT_EQ(read().toStdString(), expected);
}

// The 六曜 and 二十四節気 keys, and the almanac's, stay out of a file until they are turned on;
// once there, they are kept up to date, off included.
TEST_F(SettingsFileTest, NewOptionKeysAreWrittenOnlyOnceUsed) {
    AppSettings s;
    ASSERT_TRUE(SaveSettings(path(), s));
    const std::string untouched = read().toStdString();
    for (const char* key :
         {"Rokuyo", "Sekki", "Zassetsu", "Moon", "Senjitsu", "SenjitsuKinds", "Choku", "Shanichi"})
        EXPECT_EQ(untouched.find(key), std::string::npos) << key;

    s.options.ShowSekki = 1;
    ASSERT_TRUE(SaveSettings(path(), s));
    EXPECT_NE(read().toStdString().find("Month=1\nSekki=1\n"), std::string::npos);
    EXPECT_EQ(read().toStdString().find("Rokuyo"), std::string::npos);

    s.options.ShowSekki = 0;
    ASSERT_TRUE(SaveSettings(path(), s));
    EXPECT_NE(read().toStdString().find("Month=1\nSekki=0\n"), std::string::npos);
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, s);
}

// A file from before fitting reads as it always did (a zoom of 0 is 100 %, no fitting, not
// maximised). While fitting, the zoom is any percentage; the step at or below it is written, for
// a copy that knows nothing of fitting.
TEST_F(SettingsFileTest, FittingIsAModeBesideTheZoomStep) {
    write("[Form]\nZoom=0\n");
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded.Zoom, 100);
    EXPECT_EQ(loaded.ZoomFit, 0);
    EXPECT_EQ(loaded.Maximized, 0);
    ASSERT_TRUE(SaveSettings(path(), loaded));
    EXPECT_EQ(read().toStdString().find("ZoomFit"), std::string::npos);
    EXPECT_EQ(read().toStdString().find("Maximized"), std::string::npos);

    for (const auto& [fitted, stored] : {std::pair{137, 125}, {124, 110}, {51, 50}, {300, 300}}) {
        AppSettings s;
        s.ZoomFit = 1;
        s.Maximized = 1;
        s.Zoom = fitted;
        ASSERT_TRUE(SaveSettings(path(), s));
        ASSERT_TRUE(LoadSettings(path(), loaded));
        EXPECT_EQ(loaded.Zoom, stored) << fitted;
        EXPECT_EQ(loaded.ZoomFit, 1);
        EXPECT_EQ(loaded.Maximized, 1);
    }
    EXPECT_NE(read().toStdString().find("Zoom=300\n"), std::string::npos);
    EXPECT_NE(read().toStdString().find("ZoomFit=1\nMaximized=1\n"), std::string::npos);
}

// The zoom follows the same rule: out of the file until changed from 100 %, then kept.
TEST_F(SettingsFileTest, ZoomKeyIsWrittenOnlyOnceChanged) {
    write("[Form]\nWidth=900\n");
    AppSettings s;
    s.form.width = 900;
    ASSERT_TRUE(SaveSettings(path(), s));
    EXPECT_EQ(read().toStdString().find("Zoom"), std::string::npos);

    s.Zoom = 175;
    ASSERT_TRUE(SaveSettings(path(), s));
    EXPECT_NE(read().toStdString().find("Height=859\nZoom=175\n"), std::string::npos);
    s.Zoom = 100;
    ASSERT_TRUE(SaveSettings(path(), s));
    EXPECT_NE(read().toStdString().find("Height=859\nZoom=100\n"), std::string::npos);
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, s);
}

TEST_F(SettingsFileTest, SaveKeepsCommentsOtherKeysAndSectionsAndTheirOrder) {
    write("; 手で書いた注釈\n"
          "\n"
          "[Custom]\n"
          "Name=カレンダー\n"
          "\n"
          "[Option]\n"
          "# how the window starts\n"
          "Eto=1\n"
          "Extra=keep me\n"
          "Yrmn=1\n"
          "not a pair\n"
          "\n"
          "; trailing note\n");
    AppSettings s;
    s.options = {0, 0};
    ASSERT_TRUE(SaveSettings(path(), s));
    const QString text = QString::fromUtf8(read());

    for (const char* kept :
         {"; 手で書いた注釈", "[Custom]", "Name=カレンダー", "# how the window starts",
          "Extra=keep me", "not a pair", "; trailing note"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(kept))) << kept << "\n" << text.toStdString();
    // The known keys are changed where they stand, the missing ones join their section, and new
    // sections go to the end.
    const QStringList order{"[Custom]",  "[Option]",        "# how the window starts",
                            "Eto=0",     "Extra=keep me",   "Yrmn=0",
                            "Year=2014", "; trailing note", "[Form]",
                            "Width=806", "[Print]",         "Mtop=150"};
    qsizetype at = -1;
    for (const QString& line : order) {
        const qsizetype next = text.indexOf(line);
        EXPECT_GT(next, at) << line.toStdString() << " out of place in\n" << text.toStdString();
        at = next;
    }
    EXPECT_EQ(text.count(QStringLiteral("Eto=")), 1);

    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, s);
}

TEST_F(SettingsFileTest, FileOfCommentsAloneIsKeptWordForWord) {
    const QByteArray comments = "; first\n;second\n\n# third\n";
    write(comments);
    ASSERT_TRUE(SaveSettings(path(), AppSettings{}));
    const QByteArray text = read();
    EXPECT_TRUE(text.startsWith(comments)) << text.toStdString();
    EXPECT_EQ(text.count("; first"), 1);
    EXPECT_TRUE(text.contains("[Print]\nMleft=150\nMtop=150\n"));
}

TEST_F(SettingsFileTest, SaveKeepsAUtf8Signature) {
    write("\xEF\xBB\xBF[Form]\nWidth=1000\n");
    AppSettings s;
    ASSERT_TRUE(LoadSettings(path(), s));
    EXPECT_EQ(s.form.width, 1000);
    ASSERT_TRUE(SaveSettings(path(), s));
    EXPECT_TRUE(read().startsWith("\xEF\xBB\xBF[Form]\n"));
}

// Lines, each ended by CR LF.
QByteArray CrLfLines(std::initializer_list<QByteArray> lines) {
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return text;
}

// A file carried over from a system whose INI files are Shift-JIS, with CR LF line ends and
// keys written in a style of their own: the keys are read, and a save changes the values where
// they stand, adds the missing keys in the same style of line end and keeps every other byte.
TEST_F(SettingsFileTest, ShiftJisFileIsReadAndKeptByteForByte) {
    const QByteArray holidays = "\x93\xfa\x96\x7b\x82\xcc\x8f\x6a\x93\xfa"; // 日本の祝日
    const QByteArray display = "\x95\x5c\x8e\xa6"; // 表示, its second byte a backslash
    const QByteArray otherSection = CrLfLines({"; " + display, "[" + display + "]", "Year=1999"});
    write(CrLfLines(
              {"; " + holidays, "[option]", "  yrmn = 0", "Year=2015", display + "=" + holidays}) +
          otherSection);
    bool ok = false;
    AppSettings s = load(&ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(s.options.StartOnCurrentMonth, 0);
    EXPECT_EQ(s.ShownYear, 2015);
    EXPECT_EQ(s.form, (Bounds{0, 0, 800, 600}));

    s.options = {1, 0};
    s.ShownYear = 2020;
    s.ShownMonth = 5;
    s.SettingFormLeft = 11;
    s.SettingFormTop = 12;
    s.preview = {13, 14, 15, 16};
    s.MarginLeft = 17;
    s.MarginTop = 18;
    ASSERT_TRUE(SaveSettings(path(), s));
    const QByteArray text = read();
    // The section's keys change where they stand, and the missing ones follow its last entry.
    EXPECT_TRUE(text.startsWith(
        CrLfLines({"; " + holidays, "[option]", "  yrmn = 1", "Year=2020", display + "=" + holidays,
                   "Left=11", "Top=12", "Eto=0", "Month=5"})))
        << text.toStdString();
    // The other section stays as it was, and the missing sections follow it.
    EXPECT_TRUE(text.endsWith(
        otherSection + CrLfLines({"", "", "[Form]", "Left=0", "Top=0", "Width=800", "Height=600",
                                  "", "", "[Preview]", "Left=13", "Top=14", "Width=15", "Height=16",
                                  "", "", "[Print]", "Mleft=17", "Mtop=18"})))
        << text.toStdString();
}

// Bytes that are not UTF-8 in a comment, a section name, a key and its value, and cut off at
// the end: the keys are read, and a save keeps those lines where and as they were.
class ForeignBytesTest : public SettingsFileTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(ForeignBytesTest, KeysAreReadAndTheOtherLinesKept) {
    const QByteArray bytes = GetParam();
    const QByteArray old = "; " + bytes + "\n[Form]\nWidth=1000\n[" + bytes + "]\n" + bytes + "=" +
                           bytes + "\n; " + bytes;
    write(old);
    bool ok = false;
    const AppSettings s = load(&ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(s.form, (Bounds{0, 0, 1000, 600}));
    ASSERT_TRUE(SaveSettings(path(), s));
    const QByteArray saved = read();
    const QByteArray kept = "; " + bytes + "\n[Form]\nWidth=1000\nLeft=0\nTop=0\nHeight=600\n[" +
                            bytes + "]\n" + bytes + "=" + bytes + "\n; " + bytes +
                            "\n\n\n[Option]\n";
    EXPECT_TRUE(saved.startsWith(kept)) << saved.toStdString();
    ASSERT_TRUE(SaveSettings(path(), s));
    EXPECT_EQ(read(), saved);
}

INSTANTIATE_TEST_SUITE_P(Encodings, ForeignBytesTest,
                         ::testing::Values("\x93\xfa\x96\x7b", // 日本, Shift-JIS
                                           "\xc6\xfc\xcb\xdc", // 日本, EUC-JP
                                           "caf\xe9",          // café, Latin-1
                                           "\xe6\x97",         // 日 cut short
                                           "\x80\xff\xfe",     // bytes UTF-8 never has
                                           "\xef\xbb\xbf"));   // a signature inside

// Whether every line of before is in after, in the same order.
bool KeepsLines(const QByteArray& before, const QByteArray& after) {
    const QList<QByteArray> lines = after.split('\n');
    auto at = lines.begin();
    for (const QByteArray& line : before.split('\n')) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end())
            return false;
        ++at;
    }
    return true;
}

// Whatever a readable file holds, the first save puts every key where the next read and save
// find it: saving the same values again writes the same bytes.
TEST_F(SettingsFileTest, SavingTwiceWritesTheSameBytes) {
    for (const QByteArray& old :
         {QByteArray("\n\xEF\xBB\xBF["), QByteArray("[Form]\r"), QByteArray("Width=5\r"),
          QByteArray("\xEF\xBB\xBF"), QByteArray("[Form] x\n=\n[]\n Width = 7 \n[ form ]\n"),
          QByteArray("[Option]\nYear\n[Option]\nYear=2001\r\nYear=2002\r\n")}) {
        SCOPED_TRACE(old.toStdString());
        write(old);
        AppSettings loaded;
        ASSERT_TRUE(LoadSettings(path(), loaded));
        ASSERT_TRUE(SaveSettings(path(), loaded));
        const QByteArray once = read();
        EXPECT_TRUE(KeepsLines(old, once)) << once.toStdString();
        ASSERT_TRUE(SaveSettings(path(), loaded));
        EXPECT_EQ(read(), once);
        AppSettings reread;
        ASSERT_TRUE(LoadSettings(path(), reread));
        EXPECT_EQ(reread, loaded);
    }
}

// A key written twice is read from its first entry, and a save changes that one.
TEST_F(SettingsFileTest, FirstOfTwoEntriesIsReadAndWritten) {
    write("[Option]\nYear=2001\n[Print]\nMleft=10\n[OPTION]\nYear=2002\nMonth=4\nmonth=6\n");
    bool ok = false;
    AppSettings s = load(&ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(s.ShownYear, 2001);
    EXPECT_EQ(s.ShownMonth, 4);
    EXPECT_EQ(s.MarginLeft, 10);

    s.ShownYear = 2020;
    s.ShownMonth = 5;
    ASSERT_TRUE(SaveSettings(path(), s));
    const QByteArray text = read();
    EXPECT_TRUE(text.startsWith("[Option]\nYear=2020\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[OPTION]\nYear=2002\nMonth=5\nmonth=6\n")) << text.toStdString();
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, s);
}

// Files that are there but cannot be taken as settings text.
struct BrokenFile {
    const char* what;
    void (*make)(const QString& path);
};

void MakeDirectory(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(path));
    QFile inside(QDir(path).filePath(QStringLiteral("inside")));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
}
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
void MakeUnclosedSection(const QString& path) {
    WriteBytes(path, "[Form\nWidth=1000\n[Option]\nYear=2013\n");
}
void MakeUnclosedSectionAfterSignature(const QString& path) {
    WriteBytes(path, "\xEF\xBB\xBF[Option\r\nYrmn=0\r\nYear=2020\r\n");
}
void MakeNulByte(const QString& path) {
    WriteBytes(path, QByteArray("[Form]\nWidth=1000\n\0x=1\n", 23));
}
void MakeOversized(const QString& path) {
    QByteArray bytes("[Form]\nWidth=1000\n");
    bytes.append(QByteArray(MaxSettingsFileSize + 1 - bytes.size(), ';'));
    WriteBytes(path, bytes);
}
void MakeDanglingLink(const QString& path) {
    ASSERT_TRUE(QFile::link(path + QStringLiteral(".nowhere"), path));
}
void MakeFifo(const QString& path) {
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// What is at path, to tell that it was moved whole: a link's target, a folder's entries, a
// file's bytes.
QByteArray Describe(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        return "link to " + info.symLinkTarget().toUtf8();
    if (info.isDir())
        return "folder of " + QDir(path)
                                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                                  .join(QLatin1Char(','))
                                  .toUtf8();
    if (!info.isFile())
        return info.exists() ? "special file" : "nothing";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? "file " + file.readAll() : "unreadable file";
}

class BrokenSettingsFileTest : public SettingsFileTest,
                               public ::testing::WithParamInterface<BrokenFile> {
  protected:
    QString backupPath() const { return path() + QStringLiteral(".bak"); }
};

TEST_P(BrokenSettingsFileTest, ReadFailsWithTheResetValues) {
    GetParam().make(path());
    bool ok = true;
    const AppSettings s = load(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(s, ResetSettingsValues());
    EXPECT_EQ(s.form, (Bounds{0, 0, 806, 859}));
}

TEST_P(BrokenSettingsFileTest, SaveKeepsItWholeAsTheBackupAndWritesAFreshFile) {
    WriteBytes(backupPath(), "; an older backup\n");
    GetParam().make(path());
    const QByteArray before = Describe(path());

    ASSERT_TRUE(SaveSettings(path(), Scrambled()));

    EXPECT_EQ(Describe(backupPath()), before);
    QTemporaryDir empty;
    ASSERT_TRUE(SaveSettings(SettingsFilePath(empty.path()), Scrambled()));
    EXPECT_EQ(Describe(path()), Describe(SettingsFilePath(empty.path())));
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, Scrambled());
    EXPECT_EQ(filesInDir(),
              (QStringList{QStringLiteral("Tavrene.ini"), QStringLiteral("Tavrene.ini.bak")}));
}

// A folder in the backup's place is never removed to make room: the save fails and leaves both.
TEST_P(BrokenSettingsFileTest, SaveLeavesAFolderInTheBackupsPlace) {
    MakeDirectory(backupPath());
    GetParam().make(path());
    const QByteArray before = Describe(path());

    EXPECT_FALSE(SaveSettings(path(), Scrambled()));
    EXPECT_EQ(Describe(path()), before);
    EXPECT_EQ(Describe(backupPath()), "folder of inside");
}

// The backup is made before the fresh file is written; when that write fails, the file that was
// there is put back.
TEST_P(BrokenSettingsFileTest, SaveThatCannotWriteLeavesTheFileInPlace) {
    GetParam().make(path());
    const QByteArray before = Describe(path());
    EXPECT_FALSE(SaveWithFileSizeLimit(path(), Scrambled(), 1));
    EXPECT_EQ(Describe(path()), before);
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("Tavrene.ini")});
}

// The writer killed between the steps of the replacement (by the file size limit, as it writes
// the fresh file): a "Tavrene.ini" is there all along, so the next start does not take itself
// for a first one, and the next save keeps what it held as the backup.
TEST_P(BrokenSettingsFileTest, KillWhileReplacingLeavesTheFileInPlace) {
    if (QLatin1String(GetParam().what) == QLatin1String("Directory")) {
        GTEST_SKIP() << "a folder cannot be replaced by a file in one step: it is moved aside";
    }
    GetParam().make(path());
    const QByteArray before = Describe(path());
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit cap{1, 1};
        setrlimit(RLIMIT_FSIZE, &cap);
        SaveSettings(path(), Scrambled());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "not killed in the save";
    EXPECT_EQ(Describe(path()), before) << "no settings file after the kill";

    ASSERT_TRUE(SaveSettings(path(), Scrambled()));
    EXPECT_EQ(Describe(backupPath()), before);
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, Scrambled());
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenSettingsFileTest,
                         ::testing::Values(BrokenFile{"Directory", MakeDirectory},
                                           BrokenFile{"UnclosedSection", MakeUnclosedSection},
                                           BrokenFile{"UnclosedSectionAfterSignature",
                                                      MakeUnclosedSectionAfterSignature},
                                           BrokenFile{"NulByte", MakeNulByte},
                                           BrokenFile{"Oversized", MakeOversized},
                                           BrokenFile{"DanglingLink", MakeDanglingLink},
                                           BrokenFile{"Fifo", MakeFifo}),
                         [](const auto& info) { return std::string(info.param.what); });

// A file at the size limit is read; a save that would take it beyond the limit, where it could
// not be read back, keeps it as the backup and writes a fresh file.
TEST_F(SettingsFileTest, FileOfExactlyTheSizeLimitIsReadAndSetAsideWhenItWouldGrow) {
    QByteArray bytes("[Form]\nWidth=1000\n");
    bytes.append(QByteArray(MaxSettingsFileSize - bytes.size(), ';'));
    write(bytes);
    bool ok = false;
    const AppSettings loaded = load(&ok);
    EXPECT_EQ(loaded.form.width, 1000);
    EXPECT_TRUE(ok);

    ASSERT_TRUE(SaveSettings(path(), loaded));
    EXPECT_EQ(Describe(path() + QStringLiteral(".bak")), "file " + bytes);
    AppSettings reread;
    ASSERT_TRUE(LoadSettings(path(), reread));
    EXPECT_EQ(reread, loaded);
}

TEST_F(SettingsFileTest, SaveIntoAPathUnderARegularFileFails) {
    write("[Form]\n");
    const QString below = SettingsFilePath(path());
    EXPECT_FALSE(SaveSettings(below, AppSettings{}));
    EXPECT_EQ(read(), QByteArray("[Form]\n"));
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("Tavrene.ini")});
}

TEST_F(SettingsFileTest, SaveThroughALinkWritesItsTarget) {
    const QString target = QDir(dir_.path()).filePath(QStringLiteral("real.ini"));
    WriteBytes(target, "; mine\n[Form]\nWidth=1\n");
    ASSERT_TRUE(QFile::link(target, path()));
    ASSERT_TRUE(SaveSettings(path(), AppSettings{}));
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("; mine\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Form]\nWidth=806\nLeft=0\n")) << text.toStdString();
}

// Saves in a child process whose files may not grow beyond limit bytes, so that the write fails
// part way, as on a full disk; returns whether the child's save reported success.
bool SaveWithFileSizeLimit(const QString& path, const AppSettings& settings, rlim_t limit) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{limit, limit};
        setrlimit(RLIMIT_FSIZE, &cap);
        _exit(SaveSettings(path, settings) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SettingsFileTest, SaveThatFailsPartWayLeavesTheOldFileIntact) {
    const QByteArray old = "; old\n[Option]\nYear=2020\n";
    // How long the new text is: the same save done beside it, without a limit.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString otherPath = SettingsFilePath(other.path());
    WriteBytes(otherPath, old);
    ASSERT_TRUE(SaveSettings(otherPath, Scrambled()));
    const auto size = rlim_t(QFileInfo(otherPath).size());
    ASSERT_GT(size, rlim_t(old.size()));

    write(old);
    for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t(old.size()), size / 2, size - 1}) {
        SCOPED_TRACE(limit);
        EXPECT_FALSE(SaveWithFileSizeLimit(path(), Scrambled(), limit));
        EXPECT_EQ(read(), old);
        EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("Tavrene.ini")});
    }
    EXPECT_TRUE(SaveWithFileSizeLimit(path(), Scrambled(), size));
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, Scrambled());
}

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
