// The settings file read and written through real files in a temporary directory.

#include "app/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavrene {
namespace {

// Each test gets its own temporary directory, removed when the fixture is destroyed, and works on
// the one settings path inside it. The tests put raw bytes there with write() or a save, then
// compare either the record that load() returns or the bytes that read() returns.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path() const { return SettingsFilePath(dir_.path()); }

    // ASSERT macros need a function returning void, and a failure leaves only this helper, not the
    // calling test. The QFile closes at the end of the scope, so the bytes are on disk before the
    // next call opens the path.
    void write(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A path that cannot be opened, such as a directory or a dangling link, gives the same empty
    // array as an empty file.
    QByteArray read() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Loads the file into a record that starts out far from every default and reset value.
    AppSettings load(bool* ok = nullptr) const {
        AppSettings settings = Scrambled();
        // The result is handed back rather than asserted, because the broken-file tests need the
        // record as a failed load leaves it.
        const bool result = LoadSettings(path(), settings);
        if (ok != nullptr)
            *ok = result;
        return settings;
    }

    static AppSettings Scrambled() {
        AppSettings s;
        // Neighbouring fields get different numbers, so two fields swapped on the way to or from
        // the file would not compare equal. Year, month and margins stay inside the ranges that
        // ValidateSettings accepts.
        s.form = {-7, -8, 9, 10};
        s.SettingFormLeft = 11;
        s.SettingFormTop = 12;
        s.options = {0, 0, 1, 1};
        s.ShownYear = 2033;
        s.ShownMonth = 7;
        s.preview = {13, 14, 15, 16};
        s.MarginLeft = 17;
        s.MarginTop = 18;
        return s;
    }

    // Hidden entries are listed so that a leftover temporary file with a leading dot is noticed
    // too. Qt counts a dangling link as a system entry, which this filter omits.
    QStringList filesInDir() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir_;
};

TEST_F(SettingsFileTest, PathIsTheFileNameInTheDirectory) {
    // With or without a trailing slash the directory gives the same path, with a single separator.
    EXPECT_EQ(SettingsFilePath(QStringLiteral("/opt/tavrene/")),
              QStringLiteral("/opt/tavrene/Tavrene.ini"));
    EXPECT_EQ(SettingsFilePath(QStringLiteral("/opt/tavrene")),
              QStringLiteral("/opt/tavrene/Tavrene.ini"));
}

TEST_F(SettingsFileTest, NoFileGivesEveryDefaultAndNoFailure) {
    bool ok = false;
    const AppSettings s = load(&ok);
    // A missing file counts as success, unlike a file that exists but cannot be read as settings.
    EXPECT_TRUE(ok);
    // These are the values for missing keys, not the reset values: the form is 800 by 600 here and
    // 806 by 859 after a reset, so the test can tell which set was applied.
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
    // A plain function picks the field, since one pointer to member cannot reach a nested value
    // such as form.left.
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
// The short names follow the keys in the file, not the record: the key Yrmn is held in
// StartOnCurrentMonth.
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
int PreviewHeight(const AppSettings& s) {
    return s.preview.height;
}

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one from SettingsFileTest.
class SettingsValueTest : public SettingsFileTest,
                          public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SettingsValueTest, ReadsAndValidates) {
    const ValueCase& c = GetParam();
    // The file holds a single key, for example "[Option]", then "Year=2051".
    write(QByteArray("[") + c.section + "]\n" + c.key + "=" + c.text + "\n");
    bool ok = false;
    AppSettings s = load(&ok);
    // A value that is not a number does not make the load fail: "Width=abc" still returns true and
    // only that key falls back.
    ASSERT_TRUE(ok);
    ValidateSettings(s);
    EXPECT_EQ(c.field(s), c.expected) << c.section << "/" << c.key << "=" << c.text;
}

// Limits are tried on both sides, as with 1969 and 1970 or 2050 and 2051. Bad numbers under Form
// give 800 and 600, as missing keys do, not the reset 806 and 859. The lowest int is spelled
// -2147483647 - 1 because the literal 2147483648 does not fit in an int and would be negated in a
// wider type.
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
    // Saving a record far from the defaults makes a key that is dropped on either side show up as
    // a difference.
    const AppSettings saved = Scrambled();
    ASSERT_TRUE(SaveSettings(path(), saved));
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, saved);
}

TEST_F(SettingsFileTest, NewFileListsTheKeysInOrder) {
    AppSettings s;
    // Alternating flags expose a swap of neighbours: they must come out as Yrmn=1, Eto=0,
    // Rokuyo=1, Sekki=0.
    s.options = {1, 0, 1, 0};
    s.form.left = -5;
    ASSERT_TRUE(SaveSettings(path(), s));
    const std::string expected = "[Form]\nLeft=-5\nTop=0\nWidth=806\nHeight=859\n\n\n"
                                 "[Option]\nLeft=0\nTop=0\nYrmn=1\nEto=0\nYear=2014\nMonth=1\n"
                                 "Rokuyo=1\nSekki=0\n\n\n"
                                 "[Preview]\nLeft=0\nTop=0\nWidth=780\nHeight=900\n\n\n"
                                 "[Print]\nMleft=150\nMtop=150\n";
    EXPECT_EQ(read().toStdString(), expected);
}

TEST_F(SettingsFileTest, SaveKeepsCommentsOtherKeysAndSectionsAndTheirOrder) {
    // Option has its two known keys in the reverse of the order used for a new file and lacks
    // Year, while Form, Preview and Print are absent. One save therefore has to change values in
    // place, add keys to a section and append whole sections.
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
    // Both flags are 1 in the file, so each line must really be rewritten.
    s.options = {0, 0};
    ASSERT_TRUE(SaveSettings(path(), s));
    const QString text = QString::fromUtf8(read());

    for (const char* kept :
         {"; 手で書いた注釈", "[Custom]", "Name=カレンダー", "# how the window starts",
          "Extra=keep me", "not a pair", "; trailing note"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(kept))) << kept << "\n" << text.toStdString();
    // The known keys are changed where they stand; the other sections come before the new ones.
    const QStringList order{"[Custom]",  "[Option]",      "# how the window starts",
                            "Eto=0",     "Extra=keep me", "Yrmn=0",
                            "Year=2014", "[Form]",        "Width=806",
                            "[Print]",   "Mtop=150",      "; trailing note"};
    // Each search starts from the beginning of the text and must land beyond the previous hit. A
    // missing line gives -1, which is never greater than at, so it fails as well.
    qsizetype at = -1;
    for (const QString& line : order) {
        const qsizetype next = text.indexOf(line);
        EXPECT_GT(next, at) << line.toStdString() << " out of place in\n" << text.toStdString();
        at = next;
    }
    // A second Eto line would mean the key was appended instead of changed where it stood.
    EXPECT_EQ(text.count(QStringLiteral("Eto=")), 1);

    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, s);
}

TEST_F(SettingsFileTest, FileOfCommentsAloneIsKeptWordForWord) {
    // With no section in the file, the comments must stay at the top, whereas a note after the
    // last section ends up below the appended ones. The missing space in ";second" shows whether
    // lines are reformatted.
    const QByteArray comments = "; first\n;second\n\n# third\n";
    write(comments);
    ASSERT_TRUE(SaveSettings(path(), AppSettings{}));
    const QByteArray text = read();
    EXPECT_TRUE(text.startsWith(comments)) << text.toStdString();
    // The comments must not be written twice, once as the head of the file and once as its tail.
    EXPECT_EQ(text.count("; first"), 1);
    EXPECT_TRUE(text.contains("[Print]\nMleft=150\nMtop=150\n"));
}

TEST_F(SettingsFileTest, SaveKeepsAUtf8Signature) {
    write("\xEF\xBB\xBF[Form]\nWidth=1000\n");
    AppSettings s;
    ASSERT_TRUE(LoadSettings(path(), s));
    // The signature must not become part of the first line, or [Form] would not be recognised and
    // the width would be 800.
    EXPECT_EQ(s.form.width, 1000);
    ASSERT_TRUE(SaveSettings(path(), s));
    EXPECT_TRUE(read().startsWith("\xEF\xBB\xBF[Form]\n"));
}

// Files that are there but cannot be taken as settings text.
struct BrokenFile {
    // This becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* what;
    void (*make)(const QString& path);
};

void MakeDirectory(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(path));
}
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
void MakeInvalidUtf8(const QString& path) {
    // The byte 0x93 can only continue a UTF-8 character, and here none has begun. The Width line
    // is well formed, so the test shows that the whole file is refused, not just the bad line.
    WriteBytes(path, "[Form]\nWidth=1000\n; \x93\xfa\x96\x7b\n");
}
void MakeCutOffCharacter(const QString& path) {
    // The first two of the three bytes of 日: a hand edit cut short.
    WriteBytes(path, "[Form]\nWidth=1000\n; \xe6\x97");
}
void MakeUnclosedSection(const QString& path) {
    WriteBytes(path, "[Form\nWidth=1000\n[Option]\nYear=2013\n");
}
void MakeUnclosedSectionAfterSignature(const QString& path) {
    WriteBytes(path, "\xEF\xBB\xBF[Option\r\nYrmn=0\r\nYear=2020\r\n");
}
void MakeNulByte(const QString& path) {
    // The length is given because construction from a plain C string would stop at the NUL: 7
    // bytes for the section line, 11 for Width, 1 for the NUL and 4 for "x=1" with its newline
    // make 23.
    WriteBytes(path, QByteArray("[Form]\nWidth=1000\n\0x=1\n", 23));
}
void MakeOversized(const QString& path) {
    QByteArray bytes("[Form]\nWidth=1000\n");
    // The first two lines take 18 bytes and the padding brings the total to one byte over the
    // limit. The semicolons form a comment, so size is the only thing wrong with the file.
    bytes.append(QByteArray(MaxSettingsFileSize + 1 - bytes.size(), ';'));
    WriteBytes(path, bytes);
}
void MakeDanglingLink(const QString& path) {
    // The link exists but its target does not, which must count as a broken file and not as a
    // missing one.
    ASSERT_TRUE(QFile::link(path + QStringLiteral(".nowhere"), path));
}

class BrokenSettingsFileTest : public SettingsFileTest,
                               public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenSettingsFileTest, ReadFailsWithTheResetValues) {
    GetParam().make(path());
    // Starting from true means the load itself has to report the failure.
    bool ok = true;
    const AppSettings s = load(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(s, ResetSettingsValues());
    // The numbers are spelled out because the comparison above would hold whatever
    // ResetSettingsValues returned.
    EXPECT_EQ(s.form, (Bounds{0, 0, 806, 859}));
}

TEST_P(BrokenSettingsFileTest, SaveFailsAndLeavesTheFileAlone) {
    GetParam().make(path());
    const QFileInfo before(path());
    const QByteArray bytes = read();
    const QStringList files = filesInDir();

    EXPECT_FALSE(SaveSettings(path(), Scrambled()));

    const QFileInfo after(path());
    EXPECT_EQ(after.isDir(), before.isDir());
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(read(), bytes);
    EXPECT_EQ(filesInDir(), files);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenSettingsFileTest,
                         ::testing::Values(BrokenFile{"Directory", MakeDirectory},
                                           BrokenFile{"InvalidUtf8", MakeInvalidUtf8},
                                           BrokenFile{"CutOffCharacter", MakeCutOffCharacter},
                                           BrokenFile{"UnclosedSection", MakeUnclosedSection},
                                           BrokenFile{"UnclosedSectionAfterSignature",
                                                      MakeUnclosedSectionAfterSignature},
                                           BrokenFile{"NulByte", MakeNulByte},
                                           BrokenFile{"Oversized", MakeOversized},
                                           BrokenFile{"DanglingLink", MakeDanglingLink}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SettingsFileTest, FileOfExactlyTheSizeLimitIsRead) {
    QByteArray bytes("[Form]\nWidth=1000\n");
    // The padding fills the file to the limit exactly, the largest size accepted; the Oversized
    // case has one byte more.
    bytes.append(QByteArray(MaxSettingsFileSize - bytes.size(), ';'));
    write(bytes);
    bool ok = false;
    EXPECT_EQ(load(&ok).form.width, 1000);
    EXPECT_TRUE(ok);
}

TEST_F(SettingsFileTest, SaveIntoAPathUnderARegularFileFails) {
    write("[Form]\n");
    // The settings file itself is used as the directory, giving a path that ends in
    // Tavrene.ini/Tavrene.ini, where nothing can be created.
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
    // Renaming a new file over the link's own path would turn the link into a regular file, so the
    // save has to resolve the link first.
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("; mine\n")) << text.toStdString();
    // Width is changed from 1 where it stands, and the missing Left is added after it in the same
    // section.
    EXPECT_TRUE(text.contains("[Form]\nWidth=806\nLeft=0\n")) << text.toStdString();
}

// Saves in a child process whose files may not grow beyond limit bytes, so that the write fails
// part way, as on a full disk; returns whether the child's save reported success.
bool SaveWithFileSizeLimit(const QString& path, const AppSettings& settings, rlim_t limit) {
    // The limit applies to a whole process and an ordinary process cannot raise its hard limit
    // again, so it is set in a child and the test process stays unrestricted.
    const pid_t child = fork();
    if (child == 0) {
        // By default this signal kills the process on a write past the limit. When it is ignored,
        // the write returns an error that SaveSettings can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{limit, limit};
        setrlimit(RLIMIT_FSIZE, &cap);
        // _exit ends the child at once, so output buffered by the parent is not flushed twice and
        // the child never runs on into the fixture's cleanup, which would remove the directory
        // both processes share.
        _exit(SaveSettings(path, settings) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only a normal exit with code 0 counts as success; a child ended by a signal gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SettingsFileTest, SaveThatFailsPartWayLeavesTheOldFileIntact) {
    const QByteArray old = "; old\n[Option]\nYear=2020\n";
    // How long the new text is: the same save done beside it, without a limit.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString otherPath = SettingsFilePath(other.path());
    WriteBytes(otherPath, old);
    // The trial save starts from the same old text, because kept comments add to the length of the
    // result.
    ASSERT_TRUE(SaveSettings(otherPath, Scrambled()));
    const auto size = rlim_t(QFileInfo(otherPath).size());
    // The old text is 25 bytes long. The new one must be longer, or a limit of old.size() would
    // let the save succeed.
    ASSERT_GT(size, rlim_t(old.size()));

    write(old);
    // The limits stop the write at the first byte, part way and at the last byte. Every round
    // starts from the same file, since the round before must have left it untouched.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t(old.size()), size / 2, size - 1}) {
        SCOPED_TRACE(limit);
        EXPECT_FALSE(SaveWithFileSizeLimit(path(), Scrambled(), limit));
        EXPECT_EQ(read(), old);
        EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("Tavrene.ini")});
    }
    // A limit of exactly the new length is enough, which shows that the failures above came from
    // the limit and not from running in a child.
    EXPECT_TRUE(SaveWithFileSizeLimit(path(), Scrambled(), size));
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, Scrambled());
}

TEST(ValidateSettingsTest, LeavesBoundsPositionsAndFlagsAsTheyAre) {
    AppSettings s;
    // Negative sizes and far-off positions pass through unchanged. Year, month and margins keep
    // their initial values, which are in range, so the whole record can be compared.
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
    // A default-constructed record already holds the reset values, so this also covers the fields
    // not changed above.
    EXPECT_EQ(s, AppSettings{});
}

} // namespace
} // namespace tavrene
