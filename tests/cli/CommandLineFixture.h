/*
 * Gives each test a temporary directory holding the program, its settings and an empty working
 * directory, then runs the program there as a child process and hands back its exit code and
 * output. SetUp builds the directory, and a failed assertion in it keeps the test body from
 * running. A test may rewrite the settings or fill extraEnv_ and stdoutFile_ before calling run(),
 * which passes through prepare() and so picks them up on each call.
 */
#pragma once
// The real program, run in a copy of its own with a settings file of its own, with no display:
// DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tavrene::test {

inline const QByteArray kSettings = "[Option]\r\nEto=0\r\nRokuyo=0\r\nSekki=0\r\n"
                                    "[Print]\r\nMleft=200\r\nMtop=250\r\n";

struct Outcome {
    // Stays -1 when the program fails to start, crashes or times out, so a check for 0 or 2 fails
    // then.
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray outBytes;
};

class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        program_ = dir_.filePath(QStringLiteral("tavrene"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program_));
        QFile ini(dir_.filePath(QStringLiteral("Tavrene.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(kSettings);
        ini.close();
        work_ = dir_.filePath(QStringLiteral("work"));
        ASSERT_TRUE(QDir().mkdir(work_));
    }

    // The program's process, not yet started, in the test's environment.
    void prepare(QProcess& process, const QString& lang = QStringLiteral("C.UTF-8"),
                 std::function<void()> childSetup = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL, LC_MESSAGES and LANGUAGE would take precedence over LANG. Removal comes before
        // extraEnv_ is added, so a test can still set QT_QPA_PLATFORM itself.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL",
                                 "LC_MESSAGES", "LANGUAGE"}) {
            env.remove(QString::fromLatin1(name));
        }
        env.insert(QStringLiteral("LANG"), lang);
        for (auto variable = extraEnv_.cbegin(); variable != extraEnv_.cend(); ++variable) {
            env.insert(variable.key(), variable.value());
        }
        // Set after extraEnv_, so a test cannot point these two back at the user's own
        // directories.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(work_);
        if (childSetup) {
            process.setChildProcessModifier(std::move(childSetup));
        }
        if (!stdoutFile_.isEmpty()) {
            // Nothing is left to read from the pipe then: out and outBytes come back empty.
            process.setStandardOutputFile(stdoutFile_);
        }
    }

    Outcome run(const QStringList& arguments, const QString& lang = QStringLiteral("C.UTF-8"),
                std::function<void()> childSetup = {}) {
        QProcess process;
        prepare(process, lang, std::move(childSetup));
        process.start(program_, arguments);
        Outcome outcome;
        // The limit is 120,000 ms; a process still running is killed when the QProcess is
        // destroyed.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
            return outcome;
        }
        outcome.exitCode = process.exitCode();
        outcome.outBytes = process.readAllStandardOutput();
        outcome.out = QString::fromUtf8(outcome.outBytes);
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    QStringList workFiles() const {
        // System also lists broken links and special files; the default sort by name lets two
        // listings be compared directly.
        return QDir(work_).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot |
                                     QDir::Hidden);
    }

    QString work(const QString& name) const { return QDir(work_).filePath(name); }

    QTemporaryDir dir_;
    QString program_;
    QString work_;
    QMap<QString, QString> extraEnv_; // added to the environment of run()
    QString stdoutFile_;              // where run()'s standard output goes, if not to a pipe
};

} // namespace tavrene::test
