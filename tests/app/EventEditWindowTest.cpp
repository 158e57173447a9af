// The user's events changed through the real window: a double click on an event's line opens
// it, Enter on a day with events lists them, a drag moves one, and 元に戻す / やり直し take the
// writes back and again. The page shows each change at once; a read-only calendar and another
// program's change are left as they are.

#include "CalendarTestFiles.h"
#include "DialogTestSupport.h"
#include "OpenMainWindow.h"

#include "access/PageCursor.h"
#include "events/EventsService.h"
#include "events/TDayEventsForm.h"
#include "events/TEventForm.h"
#include "platform/ErrorMessage.h"
#include "render/EventLines.h"
#include "render/PageLayout.h"
#include "render/PagePaintBox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrene {
namespace {

using testing::WhenShown;

// Mondays of March 2027 at 9:00 in Tokyo: the 1st, 8th, 15th, 22nd and 29th.
const QByteArray kSeries = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                           "BEGIN:VEVENT\r\nUID:s\r\nDTSTAMP:20270101T000000Z\r\n"
                           "DTSTART;TZID=Asia/Tokyo:20270301T090000\r\n"
                           "DTEND;TZID=Asia/Tokyo:20270301T093000\r\n"
                           "RRULE:FREQ=WEEKLY;COUNT=5\r\nSUMMARY:朝会\r\nX-KEPT:yes\r\n"
                           "END:VEVENT\r\nEND:VCALENDAR\r\n";

// Runs the real main window on a temporary directory. open() writes the calendar items and the
// settings, then mouse and key events go to the page as a user's would. Results are read in three
// places: the bytes of the item file, the events the service lists for a day, and the error texts
// caught in messages. Dialogs block the call that opens them, so whatever is to act on one must be
// queued beforehand.
class EventEditWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetErrorMessageSinkForTesting([this](const QString& t) { messages << t; });
    }
    void TearDown() override {
        // The window goes first, while the sink can still take a message and the directory still
        // exists.
        form.reset();
        SetErrorMessageSinkForTesting({});
    }

    void open(const QByteArray& extraSettings = {}) {
        ASSERT_TRUE(dir.isValid());
        work = testing::MakeTwoCalendars(dir.path()).work; // 歯医者 on the 10th
        // Adds the Monday series beside the single event, so the 8th, 15th and 22nd have one line
        // each and the 10th, a Wednesday, keeps just 歯医者.
        testing::WriteAtomically(work + QStringLiteral("/s.ics"), kSeries);
        QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Year and Month bring up March 2027 although the window is told that today is 17 December
        // 2026. The extra settings land at the end of the [Calendars] section, so a test can add
        // keys such as ReadOnly1 for the first calendar.
        file.write("[Option]\nYrmn=0\nYear=2027\nMonth=3\n[Calendars]\nCount=1\nPath1=" +
                   work.toUtf8() + "\n" + extraSettings);
        file.close();
        form = testing::OpenMainWindow(dir.path(), QDate(2026, 12, 17));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Tests take points on event lines right after this, so the events have to be loaded
        // first.
        ASSERT_TRUE(testing::WaitUntil([this] { return shownOn(10).size() == 1; }));
    }

    // A file that cannot be opened gives an empty array, the same as an empty file, so a deletion
    // is checked with QFile::exists() instead.
    QByteArray item(const char* name) const {
        QFile file(QDir(work).filePath(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The summaries the page lists on a day of March 2027, in the day's order.
    std::vector<std::string> shownOn(int day) {
        std::vector<std::string> shown;
        // While the service has nothing for the month the result is empty, so a waiting test
        // simply asks again.
        if (const auto events = form->eventsService().eventsFor(2027, 3)) {
            for (const Occurrence* o : OccurrencesOnDay(*events, DayOfDate(2027, 3, day)))
                shown.push_back(o->summary);
        }
        return shown;
    }

    QScrollArea* page() { return form->findChild<QScrollArea*>(QStringLiteral("SCBXmain")); }
    PagePaintBox* box() { return form->pageCursor()->paintBox(); }

    // The middle of the line-th event line of a day, on the paint box.
    QPoint linePoint(int day, int line) {
        // Finds the day's cell, lays out its event lines with the function from the render code,
        // and converts the middle of the wanted line from page units to widget pixels. No position
        // is written down, so a changed layout does not break the tests.
        int row = 0;
        int column = 0;
        EXPECT_TRUE(PageCursor::FindDay(form->monthGrid(), day, row, column));
        const PageSource source = form->pageCursor()->source();
        // Cells are stored row by row: row 1, column 2 is at kGridColumns + 2.
        const DayCell& cell = source.grid->cells[std::size_t(row * kGridColumns + column)];
        // The metrics depend on the zoom, so the window's current zoom has to be used for the
        // point to fall on the line as drawn.
        const std::vector<EventLine> lines =
            EventLinesOfCell(source, cell, EventMetricsAtZoom(form->zoom()));
        // Names the day when the line is missing; at() below then throws, so no test goes on with
        // a wrong point.
        EXPECT_LT(std::size_t(line), lines.size()) << "day " << day;
        const LayoutBox& box = lines.at(std::size_t(line)).row;
        const int x = calendarOrigin.x + column * CELL_SIZE + (box.left + box.right) / 2;
        // A line's box is relative to its cell, so the grid's top and the cell's offset are added.
        // A box from 20 to 30 contributes its middle, 25.
        const int y = form->gridTop() + row * CELL_SIZE + (box.top + box.bottom) / 2;
        // The local box, a layout rectangle, hides the method of that name, hence this->.
        return this->box()->pageToWidget(QRectF(x, y, 1, 1)).center().toPoint();
    }

    // A point low in a day's cell, below any event line: where a drop lands.
    QPoint dayPoint(int day) {
        int row = 0;
        int column = 0;
        EXPECT_TRUE(PageCursor::FindDay(form->monthGrid(), day, row, column));
        const int x = calendarOrigin.x + column * CELL_SIZE + CELL_SIZE / 2;
        // Four units above the lower edge of the cell.
        const int y = form->gridTop() + row * CELL_SIZE + CELL_SIZE - 4;
        return box()->pageToWidget(QRectF(x, y, 1, 1)).center().toPoint();
    }

    void drag(QPoint from, QPoint to) {
        QTest::mousePress(box(), Qt::LeftButton, {}, from);
        // The first step of 10 pixels is there to turn the press into a drag; the halfway point
        // and the target follow.
        for (const QPoint at : {from + QPoint(10, 0), (from + to) / 2, to}) {
            // Built by hand so that the left button counts as held during the move. As usual for a
            // move, the button that caused the event is none.
            QMouseEvent move(QEvent::MouseMove, at, box()->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(box(), &move);
        }
        // The drop happens on release. If it raises a question, this call returns only after the
        // answer, so answer() must come before drag().
        QTest::mouseRelease(box(), Qt::LeftButton, {}, to);
    }

    // Queues a click for the next message box. The button is matched by the start of its text, so
    // anything after that, such as a key hint, does not matter.
    static void answer(const char* button) {
        WhenShown<QMessageBox>([button](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons()) {
                if (b->text().startsWith(QString::fromUtf8(button))) {
                    b->click();
                    return;
                }
            }
            // Without a matching button the box is rejected, so the test fails instead of hanging
            // in the modal loop.
            ADD_FAILURE() << "no button " << button;
            box->reject();
        });
    }

    // A shortcut reaches the window's menu while the window is the active one.
    void key(int k, Qt::KeyboardModifiers modifiers = {}) {
        // A dialog that has just closed may have left the window inactive, and shortcuts would
        // then go nowhere.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(page(), Qt::Key(k), modifiers);
    }

    QTemporaryDir dir;
    QString work;
    std::unique_ptr<TTavreneForm> form;
    QStringList messages;
};

TEST_F(EventEditWindowTest, ADoubleClickEditsTheEventAndUndoRedoTakeItBackAndAgain) {
    open();
    // The whole file is kept, so that undo can be compared byte for byte and not just by title.
    const QByteArray before = item("a.ics");
    // Queued before the double click, which does not return until the dialog has closed.
    WhenShown<TEventForm>([](TEventForm* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("予定の編集"));
        auto* summary = dialog->findChild<QLineEdit*>(QStringLiteral("Esummary"));
        EXPECT_EQ(summary->text(), QStringLiteral("歯医者"));
        summary->setText(QStringLiteral("歯科検診"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNok")), Qt::LeftButton);
    });
    QTest::mouseDClick(box(), Qt::LeftButton, {}, linePoint(10, 0));
    // Shown at once: the item alone was read again.
    EXPECT_EQ(shownOn(10), std::vector<std::string>{"歯科検診"});
    const QByteArray edited = item("a.ics");
    EXPECT_TRUE(edited.contains("SUMMARY:歯科検診\r\n")) << edited.toStdString();
    EXPECT_TRUE(edited.contains("UID:a\r\n"));

    page()->setFocus();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(item("a.ics"), before);
    EXPECT_EQ(shownOn(10), std::vector<std::string>{"歯医者"});
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // Redo must bring back the very bytes of the first edit; one that wrote a new timestamp would
    // fail here.
    EXPECT_EQ(item("a.ics"), edited);
    EXPECT_EQ(shownOn(10), std::vector<std::string>{"歯科検診"});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(EventEditWindowTest, EnterListsTheDaysEventsAndDeleteAsksFirst) {
    open();
    const QByteArray before = item("a.ics");
    page()->setFocus();
    // Enter acts on the focused day, so the 10th is focused before the key is sent.
    form->pageCursor()->focusDay(10);
    WhenShown<TDayEventsForm>([this](TDayEventsForm* list) {
        EXPECT_EQ(list->windowTitle(), QStringLiteral("3月10日の予定"));
        auto* rows = list->findChild<QListWidget*>();
        // A failed ASSERT leaves only this lambda. The list then stays open until the timer in
        // WhenShown closes it, which lets the test end.
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->count(), 1);
        EXPECT_TRUE(rows->item(0)->text().contains(QStringLiteral("9:30")));
        EXPECT_TRUE(rows->item(0)->text().contains(QStringLiteral("歯医者")));
        rows->setFocus();
        rows->setCurrentRow(0);
        // A second modal box opens on top of the list, so its answer is queued before the Delete
        // key that raises it.
        answer("削除");
        QTest::keyClick(rows, Qt::Key_Delete);
        // By now the question has been answered and the list read again, all within keyClick().
        EXPECT_EQ(rows->count(), 0);
        // Needed for the Enter below to return.
        list->reject();
    });
    key(Qt::Key_Return);
    // The event was an item file of its own, so deleting it removes the file; undo has to create
    // it again with the same content.
    EXPECT_FALSE(QFile::exists(QDir(work).filePath(QStringLiteral("a.ics"))));
    EXPECT_TRUE(shownOn(10).empty());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(item("a.ics"), before);
    EXPECT_EQ(shownOn(10), std::vector<std::string>{"歯医者"});
}

TEST_F(EventEditWindowTest, DraggingOneOccurrenceAsksAndMovesOnlyIt) {
    open();
    answer("この予定のみ");
    // Two days on, at the same clock time. The override's RECURRENCE-ID names the original start
    // on the 8th, and its DTSTART the new one on the 10th.
    drag(linePoint(8, 0), dayPoint(10));
    const QByteArray series = item("s.ics");
    EXPECT_TRUE(series.contains("RECURRENCE-ID;TZID=Asia/Tokyo:20270308T090000\r\n"))
        << series.toStdString();
    EXPECT_TRUE(series.contains("DTSTART;TZID=Asia/Tokyo:20270310T090000\r\n"));
    // A property the program has no control for must survive the rewriting of the file.
    EXPECT_TRUE(series.contains("X-KEPT:yes"));
    EXPECT_TRUE(shownOn(8).empty());
    // In the day's order: 朝会 at 9:00 comes before 歯医者 at 9:30.
    EXPECT_EQ(shownOn(10), (std::vector<std::string>{"朝会", "歯医者"}));
    EXPECT_EQ(shownOn(15), std::vector<std::string>{"朝会"});

    // The whole series a week on: the moved occurrence's override moves with it.
    answer("すべての予定");
    // From the 15th to the 22nd is seven days, added to the whole series: its first start goes
    // from the 1st to the 8th, and the override's RECURRENCE-ID from the 8th to the 15th. Left at
    // the 8th, the override would replace the wrong occurrence.
    drag(linePoint(15, 0), dayPoint(22));
    const QByteArray moved = item("s.ics");
    EXPECT_TRUE(moved.contains("DTSTART;TZID=Asia/Tokyo:20270308T090000\r\n"))
        << moved.toStdString();
    EXPECT_TRUE(moved.contains("RECURRENCE-ID;TZID=Asia/Tokyo:20270315T090000\r\n"));
    // Weekly starts now run from the 8th, so the 1st is bare and the 29th, three weeks later,
    // still has its event.
    EXPECT_TRUE(shownOn(1).empty());
    EXPECT_EQ(shownOn(29), std::vector<std::string>{"朝会"});
}

TEST_F(EventEditWindowTest, AReadOnlyCalendarShowsWhyAndMovesNothing) {
    open("ReadOnly1=1\n");
    const QByteArray before = item("a.ics");
    WhenShown<TEventForm>([](TEventForm* dialog) {
        auto* reason = dialog->findChild<QLabel*>(QStringLiteral("LBreadOnly"));
        ASSERT_NE(reason, nullptr);
        EXPECT_TRUE(reason->isVisible());
        EXPECT_TRUE(reason->text().contains(QStringLiteral("読み取り専用")));
        EXPECT_FALSE(dialog->findChild<QLineEdit*>(QStringLiteral("Esummary"))->isEnabled());
        dialog->reject();
    });
    QTest::mouseDClick(box(), Qt::LeftButton, {}, linePoint(10, 0));
    // No answer is queued, since the drag must be refused before any question is asked.
    drag(linePoint(10, 0), dayPoint(12));
    EXPECT_EQ(item("a.ics"), before);
    // The one message comes from the drag; the double click gave its reason inside the dialog.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("読み取り専用")));
}

TEST_F(EventEditWindowTest, AnInvitationIsShownButNotChanged) {
    open();
    testing::WriteAtomically(
        QDir(work).filePath(QStringLiteral("i.ics")),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:i\r\n"
        "DTSTAMP:20270101T000000Z\r\nDTSTART:20270311T140000\r\nDTEND:20270311T150000\r\n"
        "SUMMARY:設計レビュー\r\nORGANIZER:mailto:boss@example.com\r\n"
        "ATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.com\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // The file was added while the window was already running, so the test waits until the page
    // has taken it up.
    ASSERT_TRUE(testing::WaitUntil([this] { return shownOn(11).size() == 1; }));
    WhenShown<TEventForm>([](TEventForm* dialog) {
        auto* reason = dialog->findChild<QLabel*>(QStringLiteral("LBreadOnly"));
        ASSERT_NE(reason, nullptr);
        EXPECT_TRUE(reason->text().contains(QStringLiteral("招待")))
            << reason->text().toStdString();
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("Esummary"))->text(),
                  QStringLiteral("設計レビュー"));
        EXPECT_FALSE(dialog->findChild<QLineEdit*>(QStringLiteral("Esummary"))->isEnabled());
        dialog->reject();
    });
    QTest::mouseDClick(box(), Qt::LeftButton, {}, linePoint(11, 0));
    drag(linePoint(11, 0), dayPoint(12));
    // The refused drop leaves the event on its day.
    EXPECT_EQ(shownOn(11), std::vector<std::string>{"設計レビュー"});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("招待")));
}

TEST_F(EventEditWindowTest, AnotherProgramsChangeWhileTheDialogIsOpenIsKept) {
    open();
    const QByteArray theirs = testing::EventText("a", "歯医者 (変更済み)", 10);
    WhenShown<TEventForm>([&](TEventForm* dialog) {
        // Written after the dialog has read the event and before OK, so the version the user is
        // editing is no longer the stored one.
        testing::WriteAtomically(QDir(work).filePath(QStringLiteral("a.ics")), theirs);
        auto* summary = dialog->findChild<QLineEdit*>(QStringLiteral("Esummary"));
        summary->setText(QStringLiteral("歯科"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNok")), Qt::LeftButton);
        // Still open, now showing their version.
        EXPECT_TRUE(dialog->isVisible());
        // The user's 歯科 gives way to the stored title, so a further OK would start from the other
        // program's version.
        EXPECT_EQ(summary->text(), QStringLiteral("歯医者 (変更済み)"));
        dialog->reject();
    });
    QTest::mouseDClick(box(), Qt::LeftButton, {}, linePoint(10, 0));
    // The refused OK must not have touched the file: it holds exactly what the other program
    // wrote.
    EXPECT_EQ(item("a.ics"), theirs);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages.front().contains(QStringLiteral("この予定は他のプログラムで変更されました")));
    EXPECT_TRUE(testing::WaitUntil(
        [this] { return shownOn(10) == std::vector<std::string>{"歯医者 (変更済み)"}; }));
}

} // namespace
} // namespace tavrene
