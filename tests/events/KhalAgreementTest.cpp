// khal's configurations as its documentation writes them, read by us and by khal in a home of
// their own: the same folders are calendars, the same are vCard folders. And "**" patterns,
// which the khal installed here globs without recursion: the folders as khal's recursive
// discovery finds them, written out.

#include "events/KhalConfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrene {
namespace {

// Readable in a failure's message.
std::vector<std::string> Strings(QStringList list) {
    // The list comes in by value, so sorting changes only this copy. Both sides of a comparison
    // pass through here, so the order of folders does not matter, but a folder listed twice on one
    // side alone still fails.
    list.sort();
    std::vector<std::string> strings;
    for (const QString& s : list)
        strings.push_back(s.toStdString());
    return strings;
}

const QByteArray kEvent = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
                          "UID:e\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270310T093000Z\r\n"
                          "SUMMARY:e\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
const QByteArray kCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c\r\nFN:Ann\r\nN:;Ann;;;\r\nBDAY:1990-"
                         "05-01\r\nEND:VCARD\r\n";

// One home and one set of variables serve both readers: khal gets them as its process environment,
// ReadKhalCalendars through sandboxEnvironment(). A path such as $HOME/$CALS must therefore expand
// alike in both, and a difference in the results comes from the reading.
class KhalAgreementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox.isValid());
        home = sandbox.filePath(QStringLiteral("home"));
        for (const char* folder : {"calendars/work", "calendars/private", ".calendars/personal",
                                   "accounts/mail/calendars/team", "accounts/other/calendars/club",
                                   "contacts/family", ".config", ".local/share", ".cache"})
            ASSERT_TRUE(QDir(home).mkpath(QLatin1String(folder)));
        // accounts/other/calendars/club gets no file, so the discover patterns below also meet an
        // empty folder.
        for (const char* file :
             {"calendars/work/a.ics", "calendars/private/b.ics", ".calendars/personal/c.ics",
              "accounts/mail/calendars/team/d.ics", "contacts/family/x.vcf"})
            write(home + u'/' + QLatin1String(file),
                  QByteArray(file).endsWith(".vcf") ? kCard : kEvent);
        environment = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG folders all point into the sandbox, so that khal neither reads the
        // configuration nor touches the data of whoever runs the test.
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("CALS"), QStringLiteral("calendars"));
        environment.remove(QStringLiteral("NOSUCH"));
    }

    // Opening with WriteOnly empties an existing file, which lets each case reuse one config path.
    // The file closes when the function returns, so the bytes are on disk before khal is started.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The sandbox's variables; the user database for other users' homes.
    KhalEnvironment sandboxEnvironment() const {
        // The lambda looks into this fixture's environment, so the returned object must not
        // outlive the fixture. An unset variable gives nullopt and a variable set to nothing gives
        // an empty string; the two are kept apart.
        return {[this](const std::string& name) -> std::optional<std::string> {
                    const QString key = QString::fromStdString(name);
                    if (!environment.contains(key))
                        return std::nullopt;
                    return environment.value(key).toStdString();
                },
                ProcessKhalEnvironment().userHome};
    }

    // Returns standard output alone; standard error appears only in the failure message. A
    // function that returns a value cannot use ASSERT, so a failure is added here and the caller
    // stops on ok.
    QString run(const QString& program, const QStringList& arguments, bool& ok) const {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(sandbox.path());
        process.start(program, arguments);
        // The order matters: exit status and code mean something only once the process has
        // finished, which it must do within two minutes.
        ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
             process.exitCode() == 0;
        if (!ok)
            ADD_FAILURE() << program.toStdString() << ": "
                          << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir sandbox;
    QString home;
    QProcessEnvironment environment;
};

struct Configuration {
    const char* what;
    const char* text;
};

// The expected folders are not written here but asked of khal twice: its command gives the
// calendar names, its Python settings give name, type and path. The two answers must agree before
// ours is compared.
TEST_F(KhalAgreementTest, CalendarsAreThoseKhalLists) {
    if (!QFile::exists(QStringLiteral("/usr/bin/khal")))
        GTEST_SKIP() << "khal is not installed";
    const Configuration configurations[] = {
        {"a calendar with the tilde, another with $HOME",
         "[calendars]\n[[home]]\npath = ~/.calendars/personal/\ncolor = dark green\n"
         "[[work]]\npath = $HOME/calendars/work\nreadonly = True\n"},
        {"${VAR} inside the path, a discover pattern",
         "[calendars]\n[[private]]\npath = ${HOME}/$CALS/private\n"
         "[[found]]\npath = ~/calendars/*\ntype = discover\n"},
        {"the documentation's discover example, and birthdays",
         "[calendars]\n[[my calendars]]\npath = ~/accounts/*/calendars/*\ntype = discover\n"
         "color = dark blue\n[[birthdays]]\npath = ~/contacts/family/\ntype = birthdays\n"},
        {"discover with a variable, a quoted path",
         "[calendars]\n[[all]]\ntype = discover\npath = $HOME/accounts/*/calendars/*\n"
         "[[quoted]]\npath = \"~/calendars/work\"\n"},
    };
    const QString config = sandbox.filePath(QStringLiteral("config"));
    // Fields are parted by tabs because a calendar name may hold spaces, as "my calendars" does.
    // With -c, the first argument after the script is sys.argv[1], here the config path.
    const QString listing =
        QStringLiteral("import sys\nfrom khal.settings import get_config\n"
                       "for name, c in get_config(sys.argv[1])['calendars'].items():\n"
                       "    print(name, c['type'], c['path'], sep='\\t')\n");
    for (const Configuration& c : configurations) {
        SCOPED_TRACE(c.what);
        write(config, c.text);
        bool ok = false;
        QStringList names =
            run(QStringLiteral("/usr/bin/khal"),
                {QStringLiteral("-c"), config, QStringLiteral("printcalendars")}, ok)
                .split(u'\n', Qt::SkipEmptyParts);
        ASSERT_TRUE(ok);
        // khal's own reading of the file gives each listed calendar's path and type.
        const QStringList rows =
            run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), listing, config}, ok)
                .split(u'\n', Qt::SkipEmptyParts);
        ASSERT_TRUE(ok);
        QStringList listed;
        QStringList calendars;
        QStringList birthdays;
        for (const QString& row : rows) {
            const QStringList fields = row.split(u'\t');
            // Stops before the fields are indexed if a row is not exactly name, type and path.
            ASSERT_EQ(fields.size(), 3) << row.toStdString();
            listed << fields[0];
            (fields[1] == QStringLiteral("birthdays") ? birthdays : calendars)
                << QDir::cleanPath(fields[2]);
        }
        // Both name lists are sorted, as only their contents need to agree.
        names.sort();
        listed.sort();
        ASSERT_EQ(names, listed);

        // khal lists a folder named twice under two names; the window lists it once.
        calendars.removeDuplicates();
        const KhalCalendars ours = ReadKhalCalendars(config, sandboxEnvironment());
        EXPECT_EQ(Strings(ours.calendars), Strings(calendars));
        EXPECT_EQ(Strings(ours.birthdays), Strings(birthdays));
        // Two empty lists would also be equal; each configuration here must yield at least one
        // calendar.
        EXPECT_FALSE(ours.calendars.isEmpty());
    }
}

TEST_F(KhalAgreementTest, RecursivePatternsFindTheInnermostFolders) {
    const QString root = home + QStringLiteral("/synced");
    for (const char* folder : {"acct/work", "acct/home", "other", ".hidden/inner", "acct/.trash"})
        ASSERT_TRUE(QDir(root).mkpath(QLatin1String(folder)));
    // Empty files are enough, as only folders are looked for: a.ics does not stop acct/work from
    // being innermost, and notes.ics must never be listed itself.
    write(root + QStringLiteral("/acct/work/a.ics"), "");
    write(root + QStringLiteral("/notes.ics"), "");
    struct Row {
        const char* pattern; // under the root
        std::vector<const char*> expected;
    };
    const Row rows[] = {
        // Everything below, the root itself included: only folders that hold no other match.
        {"/**", {"/acct/home", "/acct/work", "/other"}},
        {"/**/work", {"/acct/work"}},
        {"/*/**", {"/acct/home", "/acct/work", "/other"}},
        {"/acct/**/", {"/acct/home", "/acct/work"}},
        // Hidden folders only when named so.
        {"/.hidden/**", {"/.hidden/inner"}},
        {"/.*", {"/.hidden"}},
        {"/**/nothing", {}},
        // Without a wildcard: the folder itself; a file is no folder.
        {"/acct/work", {"/acct/work"}},
        {"/notes.ics", {}},
    };
    const QString config = sandbox.filePath(QStringLiteral("config"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        // The pattern is joined straight onto "synced", so each one has to begin with a slash.
        write(config, "[calendars]\n[[d]]\ntype = discover\npath = $HOME/synced" +
                          QByteArray(row.pattern) + "\n");
        QStringList expected;
        for (const char* folder : row.expected)
            expected << root + QLatin1String(folder);
        EXPECT_EQ(Strings(ReadKhalCalendars(config, sandboxEnvironment()).calendars),
                  Strings(expected));
    }
}

// A link that leads back up is found, not entered: the search ends.
TEST_F(KhalAgreementTest, LinkLoopEndsTheSearch) {
    // The link a/b/up points at the root, so entering it would show a, a/b and a/b/up again
    // beneath it, round after round.
    const QString root = home + QStringLiteral("/looped");
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("a/b")));
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/a/b/up")));
    const std::vector<std::string> found = GlobFolders(root.toStdString() + "/**");
    // The root, a, a/b and a/b/up are the four folders to find. The bound leaves some room and
    // only shows that the search did not go round; the next check names the one innermost folder.
    EXPECT_LE(found.size(), 8u);
    EXPECT_EQ(LeafFolders(found), std::vector<std::string>{root.toStdString() + "/a/b/up"});
}

} // namespace
} // namespace tavrene
