// The page's accessible table and the controls' names, read through QAccessible as the
// platform's bridge reads them; events caught by an update handler.

#include "PageAccessibleFixture.h"

using namespace tavrene;
using namespace tavrene::test;

namespace {

// Row and column of every cell against the month's shape, for a 4-, 5- and 6-row month,
// reached by changing the month in the open window; the bounds are the layout's cells on the
// screen.
TEST_F(PageAccessibleTest, RowsColumnsAndCellsFollowTheMonth) {
    struct Case {
        int year, month, rows, days, firstColumn;
    };
    // firstColumn is the weekday of the 1st with Sunday as 0. The rows follow from it: August 2026
    // needs 6 + 31 = 37 places and so 6 rows, December 2 + 31 = 33 and so 5.
    const Case cases[] = {
        {2015, 2, 4, 28, 0},  // begins on a Sunday
        {2026, 12, 5, 31, 2}, // begins on a Tuesday
        {2026, 5, 6, 31, 5},  // begins on a Friday
        {2026, 8, 6, 31, 6},  // begins on a Saturday
    };
    // A month that is none of the cases, so that the first case is reached by a change too.
    Open(2013, 1);
    const QStringList weekdays = {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
                                  QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"),
                                  QStringLiteral("土")};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month);
        ShowMonth(c.year, c.month);
        QAccessibleTableInterface* table = Table();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(Page()->role(), QAccessible::Table);
        EXPECT_EQ(table->rowCount(), c.rows);
        EXPECT_EQ(table->columnCount(), 7);
        // Eight children come besides the grid's cells, which makes 8 + 35 = 43 for December 2026.
        // Blank cells are counted as well.
        EXPECT_EQ(Page()->childCount(), 1 + 7 + c.rows * 7);
        int cells = 0;
        int blanks = 0;
        for (int row = 0; row < c.rows; ++row) {
            for (int column = 0; column < 7; ++column) {
                // The day the place would hold, also when there is no such day. In December 2026
                // row 0, column 2 gives 0 + 2 - 2 + 1 = 1 and row 4, column 4 gives 28 + 4 - 2 + 1
                // = 31; row 0, column 0 gives -1 and row 4, column 5 gives 32, both blank.
                const int day = row * 7 + column - c.firstColumn + 1;
                QAccessibleInterface* cell = table->cellAt(row, column);
                ASSERT_NE(cell, nullptr) << row << "," << column;
                QAccessibleTableCellInterface* place = cell->tableCellInterface();
                ASSERT_NE(place, nullptr);
                EXPECT_EQ(place->rowIndex(), row);
                EXPECT_EQ(place->columnIndex(), column);
                // Assistive tools take a column's header from its cell in the first row.
                ASSERT_EQ(place->columnHeaderCells().size(), 1);
                EXPECT_EQ(place->columnHeaderCells()[0]->text(QAccessible::Name), weekdays[column]);
                // Compares pointers, so the page has to hand out the same interface for a cell
                // however it is reached.
                EXPECT_EQ(Page()->child(Page()->indexOfChild(cell)), cell);
                EXPECT_EQ(cell->parent(), Page());
                // Accessible bounds are in screen coordinates. Cells start every 101 pixels but
                // are 102 wide and high, so neighbours share one line: column 0 covers 50 to 151,
                // and column 1 starts at 151.
                const QPoint corner =
                    PaintBox()->mapToGlobal(QPoint(50 + column * 101, form->gridTop() + row * 101));
                EXPECT_EQ(cell->rect(), QRect(corner, QSize(102, 102)));
                EXPECT_EQ(cell->role(), QAccessible::Cell);
                if (day < 1 || day > c.days) {
                    // A place outside the month: a blank cell, as on the page.
                    ++blanks;
                    EXPECT_EQ(cell->text(QAccessible::Name), QString()) << row << "," << column;
                    EXPECT_FALSE(cell->state().focusable);
                    // Blank cells come after the last day in child order, even those that stand
                    // before the 1st on the page. That keeps a day's index dependent on its number
                    // alone, whatever weekday the month begins on.
                    EXPECT_GE(Page()->indexOfChild(cell),
                              PageAccessible::DayChildIndex(c.days + 1));
                    continue;
                }
                ++cells;
                // Only the beginning is compared, since a holiday's name may follow.
                EXPECT_TRUE(cell->text(QAccessible::Name)
                                .startsWith(QStringLiteral("%1月%2日 %3曜日")
                                                .arg(c.month)
                                                .arg(day)
                                                .arg(weekdays[column])));
                EXPECT_EQ(Page()->indexOfChild(cell), PageAccessible::DayChildIndex(day));
            }
        }
        // Shows that the loop met each kind of cell as often as the month's shape demands, so no
        // check above was skipped unnoticed.
        EXPECT_EQ(cells, c.days);
        EXPECT_EQ(blanks, c.rows * 7 - c.days);
        // One past the last row, one past the last column and a negative row give no cell, rather
        // than a neighbour found by a wrapped index.
        EXPECT_EQ(table->cellAt(c.rows, 0), nullptr);
        EXPECT_EQ(table->cellAt(0, 7), nullptr);
        EXPECT_EQ(table->cellAt(-1, 0), nullptr);
    }
}

TEST_F(PageAccessibleTest, HeadingAndDayNamesSayWhatThePageShows) {
    struct Case {
        int year, month, day;
        Options options;
        const char* heading;
        const char* name;
    };
    const Options none;
    // Three values only: almanac keeps its default of false, so these cases have no moon age or
    // lucky days.
    const Options all{true, true, true};
    // The expected names also fix the order of the parts. After the weekday come the holiday, the
    // day's sign, the six-day cycle with the old calendar's date, and the solar term; the mark for
    // today stands last. A part that is off or does not apply leaves no gap. For 2019 the heading
    // has both era years, even in May.
    const Case cases[] = {
        {2026, 11, 3, none, "2026年 11月 令和8年", "11月3日 火曜日 文化の日"},
        {2026, 5, 6, none, "2026年 5月 令和8年", "5月6日 水曜日 振替休日"},
        {2026, 12, 17, none, "2026年 12月 令和8年", "12月17日 木曜日 今日"},
        {2026, 12, 17, Options{true, false, false},
         "2026年 12月 令和8年 丙午(ひのえうま)年 庚子(かのえね)月",
         "12月17日 木曜日 乙丑(きのとうし) 今日"},
        {2026, 12, 22, Options{false, false, true}, "2026年 12月 令和8年", "12月22日 火曜日 冬至"},
        {2026, 12, 22, Options{false, true, false}, "2026年 12月 令和8年",
         "12月22日 火曜日 赤口 旧暦 11月14日"},
        {2026, 12, 22, all, "2026年 12月 令和8年 丙午(ひのえうま)年 庚子(かのえね)月",
         "12月22日 火曜日 庚午(かのえうま) 赤口 旧暦 11月14日 冬至"},
        {2026, 11, 23, all, "2026年 11月 令和8年 丙午(ひのえうま)年 己亥(つちのとい)月",
         "11月23日 月曜日 勤労感謝の日 辛丑(かのとうし) 赤口 旧暦 10月15日"},
        {2019, 5, 1, none, "2019年 5月 令和元年, 平成31年", "5月1日 水曜日 即位の日"},
        {2026, 3, 5, Options{false, false, false, true}, "2026年 3月 令和8年",
         "3月5日 木曜日 月齢 15.6 一粒万倍日 天赦日 三隣亡 寅の日 閉 角"},
        {2027, 1, 22, Options{false, false, true, true}, "2027年 1月 令和9年",
         "1月22日 金曜日 土用の丑の日 満月 21:17 月齢 14.3 天一天上 建 婁"},
        {2026, 3, 17, Options{false, false, false, true}, "2026年 3月 令和8年",
         "3月17日 火曜日 彼岸入り 月齢 27.6 一粒万倍日 三隣亡 十方暮 寅の日 閉 室"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are read from the settings file at start, so each case needs a window of its
        // own.
        Open(c.year, c.month, c.options);
        EXPECT_EQ(Page()->text(QAccessible::Name), QString::fromUtf8(c.heading));
        QAccessibleInterface* caption = Table()->caption();
        ASSERT_NE(caption, nullptr);
        // The caption has to agree with the page's name, because a reader may take the table's
        // title from either.
        EXPECT_EQ(caption->text(QAccessible::Name), QString::fromUtf8(c.heading));
        EXPECT_EQ(DayName(c.day), QString::fromUtf8(c.name));
        // Destroyed here because Open would otherwise build the next window while this one still
        // exists.
        form.reset();
    }
}

TEST_F(PageAccessibleTest, AMonthChangeResetsTheTable) {
    Open(2026, 12);
    // Shows that the 31st is there before the change, so that its absence afterwards means
    // something.
    QAccessibleInterface* december31 = Page()->child(PageAccessible::DayChildIndex(31));
    ASSERT_NE(december31, nullptr);
    Events().clear();
    ShowMonth(2026, 2);
    // The reset tells assistive tools to drop the cells they have kept, which matters here as the
    // number of rows changes from 5 to 4.
    const auto reset = std::find_if(Events().begin(), Events().end(), [this](const Recorded& e) {
        return e.type == QAccessible::TableModelChanged && e.object == PaintBox();
    });
    EXPECT_NE(reset, Events().end());
    EXPECT_EQ(Page()->text(QAccessible::Name), QStringLiteral("2026年 2月 令和8年"));
    EXPECT_EQ(Page()->childCount(), 8 + 28); // four full weeks, no blank cell
    // With no blank cells in this February, the index of a 31st lies beyond the last child and
    // gives nothing.
    EXPECT_EQ(Page()->child(PageAccessible::DayChildIndex(31)), nullptr);
    EXPECT_EQ(DayName(23), QStringLiteral("2月23日 月曜日 天皇誕生日"));
    EXPECT_EQ(Table()->rowCount(), 4);
}

TEST_F(PageAccessibleTest, ArrowKeysMoveTheCurrentDayWithinTheMonthAndAnnounceIt) {
    Open(2026, 12);
    form->show();
    // The focus set below needs a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ScrollArea()->setFocus();
    PageCursor* cursor = form->pageCursor();
    EXPECT_EQ(cursor->currentDay(), 17); // today
    // Exactly one cell is selected before any key is pressed, and it is the current day.
    ASSERT_EQ(Table()->selectedCells().size(), 1);
    EXPECT_TRUE(Table()->selectedCells()[0]->text(QAccessible::Name).endsWith(u"今日"));

    struct Step {
        Qt::Key key;
        int day;
    };
    // Down from the 25th and Up from the 3rd would leave the month: the day stays.
    const Step steps[] = {{Qt::Key_Right, 18}, {Qt::Key_Down, 25}, {Qt::Key_Down, 25},
                          {Qt::Key_Left, 24},  {Qt::Key_Up, 17},   {Qt::Key_Up, 10},
                          {Qt::Key_Up, 3},     {Qt::Key_Up, 3},    {Qt::Key_Left, 2},
                          {Qt::Key_Left, 1},   {Qt::Key_Left, 1}};
    for (const Step& step : steps) {
        // Emptied for every step, so the focus found below belongs to this key press. A step that
        // cannot move, such as Down from the 25th, must still send a focus event: the reader
        // repeats the day instead of falling silent.
        Events().clear();
        Press(step.key);
        EXPECT_EQ(cursor->currentDay(), step.day);
        const Recorded* focus = LastFocus();
        ASSERT_NE(focus, nullptr) << step.day;
        EXPECT_EQ(focus->child, PageAccessible::DayChildIndex(step.day));
        EXPECT_TRUE(focus->name.startsWith(QStringLiteral("12月%1日 ").arg(step.day)))
            << focus->name.toStdString();
        QAccessibleInterface* cell = Page()->child(focus->child);
        // The event alone is not enough: the cell's state and the page's focus child must agree
        // with it, as a reader may ask for either afterwards.
        EXPECT_TRUE(cell->state().focused);
        EXPECT_TRUE(cell->state().selected);
        EXPECT_EQ(Page()->focusChild(), cell);
    }
    // The steps above end on the 1st, so 30 presses arrive exactly at the 31st.
    for (int i = 0; i < 30; ++i) {
        Press(Qt::Key_Right);
    }
    EXPECT_EQ(cursor->currentDay(), 31);
    // At the end of the month Right stops too; it does not go on to January.
    Press(Qt::Key_Right);
    EXPECT_EQ(cursor->currentDay(), 31);
    EXPECT_EQ(form->shownMonth(), 12);
    EXPECT_EQ(form->shownYear(), 2026);

    // Arrows with a modifier keep their usual meaning.
    Press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(cursor->currentDay(), 31);
}

TEST_F(PageAccessibleTest, TheCurrentDayStartsOnTheFirstOutsideTodaysMonth) {
    Open(2026, 11);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ScrollArea()->setFocus();
    // Today is the 17th of December for this window, so November has no day of its own to start
    // on.
    EXPECT_EQ(form->pageCursor()->currentDay(), 1);
    Press(Qt::Key_Right);
    EXPECT_EQ(form->pageCursor()->currentDay(), 2);
    // The day reached by the arrows is not carried over: the cursor goes from the 2nd to today,
    // not to the 2nd of December.
    ShowMonth(2026, 12);
    EXPECT_EQ(form->pageCursor()->currentDay(), 17);
    // Leaving today's month puts it back on the 1st.
    ShowMonth(2027, 1);
    EXPECT_EQ(form->pageCursor()->currentDay(), 1);
}

// Every way of changing the month from the page says the new month: the table's new name, and
// the focus on the current day of the new month (today in today's month, else the 1st).
TEST_F(PageAccessibleTest, AMonthChangeFromThePageAnnouncesTheNewMonthAndItsDay) {
    Open(2026, 12);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // A widget has the keyboard focus only in the active window, and the announcements below
    // depend on the scroll area having it.
    form->activateWindow();
    ScrollArea()->setFocus();
    ASSERT_TRUE(ScrollArea()->hasFocus());
    const auto wheelDown = [this] {
        QWidget* viewport = ScrollArea()->viewport();
        // The middle of the viewport, given in local and in screen coordinates as the wheel event
        // needs both.
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // With Shift the wheel flips months whether or not the whole page is in view.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::ShiftModifier, Qt::NoScrollPhase, false);
        // Delivered at once, so the month has changed by the time the lambda returns.
        QCoreApplication::sendEvent(viewport, &wheel);
    };
    const auto trigger = [this](const char* name) {
        form->findChild<QAction*>(QLatin1String(name))->trigger();
    };
    struct Change {
        std::function<void()> act;
        const char* heading;
        const char* day;
    };
    // Each change starts from the month the one before it left, so their order matters: December
    // 2026, a month on to January 2027, a year back to January 2026, home to today's month, a
    // month on, a month back, and a year on to December 2027.
    const Change changes[] = {
        {[this] { Press(Qt::Key_PageDown); }, "2027年 1月 ", "1月1日 金曜日 元日"},
        {[this] { Press(Qt::Key_PageUp, Qt::ControlModifier); }, "2026年 1月 ", "1月1日 "},
        {[this] { Press(Qt::Key_Home); }, "2026年 12月 ", "12月17日 木曜日 今日"},
        {wheelDown, "2027年 1月 ", "1月1日 "},
        {[&] { trigger("MMVIprevious"); }, "2026年 12月 ", "12月17日 "},
        {[&] { trigger("MMVInextyear"); }, "2027年 12月 ", "12月1日 "},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.heading);
        Events().clear();
        change.act();
        // The first new name since the list was emptied must already be that of the final month,
        // so the page may not announce an intermediate one.
        const auto named =
            std::find_if(Events().begin(), Events().end(), [this](const Recorded& e) {
                return e.type == QAccessible::NameChanged && e.object == PaintBox();
            });
        ASSERT_NE(named, Events().end());
        EXPECT_TRUE(named->name.startsWith(QString::fromUtf8(change.heading)))
            << named->name.toStdString();
        const Recorded* focus = LastFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->name.startsWith(QString::fromUtf8(change.day)))
            << focus->name.toStdString();
        // The child number in the event has to lead to the very cell the page reports as focused.
        EXPECT_EQ(Page()->focusChild(), Page()->child(focus->child));
    }

    // From inside the month edit the edit keeps the focus: the page only says its new name.
    form->findChild<QLineEdit*>(QStringLiteral("Emonth"))->setFocus();
    Events().clear();
    // Sent to the scroll area although the edit has the focus. From December 2027 this is January
    // 2028.
    Press(Qt::Key_PageDown);
    EXPECT_EQ(form->shownYear(), 2028);
    // A focus event for the page here would draw a reader away from the edit the user is in.
    EXPECT_EQ(LastFocus(), nullptr);
    EXPECT_TRUE(std::any_of(Events().begin(), Events().end(), [this](const Recorded& e) {
        return e.type == QAccessible::NameChanged && e.object == PaintBox();
    }));
}

// The page on the screen is the bitmap until an arrow key is pressed; then a frame surrounds
// the current day on the screen only, never in the bitmap that print and preview share.
TEST_F(PageAccessibleTest, TheFocusFrameAppearsOnlyAfterAnArrowKey) {
    Open(2026, 12);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ScrollArea()->setFocus();
    // Taken once and used as the reference for everything below, as neither moving the day nor
    // drawing the frame may change the bitmap.
    const QImage before = Bitmap();
    EXPECT_EQ(Shown(), before);
    Press(Qt::Key_Tab, Qt::NoModifier); // the focus leaves and comes back: still no frame
    ScrollArea()->setFocus();
    EXPECT_EQ(Shown(), before);

    Press(Qt::Key_Right); // the 18th: row 2, column 5
    EXPECT_EQ(Bitmap(), before);
    const QImage shown = Shown();
    const QColor frame = PaintBox()->palette().color(QPalette::Highlight);
    // The cell's top left corner by the page's layout: 50 + 5 * 101 = 555 across.
    const int left = 50 + 5 * 101;
    const int top = form->gridTop() + 2 * 101;
    // The first two points show that the left side is two pixels thick; the others touch the top,
    // right and bottom sides. In a cell covering 0 to 101 the frame runs from 4 to 97, so it keeps
    // four pixels clear on each side.
    for (const QPoint inFrame :
         {QPoint(left + 4, top + 50), QPoint(left + 5, top + 50), QPoint(left + 50, top + 4),
          QPoint(left + 97, top + 50), QPoint(left + 50, top + 97)}) {
        EXPECT_EQ(shown.pixelColor(inFrame), frame) << inFrame.x() << "," << inFrame.y();
    }
    QImage unframed = shown;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // The outer square from 4 to 97 without the inner one from 6 to 95, which leaves
            // columns and rows 4, 5, 96 and 97 as the frame.
            const bool ring = x >= left + 4 && x <= left + 97 && y >= top + 4 && y <= top + 97 &&
                              !(x >= left + 6 && x <= left + 95 && y >= top + 6 && y <= top + 95);
            if (ring) {
                // Puts the old pixels back under the frame only. A stray pixel anywhere else stays
                // in the copy and makes the comparison below fail.
                unframed.setPixel(x, y, before.pixel(x, y));
            }
        }
    }
    EXPECT_EQ(unframed, before); // nothing else changed

    Press(Qt::Key_Left);
    // The frame has to be erased from the day it leaves, back to the original pixel, and drawn one
    // cell, 101 pixels, to the left.
    EXPECT_EQ(Shown().pixelColor(left + 4, top + 50), before.pixelColor(left + 4, top + 50));
    EXPECT_EQ(Shown().pixelColor(left - 101 + 4, top + 50), frame);
}

// A day's name ends with its events, read through QAccessible from a page whose source has
// them, as the window's page will once it shows the user's calendars.
TEST(PageAccessibleEventsTest, ADaysNameEndsWithItsEvents) {
    // No main window is opened here, so the test installs the page's interface itself. It has to
    // come before the first query, because Qt keeps the interface it made for an object.
    InstallPageAccessible();
    HolidayTable table = kDefaultHolidayTable;
    // The year's equinox days must be in the table before the month is built from it.
    PatchEquinoxRows(table, 2027);
    MonthGrid grid;
    BuildMonth(grid, table, 2027, 3);
    // The evening event is written before the morning one, so the expected name also proves the
    // sorting by time. The start times have no zone, which keeps the result the same in every time
    // zone.
    auto calendars = std::make_shared<ShownCalendars>();
    calendars->push_back(ReadUserCalendarText(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
        "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270303T190000\r\n"
        "SUMMARY:会食\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270303T093000\r\n"
        "SUMMARY:歯医者\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
        "仕事", {}));
    // The source points at the grid and the table, and the cursor's function refers to the source.
    // All of them are declared before the scroll area, so they are still there when it is
    // destroyed.
    PageSource source;
    source.grid = &grid;
    source.table = &table;
    source.year = 2027;
    source.month = 3;
    source.events = std::make_shared<PageEvents>(EventsOfMonth(calendars, 2027, 3));
    const QImage image = CreatePageBitmap(1.0);
    QScrollArea area;
    auto* paintBox = new PagePaintBox(&image, &area);
    // The scroll area takes ownership of the paint box, so it is not deleted here.
    area.setWidget(paintBox);
    new PageCursor(paintBox, &area, [&source] { return source; });
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(paintBox);
    ASSERT_NE(page, nullptr);
    const auto name = [page](int day) {
        QAccessibleInterface* cell = page->child(PageAccessible::DayChildIndex(day));
        return cell != nullptr ? cell->text(QAccessible::Name) : QString();
    };
    // The events come in order of time behind their number, the hour without a leading zero.
    EXPECT_EQ(name(3), QStringLiteral("3月3日 水曜日 予定 2 件: 9:30 歯医者、19:00 会食"));
    // A day without events gets no count at all, not a count of zero.
    EXPECT_EQ(name(4), QStringLiteral("3月4日 木曜日"));
}

} // namespace
