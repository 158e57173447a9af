// The page's accessible table and the controls' names, read through QAccessible as the
// platform's bridge reads them; events caught by an update handler.
#include "access/PageAccessible.h"
#include "access/PageCursor.h"
#include "app/TSettingForm.h"
#include "app/TTavreneForm.h"
#include "app/TVersionForm.h"
#include "calendar/MonthGrid.h"
#include "daycount/TDaysForm.h"
#include "ical/PageEvents.h"
#include "platform/UpDown.h"
#include "print/TPageSetupForm.h"
#include "print/TPreviewForm.h"
#include "render/PagePaintBox.h"
#include "tests/app/OpenMainWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace tavrene;

namespace {

struct Recorded {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString name; // of the event's interface, read when it came
};

std::vector<Recorded>& Events() {
    static std::vector<Recorded> events;
    return events;
}

void Record(QAccessibleEvent* event) {
    QAccessibleInterface* target = event->accessibleInterface();
    Events().push_back({event->type(), event->object(), event->child(),
                        target != nullptr ? target->text(QAccessible::Name) : QString()});
}

// Events reach an update handler only while the platform's accessibility is on, as it is when
// a screen reader listens.
void SetAccessibilityActive(bool active) {
    if (QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        platform->setActive(active);
    }
}

QString NameOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

struct Options {
    bool eto = false;
    bool rokuyo = false;
    bool sekki = false;
    bool almanac = false; // 雑節, the moon, every 選日, 十二直・二十八宿
};

class PageAccessibleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Events().clear();
        previousHandler_ = QAccessible::installUpdateHandler(&Record);
        SetAccessibilityActive(true);
    }
    void TearDown() override {
        form.reset();
        SetAccessibilityActive(false);
        QAccessible::installUpdateHandler(previousHandler_);
    }

    TTavreneForm& Open(int year, int month, Options options = {},
                       QDate today = QDate(2026, 12, 17)) {
        QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[Option]\nYrmn=0\nYear=%1\nMonth=%2\nEto=%3\nRokuyo=%4\n"
                                  "Sekki=%5\nZassetsu=%6\nMoon=%6\nSenjitsu=%6\nChoku=%6\n")
                       .arg(year)
                       .arg(month)
                       .arg(int{options.eto})
                       .arg(int{options.rokuyo})
                       .arg(int{options.sekki})
                       .arg(int{options.almanac})
                       .toUtf8());
        file.close();
        form = tavrene::testing::OpenMainWindow(dir.path(), today);
        return *form;
    }
    void ShowMonth(int year, int month) {
        form->findChild<QLineEdit*>(QStringLiteral("Eyear"))->setText(QString::number(year));
        form->findChild<QLineEdit*>(QStringLiteral("Emonth"))->setText(QString::number(month));
        ASSERT_EQ(form->shownYear(), year);
        ASSERT_EQ(form->shownMonth(), month);
    }
    PagePaintBox* PaintBox() const {
        return form->findChild<PagePaintBox*>(QStringLiteral("PNTBmain"));
    }
    QScrollArea* ScrollArea() const {
        return form->findChild<QScrollArea*>(QStringLiteral("SCBXmain"));
    }
    QAccessibleInterface* Page() const { return QAccessible::queryAccessibleInterface(PaintBox()); }
    QAccessibleTableInterface* Table() const { return Page()->tableInterface(); }
    QString DayName(int day) const {
        QAccessibleInterface* cell = Page()->child(PageAccessible::DayChildIndex(day));
        return cell != nullptr ? cell->text(QAccessible::Name) : QString();
    }
    // The last focus event and the day it names.
    const Recorded* LastFocus() const {
        for (auto it = Events().rbegin(); it != Events().rend(); ++it) {
            if (it->type == QAccessible::Focus && it->object == PaintBox()) {
                return &*it;
            }
        }
        return nullptr;
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(ScrollArea(), key, modifiers);
    }
    QImage Shown() const {
        return PaintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage Bitmap() const { return form->pageBitmap().convertToFormat(QImage::Format_RGB32); }

    QTemporaryDir dir;
    std::unique_ptr<TTavreneForm> form;

  private:
    QAccessible::UpdateHandler previousHandler_ = nullptr;
};

// Row and column of every cell against the month's shape, for a 4-, 5- and 6-row month,
// reached by changing the month in the open window; the bounds are the layout's cells on the
// screen.
TEST_F(PageAccessibleTest, RowsColumnsAndCellsFollowTheMonth) {
    struct Case {
        int year, month, rows, days, firstColumn;
    };
    const Case cases[] = {
        {2015, 2, 4, 28, 0},  // begins on a Sunday
        {2026, 12, 5, 31, 2}, // begins on a Tuesday
        {2026, 5, 6, 31, 5},  // begins on a Friday
        {2026, 8, 6, 31, 6},  // begins on a Saturday
    };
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
        EXPECT_EQ(Page()->childCount(), 1 + 7 + c.rows * 7);
        int cells = 0;
        int blanks = 0;
        for (int row = 0; row < c.rows; ++row) {
            for (int column = 0; column < 7; ++column) {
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
                EXPECT_EQ(Page()->child(Page()->indexOfChild(cell)), cell);
                EXPECT_EQ(cell->parent(), Page());
                const QPoint corner =
                    PaintBox()->mapToGlobal(QPoint(50 + column * 101, form->gridTop() + row * 101));
                EXPECT_EQ(cell->rect(), QRect(corner, QSize(102, 102)));
                EXPECT_EQ(cell->role(), QAccessible::Cell);
                if (day < 1 || day > c.days) {
                    // A place outside the month: a blank cell, as on the page.
                    ++blanks;
                    EXPECT_EQ(cell->text(QAccessible::Name), QString()) << row << "," << column;
                    EXPECT_FALSE(cell->state().focusable);
                    EXPECT_GE(Page()->indexOfChild(cell),
                              PageAccessible::DayChildIndex(c.days + 1));
                    continue;
                }
                ++cells;
                EXPECT_TRUE(cell->text(QAccessible::Name)
                                .startsWith(QStringLiteral("%1月%2日 %3曜日")
                                                .arg(c.month)
                                                .arg(day)
                                                .arg(weekdays[column])));
                EXPECT_EQ(Page()->indexOfChild(cell), PageAccessible::DayChildIndex(day));
            }
        }
        EXPECT_EQ(cells, c.days);
        EXPECT_EQ(blanks, c.rows * 7 - c.days);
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
    const Options all{true, true, true};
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
        Open(c.year, c.month, c.options);
        EXPECT_EQ(Page()->text(QAccessible::Name), QString::fromUtf8(c.heading));
        QAccessibleInterface* caption = Table()->caption();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(QAccessible::Name), QString::fromUtf8(c.heading));
        EXPECT_EQ(DayName(c.day), QString::fromUtf8(c.name));
        form.reset();
    }
}

TEST_F(PageAccessibleTest, AMonthChangeResetsTheTable) {
    Open(2026, 12);
    QAccessibleInterface* december31 = Page()->child(PageAccessible::DayChildIndex(31));
    ASSERT_NE(december31, nullptr);
    Events().clear();
    ShowMonth(2026, 2);
    const auto reset = std::find_if(Events().begin(), Events().end(), [this](const Recorded& e) {
        return e.type == QAccessible::TableModelChanged && e.object == PaintBox();
    });
    EXPECT_NE(reset, Events().end());
    EXPECT_EQ(Page()->text(QAccessible::Name), QStringLiteral("2026年 2月 令和8年"));
    EXPECT_EQ(Page()->childCount(), 8 + 28); // four full weeks, no blank cell
    EXPECT_EQ(Page()->child(PageAccessible::DayChildIndex(31)), nullptr);
    EXPECT_EQ(DayName(23), QStringLiteral("2月23日 月曜日 天皇誕生日"));
    EXPECT_EQ(Table()->rowCount(), 4);
}

TEST_F(PageAccessibleTest, ArrowKeysMoveTheCurrentDayWithinTheMonthAndAnnounceIt) {
    Open(2026, 12);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ScrollArea()->setFocus();
    PageCursor* cursor = form->pageCursor();
    EXPECT_EQ(cursor->currentDay(), 17); // today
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
        Events().clear();
        Press(step.key);
        EXPECT_EQ(cursor->currentDay(), step.day);
        const Recorded* focus = LastFocus();
        ASSERT_NE(focus, nullptr) << step.day;
        EXPECT_EQ(focus->child, PageAccessible::DayChildIndex(step.day));
        EXPECT_TRUE(focus->name.startsWith(QStringLiteral("12月%1日 ").arg(step.day)))
            << focus->name.toStdString();
        QAccessibleInterface* cell = Page()->child(focus->child);
        EXPECT_TRUE(cell->state().focused);
        EXPECT_TRUE(cell->state().selected);
        EXPECT_EQ(Page()->focusChild(), cell);
    }
    for (int i = 0; i < 30; ++i) {
        Press(Qt::Key_Right);
    }
    EXPECT_EQ(cursor->currentDay(), 31);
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
    EXPECT_EQ(form->pageCursor()->currentDay(), 1);
    Press(Qt::Key_Right);
    EXPECT_EQ(form->pageCursor()->currentDay(), 2);
    ShowMonth(2026, 12);
    EXPECT_EQ(form->pageCursor()->currentDay(), 17);
    ShowMonth(2027, 1);
    EXPECT_EQ(form->pageCursor()->currentDay(), 1);
}

// Every way of changing the month from the page says the new month: the table's new name, and
// the focus on the current day of the new month (today in today's month, else the 1st).
TEST_F(PageAccessibleTest, AMonthChangeFromThePageAnnouncesTheNewMonthAndItsDay) {
    Open(2026, 12);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    ScrollArea()->setFocus();
    ASSERT_TRUE(ScrollArea()->hasFocus());
    const auto wheelDown = [this] {
        QWidget* viewport = ScrollArea()->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // With Shift the wheel flips months whether or not the whole page is in view.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::ShiftModifier, Qt::NoScrollPhase, false);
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
        EXPECT_EQ(Page()->focusChild(), Page()->child(focus->child));
    }

    // From inside the month edit the edit keeps the focus: the page only says its new name.
    form->findChild<QLineEdit*>(QStringLiteral("Emonth"))->setFocus();
    Events().clear();
    Press(Qt::Key_PageDown);
    EXPECT_EQ(form->shownYear(), 2028);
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
    const QImage before = Bitmap();
    EXPECT_EQ(Shown(), before);
    Press(Qt::Key_Tab, Qt::NoModifier); // the focus leaves and comes back: still no frame
    ScrollArea()->setFocus();
    EXPECT_EQ(Shown(), before);

    Press(Qt::Key_Right); // the 18th: row 2, column 5
    EXPECT_EQ(Bitmap(), before);
    const QImage shown = Shown();
    const QColor frame = PaintBox()->palette().color(QPalette::Highlight);
    const int left = 50 + 5 * 101;
    const int top = form->gridTop() + 2 * 101;
    for (const QPoint inFrame :
         {QPoint(left + 4, top + 50), QPoint(left + 5, top + 50), QPoint(left + 50, top + 4),
          QPoint(left + 97, top + 50), QPoint(left + 50, top + 97)}) {
        EXPECT_EQ(shown.pixelColor(inFrame), frame) << inFrame.x() << "," << inFrame.y();
    }
    QImage unframed = shown;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const bool ring = x >= left + 4 && x <= left + 97 && y >= top + 4 && y <= top + 97 &&
                              !(x >= left + 6 && x <= left + 95 && y >= top + 6 && y <= top + 95);
            if (ring) {
                unframed.setPixel(x, y, before.pixel(x, y));
            }
        }
    }
    EXPECT_EQ(unframed, before); // nothing else changed

    Press(Qt::Key_Left);
    EXPECT_EQ(Shown().pixelColor(left + 4, top + 50), before.pixelColor(left + 4, top + 50));
    EXPECT_EQ(Shown().pixelColor(left - 101 + 4, top + 50), frame);
}

// Every edit, arrow, check box and button of every window has a name; the main window's
// and the dialogs' named from their labels or as the issue of each control says.
std::vector<QString> UnnamedControls(QWidget* window) {
    std::vector<QString> unnamed;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const bool named = qobject_cast<QLineEdit*>(control) != nullptr ||
                           qobject_cast<QAbstractButton*>(control) != nullptr;
        if (named && NameOf(control).isEmpty()) {
            unnamed.push_back(control->objectName() + QLatin1Char(' ') +
                              QString::fromLatin1(control->metaObject()->className()));
        }
    }
    return unnamed;
}

std::pair<QString, QString> ArrowNames(QWidget* window, const char* upDownName) {
    auto* upDown = window->findChild<UpDown*>(QLatin1String(upDownName));
    const QList<QToolButton*> arrows = upDown->findChildren<QToolButton*>();
    if (arrows.size() != 2) {
        return {};
    }
    return {NameOf(arrows[0]), NameOf(arrows[1])};
}

QString EditName(QWidget* window, const char* name) {
    return NameOf(window->findChild<QLineEdit*>(QLatin1String(name)));
}

TEST_F(PageAccessibleTest, TheMainWindowsControlsHaveJapaneseNames) {
    Open(2026, 12);
    EXPECT_EQ(UnnamedControls(form.get()), std::vector<QString>{});
    EXPECT_EQ(EditName(form.get(), "Eyear"), QStringLiteral("年"));
    EXPECT_EQ(EditName(form.get(), "Emonth"), QStringLiteral("月"));
    EXPECT_EQ(ArrowNames(form.get(), "UDyear"),
              std::make_pair(QStringLiteral("年を増やす"), QStringLiteral("年を減らす")));
    EXPECT_EQ(ArrowNames(form.get(), "UDmonth"),
              std::make_pair(QStringLiteral("月を増やす"), QStringLiteral("月を減らす")));
    EXPECT_EQ(NameOf(ScrollArea()), QStringLiteral("カレンダー"));
}

// Each year and month edit with its arrows reads as one spin button: its value and range are
// the up-down's, its actions click the arrows, and a value set through it shows that month.
TEST_F(PageAccessibleTest, YearAndMonthEditsAreSpinButtons) {
    Open(2026, 12);
    struct Case {
        const char* edit;
        const char* name;
        int value, minimum, maximum;
    };
    const Case cases[] = {{"Eyear", "年", 2026, 1970, 2050}, {"Emonth", "月", 12, 1, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        auto* edit = form->findChild<QLineEdit*>(QLatin1String(c.edit));
        QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(edit);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->role(), QAccessible::SpinBox);
        EXPECT_EQ(spin->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(spin->text(QAccessible::Value), QString::number(c.value));
        QAccessibleValueInterface* value = spin->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->currentValue().toInt(), c.value);
        EXPECT_EQ(value->minimumValue().toInt(), c.minimum);
        EXPECT_EQ(value->maximumValue().toInt(), c.maximum);
        EXPECT_EQ(value->minimumStepSize().toInt(), 1);
        ASSERT_NE(spin->textInterface(), nullptr);
        EXPECT_EQ(spin->textInterface()->text(0, spin->textInterface()->characterCount()),
                  QString::number(c.value));
        ASSERT_NE(spin->editableTextInterface(), nullptr);
        QAccessibleActionInterface* actions = spin->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));
        EXPECT_TRUE(spin->state().focusable);
        EXPECT_TRUE(spin->state().editable);
    }

    QAccessibleInterface* month = QAccessible::queryAccessibleInterface(
        form->findChild<QLineEdit*>(QStringLiteral("Emonth")));
    Events().clear();
    month->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(form->shownMonth(), 11);
    EXPECT_EQ(month->valueInterface()->currentValue().toInt(), 11);
    EXPECT_TRUE(std::any_of(Events().begin(), Events().end(), [](const Recorded& e) {
        return e.type == QAccessible::ValueChanged && e.name == QStringLiteral("月");
    }));
    QAccessibleInterface* year =
        QAccessible::queryAccessibleInterface(form->findChild<QLineEdit*>(QStringLiteral("Eyear")));
    year->valueInterface()->setCurrentValue(2030);
    EXPECT_EQ(form->shownYear(), 2030);
    EXPECT_EQ(Page()->text(QAccessible::Name), QStringLiteral("2030年 11月 令和12年"));
    year->valueInterface()->setCurrentValue(2100); // clamped, as the arrows stop
    EXPECT_EQ(form->shownYear(), 2050);
    year->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(form->shownYear(), 2050);
    year->editableTextInterface()->replaceText(0, 4, QStringLiteral("19x7"));
    EXPECT_EQ(form->shownYear(), 2050); // refused as typing is
    year->editableTextInterface()->replaceText(0, 4, QStringLiteral("1987"));
    EXPECT_EQ(form->shownYear(), 1987);
}

TEST_F(PageAccessibleTest, TheDayCountDialogsDateEditsAreSpinButtons) {
    TDaysForm days(nullptr, [] { return QDate(2026, 12, 17); });
    days.findChild<QLineEdit*>(QStringLiteral("Efromday"))->setText(QStringLiteral("17"));
    struct Case {
        const char* edit;
        const char* name;
        int minimum, maximum;
    };
    const Case cases[] = {{"Efromyear", "開始年", 1970, 2050},
                          {"Efrommonth", "開始月", 1, 12},
                          {"Efromday", "開始日", 1, 31},
                          {"Etoyear", "終了年", 1970, 2050},
                          {"Etoday", "終了日", 1, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        auto* edit = days.findChild<QLineEdit*>(QLatin1String(c.edit));
        ASSERT_NE(edit, nullptr);
        QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(edit);
        EXPECT_EQ(spin->role(), QAccessible::SpinBox);
        EXPECT_EQ(spin->text(QAccessible::Name), QString::fromUtf8(c.name));
        ASSERT_NE(spin->valueInterface(), nullptr);
        EXPECT_EQ(spin->valueInterface()->currentValue().toInt(), edit->text().toInt());
        EXPECT_EQ(spin->valueInterface()->minimumValue().toInt(), c.minimum);
        EXPECT_EQ(spin->valueInterface()->maximumValue().toInt(), c.maximum);
    }
    QAccessibleInterface* fromDay = QAccessible::queryAccessibleInterface(
        days.findChild<QLineEdit*>(QStringLiteral("Efromday")));
    fromDay->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(days.findChild<QLineEdit*>(QStringLiteral("Efromday"))->text(), QStringLiteral("18"));
}

TEST_F(PageAccessibleTest, TheDialogsControlsHaveJapaneseNames) {
    TDaysForm days(nullptr, [] { return QDate(2026, 12, 17); });
    EXPECT_EQ(UnnamedControls(&days), std::vector<QString>{});
    EXPECT_EQ(EditName(&days, "Efromyear"), QStringLiteral("開始年"));
    EXPECT_EQ(EditName(&days, "Etoday"), QStringLiteral("終了日"));
    EXPECT_EQ(ArrowNames(&days, "UDfrommonth"),
              std::make_pair(QStringLiteral("開始月を増やす"), QStringLiteral("開始月を減らす")));
    days.CalculateDays();
    QAccessibleInterface* result =
        QAccessible::queryAccessibleInterface(days.findChild<QLineEdit*>(QStringLiteral("Edays")));
    EXPECT_EQ(result->text(QAccessible::Name), QStringLiteral("日数"));
    EXPECT_EQ(result->text(QAccessible::Value), QStringLiteral("0"));

    std::int32_t scale = 100;
    const std::int32_t minimum = 0;
    std::int32_t left = 150;
    std::int32_t top = 150;
    TPageSetupForm setup(nullptr, scale, minimum, minimum, left, top,
                         [](QWidget*) { return false; });
    EXPECT_EQ(UnnamedControls(&setup), std::vector<QString>{});
    EXPECT_EQ(EditName(&setup, "LEleftmargin"), QStringLiteral("左余白"));
    EXPECT_EQ(EditName(&setup, "LEtopmargin"), QStringLiteral("上余白"));
    EXPECT_EQ(EditName(&setup, "Escale"), QStringLiteral("倍率"));
    EXPECT_EQ(ArrowNames(&setup, "UDleftmargin"),
              std::make_pair(QStringLiteral("左余白を増やす"), QStringLiteral("左余白を減らす")));
    EXPECT_EQ(ArrowNames(&setup, "UDscale"),
              std::make_pair(QStringLiteral("倍率を増やす"), QStringLiteral("倍率を減らす")));

    AppOptions options;
    TSettingForm settings(nullptr, options);
    EXPECT_EQ(UnnamedControls(&settings), std::vector<QString>{});
    TVersionForm version(nullptr);
    EXPECT_EQ(UnnamedControls(&version), std::vector<QString>{});
    const QImage sheet(40, 60, QImage::Format_RGB32);
    TPreviewForm preview(nullptr, PrinterMetrics{}, sheet);
    EXPECT_EQ(UnnamedControls(&preview), std::vector<QString>{});
}

} // namespace

namespace {

// A day's name ends with its events, read through QAccessible from a page whose source has
// them, as the window's page will once it shows the user's calendars.
TEST(PageAccessibleEventsTest, ADaysNameEndsWithItsEvents) {
    InstallPageAccessible();
    HolidayTable table = kDefaultHolidayTable;
    PatchEquinoxRows(table, 2027);
    MonthGrid grid;
    BuildMonth(grid, table, 2027, 3);
    auto calendars = std::make_shared<ShownCalendars>();
    calendars->push_back(ReadUserCalendarText(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
        "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270303T190000\r\n"
        "SUMMARY:会食\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270303T093000\r\n"
        "SUMMARY:歯医者\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
        "仕事", {}));
    PageSource source;
    source.grid = &grid;
    source.table = &table;
    source.year = 2027;
    source.month = 3;
    source.events = std::make_shared<PageEvents>(EventsOfMonth(calendars, 2027, 3));
    const QImage image = CreatePageBitmap(1.0);
    QScrollArea area;
    auto* paintBox = new PagePaintBox(&image, &area);
    area.setWidget(paintBox);
    new PageCursor(paintBox, &area, [&source] { return source; });
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(paintBox);
    ASSERT_NE(page, nullptr);
    const auto name = [page](int day) {
        QAccessibleInterface* cell = page->child(PageAccessible::DayChildIndex(day));
        return cell != nullptr ? cell->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(name(3), QStringLiteral("3月3日 水曜日 予定 2 件: 9:30 歯医者、19:00 会食"));
    EXPECT_EQ(name(4), QStringLiteral("3月4日 木曜日"));
}

} // namespace
