// ファイル > 「複数の月を印刷」 and 「iCalendar 形式で書き出す」 through the real main window: the
// dialogs driven with Qt Test's input, the pages printed to a PDF printer, the file read back.

#include "app/ExportCommand.h"
#include "app/TTavreneForm.h"
#include "platform/ErrorMessage.h"
#include "print/PrintController.h"
#include "print/PrintMessages.h"
#include "tests/app/OpenMainWindow.h"

#include "PdfProbe.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>

#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

using namespace tavrene;

namespace {

using tavrene::test::PdfInfoField;
using tavrene::test::PdfPageText;

// Drives the print and export commands end to end: the fixture writes a settings file in a
// temporary directory, opens the main window on it and replaces the printer dialog, and tests
// replace the file chooser. Trigger fires a menu action and runs a callback inside the modal
// dialog that opens; the outcome is then read back from the PDF, the exported file or the
// collected error messages. A callback has to close its dialog, or the trigger never returns.
// Retype selects the old text and deletes it before typing, so the new digits replace it.
void Retype(QSpinBox* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Every control a user can reach has a Japanese (or "OK") accessible name.
void ExpectAccessibleNames(QWidget* dialog) {
    int controls = 0;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus || qobject_cast<QLineEdit*>(w) != nullptr) {
            continue; // the spin boxes' own edits speak through their boxes
        }
        ++controls;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
    }
    // Keeps the loop from passing on a dialog where it found nothing, or next to nothing, to
    // check.
    EXPECT_GE(controls, 4);
}

// The main window over its own settings, showing January 2027.
class WindowCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Option]\nYrmn=0\nYear=2027\nMonth=1\nEto=1\nRokuyo=0\nSekki=0\n");
        // Closing flushes the buffered text to disk; the window opened on the next line has to
        // find the settings complete.
        file.close();
        form = tavrene::testing::OpenMainWindow(dir.path(), QDate(2026, 12, 17));
        form->show();
        pdf = dir.filePath(QStringLiteral("out.pdf"));
        // Stands in for the system's print dialog: it counts the call, turns the job into a PDF at
        // a known path and returns true as if the user had accepted. Later jobs in a test write to
        // the same path.
        form->printController().setPrintDialog([this](QPrinter& printer, QWidget*) {
            ++printDialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
    }
    void TearDown() override {
        // The sinks that tests install refer to a list local to the test body, which is gone by
        // now, so the sink is cleared before the window is destroyed and could still report
        // something.
        SetErrorMessageSinkForTesting({});
        form.reset();
    }

    // Triggers the menu item; onDialog runs on the dialog it opens.
    void Trigger(const char* action, std::function<void(QWidget*)> onDialog) {
        // Queued before the action is triggered, because trigger() does not return while the modal
        // dialog is open; the timer fires in the dialog's own event loop. The callback is copied
        // into the lambda. A failed ASSERT here leaves only the lambda, not the test.
        QTimer::singleShot(0, [onDialog] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            onDialog(dialog);
        });
        form->findChild<QAction*>(QLatin1String(action))->trigger();
    }

    // Declared before the window, so it is destroyed after it and the directory outlasts anything
    // the window still writes on closing.
    QTemporaryDir dir;
    std::unique_ptr<TTavreneForm> form;
    QString pdf;
    int printDialogs = 0;
};

TEST_F(WindowCommandsTest, PrintsTheDisplayedYearInOneJob) {
    Trigger("MMFIrangeprint", [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("複数の月を印刷"));
        ExpectAccessibleNames(dialog);
        EXPECT_EQ(dialog->findChild<QSpinBox*>(QStringLiteral("SPyear"))->value(), 2027);
        EXPECT_EQ(dialog->findChild<QSpinBox*>(QStringLiteral("SPmonth"))->value(), 1);
        auto* count = dialog->findChild<QSpinBox*>(QStringLiteral("SPcount"));
        EXPECT_EQ(count->value(), 12);
        EXPECT_EQ(count->minimum(), 1);
        EXPECT_EQ(count->maximum(), 24);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    // Twelve pages but a single question to the user: the dialog is asked for once per job, not
    // once per month.
    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Title")),
              QStringLiteral("Tavrene 2027年1月〜12月"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")), QStringLiteral("12"));
    for (int month = 1; month <= 12; ++month) {
        const QString page = QString::number(month);
        const QString text = PdfPageText(pdf, month);
        // Page n has to open with the number n and then the year, so this checks the order of the
        // pages as well as their content: page 3 starts with 3, a blank line and 2027年.
        EXPECT_TRUE(text.startsWith(page + QStringLiteral("\n\n2027年\n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("丁未"))) << month; // 干支 on, as the window shows
    }
    // The single-month print is as it was: one page, its own title.
    form->findChild<QAction*>(QStringLiteral("MMFIprint"))->trigger();
    // The single print has gone to the same path, so a title without a range and a page count of 1
    // also show that the twelve-page file was replaced.
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Title")), QStringLiteral("Tavrene 2027年1月"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
}

TEST_F(WindowCommandsTest, ARunAcrossTheYearAndTheLastMonthOf2050) {
    Trigger("MMFIrangeprint", [](QWidget* dialog) {
        Retype(dialog->findChild<QSpinBox*>(QStringLiteral("SPmonth")), QStringLiteral("11"));
        Retype(dialog->findChild<QSpinBox*>(QStringLiteral("SPcount")), QStringLiteral("4"));
        // Sent to the dialog and not to a button, so Enter has to accept the typed values by
        // itself. Four months from November are November, December, January and February, which
        // makes page 4 February 2028.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Title")),
              QStringLiteral("Tavrene 2027年11月〜2028年2月"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")), QStringLiteral("4"));
    EXPECT_TRUE(PdfPageText(pdf, 4).startsWith(QStringLiteral("2\n\n2028年\n")));
    // No month past December 2050 can be asked for; cancelling prints nothing.
    Trigger("MMFIrangeprint", [](QWidget* dialog) {
        Retype(dialog->findChild<QSpinBox*>(QStringLiteral("SPyear")), QStringLiteral("2050"));
        Retype(dialog->findChild<QSpinBox*>(QStringLiteral("SPmonth")), QStringLiteral("10"));
        // The count is not typed in this dialog. October 2050 leaves only October, November and
        // December, so the dialog itself has to bring the count down to 3.
        EXPECT_EQ(dialog->findChild<QSpinBox*>(QStringLiteral("SPcount"))->value(), 3);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    });
    // Still the one from the first run: the cancelled dialog never got as far as the printer.
    EXPECT_EQ(printDialogs, 1);
}

TEST_F(WindowCommandsTest, ExportsTheChosenYearsToTheChosenFile) {
    QString proposed;
    const QString target = dir.filePath(QStringLiteral("holidays.ics"));
    // Records the suggested path but answers with a different one, so the proposed name and the
    // file really written are checked apart from each other. The captured locals outlive the
    // export, which runs inside Trigger.
    form->exportCommand().setFileChooser([&](QWidget*, const QString& path) {
        proposed = path;
        return target;
    });
    Trigger("MMFIexport", [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("iCalendar 形式で書き出す"));
        ExpectAccessibleNames(dialog);
        EXPECT_EQ(dialog->findChild<QSpinBox*>(QStringLiteral("SPfirst"))->value(), 2027);
        auto* last = dialog->findChild<QSpinBox*>(QStringLiteral("SPlast"));
        EXPECT_EQ(last->value(), 2027);
        auto* rokuyo = dialog->findChild<QCheckBox*>(QStringLiteral("Crokuyo"));
        EXPECT_FALSE(rokuyo->isChecked());
        EXPECT_FALSE(dialog->findChild<QCheckBox*>(QStringLiteral("Csekki"))->isChecked());
        Retype(last, QStringLiteral("2028"));
        // Clicks near the left edge, on the box itself. The default is the centre of the widget,
        // which can lie beyond the end of the label, where a check box ignores the mouse.
        QTest::mouseClick(rokuyo, Qt::LeftButton, {}, QPoint(8, rokuyo->height() / 2));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/祝日-2027-2028.ics"))) << proposed.toStdString();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // One entry for each day of both years: 365 for 2027 and 366 for the leap year 2028, 731 in
    // all. Matching up to the line end also checks that lines end in CR LF.
    EXPECT_EQ(text.count(QStringLiteral("CATEGORIES:六曜\r\n")), 365 + 366);
    EXPECT_EQ(text.count(QStringLiteral("CATEGORIES:二十四節気\r\n")), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("UID:20280101-holiday@tavrene\r\n")));
    EXPECT_EQ(ExportCommand::ProposedFileName(2027, 2027), QStringLiteral("祝日-2027.ics"));
}

// Each of the almanac's check boxes reaches the file: clicked, it adds its kind; left alone,
// its kind stays out.
TEST_F(WindowCommandsTest, TheAlmanacCheckBoxesReachTheFile) {
    // Each case ticks two boxes and lists text that must and must not appear. The name is the
    // expected calendar title, the holidays followed by the chosen kinds; Cchoku alone brings in
    // two of them, 十二直 and 二十八宿.
    const struct {
        std::vector<const char*> boxes;
        const char* name;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {{"Czassetsu", "Csenjitsu"},
         "日本の祝日・雑節・選日",
         {"CATEGORIES:雑節\r\n", "SUMMARY:天赦日\r\n"},
         {"CATEGORIES:月相", "CATEGORIES:十二直", "CATEGORIES:二十八宿", "CATEGORIES:六曜"}},
        {{"Cmoon", "Cchoku"},
         "日本の祝日・月相・十二直・二十八宿",
         {"SUMMARY:満月 21:17\r\n", "CATEGORIES:十二直\r\n", "CATEGORIES:二十八宿\r\n"},
         {"CATEGORIES:雑節", "CATEGORIES:選日"}},
    };
    const QString target = dir.filePath(QStringLiteral("almanac.ics"));
    form->exportCommand().setFileChooser([&](QWidget*, const QString&) { return target; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Trigger("MMFIexport", [&c](QWidget* dialog) {
            ExpectAccessibleNames(dialog);
            const std::pair<const char*, const char*> boxes[] = {
                {"Czassetsu", "雑節を加える"},
                {"Cmoon", "月相を加える"},
                {"Csenjitsu", "選日を加える"},
                {"Cchoku", "十二直・二十八宿を加える"}};
            for (const auto& [name, accessibleName] : boxes) {
                auto* box = dialog->findChild<QCheckBox*>(QLatin1String(name));
                ASSERT_NE(box, nullptr) << name;
                // Checked in the second round too, so the boxes ticked for the first export must
                // not be remembered.
                EXPECT_FALSE(box->isChecked()) << name;
                EXPECT_EQ(box->accessibleName(), QString::fromUtf8(accessibleName));
            }
            for (const char* name : c.boxes) {
                auto* box = dialog->findChild<QCheckBox*>(QLatin1String(name));
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
                EXPECT_TRUE(box->isChecked()) << name;
            }
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        // Both rounds export to the same path, so the second must replace the first: 雑節 left over
        // from round one would fail the absent list of round two.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(
            text.contains(QStringLiteral("X-WR-CALNAME:%1\r\n").arg(QString::fromUtf8(c.name))));
        for (const char* line : c.present) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
        }
        for (const char* line : c.absent) {
            EXPECT_FALSE(text.contains(QString::fromUtf8(line))) << line;
        }
    }
}

TEST_F(WindowCommandsTest, AFileThatCannotBeWrittenIsReportedInTheErrorBox) {
    QStringList messages;
    SetErrorMessageSinkForTesting([&](const QString& text) { messages.append(text); });
    // The folder named missing is never created, so the file cannot be opened for writing.
    const QString target = dir.filePath(QStringLiteral("missing/holidays.ics"));
    form->exportCommand().setFileChooser([&](QWidget*, const QString&) { return target; });
    Trigger("MMFIexport", [](QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    ASSERT_EQ(messages.size(), 1);
    // Only the beginning is compared, as the text after the last line break is the system's own
    // reason and differs between systems.
    EXPECT_TRUE(messages.first().startsWith(
        QStringLiteral("書き出せませんでした。\nファイル「%1」に書き込めません。\n").arg(target)))
        << messages.first().toStdString();
    EXPECT_FALSE(QFile::exists(target));
    // Cancelling the file dialog writes nothing and says nothing.
    form->exportCommand().setFileChooser([](QWidget*, const QString&) { return QString(); });
    Trigger("MMFIexport", [](QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    EXPECT_EQ(messages.size(), 1);
}

// Writes past the limit fail with EFBIG instead of ending the process, while it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) {
        // The signal is ignored before the limit drops, and the destructor lifts the limit before
        // it restores the handler. In the other order a write in between could end the process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // Only the soft limit is lowered. The hard limit keeps its value, since an ordinary
        // process could not raise it again afterwards.
        const rlimit size{limit, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &size);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would put the old limit and handler back a second time, possibly while another guard
    // is still in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// The export and the print to a PDF file, failing on the way (a file size limit): the old files
// stay, no part is left, and the error box names the system's reason.
TEST_F(WindowCommandsTest, AWriteThatFailsKeepsTheOldFileAndSaysWhy) {
    QStringList messages;
    SetErrorMessageSinkForTesting([&](const QString& text) { messages.append(text); });
    const QString ics = dir.filePath(QStringLiteral("holidays.ics"));
    for (const QString& path : {ics, pdf}) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents\n");
    }
    // Taken once the old files exist and before anything fails, so that a temporary file left
    // behind shows up as a difference at the end.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    form->exportCommand().setFileChooser([&](QWidget*, const QString&) { return ics; });
    {
        // The limit covers every file the process writes, so it is confined to this block and gone
        // before the checks. The old contents are far below 1024 bytes, the new ones must exceed
        // it.
        const FileSizeLimit limit(1024);
        Trigger("MMFIexport", [](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        Trigger("MMFIrangeprint", [](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        form->findChild<QAction*>(QStringLiteral("MMFIprint"))->trigger();
    }
    // Asked of the system at run time, as the wording depends on platform and locale.
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QString printFailed =
        PrintFailedMessage(CannotWriteFileReason(pdf) + QStringLiteral("\n") + tooLarge);
    // The whole list is compared, so there is exactly one message per failed command, in the order
    // they were triggered. The two prints share a path and therefore the same text.
    EXPECT_EQ(
        messages,
        (QStringList{QStringLiteral("書き出せませんでした。\nファイル「%1」に書き込めません。\n%2")
                         .arg(ics, tooLarge),
                     printFailed, printFailed}));
    for (const QString& path : {ics, pdf}) {
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old contents\n")) << path.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

} // namespace
