#include "app/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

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

} // namespace
