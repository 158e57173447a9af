// 「予定の作成」 through the real window: 予定 > 新しい予定 (Ctrl+N), Enter on the page's day and a
// double click on a day's empty part each open it for their day; OK puts the event on the page.
// (An event's line opens that event: EventEditWindowTest.)

#include "CalendarTestFiles.h"
#include "DialogTestSupport.h"
#include "OpenMainWindow.h"

#include "access/PageCursor.h"
#include "events/EventsService.h"
#include "events/TEventForm.h"
#include "render/EventLines.h"
#include "render/PageLayout.h"
#include "render/PagePaintBox.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tavrene {
namespace {

using testing::WhenShown;

class EventWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        work = testing::MakeTwoCalendars(dir.path()).work; // 歯医者 on 10 March 2027
        QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Option]\nYrmn=0\nYear=2027\nMonth=3\n[Calendars]\nCount=1\nPath1=" +
                   work.toUtf8() + "\n");
        file.close();
        form = testing::OpenMainWindow(dir.path(), QDate(2026, 12, 17));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(testing::WaitUntil([this] { return shows("歯医者"); }));
    }
    void TearDown() override { form.reset(); }

    bool shows(const std::string& summary) {
        const std::vector<std::string> shown = testing::ShownSummaries(*form);
        return std::find(shown.begin(), shown.end(), summary) != shown.end();
    }

    QScrollArea* page() { return form->findChild<QScrollArea*>(QStringLiteral("SCBXmain")); }

    // The day the dialog opens for when act is done; invalid when none opens.
    QDate openedDay(const std::function<void()>& act) {
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QDate day;
        QTimer::singleShot(0, qApp, [&] {
            if (auto* dialog = qobject_cast<TEventForm*>(QApplication::activeModalWidget())) {
                day = dialog->findChild<QDateTimeEdit*>(QStringLiteral("DTstart"))->date();
                dialog->reject();
            }
        });
        act();
        QApplication::processEvents();
        return day;
    }

    // Where a point of a day's cell is on the paint box, dx, dy in cell pixels.
    QPoint cellPoint(int day, int dx, int dy) {
        int row = 0;
        int column = 0;
        EXPECT_TRUE(PageCursor::FindDay(form->monthGrid(), day, row, column));
        const int x = calendarOrigin.x + column * CELL_SIZE + dx;
        const int y = form->gridTop() + row * CELL_SIZE + dy;
        return form->pageCursor()->paintBox()->pageToWidget(QRectF(x, y, 1, 1)).center().toPoint();
    }

    void doubleClick(QPoint at) {
        QTest::mouseDClick(form->pageCursor()->paintBox(), Qt::LeftButton, {}, at);
    }

    QTemporaryDir dir;
    QString work;
    std::unique_ptr<TTavreneForm> form;
};

TEST_F(EventWindowTest, EachWayOpensTheDialogForItsDay) {
    // The page's current day while the page has the keyboard; today otherwise.
    page()->setFocus();
    form->pageCursor()->focusDay(20);
    EXPECT_EQ(openedDay([&] { QTest::keyClick(page(), Qt::Key_N, Qt::ControlModifier); }),
              QDate(2027, 3, 20));
    EXPECT_EQ(openedDay([&] { QTest::keyClick(page(), Qt::Key_Return); }), QDate(2027, 3, 20));
    EXPECT_EQ(openedDay([&] { QTest::keyClick(page(), Qt::Key_Enter, Qt::KeypadModifier); }),
              QDate(2027, 3, 20));
    auto* year = form->findChild<QLineEdit*>(QStringLiteral("Eyear"));
    year->setFocus();
    EXPECT_EQ(openedDay([&] { QTest::keyClick(year, Qt::Key_N, Qt::ControlModifier); }),
              QDate(2026, 12, 17));

    // A day's empty part; a double click on an event's line opens that event instead.
    EXPECT_EQ(openedDay([&] { doubleClick(cellPoint(5, CELL_SIZE / 2, CELL_SIZE - 4)); }),
              QDate(2027, 3, 5));
}

TEST_F(EventWindowTest, OkPutsTheNewEventOnThePage) {
    page()->setFocus();
    form->pageCursor()->focusDay(18);
    WhenShown<TEventForm>([](TEventForm* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("Esummary"))
            ->setText(QStringLiteral("歓迎会"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNok")), Qt::LeftButton);
    });
    QTest::keyClick(page(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(testing::WaitUntil([this] { return shows("歓迎会"); }));
    EXPECT_EQ(QDir(work).entryList({QStringLiteral("*.ics")}).size(), 2);
}

} // namespace
} // namespace tavrene
