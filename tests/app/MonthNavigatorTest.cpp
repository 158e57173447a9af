// Month navigation and zoom through the real main window: keys, the wheel and the 表示 menu.

#include "app/TTavreneForm.h"
#include "platform/UpDown.h"
#include "render/HoverTip.h"
#include "render/PageLayout.h"
#include "render/PagePaintBox.h"
#include "render/ZoomedPage.h"
#include "settings/ZoomSteps.h"
#include "tests/app/OpenMainWindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtMath>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace tavrene;

namespace {

const QDate kToday(2026, 12, 17);

// A shown and active main window on a month of our choosing, over its own settings folder.
class NavigatorTest : public ::testing::Test {
  protected:
    TTavreneForm& Open(int year, int month, const QByteArray& more = {}) {
        QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Option]\nYrmn=0\nEto=1\nYear=") + QByteArray::number(year) +
                   "\nMonth=" + QByteArray::number(month) + "\n" + more);
        file.close();
        form = tavrene::testing::OpenMainWindow(dir.path(), kToday);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }
    template <typename T> T* Child(const char* name) const {
        return form->findChild<T*>(QLatin1String(name));
    }
    PagePaintBox* PaintBox() const { return Child<PagePaintBox>("PNTBmain"); }
    QScrollArea* ScrollBox() const { return Child<QScrollArea>("SCBXmain"); }
    // The window's size decides whether the page fits the scroll box.
    void FitPage(bool fits) {
        form->resize(fits ? 900 : 600, fits ? 900 : 500);
        QApplication::processEvents();
        ASSERT_EQ(ScrollBox()->verticalScrollBar()->maximum() == 0, fits);
    }
    void Wheel(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint pixels = {},
               Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        // Qt hands a wheel event that is not the system's to its receiver only: this one goes
        // straight to the scroll box's viewport, where a real wheel over the page arrives.
        QWidget* target = ScrollBox()->viewport();
        const QPointF at(200, 200);
        QWheelEvent event(at, target->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers,
                          phase, false);
        QApplication::sendEvent(target, &event);
    }
    std::pair<int, int> Shown() const { return {form->shownYear(), form->shownMonth()}; }

    QTemporaryDir dir;
    std::unique_ptr<TTavreneForm> form;
};

} // namespace

TEST_F(NavigatorTest, KeysMoveTheMonthThroughTheEditsWhereverTheFocusIs) {
    const struct {
        int year, month;
        const char* focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        int wantYear, wantMonth;
    } cases[] = {
        {2027, 12, "SCBXmain", Qt::Key_PageDown, Qt::NoModifier, 2028, 1},
        {2028, 1, "SCBXmain", Qt::Key_PageUp, Qt::NoModifier, 2027, 12},
        {2013, 3, "Eyear", Qt::Key_PageDown, Qt::NoModifier, 2013, 4},
        {2013, 3, "Emonth", Qt::Key_PageUp, Qt::NoModifier, 2013, 2},
        {2013, 12, "UDmonth", Qt::Key_PageDown, Qt::NoModifier, 2014, 1},
        {2013, 3, "SCBXmain", Qt::Key_PageDown, Qt::ControlModifier, 2014, 3},
        {2013, 3, "Emonth", Qt::Key_PageUp, Qt::ControlModifier, 2012, 3},
        {1970, 1, "SCBXmain", Qt::Key_PageUp, Qt::NoModifier, 1970, 1},
        {1970, 5, "SCBXmain", Qt::Key_PageUp, Qt::ControlModifier, 1970, 1},
        {2050, 12, "SCBXmain", Qt::Key_PageDown, Qt::NoModifier, 2050, 12},
        {2050, 3, "Eyear", Qt::Key_PageDown, Qt::ControlModifier, 2050, 12},
        {2013, 3, "SCBXmain", Qt::Key_Home, Qt::NoModifier, 2026, 12},
        {2013, 3, "UDyear", Qt::Key_Home, Qt::NoModifier, 2026, 12},
        // In the edits Home is the start of the text.
        {2013, 3, "Eyear", Qt::Key_Home, Qt::NoModifier, 2013, 3},
        {2013, 3, "Emonth", Qt::Key_Home, Qt::NoModifier, 2013, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << " " << c.focus << " key "
                                          << c.key << " mod " << c.modifiers);
        TTavreneForm& window = Open(c.year, c.month);
        QWidget* focus = Child<QWidget>(c.focus);
        focus->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
            edit->setCursorPosition(1);
        }
        QTest::keyClick(focus, static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(Shown(), std::make_pair(c.wantYear, c.wantMonth));
        EXPECT_EQ(Child<QLineEdit>("Eyear")->text(), QString::number(c.wantYear));
        EXPECT_EQ(Child<QLineEdit>("Emonth")->text(), QString::number(c.wantMonth));
        // The month built is the one shown: its 1st's weekday (Sunday 1).
        EXPECT_EQ(window.monthGrid().firstWeekday,
                  QDate(c.wantYear, c.wantMonth, 1).dayOfWeek() % 7 + 1);
        if (auto* edit = qobject_cast<QLineEdit*>(focus);
            edit != nullptr && c.key == Qt::Key_Home) {
            EXPECT_EQ(edit->cursorPosition(), 0);
        }
        // The up-down controls keep their own ranges.
        EXPECT_EQ(Child<UpDown>("UDmonth")->maximum(), 12);
        EXPECT_EQ(Child<UpDown>("UDyear")->minimum(), 1970);
    }
}

// 表示 > 今月 still reaches today's month from inside an edit, where Home is the edit's.
TEST_F(NavigatorTest, ViewMenuHoldsTheCommandsAfterTheDayCount) {
    Open(2013, 3);
    auto* view = qobject_cast<QMenu*>(Child<QAction>("MMVIdays")->parent());
    ASSERT_NE(view, nullptr);
    QStringList items;
    for (QAction* action : view->actions()) {
        items << (action->isSeparator()
                      ? QStringLiteral("-")
                      : action->text() + QLatin1Char(' ') + action->shortcut().toString());
    }
    EXPECT_EQ(
        items,
        QStringList({QStringLiteral("日数計算(&D)... "), QStringLiteral("日を探す(&F)... Ctrl+F"),
                     QStringLiteral("-"), QStringLiteral("前の月(&P) PgUp"),
                     QStringLiteral("次の月(&N) PgDown"), QStringLiteral("前の年(&R) Ctrl+PgUp"),
                     QStringLiteral("次の年(&X) Ctrl+PgDown"), QStringLiteral("今月(&T) Home"),
                     QStringLiteral("-"), QStringLiteral("拡大(&I) Ctrl++"),
                     QStringLiteral("縮小(&O) Ctrl+-"), QStringLiteral("100%(&Z) Ctrl+0"),
                     QStringLiteral("ウィンドウに合わせる(&W) Ctrl+9")}));
    Child<QLineEdit>("Emonth")->setFocus();
    Child<QAction>("MMVItoday")->trigger();
    EXPECT_EQ(Shown(), std::make_pair(2026, 12));
}

TEST_F(NavigatorTest, WheelFlipsMonthsWhileThePageFitsAndScrollsItOtherwise) {
    Open(2027, 12);
    FitPage(true);
    Wheel({0, -120}); // one notch down
    EXPECT_EQ(Shown(), std::make_pair(2028, 1));
    Wheel({0, 120});
    Wheel({0, 120});
    EXPECT_EQ(Shown(), std::make_pair(2027, 11));
    // A high-resolution wheel: eight eighth-notches make one month.
    for (int i = 0; i < 7; ++i) {
        Wheel({0, -15});
    }
    EXPECT_EQ(Shown(), std::make_pair(2027, 11));
    Wheel({0, -15});
    EXPECT_EQ(Shown(), std::make_pair(2027, 12));

    FitPage(false);
    QScrollBar* bar = ScrollBox()->verticalScrollBar();
    Wheel({0, -120});
    EXPECT_EQ(Shown(), std::make_pair(2027, 12));
    EXPECT_GT(bar->value(), 0); // scrolled instead
    const int scrolled = bar->value();
    Wheel({0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(Shown(), std::make_pair(2028, 1));
    Wheel({-120, 0}, Qt::ShiftModifier); // a wheel that Shift turned sideways
    EXPECT_EQ(Shown(), std::make_pair(2028, 2));
    EXPECT_EQ(bar->value(), scrolled);
}

TEST_F(NavigatorTest, TouchpadPixelsMakeOneMonthPerNotchNeverSeveralPerFlick) {
    Open(2013, 3);
    FitPage(true);
    const auto swipe = [this](int delta, Qt::ScrollPhase phase = Qt::ScrollUpdate) {
        Wheel({0, delta}, Qt::NoModifier, {0, delta / 4}, phase);
    };
    swipe(0, Qt::ScrollBegin);
    swipe(-50);
    swipe(-50);
    EXPECT_EQ(Shown(), std::make_pair(2013, 3));
    swipe(-50); // 150 units: one notch's worth, the rest dropped
    EXPECT_EQ(Shown(), std::make_pair(2013, 4));
    swipe(-100);
    EXPECT_EQ(Shown(), std::make_pair(2013, 4));
    swipe(-900); // a flick: one month
    EXPECT_EQ(Shown(), std::make_pair(2013, 5));
    swipe(-900, Qt::ScrollMomentum); // the glide after it: nothing
    swipe(0, Qt::ScrollEnd);
    EXPECT_EQ(Shown(), std::make_pair(2013, 5));
    // A turn back starts counting afresh.
    swipe(0, Qt::ScrollBegin);
    swipe(-100);
    swipe(60);
    swipe(60);
    EXPECT_EQ(Shown(), std::make_pair(2013, 4));
}

TEST_F(NavigatorTest, ZoomStepsThroughItsLimitsAndResizesThePage) {
    TTavreneForm& window = Open(2013, 3);
    QWidget* page = ScrollBox();
    page->setFocus();
    const auto expectZoom = [&](int percent) {
        EXPECT_EQ(window.zoom(), percent);
        const PageExtent extent = ZoomedPageExtent(percent);
        EXPECT_EQ(PaintBox()->size(), QSize(extent.width, extent.height));
        EXPECT_EQ(ScrollBox()->widget()->size(), PaintBox()->size());
        EXPECT_EQ(window.pageBitmap().size(), PaintBox()->size() * window.devicePixelRatio());
    };
    QTest::keyClick(page, Qt::Key_Plus, Qt::ControlModifier);
    expectZoom(110);
    QTest::keyClick(page, Qt::Key_Equal, Qt::ControlModifier);
    expectZoom(125);
    QTest::keyClick(page, Qt::Key_Minus, Qt::ControlModifier);
    expectZoom(110);
    Wheel({0, 120}, Qt::ControlModifier);
    expectZoom(125);
    Wheel({0, -240}, Qt::ControlModifier);
    expectZoom(100);
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(page, Qt::Key_Plus, Qt::ControlModifier);
    }
    expectZoom(300);
    QTest::keyClick(page, Qt::Key_0, Qt::ControlModifier);
    expectZoom(100);
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(page, Qt::Key_Minus, Qt::ControlModifier);
    }
    expectZoom(50);
    // The month keys still work at any zoom, and the month is drawn at it.
    QTest::keyClick(page, Qt::Key_PageDown);
    EXPECT_EQ(Shown(), std::make_pair(2013, 4));
    expectZoom(50);
}

// At every zoom the hit test looks where the name is drawn, and the tip stays by the pointer.
TEST_F(NavigatorTest, HoverHitTestFollowsTheZoom) {
    for (const int zoom : {50, 175, 300}) {
        SCOPED_TRACE(zoom);
        TTavreneForm& window =
            Open(2033, 12, "Rokuyo=1\n[Form]\nZoom=" + QByteArray::number(zoom) + "\n");
        ASSERT_EQ(window.zoom(), zoom);
        PagePaintBox* box = PaintBox();
        HoverTip* tip = window.hoverTip();
        // Straight to the box: at 175 % and 300 % the targets lie beyond the window's size.
        const auto hover = [box](QPoint at) {
            QMouseEvent event(QEvent::MouseMove, at, at, box->mapToGlobal(at), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(box, &event);
        };
        const QImage page = window.pageBitmap().convertToFormat(QImage::Format_RGB32);
        const double device = zoom / 100.0 * window.devicePixelRatio();
        const auto inked = [&](const QRectF& pageBox) {
            const QRect area =
                QRectF(pageBox.topLeft() * device, pageBox.size() * device).toAlignedRect();
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += page.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
            return count;
        };
        // The year's 干支 (癸丑) and the 六曜 of 22 December 2033, 閏11月1日 (row 3, column 4).
        const QRectF yearName(yearSexagenaryBox.left, yearSexagenaryBox.top, 50, 16);
        const QRectF rokuyo(50 + 4 * CELL_SIZE + rokuyoBox.left,
                            112 + 3 * CELL_SIZE + rokuyoBox.top, 28, 14);
        const struct {
            QRectF pageBox;
            QString tip;
        } targets[] = {{yearName, QStringLiteral("みずのとうし")},
                       {rokuyo, QStringLiteral("旧暦 閏11月1日")}};
        for (const auto& t : targets) {
            EXPECT_GT(inked(t.pageBox), 10);
            hover(QPoint(400, 30) * zoom / 100); // the month number
            EXPECT_TRUE(tip->IsTipHidden());
            const QPoint at = box->pageToWidget(t.pageBox).center().toPoint();
            hover(at);
            EXPECT_FALSE(tip->IsTipHidden());
            EXPECT_EQ(tip->TipText(), t.tip);
            EXPECT_EQ(tip->pos(), box->mapToGlobal(at) + QPoint(15, 15));
            // Its text grows with the page, up to twice its size at 100 %.
            EXPECT_EQ(tip->findChild<QLabel*>()->font().pixelSize(),
                      12 * std::clamp(zoom, 100, 200) / 100);
        }
        // Just outside the name's box, where the page pixel at 100 % is outside too.
        hover(box->pageToWidget(QRectF(100, 72, 1, 1)).center().toPoint());
        EXPECT_TRUE(tip->IsTipHidden());
    }
}

// What a screen reader is told of a day's place follows the zoom: the cell where the zoomed
// page shows it.
TEST_F(NavigatorTest, AccessibleCellBoundsFollowTheZoom) {
    for (const int zoom : {50, 100, 175, 300}) {
        SCOPED_TRACE(zoom);
        TTavreneForm& window = Open(2026, 12, "[Form]\nZoom=" + QByteArray::number(zoom) + "\n");
        ASSERT_EQ(window.zoom(), zoom);
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(PaintBox());
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->tableInterface(), nullptr);
        // 17 December 2026: row 2, column 4; a cell is 102 page pixels with its lines.
        const double scale = zoom / 100.0;
        const double left = 50 + 4 * 101, top = window.gridTop() + 2 * 101;
        const QRect onBox(QPoint(qFloor(left * scale), qFloor(top * scale)),
                          QPoint(qCeil((left + 102) * scale) - 1, qCeil((top + 102) * scale) - 1));
        EXPECT_EQ(page->tableInterface()->cellAt(2, 4)->rect(),
                  QRect(PaintBox()->mapToGlobal(onBox.topLeft()), onBox.size()));
    }
}

// At 100 % the window shows exactly the page drawn before zoom existed, also after zooming.
TEST_F(NavigatorTest, PageAtNormalZoomIsPixelIdenticalToTheReference) {
    QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
    const QImage reference =
        QImage(QStringLiteral(TAVRENE_PAGE_REFERENCE_DIR "/page-2014-01-eto.png"))
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull());
    StartupEnvironment environment;
    environment.exeDir = dir.path() + QLatin1Char('/');
    environment.clock = [] { return QDate(2014, 1, 15); };
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Form]\nZoom=175\n[Option]\nYrmn=1\nEto=1\n");
    file.close();
    form = std::make_unique<TTavreneForm>(environment);
    ASSERT_TRUE(form->FormCreate());
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_NE(form->pageBitmap().size(), reference.size());
    QTest::keyClick(ScrollBox(), Qt::Key_0, Qt::ControlModifier);
    ASSERT_EQ(form->zoom(), 100);
    EXPECT_EQ(form->pageBitmap().convertToFormat(QImage::Format_RGB32), reference);
    EXPECT_EQ(PaintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32), reference);
    EXPECT_EQ(ScrollBox()->widget()->size(), QSize(kPageWidth, kPageHeight));

    // Back at 100 % the key stays in the file; a file that never had it does not gain it.
    form->close();
    form.reset();
    QSettings saved(dir.filePath(QStringLiteral("Tavrene.ini")), QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("Form/Zoom")).toInt(), 100);
    Open(2014, 1);
    QTest::keyClick(ScrollBox(), Qt::Key_PageDown);
    form->close();
    form.reset();
    QFile untouched(dir.filePath(QStringLiteral("Tavrene.ini")));
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    EXPECT_FALSE(untouched.readAll().contains("Zoom"));
}

TEST_F(NavigatorTest, ZoomIsKeptInTheSettingsFile) {
    Open(2013, 3);
    QTest::keyClick(ScrollBox(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(ScrollBox(), Qt::Key_Plus, Qt::ControlModifier);
    form->close();
    form.reset();
    {
        QSettings saved(dir.filePath(QStringLiteral("Tavrene.ini")), QSettings::IniFormat);
        EXPECT_EQ(saved.value(QStringLiteral("Form/Zoom")).toInt(), 125);
    }
    StartupEnvironment environment;
    environment.exeDir = dir.path() + QLatin1Char('/');
    form = std::make_unique<TTavreneForm>(environment);
    ASSERT_TRUE(form->FormCreate());
    EXPECT_EQ(form->zoom(), 125);
    EXPECT_EQ(PaintBox()->width(), 1000);
}

// A zoomed page is drawn where it is in view when the month changes, and the rest as it comes
// into view: all of it is then the page a window opened on that month draws in one go.
TEST_F(NavigatorTest, ZoomedPageIsWholeOnceEveryPartHasBeenInView) {
    Open(2013, 3, "[Form]\nZoom=300\n");
    QTest::keyClick(ScrollBox(), Qt::Key_PageDown);
    ScrollBox()->verticalScrollBar()->setValue(ScrollBox()->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    const QImage shown = PaintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Form]\nZoom=300\n[Option]\nYrmn=0\nEto=1\nYear=2013\nMonth=4\n");
    file.close();
    StartupEnvironment environment;
    environment.exeDir = dir.path() + QLatin1Char('/');
    environment.clock = [] { return kToday; };
    TTavreneForm direct(environment);
    ASSERT_TRUE(direct.FormCreate());
    const QImage whole = direct.pageBitmap().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), whole.size());
    EXPECT_TRUE(shown == whole);
    EXPECT_TRUE(form->pageBitmap().convertToFormat(QImage::Format_RGB32) == whole);
}
