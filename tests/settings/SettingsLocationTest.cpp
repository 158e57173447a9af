#include "settings/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <ostream>
#include <pwd.h>
#include <unistd.h>

using namespace tavrene;

namespace {

// A tree with a program folder "bin" and a configuration folder "config"; a case may add the
// help file of an installed tree, a settings file beside the program and take the
// configuration folder away. Everything here is writable, as an installed tree is for root.
struct LocationCase {
    const char* name;
    bool installed;
    bool fileBeside;
    bool userConfig;
    const char* expectedPath;     // relative to the tree
    const char* expectedStarting; // relative to the tree; "" for none
};

void PrintTo(const LocationCase& location, std::ostream* out) {
    *out << location.name;
}

class SettingsLocationTest : public ::testing::TestWithParam<LocationCase> {
  protected:
    QString at(const char* relative) const {
        return *relative == '\0' ? QString() : root.filePath(QLatin1String(relative));
    }
    static bool Touch(const QString& path) {
        QFile file(path);
        return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly);
    }
    QTemporaryDir root;
};

TEST_P(SettingsLocationTest, DecidesThePathAndTheStartingValues) {
    const LocationCase& c = GetParam();
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bin")));
    if (c.installed) {
        ASSERT_TRUE(Touch(at("share/tavrene/Tavrene.qch")));
    }
    if (c.fileBeside) {
        ASSERT_TRUE(Touch(at("bin/Tavrene.ini")));
    }
    const QString config = c.userConfig ? at("config") : QString();

    const SettingsLocation location = LocateSettings(at("bin"), config);
    EXPECT_EQ(location.path, at(c.expectedPath));
    EXPECT_EQ(location.startingPath, at(c.expectedStarting));
    EXPECT_EQ(IsInstalledLayout(at("bin")), c.installed);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, SettingsLocationTest,
    ::testing::Values(
        LocationCase{"PortableWithoutFile", false, false, true, "bin/Tavrene.ini", ""},
        LocationCase{"PortableWithFile", false, true, true, "bin/Tavrene.ini", ""},
        // Even where the user could write into bin (root), an installed program keeps its
        // settings per user.
        LocationCase{"Installed", true, false, true, "config/Tavrene/Tavrene.ini", ""},
        LocationCase{"InstalledWithDefaults", true, true, true, "config/Tavrene/Tavrene.ini",
                     "bin/Tavrene.ini"},
        LocationCase{"InstalledWithoutHome", true, false, false, "bin/Tavrene.ini", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsReadPathTest, StartingValuesOnlyUntilTheOwnFileExists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SettingsLocation location{dir.filePath(QStringLiteral("own.ini")),
                                    dir.filePath(QStringLiteral("defaults.ini"))};
    EXPECT_EQ(SettingsReadPath(location), location.startingPath);
    EXPECT_EQ(SettingsReadPath({location.path, {}}), location.path);

    // A link that leads nowhere is the user's broken file, reported as such, not replaced.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), location.path));
    EXPECT_EQ(SettingsReadPath(location), location.path);
    ASSERT_TRUE(QFile::remove(location.path));

    QFile own(location.path);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    EXPECT_EQ(SettingsReadPath(location), location.path);
}

TEST(PrepareSettingsFolderTest, MakesTheMissingFoldersForTheUserAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("config/Tavrene/Tavrene.ini"));
    ASSERT_TRUE(PrepareSettingsFolder(path));
    const QFile::Permissions userOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const char* folder : {"config", "config/Tavrene"}) {
        const QFileInfo info(dir.filePath(QLatin1String(folder)));
        EXPECT_TRUE(info.isDir()) << folder;
        EXPECT_EQ(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  userOnly)
            << folder;
    }
    EXPECT_TRUE(PrepareSettingsFolder(path)) << "a second time, with everything in place";

    // A regular file where a folder should be cannot be made into one.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(PrepareSettingsFolder(dir.filePath(QStringLiteral("file/Tavrene/Tavrene.ini"))));
}

// The configuration folder: XDG_CONFIG_HOME only when absolute, else ".config" in the home,
// which comes from the password database when HOME is unset, empty or not absolute either.
TEST(UserConfigFolderTest, FollowsTheBaseDirectoryRules) {
    const QString user = QStringLiteral("/home/user");
    const QString password = QStringLiteral("/var/lib/user");
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/user", "/cfg"},
        {"/cfg/", "", "/cfg"},
        {"rel/cfg", "/home/user", "/home/user/.config"},
        {"./cfg", "/home/user", "/home/user/.config"},
        {"", "/home/user", "/home/user/.config"},
        {"", "", "/var/lib/user/.config"},
        {"rel", "", "/var/lib/user/.config"},
        {"", "home", "/var/lib/user/.config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg) + " | " + c.home);
        EXPECT_EQ(UserConfigFolder(QLatin1String(c.xdg), QLatin1String(c.home), password),
                  QLatin1String(c.expected));
    }
    EXPECT_EQ(UserConfigFolder({}, {}, {}), QString()) << "no home anywhere: no folder";
    EXPECT_EQ(UserConfigFolder({}, user, {}), QStringLiteral("/home/user/.config"));
}

// The process's own folder, with HOME unset: the password database's home, never "/" or the
// current folder.
TEST(UserConfigFolderTest, WithoutHomeTheUsersEntryCounts) {
    const QByteArray home = qgetenv("HOME");
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    qputenv("XDG_CONFIG_HOME", "relative/cfg");
    const QString folder = ProgramUserConfigFolder();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", xdg);
    if (xdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(folder,
              QDir::cleanPath(QFile::decodeName(entry->pw_dir) + QStringLiteral("/.config")));
}

// Whether a save can succeed where a file is: the folder must take a new file and a rename, an
// existing file must be writable, and a link counts by what it leads to.
TEST(SaveCanSucceedAtTest, AsksTheFolderAndTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Tavrene.ini"));
    EXPECT_TRUE(SaveCanSucceedAt(file)) << "no file yet in a writable folder";
    QFile created(file);
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    created.close();
    EXPECT_TRUE(SaveCanSucceedAt(file));
    EXPECT_FALSE(SaveCanSucceedAt(dir.filePath(QStringLiteral("missing/Tavrene.ini"))));

    const QString folderInPlace = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folderInPlace));
    EXPECT_TRUE(SaveCanSucceedAt(folderInPlace)) << "a folder in the file's place is set aside";

    const QString link = dir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_TRUE(SaveCanSucceedAt(link));
    const QString dangling = dir.filePath(QStringLiteral("dangling.ini"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere/x.ini")), dangling));
    EXPECT_TRUE(SaveCanSucceedAt(dangling)) << "set aside and replaced in its own folder";
}

} // namespace
