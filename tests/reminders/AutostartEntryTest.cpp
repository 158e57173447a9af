// The autostart entry: valid for its readers whatever the program's path, and removed again.
#include "reminders/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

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
        EXPECT_TRUE(file.readAll().split('\n').contains(c.exec)) << c.exec;
    }
    QString error;
    EXPECT_TRUE(RemoveAutostartEntry(path, error));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(RemoveAutostartEntry(path, error)) << "nothing to remove is no failure";
    EXPECT_TRUE(QDir(config.path() + "/autostart").isEmpty());
}

} // namespace
} // namespace tavrene
