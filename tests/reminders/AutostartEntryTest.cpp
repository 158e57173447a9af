// The autostart entry: valid for its readers whatever the program's path, and removed again.
#include "reminders/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

// Gives an empty string when the tool exits with 0 and prints nothing to standard output, so a
// mere warning still fails a comparison with QString(). A non-zero exit gets the "failed: " prefix
// and is therefore never empty, even without output. A tool that is missing or runs past 30
// seconds gives its own message.
QString Validate(const QString& path) {
    QProcess validator;
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    if (!validator.waitForFinished(30'000)) {
        return QStringLiteral("desktop-file-validate did not run");
    }
    const QString said = QString::fromUtf8(validator.readAll());
    return validator.exitCode() == 0 ? said : QStringLiteral("failed: ") + said;
}

TEST(AutostartEntry, ValidWithTheProgramQuotedAndGoneWhenRemoved) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString path = AutostartEntryPath(config.path());
    EXPECT_EQ(path, config.path() + "/autostart/tavrene-reminders.desktop");
    const struct {
        QString program;
        const char* exec;
    } cases[] = {
        {"/usr/bin/tavrene", R"(Exec="/usr/bin/tavrene" --reminders)"},
        {"/opt/My Apps/$HOME/100%/a\"b`c\\d/tavrene",
         R"(Exec="/opt/My Apps/\\$HOME/100%%/a\\"b\\`c\\\\d/tavrene" --reminders)"},
    };
    for (const auto& c : cases) {
        QString error;
        ASSERT_TRUE(WriteAutostartEntry(path, c.program, error)) << error.toStdString();
        EXPECT_EQ(Validate(path), QString()) << c.program.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Compares whole lines, so extra text before or after the expected Exec line fails too.
        EXPECT_TRUE(file.readAll().split('\n').contains(c.exec)) << c.exec;
    }
    QString error;
    // Both cases wrote to the same path, so one removal is enough to leave no entry.
    EXPECT_TRUE(RemoveAutostartEntry(path, error));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(RemoveAutostartEntry(path, error)) << "nothing to remove is no failure";
    EXPECT_TRUE(QDir(config.path() + "/autostart").isEmpty());
}

// What a session does with the entry: systemd's generator turns it into the unit that starts
// the service, and it does so only when the program named in Exec exists, so the quoting must
// lead it to this very file.
TEST(AutostartEntry, TheSessionsGeneratorStartsTheProgramItNames) {
    const QString generator =
        QStringLiteral("/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator");
    if (!QFile::exists(generator)) {
        GTEST_SKIP() << "no systemd autostart generator here";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The space would split an unquoted command in two, and $HOME could be taken for a variable.
    const QString folder = dir.filePath(QStringLiteral("My $HOME apps"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/tavrene");
    // A real executable is needed at that path, since the generator looks the program up before it
    // writes a unit.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), program));
    QString error;
    ASSERT_TRUE(WriteAutostartEntry(AutostartEntryPath(dir.filePath(QStringLiteral("config"))),
                                    program, error))
        << error.toStdString();
    const QString units = dir.filePath(QStringLiteral("units"));
    ASSERT_TRUE(QDir().mkpath(units));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Must be the folder given to AutostartEntryPath above. XDG_CONFIG_DIRS names a folder that is
    // never created, which keeps the machine's own autostart entries out of the result.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("none")));
    run.setProcessEnvironment(environment);
    // A systemd generator takes three output folders, for normal, early and late priority. Passing
    // one folder three times puts the unit in a known place whichever it uses.
    run.start(generator, {units, units, units});
    ASSERT_TRUE(run.waitForFinished(30'000));
    // systemd writes a dash inside a unit name's part as \x2d, so tavrene-reminders appears here
    // as tavrene\x2dreminders.
    QFile unit(units + QStringLiteral("/app-tavrene\\x2dreminders@autostart.service"));
    ASSERT_TRUE(unit.open(QIODevice::ReadOnly)) << run.readAllStandardError().toStdString();
    const QList<QByteArray> lines = unit.readAll().split('\n');
    const auto exec = std::find_if(lines.begin(), lines.end(), [](const QByteArray& line) {
        return line.startsWith("ExecStart=");
    });
    ASSERT_NE(exec, lines.end());
    // Checks the tail alone, because the start of the path varies with the temporary folder. The
    // closing quote before --reminders shows that the path stayed one argument.
    EXPECT_TRUE(exec->endsWith("/tavrene\" --reminders")) << exec->toStdString();
    EXPECT_TRUE(
        QFile::exists(units + QStringLiteral("/xdg-desktop-autostart.target.wants/"
                                             "app-tavrene\\x2dreminders@autostart.service")));
}

} // namespace
} // namespace tavrene
