// Where the real program, run by an unprivileged user, keeps its settings when the obvious place
// would lose them: a portable copy in a folder the user may not write (though the file in it is
// the user's), and a configuration folder variable that is not an absolute path.

#include "tests/faults/FaultTestSupport.h"
#include "tests/faults/UserSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

namespace tavrene::faults {
namespace {

const QByteArray kChosenValues = "; kept by hand\n"
                                 "[Form]\nLeft=70\nTop=50\n"
                                 "[Option]\nYrmn=0\nEto=0\nYear=2031\nMonth=7\n";

int IntegerIn(const QString& path, const char* key) {
    return QSettings(path, QSettings::IniFormat).value(QLatin1String(key), -1).toInt();
}

class SettingsPlaceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(user.isValid()); }

    // A copy of the program in a folder of root's (the caller's when not root), which the
    // user may read but not write.
    QString ProgramInClosedFolder() {
        const QString app = user.path(QStringLiteral("app"));
        const QString program = QDir(app).filePath(QStringLiteral("tavrene"));
        EXPECT_TRUE(QDir().mkdir(app));
        EXPECT_TRUE(QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program));
        return program;
    }
    static bool CloseFolder(const QString& folder) {
        return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther);
    }

    UserSandbox user;
};

// The file is the user's and writable, but a save replaces it through a new file in the folder,
// which the user may not create: the per-user file is used, starting from the file's values.
TEST_F(SettingsPlaceTest, WritableFileInAClosedFolderGivesWayToThePerUserFile) {
    const QString program = ProgramInClosedFolder();
    const QString beside = QFileInfo(program).absoluteDir().filePath(QStringLiteral("Tavrene.ini"));
    ASSERT_TRUE(WriteFile(beside, kChosenValues));
    ASSERT_TRUE(UserSandbox::giveToUser(beside));
    ASSERT_TRUE(CloseFolder(QFileInfo(beside).absolutePath()));

    ASSERT_TRUE(user.runOnce(program));
    const QString settings = user.userSettingsPath();
    ASSERT_TRUE(QFileInfo(settings).isFile()) << "nothing was saved anywhere";
    EXPECT_EQ(IntegerIn(settings, "Option/Year"), 2031);
    EXPECT_EQ(IntegerIn(settings, "Form/Left"), 70);
    EXPECT_GT(IntegerIn(settings, "Form/Width"), 0);
    EXPECT_EQ(ReadFile(beside), kChosenValues);

    // Read back at the next start, and kept.
    QByteArray changed = kChosenValues;
    changed.replace("Year=2031", "Year=2040");
    ASSERT_TRUE(WriteFile(settings, changed));
    ASSERT_TRUE(user.runOnce(program));
    EXPECT_EQ(IntegerIn(settings, "Option/Year"), 2040);
    EXPECT_EQ(ReadFile(beside), kChosenValues);
}

// A relative XDG_CONFIG_HOME is not a configuration folder: the default one is used, and nothing
// appears under the folder the program was started from.
TEST_F(SettingsPlaceTest, RelativeConfigurationFolderIsIgnored) {
    const QString program = ProgramInClosedFolder();
    ASSERT_TRUE(CloseFolder(QFileInfo(program).absolutePath()));
    user.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("rel/cfg"));

    ASSERT_TRUE(user.runOnce(program));
    EXPECT_FALSE(QFileInfo::exists(user.path(QStringLiteral("rel"))))
        << "settings were kept under the current folder";
    EXPECT_TRUE(QFileInfo(user.userSettingsPath()).isFile());
}

// A "Tavrene.ini" beside the program that links to a file in a folder of the user's (dotfiles
// kept elsewhere): a save there can succeed, so it stays the settings file, written through
// the link.
TEST_F(SettingsPlaceTest, LinkedFileIsWrittenThroughTheLink) {
    const QString program = ProgramInClosedFolder();
    const QString dotfiles = user.path(QStringLiteral("dotfiles"));
    ASSERT_TRUE(QDir().mkdir(dotfiles) && UserSandbox::giveToUser(dotfiles));
    const QString target = QDir(dotfiles).filePath(QStringLiteral("Tavrene.ini"));
    ASSERT_TRUE(WriteFile(target, kChosenValues) && UserSandbox::giveToUser(target));
    const QString beside = QFileInfo(program).absoluteDir().filePath(QStringLiteral("Tavrene.ini"));
    ASSERT_TRUE(QFile::link(target, beside));
    ASSERT_TRUE(CloseFolder(QFileInfo(program).absolutePath()));

    ASSERT_TRUE(user.runOnce(program));
    EXPECT_TRUE(QFileInfo(beside).isSymLink());
    EXPECT_EQ(IntegerIn(target, "Option/Year"), 2031);
    EXPECT_GT(IntegerIn(target, "Form/Width"), 0) << "the linked file was not written";
    EXPECT_FALSE(QFileInfo::exists(user.userSettingsPath()));
}

} // namespace
} // namespace tavrene::faults
