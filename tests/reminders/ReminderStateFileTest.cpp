// The state's file: where it lives, written whole and read back.
#include "reminders/ReminderStateFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tavrene {
namespace {

// Points HOME at a temporary folder, so that paths worked out from the environment land there and
// not among the user's own files. Environment variables belong to the whole process, so both are
// saved first and put back after each test.
class ReminderStateFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        savedHome = qEnvironmentVariable("HOME");
        savedState = qEnvironmentVariable("XDG_STATE_HOME");
        // An unset variable and an empty one both read as an empty string, so being set is
        // remembered apart; TearDown uses it to choose between putting the old value back and
        // unsetting.
        hadState = qEnvironmentVariableIsSet("XDG_STATE_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override {
        qputenv("HOME", QFile::encodeName(savedHome));
        if (hadState) {
            qputenv("XDG_STATE_HOME", QFile::encodeName(savedState));
        } else {
            qunsetenv("XDG_STATE_HOME");
        }
    }

    QTemporaryDir home;
    QString savedHome, savedState;
    bool hadState = false;
};

TEST_F(ReminderStateFileTest, LivesInTheStateFolderByTheXdgRules) {
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(ProgramReminderStatePath(), home.path() + "/.local/state/tavrene/reminders");
    // The XDG rules ignore a relative path, so the folder under HOME is used as if the variable
    // were unset.
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(ProgramReminderStatePath(), home.path() + "/.local/state/tavrene/reminders");
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.path() + "/st"));
    EXPECT_EQ(ProgramReminderStatePath(), home.path() + "/st/tavrene/reminders");
}

TEST_F(ReminderStateFileTest, WrittenWholeInPrivateFoldersAndReadBack) {
    const QString path = ReminderStatePath(home.path() + "/.local/state");
    // No file exists yet: reading gives an empty state.
    EXPECT_TRUE(LoadReminderState(path).acknowledged.empty());
    ReminderState state;
    Acknowledge(state, AlarmKey{"dentist", 1'800'000'000, 0, 1'799'999'100});
    Snooze(state, AlarmKey{"lunch", 1'800'003'600, 1, 1'800'002'700}, 1'800'003'000);
    QString error;
    ASSERT_TRUE(SaveReminderState(path, state, error)) << error.toStdString();
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(home.path() + "/.local/state/tavrene").constData(), &folder),
              0);
    // st_mode also holds the file type, so only the permission bits are compared: full access for
    // the owner, none for others.
    EXPECT_EQ(folder.st_mode & 0777, 0700U);
    const ReminderState read = LoadReminderState(path);
    EXPECT_EQ(read.acknowledged, state.acknowledged);
    ASSERT_EQ(read.snoozed.size(), 1U);
    EXPECT_EQ(read.snoozed[0].until, 1'800'003'000);
    // Nothing left beside it.
    EXPECT_EQ(QDir(home.path() + "/.local/state/tavrene")
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"reminders"});
}

TEST_F(ReminderStateFileTest, AFailedSaveSaysWhy) {
    // A file where its folder should be.
    QFile blocker(home.path() + "/tavrene");
    // Opening for writing creates the file, so the state's folder, which has the same path, cannot
    // be made.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ReminderState state;
    Acknowledge(state, AlarmKey{"lost", 1, 0, 3});
    QString error;
    EXPECT_FALSE(SaveReminderState(ReminderStatePath(home.path()), state, error));
    EXPECT_FALSE(error.isEmpty());
    // An empty path fails too. error still holds the first failure's text, so only the result is
    // checked.
    EXPECT_FALSE(SaveReminderState(QString(), state, error));
}

} // namespace
} // namespace tavrene
