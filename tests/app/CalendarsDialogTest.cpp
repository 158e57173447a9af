// The calendars dialog on its own: entries that would read the same files refused or offered
// as a replacement, entries read while it is open, a name and a colour of the user's, Escape,
// where the folder dialog opens, and a new calendar made from it.

#include "CalendarTestFiles.h"
#include "DialogTestSupport.h"

#include "events/CalendarListRows.h"
#include "events/TCalendarsForm.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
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

using testing::WaitUntil;
using testing::WhenShown;

// The folders "cals/work" (歯医者) and "cals/home" (会食), and the link "alias" to cals/work.
class CalendarsDialogTest : public ::testing::Test {
  protected:
    // ASSERT here ends SetUp on the first failure, and googletest then skips the test body. The
    // temporary folder is checked first because both calendars and the link are made inside it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        testing::MakeTwoCalendars(path("cals"));
        // The first argument is the existing folder and the second the link made to it. The target
        // is absolute, so "alias" resolves from any working directory.
        ASSERT_TRUE(QFile::link(path("cals/work"), path("alias")));
    }

    // Joins without checking that anything exists, so it also names things meant to be absent,
    // such as "no-khal". A slash at the end of relative is kept, which one of the overlap cases
    // uses.
    QString path(const char* relative) const { return dir.filePath(QString::fromUtf8(relative)); }

    // The dialog over the listed entries, shown; the folder dialog gives picked.
    std::unique_ptr<TCalendarsForm> open(const std::vector<const char*>& listed) {
        // An entry's position in listed becomes its row in the dialog, and 1 marks it as shown.
        for (const char* entry : listed)
            sources.push_back({path(entry).toStdString(), 1});
        // The lambdas read picked and colour when they are called, so a test may set them after
        // open() has returned. They hold this, so the dialog must not outlive the fixture. The
        // empty second member leaves no picker for single files, and the khal path names a file
        // that does not exist.
        CalendarPickers pickers{[this](QWidget*) { return picked; },
                                {},
                                path("no-khal"),
                                [this](QWidget*, const QColor&) { return colour; }};
        auto dialog = std::make_unique<TCalendarsForm>(nullptr, sources, nullptr, pickers);
        dialog->show();
        // EXPECT, not ASSERT: the ASSERT macros return without a value, which a function that
        // returns the dialog cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // Finds the list by its object name. The result is null if that name changes, and callers use
    // it unchecked.
    static QTreeWidget* List(TCalendarsForm* dialog) {
        return dialog->findChild<QTreeWidget*>(QStringLiteral("LVcalendars"));
    }

    // The press and release are delivered before this returns, so a modal box opened by the button
    // runs inside the call. Whatever is to answer such a box must be set up before the click.
    static void Click(TCalendarsForm* dialog, const char* button) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }

    // Declared first, so destroyed last: the folders on disk outlive the other members.
    QTemporaryDir dir;
    std::vector<CalendarSource> sources;
    QString picked;
    // Invalid until a test assigns it; the colour picker hands it to the dialog as it stands.
    QColor colour;
};

// An entry that reaches listed files, picked in the folder dialog.
struct OverlapCase {
    // The case in words, printed when it fails.
    const char* what;
    std::vector<const char*> listed;
    const char* picked;
    QMessageBox::Icon box;
    const char* answer;             // the box's button pressed
    std::vector<const char*> after; // the list then
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OverlapCase. Without it a failure would show the struct's raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.what;
}

class OverlapInDialogTest : public CalendarsDialogTest,
                            public ::testing::WithParamInterface<OverlapCase> {};

// With "alias" and "cals/home" listed and "cals" picked, a question box must name "cals/home";
// pressing 置き換える leaves "cals" as the single entry. A refused or cancelled pick leaves the list as
// it was.
TEST_P(OverlapInDialogTest, IsRefusedOrOfferedAsAReplacement) {
    const OverlapCase& c = GetParam();
    auto dialog = open(c.listed);
    picked = path(c.picked);
    QString text;
    // Starts as a value that no case expects, so a box that never appears fails the comparison
    // below.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        icon = box->icon();
        // The whole text is compared, so a shortcut's ampersand in a button's label would count as
        // a difference.
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QString::fromUtf8(c.answer))
                button->click();
        }
    });
    Click(dialog.get(), "BTNaddFolder");
    EXPECT_EQ(icon, c.box);
    // The message names the listed entry it meets.
    const QString met = path(c.listed.back());
    EXPECT_TRUE(text.contains(met)) << text.toStdString();
    std::vector<std::string> after;
    // Order counts in the comparison below: a refusal must not move the entries that stay.
    for (const CalendarSource& source : dialog->chosenSources())
        after.push_back(source.path);
    std::vector<std::string> expected;
    for (const char* entry : c.after)
        expected.push_back(path(entry).toStdString());
    EXPECT_EQ(after, expected);
}

// The listed entry that the message must name stands last in each list. "alias" differs from
// "cals/work" as text and is the same folder on disk, so comparing the strings alone would let it
// in. "cals/home/" tries the slash at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapInDialogTest,
    ::testing::Values(
        OverlapCase{
            "the same path", {"cals/work"}, "cals/work", QMessageBox::Warning, "OK", {"cals/work"}},
        OverlapCase{"a link to a listed folder",
                    {"cals/home", "cals/work"},
                    "alias",
                    QMessageBox::Warning,
                    "OK",
                    {"cals/home", "cals/work"}},
        OverlapCase{"a root over listed calendars, replacing them",
                    {"alias", "cals/home"},
                    "cals",
                    QMessageBox::Question,
                    "置き換える",
                    {"cals"}},
        OverlapCase{"a root over listed calendars, cancelled",
                    {"cals/home"},
                    "cals",
                    QMessageBox::Question,
                    "キャンセル",
                    {"cals/home"}},
        OverlapCase{"a calendar inside a listed root",
                    {"cals"},
                    "cals/home/",
                    QMessageBox::Warning,
                    "OK",
                    {"cals"}}));

TEST_F(CalendarsDialogTest, EntriesAreReadWhileOpenAndTakeTheUsersNameAndColour) {
    auto dialog = open({"cals/work"});
    QTreeWidget* list = List(dialog.get());
    picked = path("cals/home");
    Click(dialog.get(), "BTNaddFolder");
    // The row is there straight after the click, before its files are read. ASSERT, because the
    // lines below use row 1 without a null check.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Read in the background: the calendars' names and counts, each in its row.
    EXPECT_TRUE(WaitUntil([list] {
        // Column 0 is the name and column 1 the number of events; each folder holds one file with
        // one event. Waiting for both rows also keeps a late result from arriving in the middle of
        // the edit below.
        return list->topLevelItem(0)->text(0) == QStringLiteral("work") &&
               list->topLevelItem(0)->text(1) == QStringLiteral("1") &&
               list->topLevelItem(1)->text(0) == QStringLiteral("home") &&
               list->topLevelItem(1)->text(1) == QStringLiteral("1");
    }));

    QTreeWidgetItem* home = list->topLevelItem(1);
    const QRect row = list->visualItemRect(home);
    // visualItemRect answers in the viewport's coordinates, which is why the mouse events go to
    // the viewport and not to the list itself.
    const QPoint name(row.left() + 80, row.center().y());
    dialog->activateWindow();
    // Activation comes later from the window system, and the name's editor needs an active window
    // to hold the keyboard focus.
    ASSERT_TRUE(WaitUntil([&dialog] { return dialog->isActiveWindow(); }));
    // As the platform delivers it: a click, then the second press as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, name);
    // The default item editor is a line edit made as a child of the viewport; it exists only if
    // the double click started an edit.
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Blanks at the ends and a tab would not survive the settings file's line.
    editor->setText(QStringLiteral(" 家族\t会 "));
    QTest::keyClick(editor, Qt::Key_Return); // the editor commits once back in the event loop
    // The ends are trimmed and the tab becomes one space: " 家族\t会 " turns into "家族 会".
    EXPECT_TRUE(WaitUntil([home] { return home->text(0) == QStringLiteral("家族 会"); }));
    colour = QColor(0x12, 0x34, 0x56);
    // The colour button works on the current row, so the row is chosen before the click.
    list->setCurrentItem(home);
    Click(dialog.get(), "BTNcolor");

    // A check box click keeps the name.
    home->setCheckState(0, Qt::Unchecked);
    // The check state and the name share column 0, so a change of one must not be taken for a
    // change of the other.
    EXPECT_EQ(home->text(0), QStringLiteral("家族 会"));
    const std::vector<CalendarSource> chosen = dialog->chosenSources();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], (CalendarSource{path("cals/work").toStdString(), 1}));
    // After the path come shown (0, just unticked), discover, the user's name and the colour
    // packed as red, green, blue: 0x12, 0x34, 0x56 give 0x123456. The row for work above keeps the
    // defaults, so the edits touched one row.
    EXPECT_EQ(chosen[1],
              (CalendarSource{path("cals/home").toStdString(), 0, 0, "家族 会", 0x123456}));

    // A blank name gives the calendar's own back.
    list->editItem(home, 0);
    // The earlier editor was closed by its commit, so its pointer must not be used again; this
    // finds the new one.
    editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("  "));
    QTest::keyClick(editor, Qt::Key_Return);
    // An empty name in the source means the user gave none. The row then falls back to the name
    // read from the calendar, "home".
    EXPECT_TRUE(WaitUntil([&dialog] { return dialog->chosenSources()[1].name.empty(); }));
    EXPECT_TRUE(WaitUntil([home] { return home->text(0) == QStringLiteral("home"); }));
}

// Read-only by kind until the user says otherwise: a single file is, a folder of items is not;
// toggled from the keyboard, the choice is kept either way.
TEST_F(CalendarsDialogTest, ReadOnlyFollowsTheKindUntilChosen) {
    QFile file(path("export.ics"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nEND:VCALENDAR\r\n");
    file.close();
    auto dialog = open({"cals/work", "export.ics"});
    QTreeWidget* list = List(dialog.get());
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->headerItem()->text(ColumnReadOnly), QStringLiteral("読み取り専用"));
    EXPECT_EQ(list->topLevelItem(0)->checkState(ColumnReadOnly), Qt::Unchecked);
    EXPECT_EQ(list->topLevelItem(1)->checkState(ColumnReadOnly), Qt::Checked);
    std::vector<CalendarSource> chosen = dialog->chosenSources();
    // The box shows a state while the source holds no value, so an entry the user never touched
    // goes on following its kind.
    EXPECT_FALSE(chosen[0].readOnly.has_value());
    EXPECT_FALSE(chosen[1].readOnly.has_value()) << "left as its kind gives it";

    // Space toggles the check box of the current cell, so the index has to name the column. In
    // column 0 the same key would hide the calendar instead.
    const auto toggle = [list](int row) {
        list->setFocus();
        list->setCurrentIndex(list->model()->index(row, ColumnReadOnly));
        QTest::keyClick(list, Qt::Key_Space);
    };
    toggle(0);
    toggle(1);
    chosen = dialog->chosenSources();
    // The folder goes from unticked to 1 and the file from ticked to 0. That 0 is a choice of its
    // own, distinct from having no value.
    EXPECT_EQ(chosen[0].readOnly, std::optional<std::uint8_t>(1));
    EXPECT_EQ(chosen[1].readOnly, std::optional<std::uint8_t>(0));
    EXPECT_EQ(chosen[0].shown, 1) << "the name's check box is another";
}

// Closed while an entry it added is still being read: the read stops, nothing lands on the
// dialog that is gone.
TEST_F(CalendarsDialogTest, ClosingDuringAReadOfAnAddedEntryEndsCleanly) {
    const QString big = path("big");
    ASSERT_TRUE(QDir().mkpath(big));
    // Enough files that the read is still going when the dialog is destroyed. The day is 1 + i %
    // 28, so 27 gives the 28th and 28 gives the 1st again, never a day March lacks.
    for (int i = 0; i < 2000; ++i) {
        QFile file(QStringLiteral("%1/%2.ics").arg(big).arg(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testing::EventText(QByteArray::number(i).constData(), "予定", 1 + i % 28));
    }
    auto dialog = open({"cals/work"});
    picked = big;
    Click(dialog.get(), "BTNaddFolder");
    ASSERT_EQ(List(dialog.get())->topLevelItemCount(), 2);
    // Shows that the read had not finished, without which the reset below would test nothing.
    EXPECT_EQ(List(dialog.get())->topLevelItem(1)->text(1), QStringLiteral("読み込み中"));
    dialog.reset();
    // A result still queued for the destroyed dialog would be delivered here.
    QCoreApplication::processEvents();
}

TEST_F(CalendarsDialogTest, EscapeCancelsTheChanges) {
    std::vector<CalendarSource> listed{{path("cals/work").toStdString(), 1}};
    const std::vector<CalendarSource> before = listed;
    picked = path("cals/home");
    // Set up before RunCalendarsForm, which does not return until the dialog has closed.
    WhenShown<TCalendarsForm>([](TCalendarsForm* dialog) {
        Click(dialog, "BTNaddFolder");
        EXPECT_EQ(List(dialog)->topLevelItemCount(), 2);
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    });
    // False means cancelled: the caller's list stays as it was although the dialog had two rows
    // when Escape was pressed.
    EXPECT_FALSE(RunCalendarsForm(nullptr, listed, nullptr,
                                  {[this](QWidget*) { return picked; }, {}, path("no-khal")}));
    EXPECT_EQ(listed, before);
}

TEST_F(CalendarsDialogTest, FolderDialogOpensWhereTheSyncToolKeepsCalendars) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", path("data").toUtf8());
    // Nothing exists under "data" yet, so there is no folder to suggest. The same call answers
    // differently once the folder is made, so the disk is looked at on each call.
    EXPECT_EQ(CalendarsFolderStart(), QString());
    ASSERT_TRUE(QDir().mkpath(path("data/calendars")));
    EXPECT_EQ(CalendarsFolderStart(), path("data/calendars"));
    // The environment belongs to the whole process, so the value is put back for the tests that
    // run after this one.
    qputenv("XDG_DATA_HOME", saved);
}

// 新しいカレンダー: the name asked, answered through the box; a refusal's text, when one comes.
class NewCalendarTest : public CalendarsDialogTest {
  protected:
    void SetUp() override {
        CalendarsDialogTest::SetUp();
        saved = qgetenv("XDG_DATA_HOME");
        // New calendars are made under this folder, which keeps the test out of the user's own
        // data.
        qputenv("XDG_DATA_HOME", path("data").toUtf8());
    }
    // googletest runs this even when an ASSERT ended the test body early.
    void TearDown() override { qputenv("XDG_DATA_HOME", saved); }

    // Gives the refusal's text, or an empty string if no box came. Both the name's box and a
    // refusal run inside the Click below, so their handlers are set up first.
    QString make(TCalendarsForm* dialog, const QString& name) {
        WhenShown<QInputDialog>([&](QInputDialog* ask) {
            EXPECT_EQ(ask->windowTitle(), QStringLiteral("新しいカレンダー"));
            EXPECT_EQ(ask->labelText(), QStringLiteral("名前:"));
            ask->setTextValue(name);
            ask->accept();
        });
        // A refusal comes after the name's box has closed: looked for among the windows.
        QString refusal;
        // Local, so the polling stops on return, before the variables its lambda refers to are
        // gone.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (box != nullptr && box->isVisible()) {
                    refusal = box->text();
                    box->accept();
                }
            }
        });
        answer.start(10);
        Click(dialog, "BTNnew");
        return refusal;
    }

    // "?" tells a file that cannot be opened from one that is empty.
    static QString Read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("?");
    }

    QByteArray saved;
};

TEST_F(NewCalendarTest, MakesTheFolderWithItsNameAndColourAndListsItShown) {
    const auto dialog = open({"cals/work"});
    auto* button = dialog->findChild<QPushButton*>(QStringLiteral("BTNnew"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("新しいカレンダー"));
    // The blanks around the name are dropped, so the folder and its displayname both read 仕事.
    EXPECT_EQ(make(dialog.get(), QStringLiteral(" 仕事 ")), QString());
    const QString made = path("data/calendars/仕事");
    EXPECT_EQ(Read(made + QStringLiteral("/displayname")), QStringLiteral("仕事"));
    // The palette's colour for the second calendar in the list.
    EXPECT_EQ(Read(made + QStringLiteral("/color")), QStringLiteral("#6A1B9A"));
    // Hidden entries are listed too, so a scratch file left behind would fail this.
    EXPECT_EQ(QDir(made).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("color"), QStringLiteral("displayname")}));
    ASSERT_EQ(List(dialog.get())->topLevelItemCount(), 2);
    QTreeWidgetItem* row = List(dialog.get())->topLevelItem(1);
    EXPECT_EQ(row->checkState(ColumnName), Qt::Checked);
    // Reads the entry back from the row: the new folder is listed as one calendar, not as a
    // pattern to discover others.
    const CalendarSource listed = SourceOfRow(row);
    EXPECT_EQ(listed.path, made.toStdString());
    EXPECT_EQ(listed.discover, 0);
    EXPECT_NE(row->checkState(ColumnReadOnly), Qt::Checked);
}

TEST_F(NewCalendarTest, ABadOrTakenNameIsRefusedAndNothingIsMade) {
    // Serves as the name already taken and as the one entry the folder must still hold after each
    // refusal.
    ASSERT_TRUE(QDir().mkpath(path("data/calendars/家族")));
    // "../x" both starts with a dot and holds a slash, and the slash's message is expected, so
    // that check has to come first. The zero character shares that message. Two blanks count as no
    // name.
    const struct {
        QString name;
        const char* refusal;
    } cases[] = {
        {QStringLiteral("  "), "名前を入力してください。"},
        {QStringLiteral("."), "「.」で始まる名前は使えません。"},
        {QStringLiteral(".."), "「.」で始まる名前は使えません。"},
        {QStringLiteral(".hidden"), "「.」で始まる名前は使えません。"},
        {QStringLiteral("a/b"), "名前に「/」は使えません。"},
        {QStringLiteral("../x"), "名前に「/」は使えません。"},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "名前に「/」は使えません。"},
        {QStringLiteral("家族"), "同じ名前のカレンダーがあります。"},
    };
    // One dialog serves all the cases, so a refusal must also leave it ready for the next try.
    const auto dialog = open({"cals/work"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        // Only the end is compared, as the message may say more before its reason. No refusal at
        // all gives an empty string and fails.
        EXPECT_TRUE(make(dialog.get(), c.name).endsWith(QString::fromUtf8(c.refusal)));
        EXPECT_EQ(QDir(path("data/calendars"))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("家族")});
        // The taken folder must not receive a displayname or color file from the refused attempt.
        EXPECT_TRUE(QDir(path("data/calendars/家族"))
                        .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        EXPECT_EQ(List(dialog.get())->topLevelItemCount(), 1);
    }
    // A name such as "../x" would land here, beside "calendars", if it were used as a path.
    EXPECT_EQ(QDir(path("data")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("calendars")});
}

} // namespace
} // namespace tavrene
