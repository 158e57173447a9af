// Saving into a file system that refuses the write: the program runs and closes normally, the
// save fails without a word and the old file stays as it was, with no temporary file left.

#include "tests/faults/FaultTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace tavrene::faults {
namespace {

// Longer than the instance lock file, which the program must still be able to write under the
// file size limit below.
const QByteArray kOldSettings =
    "; " + QByteArray(400, '-') + "\n[Option]\nYrmn=0\nYear=2013\nMonth=3\n";

class WriteFailureTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(sandbox.isValid()); }

    void RunAndClose(std::function<void()> childSetup = {}) {
        QProcess& program = sandbox.start(std::move(childSetup));
        ASSERT_TRUE(sandbox.waitForInstance());
        EXPECT_TRUE(sandbox.closeInstance(program));
    }

    static QStringList FilesIn(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    ProgramSandbox sandbox;
};

// A small memory file system holding the program and its settings, filled to the last byte.
class FullFileSystem {
  public:
    explicit FullFileSystem(const QString& folder) : folder_(folder) {
        const qint64 room = QFileInfo(QStringLiteral(TAVRENE_PROGRAM)).size() + (1 << 20);
        const QByteArray options = "size=" + QByteArray::number(room) + ",mode=0755";
        QDir().mkpath(folder);
        if (::mount("tavrene-faults", QFile::encodeName(folder).constData(), "tmpfs", 0,
                    options.constData()) == 0) {
            mounted_ = true;
        } else {
            error_ = errno;
        }
    }
    ~FullFileSystem() {
        if (mounted_) {
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }
    int error() const { return error_; }

    // Writes a filler file until the file system has no byte left.
    bool fill() const {
        QFile filler(QDir(folder_).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return false;
        }
        const QByteArray block(4096, 'x');
        while (filler.write(block.constData(), block.size()) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
        return true;
    }

  private:
    QString folder_;
    bool mounted_ = false;
    int error_ = 0;
};

TEST_F(WriteFailureTest, AFullFileSystemKeepsTheOldFile) {
    const QString folder = QDir(sandbox.home()).filePath(QStringLiteral("full"));
    FullFileSystem fileSystem(folder);
    if (!fileSystem.mounted()) {
        GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(fileSystem.error())
                     << "; the file size limit test covers the failing write";
    }
    ASSERT_TRUE(sandbox.installProgram(folder));
    const QString settings = QDir(folder).filePath(QStringLiteral("Tavrene.ini"));
    ASSERT_TRUE(WriteFile(settings, kOldSettings));
    ASSERT_TRUE(fileSystem.fill());
    ASSERT_FALSE(WriteFile(QDir(folder).filePath(QStringLiteral("probe")), "x"));
    QFile::remove(QDir(folder).filePath(QStringLiteral("probe")));

    RunAndClose();
    EXPECT_EQ(ReadFile(settings), kOldSettings);
    EXPECT_EQ(FilesIn(folder), (QStringList{QStringLiteral("Tavrene.ini"), QStringLiteral("filler"),
                                            QStringLiteral("tavrene")}));
}

// The command line's export into the same full file system: the old file stays, nothing is
// left beside it, and the message names the reason.
TEST_F(WriteFailureTest, AnExportIntoAFullFileSystemKeepsTheOldFile) {
    const QString folder = QDir(sandbox.home()).filePath(QStringLiteral("full"));
    FullFileSystem fileSystem(folder);
    if (!fileSystem.mounted()) {
        GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(fileSystem.error())
                     << "; the command line tests cover /dev/full and a file size limit";
    }
    const QString calendar = QDir(folder).filePath(QStringLiteral("holidays.ics"));
    const QByteArray old = "old contents\n";
    ASSERT_TRUE(WriteFile(calendar, old));
    ASSERT_TRUE(fileSystem.fill());
    QProcessEnvironment english = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        english.remove(QString::fromLatin1(name));
    }
    english.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const char* years : {"2027", "1970-2050"}) {
        QProcess program;
        program.setProcessEnvironment(english);
        program.start(QStringLiteral(TAVRENE_PROGRAM),
                      {QStringLiteral("--export-ics"), calendar, QStringLiteral("--years"),
                       QString::fromLatin1(years)});
        ASSERT_TRUE(Finished(program));
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(
            QString::fromLocal8Bit(program.readAllStandardError()),
            QStringLiteral("tavrene: cannot write '%1': No space left on device\n").arg(calendar));
        EXPECT_EQ(ReadFile(calendar), old);
        EXPECT_EQ(FilesIn(folder),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("holidays.ics")}));
    }
}

TEST_F(WriteFailureTest, AFileSizeLimitBelowTheNewFileKeepsTheOldFile) {
    ASSERT_TRUE(sandbox.installProgram());
    ASSERT_TRUE(WriteFile(sandbox.settingsPath(), kOldSettings));
    // Writes past the limit fail with EFBIG instead of ending the process.
    const rlim_t limit = rlim_t(kOldSettings.size()) + 16;
    RunAndClose([limit] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
    });
    EXPECT_EQ(ReadFile(sandbox.settingsPath()), kOldSettings);
    EXPECT_EQ(FilesIn(sandbox.appDir()),
              (QStringList{QStringLiteral("Tavrene.ini"), QStringLiteral("tavrene")}));

    // The same program without the limit saves, so the limit was what stopped it.
    RunAndClose();
    const std::optional<QByteArray> saved = ReadFile(sandbox.settingsPath());
    ASSERT_TRUE(saved.has_value());
    EXPECT_GT(saved->size(), kOldSettings.size() + 16);
    EXPECT_TRUE(saved->contains("Year=2013\n")) << saved->constData();
}

} // namespace
} // namespace tavrene::faults
