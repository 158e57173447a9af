// A read of the user's calendars that lands while a modal dialog runs its own event loop: the
// calendars dialog and its folder picker, the print dialog, the preview. Whatever the dialog
// or the print job still draws from must outlive the state the read replaces (the sanitizer
// build reports any use of what the read freed).

#include "CalendarTestFiles.h"
#include "DialogTestSupport.h"
#include "OpenMainWindow.h"
#include "PdfProbe.h"

#include "events/EventsService.h"
#include "events/TCalendarsForm.h"
#include "platform/ErrorMessage.h"
#include "print/PrintController.h"
#include "print/TPreviewForm.h"

#include <QAction>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrene {
namespace {

using testing::EventText;
using testing::WaitUntil;
using testing::WhenShown;
using testing::WriteAtomically;

class ReadDuringDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const testing::TwoCalendars made = testing::MakeTwoCalendars(dir.path());
        work = made.work;
        home = made.home;
        pdf = dir.filePath(QStringLiteral("out.pdf"));
        SetErrorMessageSinkForTesting([this](const QString& text) { messages << text; });

        QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Option]\nYrmn=0\nYear=2027\nMonth=3\n[Calendars]\nCount=1\nPath1=" +
                   work.toUtf8() + "\n");
        file.close();
        form = testing::OpenMainWindow(dir.path(), QDate(2026, 12, 17));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(WaitUntil([this] { return shownSummaries() == Summaries{"歯医者"}; }));
    }
    void TearDown() override {
        form.reset();
        SetErrorMessageSinkForTesting({});
    }

    using Summaries = std::vector<std::string>;

    // The summaries the page shows for March 2027, sorted.
    Summaries shownSummaries() { return testing::ShownSummaries(*form); }

    // Another program rewrites the work calendar's event; returns once the window has read it
    // (from inside whatever event loop runs now), the state and months before it released.
    void changeOnDisk(const char* summary) {
        WriteAtomically(work + QStringLiteral("/a.ics"), EventText("a", summary, 10));
        const Summaries expected{summary};
        EXPECT_TRUE(WaitUntil([&] { return shownSummaries() == expected; })) << summary;
    }

    // The platform's print dialog on a PDF file; a read lands while it is open, then OK.
    void printThroughDialogDuringARead(const char* summary) {
        form->printController().setPrintDialog([this, summary](QPrinter& printer, QWidget* parent) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            QPrintDialog dialog(&printer, parent);
            QTimer::singleShot(0, &dialog, [this, summary, &dialog] {
                EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
                changeOnDisk(summary);
                dialog.accept();
            });
            ++printDialogs;
            return dialog.exec() == QDialog::Accepted;
        });
    }

    QString printedText() { return test::PdfPageText(pdf, 1); }

    QTemporaryDir dir;
    QString work;
    QString home;
    QString pdf;
    QStringList messages;
    int printDialogs = 0;
    std::unique_ptr<TTavreneForm> form;
};

// The dialog lists the calendars as read when it opened; a read while it is open, and another
// while its folder picker is open, leave it usable: a folder added, the list closed with OK.
TEST_F(ReadDuringDialogTest, CalendarsDialogAndFolderPickerOutliveTheStateTheyOpenedWith) {
    form->setCalendarPickers({[this](QWidget*) {
                                  changeOnDisk("耳鼻科");
                                  return home;
                              },
                              {},
                              dir.filePath(QStringLiteral("no-khal-config"))});
    WhenShown<TCalendarsForm>([this](TCalendarsForm* dialog) {
        changeOnDisk("眼科");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNaddFolder")),
                          Qt::LeftButton);
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("LVcalendars"));
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("1")); // events, as read
        // The folder added is read while the dialog stays open.
        EXPECT_TRUE(WaitUntil([list] { return list->topLevelItem(1)->text(1) == "1"; }));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNok")), Qt::LeftButton);
    });
    form->findChild<QAction*>(QStringLiteral("MMOIcalendars"))->trigger();
    EXPECT_TRUE(WaitUntil([this] { return shownSummaries() == Summaries{"会食", "耳鼻科"}; }));
}

// The page handed to the print job is the one shown when the command was given; a read that
// lands while the print dialog is open does not take it away.
TEST_F(ReadDuringDialogTest, PrintDialogOutlivesTheMonthItPrints) {
    printThroughDialogDuringARead("眼科");
    form->findChild<QAction*>(QStringLiteral("MMFIprint"))->trigger();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("歯医者"))) << text.toStdString();
    EXPECT_EQ(shownSummaries(), Summaries{"眼科"});
}

// A read while the preview is open, its print button, and another read in the print dialog
// it opens: the print has the month as it was when the print was asked for.
TEST_F(ReadDuringDialogTest, PreviewAndTheDialogItOpensOutliveReads) {
    printThroughDialogDuringARead("耳鼻科");
    WhenShown<TPreviewForm>([this](TPreviewForm* preview) {
        changeOnDisk("眼科");
        QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("BTNprint")),
                          Qt::LeftButton);
    });
    form->findChild<QAction*>(QStringLiteral("MMFIpreview"))->trigger();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("眼科"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("耳鼻科"))) << text.toStdString();
    EXPECT_EQ(shownSummaries(), Summaries{"耳鼻科"});
}

} // namespace
} // namespace tavrene
