// A settings folder where "Tavrene.ini" is not a file the program can read: a directory, a
// link to nothing, invalid UTF-8, binary data, a file beyond the size limit, or a folder that
// is itself a regular file. The main window starts, is used and closes; it shows exactly the
// messages the settings rules give, and leaves what it found as it was.

#include "app/SettingsFile.h"
#include "app/TTavreneForm.h"
#include "platform/ErrorMessage.h"
#include "platform/Messages.h"
#include "tests/faults/FaultTestSupport.h"
#include "tools/TDaysForm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tavrene::faults {
namespace {

const QDate kToday(2026, 12, 17);

struct FolderCase {
    const char* name;
    // Makes the folder's content; returns the folder to start in.
    std::function<QString(const QString& home)> prepare;
    bool readError; // whether SettingsReadErrorMessage is due
};

// Test names carry the case's name; its functions say nothing printed.
void PrintTo(const FolderCase& folderCase, std::ostream* out) {
    *out << folderCase.name;
}

QString Ini(const QString& folder) {
    return SettingsFilePath(folder);
}

QString Folder(const QString& home) {
    QDir(home).mkpath(QStringLiteral("app"));
    return QDir(home).filePath(QStringLiteral("app"));
}

QString WithFile(const QString& home, const QByteArray& bytes) {
    const QString folder = Folder(home);
    EXPECT_TRUE(WriteFile(Ini(folder), bytes));
    return folder;
}

const FolderCase kCases[] = {
    {"Directory",
     [](const QString& home) {
         const QString folder = Folder(home);
         QDir(folder).mkpath(QStringLiteral("Tavrene.ini"));
         EXPECT_TRUE(WriteFile(QDir(Ini(folder)).filePath(QStringLiteral("inside")), "kept"));
         return folder;
     },
     true},
    {"DanglingLink",
     [](const QString& home) {
         const QString folder = Folder(home);
         EXPECT_TRUE(
             QFile::link(QDir(folder).filePath(QStringLiteral("nowhere.ini")), Ini(folder)));
         return folder;
     },
     true},
    {"InvalidUtf8",
     [](const QString& home) {
         return WithFile(home, "[Option]\nYrmn=0\nYear=\xff\xfe"
                               "2015\nMonth=\xc3(\n");
     },
     true},
    {"BinaryWithNulBytes",
     [](const QString& home) {
         QByteArray bytes;
         for (int i = 0; i < 4096; ++i) {
             bytes += char((i * 7919) % 256);
         }
         return WithFile(home, bytes);
     },
     true},
    {"BeyondTheSizeLimit",
     [](const QString& home) {
         QByteArray bytes = "[Option]\nYrmn=0\nYear=2015\n; ";
         bytes += QByteArray(MaxSettingsFileSize, 'x');
         return WithFile(home, bytes + "\n");
     },
     true},
    {"FolderIsARegularFile",
     [](const QString& home) {
         const QString file = QDir(home).filePath(QStringLiteral("app"));
         EXPECT_TRUE(WriteFile(file, "not a folder"));
         return file;
     },
     false},
};

// What a folder holds, to tell that the program changed nothing: each entry's kind, link
// target and bytes, and the same for a directory's own entries.
QStringList Snapshot(const QString& path) {
    QStringList lines;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        lines << QStringLiteral("link ") + info.symLinkTarget() +
                     (info.exists() ? QStringLiteral(" (exists)") : QString());
    } else if (info.isDir()) {
        lines << QStringLiteral("dir");
        const QStringList names = QDir(path).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            lines << name << Snapshot(QDir(path).filePath(name));
        }
    } else if (info.exists()) {
        lines << QStringLiteral("file ") +
                     QString::fromLatin1(ReadFile(path).value_or("?").toHex().left(64)) +
                     QStringLiteral(" size ") + QString::number(info.size());
    }
    return lines;
}

class SettingsFolderTest : public ::testing::TestWithParam<FolderCase> {
  protected:
    void SetUp() override {
        SetErrorMessageSinkForTesting([this](const QString& text) { messages << text; });
    }
    void TearDown() override { SetErrorMessageSinkForTesting({}); }

    QTemporaryDir home;
    QStringList messages;
};

TEST_P(SettingsFolderTest, StartsIsUsedAndClosesWithTheDueMessagesOnly) {
    ASSERT_TRUE(home.isValid());
    const QString folder = GetParam().prepare(home.path());
    const QStringList before = Snapshot(home.path());

    StartupEnvironment environment;
    environment.exeDir = folder;
    environment.clock = [] { return kToday; };
    TTavreneForm window(environment);
    ASSERT_TRUE(window.FormCreate());
    const QStringList due =
        GetParam().readError ? QStringList{SettingsReadErrorMessage()} : QStringList{};
    EXPECT_EQ(messages, due);

    // Whatever the file held, the start is today's month with the reset values.
    EXPECT_EQ(window.shownYear(), 2026);
    EXPECT_EQ(window.shownMonth(), 12);
    EXPECT_EQ(window.printState().MarginLeft, 150);

    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("Eyear"))->setText(QStringLiteral("2015"));
    window.findChild<QLineEdit*>(QStringLiteral("Emonth"))->setText(QStringLiteral("7"));
    EXPECT_EQ(window.shownYear(), 2015);
    EXPECT_EQ(window.monthGrid().daysInMonth, 31);
    window.findChild<QAction*>(QStringLiteral("MMVIdays"))->trigger();
    ASSERT_NE(window.daysForm(), nullptr);
    EXPECT_TRUE(window.daysForm()->isVisible());

    EXPECT_TRUE(window.close());
    EXPECT_EQ(window.daysForm(), nullptr);
    EXPECT_EQ(messages, due) << "the save at close must fail silently";
    EXPECT_EQ(Snapshot(home.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Folders, SettingsFolderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavrene::faults
