// A save keeps what it does not own: comments, other keys and sections, their order, the
// file's encoding and line ends; new keys only once used.

#include "SettingsFileFixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace tavrene {
namespace {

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

} // namespace
} // namespace tavrene
