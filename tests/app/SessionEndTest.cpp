// The main window at the end of a session, in the process: a termination signal while a modal
// dialog is open, and the session manager's request to save.

#include "app/SessionEndWatcher.h"
#include "app/TTavreneForm.h"
#include "tests/app/OpenMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSessionManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace tavrene;

namespace {

// Checks what reaches the settings file when a session ends. The fixture writes a file with month
// 3, opens the window on it, attaches the watcher and types 7 into the month box, so a 7 read back
// from disk proves that a save took place. Saved() opens the file anew on each call and therefore
// never reports the window's own memory.
class SessionEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Option]\nYrmn=0\nEto=1\nYear=2013\nMonth=3\n");
        file.close();
        form = tavrene::testing::OpenMainWindow(dir.path(), QDate(2026, 12, 17));
        new SessionEndWatcher(form.get());
        form->show();
        // A change the file does not have yet: another month.
        QLineEdit* month = form->findChild<QLineEdit*>(QStringLiteral("Emonth"));
        // Selected first, so the typed 7 replaces the 3 instead of being added to it.
        month->selectAll();
        QTest::keyClicks(month, QStringLiteral("7"));
        ASSERT_EQ(form->shownMonth(), 7);
    }
    QString settingsPath() const { return dir.filePath(QStringLiteral("Tavrene.ini")); }
    // A missing key gives -1, which differs from every value the tests expect.
    int Saved(const char* key) const {
        return QSettings(settingsPath(), QSettings::IniFormat)
            .value(QLatin1String(key), -1)
            .toInt();
    }

    QTemporaryDir dir;
    std::unique_ptr<TTavreneForm> form;
};

TEST_F(SessionEndTest, SignalCancelsTheOpenDialogAndClosesTheWindowSaving) {
    bool dialogSeen = false;
    // Queued before the dialog opens: trigger() below blocks, and the timer fires inside the
    // dialog's event loop.
    QTimer::singleShot(0, [&dialogSeen] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialogSeen = true;
        // A choice the user has not confirmed: it must not be saved.
        dialog->findChild<QCheckBox*>(QStringLiteral("Ceto"))->setChecked(false);
        ::raise(SIGTERM);
    });
    form->findChild<QAction*>(QStringLiteral("MMOIsetting"))->trigger();
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The window may close only in later events, so this waits up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 5000))
        << "the window did not close";
    EXPECT_EQ(Saved("Option/Month"), 7);
    EXPECT_EQ(Saved("Option/Eto"), 1) << "the cancelled dialog's choice was saved";
    EXPECT_EQ(form->appOptions().ShowEto, 1);
}

TEST_F(SessionEndTest, SaveRequestOfTheSessionManagerSavesWithoutClosing) {
    auto* manager = qApp->findChild<QSessionManager*>();
    if (manager == nullptr) {
        GTEST_SKIP() << "Qt was built without session management";
    }
    // Emitted by hand; the file is checked at once, with no events processed between.
    emit qApp->commitDataRequest(*manager);
    EXPECT_EQ(Saved("Option/Month"), 7);
    // The fixture's file has no Form group, so a positive width must come from this save.
    EXPECT_GT(Saved("Form/Width"), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the user was asked something";
}

} // namespace
