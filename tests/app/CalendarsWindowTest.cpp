// The user's calendars through the real main window: added in the calendars dialog, kept in
// the settings, read after the first paint, followed on disk, counted when bad, hidden by their
// check box, and a close in the middle of a read.

#include "CalendarTestFiles.h"
#include "DialogTestSupport.h"
#include "OpenMainWindow.h"

#include "events/EventsService.h"
#include "events/TCalendarsForm.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tavrene {
namespace {

using testing::EventText;
using testing::WaitUntil;
using testing::WhenShown;
using testing::WriteAtomically;

class CalendarsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const testing::TwoCalendars made = testing::MakeTwoCalendars(dir.path());
        work = made.work;
        home = made.home;
    }
    void TearDown() override { form.reset(); }

    // The window over a settings file holding these lines, showing March 2027, on the screen.
    void open(const QByteArray& settingsLines = {}) {
        QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Option]\nYrmn=0\nYear=2027\nMonth=3\n" + settingsLines);
        file.close();
        form = testing::OpenMainWindow(dir.path(), QDate(2026, 12, 17));
        form->setCalendarPickers({[this](QWidget*) { return pickedFolder; },
                                  [this](QWidget*) { return pickedFile; }, khalConfig});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The summaries the page shows for March 2027, sorted.
    std::vector<std::string> shownSummaries() { return testing::ShownSummaries(*form); }

    bool showsEventually(const std::vector<std::string>& expected) {
        return WaitUntil([&] { return shownSummaries() == expected; });
    }

    // Runs the calendars dialog: act on it, then OK.
    void inDialog(std::function<void(TCalendarsForm*)> act) {
        WhenShown<TCalendarsForm>([act](TCalendarsForm* dialog) {
            act(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNok")),
                              Qt::LeftButton);
        });
        form->findChild<QAction*>(QStringLiteral("MMOIcalendars"))->trigger();
    }

    std::vector<CalendarSource> storedCalendars() {
        form->commitSettings();
        AppSettings stored;
        EXPECT_TRUE(LoadSettings(dir.filePath(QStringLiteral("Tavrene.ini")), stored));
        return stored.calendars;
    }

    static QTreeWidget* List(TCalendarsForm* dialog) {
        return dialog->findChild<QTreeWidget*>(QStringLiteral("LVcalendars"));
    }

    QTemporaryDir dir;
    QString work;
    QString home;
    QString pickedFolder;
    QString pickedFile;
    QString khalConfig = dir.filePath(QStringLiteral("no-khal-config"));
    std::unique_ptr<TTavreneForm> form;
};

TEST_F(CalendarsWindowTest, FolderAndFileAddedInTheDialogAreStoredAndShown) {
    open();
    EXPECT_TRUE(shownSummaries().empty());
    pickedFolder = work;
    pickedFile = home + QStringLiteral("/b.ics");
    inDialog([this](TCalendarsForm* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNaddFolder")),
                          Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNaddFile")),
                          Qt::LeftButton);
        // The same folder twice is one calendar, and said so.
        QString refusal;
        WhenShown<QMessageBox>([&refusal](QMessageBox* box) {
            refusal = box->text();
            box->accept();
        });
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNaddFolder")),
                          Qt::LeftButton);
        EXPECT_TRUE(refusal.contains(work)) << refusal.toStdString();
        EXPECT_EQ(List(dialog)->topLevelItemCount(), 2);
        EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("BTNkhal"))->isEnabled());
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            if (control->focusPolicy() != Qt::NoFocus && control->parentWidget() == dialog) {
                EXPECT_FALSE(control->accessibleName().isEmpty())
                    << control->objectName().toStdString();
            }
        }
    });
    EXPECT_TRUE(showsEventually({"会食", "歯医者"}));
    EXPECT_EQ(storedCalendars(),
              (std::vector<CalendarSource>{{work.toStdString(), 1},
                                           {(home + QStringLiteral("/b.ics")).toStdString(), 1}}));
}

// khal's calendars: a plain path and a discover pattern over a root of calendars, added once
// each however often the button is pressed; its birthdays (vCards) left out with a note.
TEST_F(CalendarsWindowTest, KhalButtonAddsTheCalendarsItsConfigurationNames) {
    const QString root = dir.filePath(QStringLiteral("synced"));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("family")));
    WriteAtomically(root + QStringLiteral("/family/c.ics"), EventText("c", "運動会", 20));
    khalConfig = dir.filePath(QStringLiteral("khal-config"));
    QFile config(khalConfig);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[calendars]\n[[work]]\npath = " + work.toUtf8() +
                 "/\n[[synced]]\ntype = discover\npath = " + root.toUtf8() +
                 "/*\n[[birthdays]]\ntype = birthdays\npath = " + root.toUtf8() + "/contacts\n");
    config.close();
    open();
    inDialog([&root](TCalendarsForm* dialog) {
        auto* khal = dialog->findChild<QPushButton*>(QStringLiteral("BTNkhal"));
        auto* note = dialog->findChild<QLabel*>(QStringLiteral("LBkhalNote"));
        ASSERT_TRUE(khal->isEnabled());
        EXPECT_FALSE(note->isVisible());
        QTest::mouseClick(khal, Qt::LeftButton);
        QTest::mouseClick(khal, Qt::LeftButton);
        // The vCard folder is no calendar of events: left out, and said so.
        EXPECT_EQ(List(dialog)->topLevelItemCount(), 2);
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(note->text().contains(QStringLiteral("誕生日"))) << note->text().toStdString();
        EXPECT_EQ(note->toolTip(), root + QStringLiteral("/contacts"));
        EXPECT_FALSE(note->accessibleName().isEmpty());
    });
    EXPECT_TRUE(showsEventually({"歯医者", "運動会"}));
    // The pattern is kept, not the folders it matched that day: one the sync tool makes later
    // is shown while the program runs.
    EXPECT_EQ(storedCalendars(),
              (std::vector<CalendarSource>{{work.toStdString(), 1},
                                           {(root + QStringLiteral("/*")).toStdString(), 1, 1}}));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("club")));
    WriteAtomically(root + QStringLiteral("/club/d.ics"), EventText("d", "遠足", 21));
    EXPECT_TRUE(showsEventually({"歯医者", "運動会", "遠足"}));
}

TEST_F(CalendarsWindowTest, RemovedAndCancelledChangesAreHonoured) {
    open("[Calendars]\nCount=2\nPath1=" + work.toUtf8() + "\nShown1=1\nPath2=" + home.toUtf8() +
         "\nShown2=1\n");
    ASSERT_TRUE(showsEventually({"会食", "歯医者"}));
    WhenShown<TCalendarsForm>([](TCalendarsForm* dialog) {
        List(dialog)->setCurrentItem(List(dialog)->topLevelItem(0));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNremove")),
                          Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNcancel")),
                          Qt::LeftButton);
    });
    form->findChild<QAction*>(QStringLiteral("MMOIcalendars"))->trigger();
    EXPECT_EQ(storedCalendars().size(), 2u);
    inDialog([](TCalendarsForm* dialog) {
        List(dialog)->setCurrentItem(List(dialog)->topLevelItem(0));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNremove")),
                          Qt::LeftButton);
    });
    EXPECT_TRUE(showsEventually({"会食"}));
    EXPECT_EQ(storedCalendars(), (std::vector<CalendarSource>{{home.toStdString(), 1}}));
}

TEST_F(CalendarsWindowTest, ShownCheckBoxHidesACalendarAndIsStored) {
    open("[Calendars]\nCount=2\nPath1=" + work.toUtf8() + "\nShown1=1\nPath2=" + home.toUtf8() +
         "\nShown2=1\n");
    ASSERT_TRUE(showsEventually({"会食", "歯医者"}));
    inDialog([](TCalendarsForm* dialog) {
        QTreeWidget* list = List(dialog);
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
    });
    EXPECT_TRUE(showsEventually({"歯医者"}));
    EXPECT_EQ(storedCalendars(),
              (std::vector<CalendarSource>{{work.toStdString(), 1}, {home.toStdString(), 0}}));
    inDialog([](TCalendarsForm* dialog) {
        QTreeWidget* list = List(dialog);
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Space);
    });
    EXPECT_TRUE(showsEventually({"会食", "歯医者"}));
}

// A name and a colour given in the dialog: kept in the settings, used by the page, and the
// calendar's own folder left as it was.
TEST_F(CalendarsWindowTest, NameAndColourChosenInTheDialogAreThePages) {
    open("[Calendars]\nCount=1\nPath1=" + work.toUtf8() + "\n");
    ASSERT_TRUE(showsEventually({"歯医者"}));
    const QStringList files = QDir(work).entryList(QDir::AllEntries | QDir::Hidden);
    inDialog([](TCalendarsForm* dialog) {
        QTreeWidgetItem* row = List(dialog)->topLevelItem(0);
        row->setText(0, QStringLiteral("仕事"));
        // The colour dialog, as the user would answer it.
        WhenShown<QColorDialog>([](QColorDialog* colours) {
            colours->setCurrentColor(QColor(0x20, 0x40, 0x60));
            colours->accept();
        });
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNcolor")),
                          Qt::LeftButton);
    });
    EXPECT_TRUE(WaitUntil([this] {
        const auto state = form->eventsService().state();
        return state && state->shown && state->shown->size() == 1 &&
               state->shown->front().name == "仕事" && state->shown->front().color == 0x204060u;
    }));
    EXPECT_EQ(storedCalendars(),
              (std::vector<CalendarSource>{{work.toStdString(), 1, 0, "仕事", 0x204060}}));
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden), files);
}

TEST_F(CalendarsWindowTest, BadFileIsCountedInTheDialogAndTheGoodOnesShown) {
    QFile bad(work + QStringLiteral("/bad.ics"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is no calendar\n");
    bad.close();
    open("[Calendars]\nCount=1\nPath1=" + work.toUtf8() + "\n");
    ASSERT_TRUE(showsEventually({"歯医者"}));
    inDialog([](TCalendarsForm* dialog) {
        const QTreeWidgetItem* row = List(dialog)->topLevelItem(0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(1), QStringLiteral("1")); // events
        EXPECT_EQ(row->text(2), QStringLiteral("1")); // files that could not be read
    });
}

TEST_F(CalendarsWindowTest, EventsCutShortAtTheExpansionLimitAreCountedInTheDialog) {
    // Every second at :00 walks more seconds in a month than a rule may step through.
    WriteAtomically(work + QStringLiteral("/minutes.ics"),
                    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                    "BEGIN:VEVENT\r\nUID:m\r\nDTSTAMP:20270101T000000Z\r\n"
                    "DTSTART:20270301T000000\r\nRRULE:FREQ=SECONDLY;BYSECOND=0\r\n"
                    "SUMMARY:毎分\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    open("[Calendars]\nCount=2\nPath1=" + work.toUtf8() + "\nPath2=" + home.toUtf8() + "\n");
    ASSERT_TRUE(showsEventually({"会食", "歯医者", "毎分"})); // DTSTART, before the limit
    inDialog([](TCalendarsForm* dialog) {
        const QTreeWidgetItem* work = List(dialog)->topLevelItem(0);
        const QTreeWidgetItem* home = List(dialog)->topLevelItem(1);
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(work->text(1), QStringLiteral("2 ※1"));
        EXPECT_TRUE(work->toolTip(1).contains(QStringLiteral("毎分")))
            << work->toolTip(1).toStdString();
        EXPECT_EQ(home->text(1), QStringLiteral("1"));
        EXPECT_TRUE(home->toolTip(1).isEmpty());
    });
}

// Another program adds, replaces and removes files of a watched folder, and replaces a
// watched file twice (its watch must be set again after the first time).
TEST_F(CalendarsWindowTest, ChangesOnDiskAppearWithoutARestart) {
    const QString file = home + QStringLiteral("/b.ics");
    open("[Calendars]\nCount=2\nPath1=" + work.toUtf8() + "\nPath2=" + file.toUtf8() + "\n");
    ASSERT_TRUE(showsEventually({"会食", "歯医者"}));

    WriteAtomically(work + QStringLiteral("/new.ics"), EventText("n", "会議", 15));
    EXPECT_TRUE(showsEventually({"会議", "会食", "歯医者"}));
    WriteAtomically(work + QStringLiteral("/a.ics"), EventText("a", "眼科", 10));
    EXPECT_TRUE(showsEventually({"会議", "会食", "眼科"}));
    ASSERT_TRUE(QFile::remove(work + QStringLiteral("/new.ics")));
    EXPECT_TRUE(showsEventually({"会食", "眼科"}));

    WriteAtomically(file, EventText("b", "夕食", 12));
    EXPECT_TRUE(showsEventually({"夕食", "眼科"}));
    WriteAtomically(file, EventText("b", "朝食", 12));
    EXPECT_TRUE(showsEventually({"朝食", "眼科"}));
}

// A program that saves an event where it is, without a rename: the folder's watch alone does
// not see it.
TEST_F(CalendarsWindowTest, AFileRewrittenInPlaceAppearsWithoutARestart) {
    open("[Calendars]\nCount=1\nPath1=" + work.toUtf8() + "\n");
    ASSERT_TRUE(showsEventually({"歯医者"}));

    QFile file(work + QStringLiteral("/a.ics"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray bytes = EventText("a", "眼科", 10);
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    EXPECT_TRUE(showsEventually({"眼科"}));
}

// A root of calendars as vdirsyncer keeps them: a change inside one of its calendar folders,
// and a calendar folder that comes later.
TEST_F(CalendarsWindowTest, RootOfCalendarsIsFollowedIntoItsFolders) {
    const QString root = dir.filePath(QStringLiteral("synced"));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("family")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("club")));
    WriteAtomically(root + QStringLiteral("/family/c.ics"), EventText("c", "運動会", 20));
    open("[Calendars]\nCount=1\nPath1=" + root.toUtf8() + "\n");
    ASSERT_TRUE(showsEventually({"運動会"}));
    WriteAtomically(root + QStringLiteral("/club/d.ics"), EventText("d", "遠足", 21));
    EXPECT_TRUE(showsEventually({"運動会", "遠足"}));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("school")));
    EXPECT_TRUE(WaitUntil([this] {
        const auto state = form->eventsService().state();
        return state != nullptr && state->sources.size() == 1 &&
               state->sources[0].calendars.size() == 3;
    }));
    WriteAtomically(root + QStringLiteral("/school/e.ics"), EventText("e", "授業参観", 22));
    EXPECT_TRUE(showsEventually({"授業参観", "運動会", "遠足"}));
}

// Closing while a large calendar is being read neither hangs nor crashes; the page showed the
// last complete state until then.
TEST_F(CalendarsWindowTest, ClosingDuringAReadEndsCleanly) {
    const QString big = dir.filePath(QStringLiteral("big"));
    ASSERT_TRUE(QDir().mkpath(big));
    for (int i = 0; i < 3000; ++i) {
        QFile file(QStringLiteral("%1/%2.ics").arg(big).arg(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EventText(QByteArray::number(i).constData(), "予定", 1 + i % 28));
    }
    open("[Calendars]\nCount=2\nPath1=" + work.toUtf8() + "\nPath2=" + big.toUtf8() + "\n");
    ASSERT_TRUE(WaitUntil([this] { return form->eventsService().reading(); }));
    EXPECT_TRUE(shownSummaries().empty());
    form->close();
    form.reset();
}

} // namespace
} // namespace tavrene
