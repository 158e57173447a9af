// A settings folder where "Tavrene.ini" is not a file the program can use: a directory, a link
// to nothing, binary data, a file beyond the size limit, or a folder that is itself a regular
// file; and a file in another encoding than UTF-8, which it can. The main window starts, is
// used and closes; it shows exactly the messages the settings rules give, keeps what it could
// not use whole beside a fresh file, and keeps the settings from then on.

#include "app/TTavreneForm.h"
#include "daycount/TDaysForm.h"
#include "platform/ErrorMessage.h"
#include "platform/Messages.h"
#include "settings/SettingsFile.h"
#include "tests/faults/FaultTestSupport.h"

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

// Starts the main window in folder, moves it to July 2015, opens the day-count dialog and closes.
void StartUseAndClose(const QString& folder, int startYear, int startMonth) {
    StartupEnvironment environment;
    environment.exeDir = folder;
    environment.clock = [] { return kToday; };
    TTavreneForm window(environment);
    ASSERT_TRUE(window.FormCreate());
    EXPECT_EQ(window.shownYear(), startYear);
    EXPECT_EQ(window.shownMonth(), startMonth);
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
}

TEST_P(SettingsFolderTest, StartsIsUsedAndClosesWithTheDueMessagesOnly) {
    ASSERT_TRUE(home.isValid());
    const QString folder = GetParam().prepare(home.path());
    const QStringList before = Snapshot(home.path());
    const QStringList found = Snapshot(Ini(folder));

    // Whatever the file held, the start is today's month with the reset values.
    StartUseAndClose(folder, 2026, 12);
    if (!GetParam().readError) {
        EXPECT_EQ(messages, QStringList{});
        EXPECT_EQ(Snapshot(home.path()), before) << "the save at close must fail silently";
        return;
    }
    EXPECT_EQ(messages, QStringList{SettingsReadErrorMessage()});
    // What was found is kept whole beside a fresh file, which the next start reads.
    EXPECT_EQ(Snapshot(Ini(folder) + QStringLiteral(".bak")), found);
    AppSettings saved;
    ASSERT_TRUE(LoadSettings(Ini(folder), saved));
    EXPECT_EQ(saved.ShownYear, 2015);
    EXPECT_EQ(saved.ShownMonth, 7);
    StartUseAndClose(folder, 2026, 12);
    EXPECT_EQ(messages, QStringList{SettingsReadErrorMessage()}) << "the second start reads it";
}

// A file from a system whose INI files are Shift-JIS: read without a message, and only the
// values change at close.
TEST_F(SettingsFolderTest, ShiftJisFileIsReadAndKept) {
    ASSERT_TRUE(home.isValid());
    const QByteArray comment = "; \x93\xfa\x96\x7b\x82\xcc\x8f\x6a\x93\xfa\r\n"; // 日本の祝日
    const QString folder = WithFile(home.path(), comment + "[Option]\r\nYrmn=0\r\nYear=2013\r\n"
                                                           "Month=3\r\n[Print]\r\nMleft=150\r\n");
    StartUseAndClose(folder, 2013, 3);
    EXPECT_EQ(messages, QStringList{});
    const QByteArray saved = ReadFile(Ini(folder)).value_or(QByteArray());
    EXPECT_TRUE(saved.startsWith(comment + "[Option]\r\nYrmn=0\r\nYear=2015\r\nMonth=7\r\n"
                                           "Left=0\r\nTop=0\r\nEto=1\r\n"))
        << saved.constData();
    EXPECT_TRUE(saved.contains("\r\n[Print]\r\nMleft=150\r\nMtop=150\r\n\r\n\r\n[Form]\r\n"))
        << saved.constData();
    EXPECT_FALSE(QFile::exists(Ini(folder) + QStringLiteral(".bak")));
}

INSTANTIATE_TEST_SUITE_P(Folders, SettingsFolderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavrene::faults
