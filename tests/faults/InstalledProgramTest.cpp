// Where the real program keeps its settings when run by an unprivileged user: installed into a
// prefix the user cannot write, used portably, under an administrator's read-only defaults, and
// unpacked from the Debian package; and the installed help.

#include "app/HelpLauncher.h"
#include "platform/WindowChannel.h"
#include "tests/faults/FaultTestSupport.h"
#include "tests/faults/UserSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace tavrene::faults {
namespace {

const QString kBuildDir = QStringLiteral(TAVRENE_BUILD_DIR);

// Runs a tool of the build machine as the caller; its output goes to the test's log.
::testing::AssertionResult RunTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(300000)) {
        tool.kill();
        tool.waitForFinished();
        return ::testing::AssertionFailure() << program.toStdString() << " did not finish";
    }
    const QByteArray output = tool.readAll();
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        return ::testing::AssertionFailure()
               << program.toStdString() << " failed with code " << tool.exitCode() << ":\n"
               << output.toStdString();
    }
    return ::testing::AssertionSuccess() << output.toStdString();
}

bool InstallInto(const QString& prefix) {
    return RunTool(QStringLiteral(TAVRENE_CMAKE),
                   {QStringLiteral("--install"), kBuildDir, QStringLiteral("--prefix"), prefix});
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

int IntegerIn(const QString& path, const char* key) {
    return QSettings(path, QSettings::IniFormat).value(QLatin1String(key), -1).toInt();
}

// Values no fresh start would give, to tell a file that was read from one that was not.
const QByteArray kChosenValues = "; kept by hand\n"
                                 "[Form]\nLeft=70\nTop=50\n"
                                 "[Option]\nYrmn=0\nEto=0\nYear=2031\nMonth=7\n"
                                 "[Print]\nMleft=222\n";

void ExpectChosenValues(const QString& path) {
    EXPECT_EQ(IntegerIn(path, "Option/Eto"), 0);
    EXPECT_EQ(IntegerIn(path, "Option/Yrmn"), 0);
    EXPECT_EQ(IntegerIn(path, "Option/Year"), 2031);
    EXPECT_EQ(IntegerIn(path, "Option/Month"), 7);
    EXPECT_EQ(IntegerIn(path, "Print/Mleft"), 222);
    EXPECT_EQ(IntegerIn(path, "Form/Left"), 70);
    EXPECT_EQ(IntegerIn(path, "Form/Top"), 50);
}

// An installed program in bin, which the user may not write: the first start makes the per-user
// file (and its folder, the user's alone), the next start goes on from it, and nothing is ever
// written beside the program.
void ExpectSettingsPerUser(UserSandbox& user, const QString& bin) {
    const QStringList before = Entries(bin);
    ASSERT_TRUE(user.runOnce(QDir(bin).filePath(QStringLiteral("tavrene"))));
    const QString settings = user.userSettingsPath();
    ASSERT_TRUE(QFileInfo(settings).isFile()) << "no per-user settings after the first start";
    EXPECT_TRUE(UserSandbox::ownedByUser(settings)) << "not written by the user's program";
    EXPECT_GT(IntegerIn(settings, "Form/Width"), 0);
    EXPECT_EQ(QFileInfo(QFileInfo(settings).absolutePath()).permissions() & 0077, 0)
        << "the settings folder is open to others";

    // What the user changed in the options and where the window was are there at the next
    // start, and stay after it.
    ASSERT_TRUE(WriteFile(settings, kChosenValues));
    ASSERT_TRUE(user.runOnce(QDir(bin).filePath(QStringLiteral("tavrene"))));
    ExpectChosenValues(settings);
    EXPECT_TRUE(ReadFile(settings).value_or(QByteArray()).startsWith("; kept by hand"));
    EXPECT_EQ(Entries(bin), before) << "something was written beside the program";
}

class InstalledProgramTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(user.isValid()); }
    UserSandbox user;
};

TEST_F(InstalledProgramTest, InstalledPrefixKeepsTheSettingsPerUser) {
    // The prefix stays root's, as /usr/local is.
    const QString prefix = user.path(QStringLiteral("prefix"));
    ASSERT_TRUE(InstallInto(prefix));
    for (const char* file :
         {"bin/tavrene", "bin/tavrene-help", "share/tavrene/Tavrene.qch",
          "share/applications/tavrene.desktop", "share/icons/hicolor/48x48/apps/tavrene.png",
          "share/icons/hicolor/scalable/apps/tavrene.svg",
          "share/metainfo/org.tavrene.tavrene.metainfo.xml"}) {
        EXPECT_TRUE(QFileInfo(QDir(prefix).filePath(QLatin1String(file))).isFile()) << file;
    }
    EXPECT_EQ(Entries(QDir(prefix).filePath(QStringLiteral("bin"))),
              QStringList({QStringLiteral("tavrene"), QStringLiteral("tavrene-help")}));
    ExpectSettingsPerUser(user, QDir(prefix).filePath(QStringLiteral("bin")));
}

TEST_F(InstalledProgramTest, PortableCopyKeepsItsFileBesideItself) {
    const QString app = user.path(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkdir(app) && UserSandbox::giveToUser(app));
    const QString program = QDir(app).filePath(QStringLiteral("tavrene"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program));

    ASSERT_TRUE(user.runOnce(program));
    const QString beside = QDir(app).filePath(QStringLiteral("Tavrene.ini"));
    EXPECT_TRUE(QFileInfo(beside).isFile());
    EXPECT_FALSE(QFileInfo::exists(user.path(QStringLiteral(".config/Tavrene"))));

    ASSERT_TRUE(WriteFile(beside, kChosenValues));
    ASSERT_TRUE(user.runOnce(program));
    ExpectChosenValues(beside);
}

// A "Tavrene.ini" beside the program that a save cannot replace: read-only, as an administrator
// leaves it, in a folder the user may not write or may write only as a folder; or the user's
// own writable file in a folder the user may not write (a save goes through a new file in the
// folder, so it would fail there).
struct DefaultsCase {
    const char* name;
    bool folderIsUsers;
    bool fileIsUsers;
};

// Leaves folder readable and searchable by everyone, writable by no one but root.
bool CloseFolder(const QString& folder) {
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

void PrintTo(const DefaultsCase& defaults, std::ostream* out) {
    *out << defaults.name;
}

class ReadOnlyDefaultsTest : public InstalledProgramTest,
                             public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(ReadOnlyDefaultsTest, GiveTheStartingValuesAndAreNeverModified) {
    const QString app = user.path(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkdir(app));
    if (GetParam().folderIsUsers) {
        ASSERT_TRUE(UserSandbox::giveToUser(app));
    }
    const QString program = QDir(app).filePath(QStringLiteral("tavrene"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program));
    const QString defaults = QDir(app).filePath(QStringLiteral("Tavrene.ini"));
    ASSERT_TRUE(WriteFile(defaults, kChosenValues));
    if (GetParam().fileIsUsers) {
        ASSERT_TRUE(UserSandbox::giveToUser(defaults));
        ASSERT_TRUE(CloseFolder(app));
    } else {
        ASSERT_TRUE(QFile::setPermissions(defaults,
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }

    ASSERT_TRUE(user.runOnce(program));
    EXPECT_EQ(ReadFile(defaults), kChosenValues) << "the defaults were modified";
    const QString settings = user.userSettingsPath();
    ExpectChosenValues(settings);
    EXPECT_EQ(Entries(app),
              QStringList({QStringLiteral("Tavrene.ini"), QStringLiteral("tavrene")}));

    // From now on the user's own file counts, not the defaults.
    QByteArray changed = kChosenValues;
    changed.replace("Year=2031", "Year=2040");
    ASSERT_TRUE(WriteFile(settings, changed));
    ASSERT_TRUE(user.runOnce(program));
    EXPECT_EQ(IntegerIn(settings, "Option/Year"), 2040);
    EXPECT_EQ(ReadFile(defaults), kChosenValues);
}

INSTANTIATE_TEST_SUITE_P(Folders, ReadOnlyDefaultsTest,
                         ::testing::Values(DefaultsCase{"InAFolderOfRoot", false, false},
                                           DefaultsCase{"InTheUsersFolder", true, false},
                                           DefaultsCase{"WritableInAFolderOfRoot", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy of the program in a folder the user may read but not write.
QString ProgramInClosedFolder(const UserSandbox& user) {
    const QString app = user.path(QStringLiteral("app"));
    const QString program = QDir(app).filePath(QStringLiteral("tavrene"));
    EXPECT_TRUE(QDir().mkdir(app));
    EXPECT_TRUE(QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program));
    EXPECT_TRUE(CloseFolder(app));
    return program;
}

// A relative XDG_CONFIG_HOME is not a configuration folder: the default one is used, and nothing
// appears under the folder the program was started from.
TEST_F(InstalledProgramTest, RelativeConfigurationFolderIsIgnored) {
    const QString program = ProgramInClosedFolder(user);
    user.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("rel/cfg"));

    ASSERT_TRUE(user.runOnce(program));
    EXPECT_FALSE(QFileInfo::exists(user.path(QStringLiteral("rel"))))
        << "settings were kept under the current folder";
    EXPECT_TRUE(QFileInfo(user.userSettingsPath()).isFile());
}

// A "Tavrene.ini" beside the program that links to a file in a folder of the user's (dotfiles
// kept elsewhere): a save there can succeed, so it stays the settings file, written through
// the link.
TEST_F(InstalledProgramTest, LinkedFileBesideIsWrittenThroughTheLink) {
    const QString dotfiles = user.path(QStringLiteral("dotfiles"));
    ASSERT_TRUE(QDir().mkdir(dotfiles) && UserSandbox::giveToUser(dotfiles));
    const QString target = QDir(dotfiles).filePath(QStringLiteral("Tavrene.ini"));
    ASSERT_TRUE(WriteFile(target, kChosenValues) && UserSandbox::giveToUser(target));
    const QString app = user.path(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkdir(app));
    const QString program = QDir(app).filePath(QStringLiteral("tavrene"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program));
    const QString beside = QDir(app).filePath(QStringLiteral("Tavrene.ini"));
    ASSERT_TRUE(QFile::link(target, beside));
    ASSERT_TRUE(CloseFolder(app));

    ASSERT_TRUE(user.runOnce(program));
    EXPECT_TRUE(QFileInfo(beside).isSymLink());
    ExpectChosenValues(target);
    EXPECT_GT(IntegerIn(target, "Form/Width"), 0) << "the linked file was not written";
    EXPECT_FALSE(QFileInfo::exists(user.userSettingsPath()));
}

TEST(InstalledHelpTest, OpensFromTheSharedDataFolder) {
    ProgramSandbox sandbox; // a private runtime folder for the viewer's channel
    ASSERT_TRUE(sandbox.isValid());
    const QString prefix = QDir(sandbox.home()).filePath(QStringLiteral("prefix"));
    ASSERT_TRUE(InstallInto(prefix));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(sandbox.home()));

    HelpLauncher launcher(QDir(prefix).filePath(QStringLiteral("bin")));
    EXPECT_EQ(launcher.OpenHelp(), HelpLauncher::Outcome::Launched);
    QDir::setCurrent(before);
    const qint64 pid = launcher.launchedPid();
    ASSERT_NE(pid, 0);
    EXPECT_TRUE(WaitUntil([] { return WindowChannel::exists(HelpWindowTitle(), 500); }));
    const QByteArray arguments =
        ReadFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).value_or(QByteArray());
    EXPECT_TRUE(arguments.contains(
        QFile::encodeName(QDir(prefix).filePath(QStringLiteral("share/tavrene/Tavrene.qch")))))
        << arguments.toStdString();
    launcher.CloseLaunchedHelp();
    if (!WaitUntil([pid] { return !ProcessRunning(pid); }, 20000)) {
        ::kill(pid_t(pid), SIGKILL);
        ADD_FAILURE() << "the viewer did not close";
    }
}

#ifdef TAVRENE_PACKAGE_TEST
// The Debian package, built from this build, checked, unpacked into a throwaway root inside
// the user's home (its files root's, as an installed package's are) and run from there.
TEST_F(InstalledProgramTest, DebianPackageInstallsAProgramThatKeepsSettingsPerUser) {
    const QString out = user.path(QStringLiteral("out"));
    ASSERT_TRUE(RunTool(QStringLiteral(TAVRENE_CPACK),
                        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out,
                         QStringLiteral("--config"),
                         QDir(kBuildDir).filePath(QStringLiteral("CPackConfig.cmake"))}));
    const QString deb = QDir(out).filePath(QStringLiteral("tavrene_1.1.0_amd64.deb"));
    ASSERT_TRUE(QFileInfo(deb).isFile()) << Entries(out).join(u' ').toStdString();

    EXPECT_TRUE(RunTool(QStringLiteral("lintian"),
                        {QStringLiteral("--fail-on"), QStringLiteral("error"), deb}));
    const auto control = [&deb](const char* field) {
        QProcess dpkg;
        dpkg.start(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QLatin1String(field)});
        dpkg.waitForFinished();
        return QString::fromUtf8(dpkg.readAllStandardOutput()).trimmed();
    };
    const QString depends = control("Depends");
    for (const char* package : {"fonts-ipafont-gothic", "qt6-translations-l10n", "libqt6widgets6",
                                "libqt6help6", "libqt6sql6-sqlite", "qt6-qpa-plugins"}) {
        EXPECT_TRUE(depends.contains(QLatin1String(package)))
            << package << " in " << depends.toStdString();
    }
    EXPECT_EQ(control("Package"), QStringLiteral("tavrene"));
    EXPECT_EQ(control("Version"), QStringLiteral("1.1.0"));

    const QString root = user.path(QStringLiteral("root"));
    ASSERT_TRUE(RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root}));
    const QDir usr(QDir(root).filePath(QStringLiteral("usr")));
    for (const char* file :
         {"bin/tavrene", "bin/tavrene-help", "share/tavrene/Tavrene.qch",
          "share/doc/tavrene/copyright", "share/doc/tavrene/changelog.gz",
          "share/man/man1/tavrene.1.gz", "share/icons/hicolor/48x48/apps/tavrene.png"}) {
        EXPECT_TRUE(QFileInfo(usr.filePath(QLatin1String(file))).isFile()) << file;
    }
    EXPECT_TRUE(RunTool(QStringLiteral("desktop-file-validate"),
                        {usr.filePath(QStringLiteral("share/applications/tavrene.desktop"))}));
    EXPECT_TRUE(
        RunTool(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate"), QStringLiteral("--no-net"),
                 usr.filePath(QStringLiteral("share/metainfo/org.tavrene.tavrene.metainfo.xml"))}));

    ExpectSettingsPerUser(user, usr.filePath(QStringLiteral("bin")));
}
#endif

} // namespace
} // namespace tavrene::faults
