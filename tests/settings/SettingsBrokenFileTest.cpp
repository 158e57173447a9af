// Settings files that cannot be read as they are, and saves that cannot finish: the old file
// stays whole, set aside or in place.

#include "SettingsFileFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrene {
namespace {

// Saves in a child process whose files may not grow beyond limit bytes, so that the write fails
// part way, as on a full disk; returns whether the child's save reported success.
bool SaveWithFileSizeLimit(const QString& path, const AppSettings& settings, rlim_t limit) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{limit, limit};
        setrlimit(RLIMIT_FSIZE, &cap);
        _exit(SaveSettings(path, settings) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Files that are there but cannot be taken as settings text.
struct BrokenFile {
    const char* what;
    void (*make)(const QString& path);
};

void MakeDirectory(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(path));
    QFile inside(QDir(path).filePath(QStringLiteral("inside")));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
}
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
void MakeUnclosedSection(const QString& path) {
    WriteBytes(path, "[Form\nWidth=1000\n[Option]\nYear=2013\n");
}
void MakeUnclosedSectionAfterSignature(const QString& path) {
    WriteBytes(path, "\xEF\xBB\xBF[Option\r\nYrmn=0\r\nYear=2020\r\n");
}
void MakeNulByte(const QString& path) {
    WriteBytes(path, QByteArray("[Form]\nWidth=1000\n\0x=1\n", 23));
}
void MakeOversized(const QString& path) {
    QByteArray bytes("[Form]\nWidth=1000\n");
    bytes.append(QByteArray(MaxSettingsFileSize + 1 - bytes.size(), ';'));
    WriteBytes(path, bytes);
}
void MakeDanglingLink(const QString& path) {
    ASSERT_TRUE(QFile::link(path + QStringLiteral(".nowhere"), path));
}
void MakeFifo(const QString& path) {
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// What is at path, to tell that it was moved whole: a link's target, a folder's entries, a
// file's bytes.
QByteArray Describe(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        return "link to " + info.symLinkTarget().toUtf8();
    if (info.isDir())
        return "folder of " + QDir(path)
                                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                                  .join(QLatin1Char(','))
                                  .toUtf8();
    if (!info.isFile())
        return info.exists() ? "special file" : "nothing";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? "file " + file.readAll() : "unreadable file";
}

class BrokenSettingsFileTest : public SettingsFileTest,
                               public ::testing::WithParamInterface<BrokenFile> {
  protected:
    QString backupPath() const { return path() + QStringLiteral(".bak"); }
};

TEST_P(BrokenSettingsFileTest, ReadFailsWithTheResetValues) {
    GetParam().make(path());
    bool ok = true;
    const AppSettings s = load(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(s, ResetSettingsValues());
    EXPECT_EQ(s.form, (Bounds{0, 0, 806, 859}));
}

TEST_P(BrokenSettingsFileTest, SaveKeepsItWholeAsTheBackupAndWritesAFreshFile) {
    WriteBytes(backupPath(), "; an older backup\n");
    GetParam().make(path());
    const QByteArray before = Describe(path());

    ASSERT_TRUE(SaveSettings(path(), Scrambled()));

    EXPECT_EQ(Describe(backupPath()), before);
    QTemporaryDir empty;
    ASSERT_TRUE(SaveSettings(SettingsFilePath(empty.path()), Scrambled()));
    EXPECT_EQ(Describe(path()), Describe(SettingsFilePath(empty.path())));
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, Scrambled());
    EXPECT_EQ(filesInDir(),
              (QStringList{QStringLiteral("Tavrene.ini"), QStringLiteral("Tavrene.ini.bak")}));
}

// A folder in the backup's place is never removed to make room: the save fails and leaves both.
TEST_P(BrokenSettingsFileTest, SaveLeavesAFolderInTheBackupsPlace) {
    MakeDirectory(backupPath());
    GetParam().make(path());
    const QByteArray before = Describe(path());

    EXPECT_FALSE(SaveSettings(path(), Scrambled()));
    EXPECT_EQ(Describe(path()), before);
    EXPECT_EQ(Describe(backupPath()), "folder of inside");
}

// The backup is made before the fresh file is written; when that write fails, the file that was
// there is put back.
TEST_P(BrokenSettingsFileTest, SaveThatCannotWriteLeavesTheFileInPlace) {
    GetParam().make(path());
    const QByteArray before = Describe(path());
    EXPECT_FALSE(SaveWithFileSizeLimit(path(), Scrambled(), 1));
    EXPECT_EQ(Describe(path()), before);
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("Tavrene.ini")});
}

// The writer killed between the steps of the replacement (by the file size limit, as it writes
// the fresh file): a "Tavrene.ini" is there all along, so the next start does not take itself
// for a first one, and the next save keeps what it held as the backup.
TEST_P(BrokenSettingsFileTest, KillWhileReplacingLeavesTheFileInPlace) {
    if (QLatin1String(GetParam().what) == QLatin1String("Directory")) {
        GTEST_SKIP() << "a folder cannot be replaced by a file in one step: it is moved aside";
    }
    GetParam().make(path());
    const QByteArray before = Describe(path());
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit cap{1, 1};
        setrlimit(RLIMIT_FSIZE, &cap);
        SaveSettings(path(), Scrambled());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "not killed in the save";
    EXPECT_EQ(Describe(path()), before) << "no settings file after the kill";

    ASSERT_TRUE(SaveSettings(path(), Scrambled()));
    EXPECT_EQ(Describe(backupPath()), before);
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, Scrambled());
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenSettingsFileTest,
                         ::testing::Values(BrokenFile{"Directory", MakeDirectory},
                                           BrokenFile{"UnclosedSection", MakeUnclosedSection},
                                           BrokenFile{"UnclosedSectionAfterSignature",
                                                      MakeUnclosedSectionAfterSignature},
                                           BrokenFile{"NulByte", MakeNulByte},
                                           BrokenFile{"Oversized", MakeOversized},
                                           BrokenFile{"DanglingLink", MakeDanglingLink},
                                           BrokenFile{"Fifo", MakeFifo}),
                         [](const auto& info) { return std::string(info.param.what); });

// A file at the size limit is read; a save that would take it beyond the limit, where it could
// not be read back, keeps it as the backup and writes a fresh file.
TEST_F(SettingsFileTest, FileOfExactlyTheSizeLimitIsReadAndSetAsideWhenItWouldGrow) {
    QByteArray bytes("[Form]\nWidth=1000\n");
    bytes.append(QByteArray(MaxSettingsFileSize - bytes.size(), ';'));
    write(bytes);
    bool ok = false;
    const AppSettings loaded = load(&ok);
    EXPECT_EQ(loaded.form.width, 1000);
    EXPECT_TRUE(ok);

    ASSERT_TRUE(SaveSettings(path(), loaded));
    EXPECT_EQ(Describe(path() + QStringLiteral(".bak")), "file " + bytes);
    AppSettings reread;
    ASSERT_TRUE(LoadSettings(path(), reread));
    EXPECT_EQ(reread, loaded);
}

TEST_F(SettingsFileTest, SaveIntoAPathUnderARegularFileFails) {
    write("[Form]\n");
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
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("; mine\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Form]\nWidth=806\nLeft=0\n")) << text.toStdString();
}

TEST_F(SettingsFileTest, SaveThatFailsPartWayLeavesTheOldFileIntact) {
    const QByteArray old = "; old\n[Option]\nYear=2020\n";
    // How long the new text is: the same save done beside it, without a limit.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString otherPath = SettingsFilePath(other.path());
    WriteBytes(otherPath, old);
    ASSERT_TRUE(SaveSettings(otherPath, Scrambled()));
    const auto size = rlim_t(QFileInfo(otherPath).size());
    ASSERT_GT(size, rlim_t(old.size()));

    write(old);
    for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t(old.size()), size / 2, size - 1}) {
        SCOPED_TRACE(limit);
        EXPECT_FALSE(SaveWithFileSizeLimit(path(), Scrambled(), limit));
        EXPECT_EQ(read(), old);
        EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("Tavrene.ini")});
    }
    EXPECT_TRUE(SaveWithFileSizeLimit(path(), Scrambled(), size));
    AppSettings loaded;
    ASSERT_TRUE(LoadSettings(path(), loaded));
    EXPECT_EQ(loaded, Scrambled());
}

} // namespace
} // namespace tavrene
