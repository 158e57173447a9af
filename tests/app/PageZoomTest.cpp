// The page's zoom in the real main window: fitted to the window, centred when smaller than the
// view, zoomed around the pointer or the middle of the view, and its level shown in the menu.

#include "app/PageZoom.h"
#include "app/TTavreneForm.h"
#include "render/PageLayout.h"
#include "render/PagePaintBox.h"
#include "render/ZoomedPage.h"
#include "settings/SettingsFile.h"
#include "settings/ZoomSteps.h"
#include "tests/app/OpenMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

using namespace tavrene;

namespace {

const QDate kToday(2026, 12, 17);

class PageZoomTest : public ::testing::Test {
  protected:
    TTavreneForm& Open(const QByteArray& form = {}) {
        QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Option]\nYrmn=0\nEto=1\nYear=2027\nMonth=1\n[Form]\n" + form);
        file.close();
        window = tavrene::testing::OpenMainWindow(dir.path(), kToday);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ScrollBox()->setFocus();
        return *window;
    }
    template <typename T> T* Child(const char* name) const {
        return window->findChild<T*>(QLatin1String(name));
    }
    PagePaintBox* PaintBox() const { return Child<PagePaintBox>("PNTBmain"); }
    QScrollArea* ScrollBox() const { return Child<QScrollArea>("SCBXmain"); }
    QWidget* View() const { return ScrollBox()->viewport(); }
    void Resize(int width, int height) {
        window->resize(width, height);
        QApplication::processEvents();
    }
    void Key(int key) {
        QTest::keyClick(ScrollBox(), Qt::Key(key), Qt::ControlModifier);
        QApplication::processEvents();
    }
    void CtrlWheel(QPoint at, int angle) {
        QWheelEvent event(at, View()->mapToGlobal(at), {}, {0, angle}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    // The page pixel (at 100 %) under a point of the view.
    QPoint PageUnder(QPoint inView) const {
        return PaintBox()->widgetToPage(PaintBox()->mapFrom(View(), inView));
    }
    QAction* Action(const char* name) const { return Child<QAction>(name); }

    QTemporaryDir dir;
    std::unique_ptr<TTavreneForm> window;
};

} // namespace

TEST(PageZoomArithmetic, TheAnchoredPointStaysWithinTheScrollRange) {
    const struct {
        int anchor, offset, oldZoom, newZoom, newLength, view, scroll;
    } rows[] = {
        // Unscrolled at 100 %, the view's point 400 is page point 400: at 200 % it is 800.
        {400, 0, 100, 200, 1600, 800, 400},
        // Scrolled by 300 at 200 %, point 100 of the view is page point 200 (400 at 200 %).
        {100, -300, 200, 100, 800, 500, 100},
        // Held at the page's start and end.
        {10, 0, 200, 100, 800, 500, 0},
        {490, -1100, 200, 300, 2300, 500, 1800},
        // A page centred in a larger view (offset 100) grows around the pointer.
        {300, 100, 50, 100, 800, 600, 100},
        // A page that now fits needs no scrolling.
        {250, -600, 300, 50, 400, 500, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(
            PageZoom::AnchoredScroll(r.anchor, r.offset, r.oldZoom, r.newZoom, r.newLength, r.view),
            r.scroll)
            << r.anchor << " " << r.offset << " " << r.oldZoom << "->" << r.newZoom;
    }
}

// Ctrl+9 fits the whole page into the scroll box and keeps it fitted as the window changes;
// a chosen step ends fitting. The settings keep the mode, and the step below it for the zoom.
TEST_F(PageZoomTest, FittingFollowsTheWindowUntilAStepIsChosen) {
    TTavreneForm& form = Open();
    Resize(1280, 1005);
    Key(Qt::Key_9);
    const auto expectFitted = [&] {
        const QSize view = ScrollBox()->maximumViewportSize();
        const PageExtent extent = ZoomedPageExtent(form.zoom());
        EXPECT_LE(extent.width, view.width());
        EXPECT_LE(extent.height, view.height());
        const PageExtent larger = ZoomedPageExtent(form.zoom() + 1);
        EXPECT_TRUE(larger.width > view.width() || larger.height > view.height());
        EXPECT_EQ(ScrollBox()->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(ScrollBox()->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(form.pageBitmap().size(), PaintBox()->size() * form.devicePixelRatio());
    };
    expectFitted();
    EXPECT_GT(form.zoom(), kNormalZoom);
    EXPECT_TRUE(Action("MMVIzoomfit")->isChecked());
    const int atFull = form.zoom();
    Resize(700, 600);
    expectFitted();
    EXPECT_LT(form.zoom(), kNormalZoom);

    // The month keys leave the mode alone; a step ends it.
    QTest::keyClick(ScrollBox(), Qt::Key_PageDown);
    Resize(1280, 1005);
    EXPECT_EQ(form.zoom(), atFull);
    form.close();
    AppSettings stored;
    ASSERT_TRUE(LoadSettings(form.settingsFilePath(), stored));
    EXPECT_EQ(stored.ZoomFit, 1);
    EXPECT_EQ(stored.Zoom, ZoomStepBelow(atFull + 1));

    TTavreneForm& again = Open("ZoomFit=1\nZoom=" + QByteArray::number(stored.Zoom) + "\n");
    Resize(1280, 1005);
    EXPECT_EQ(again.zoom(), atFull);
    Key(Qt::Key_Plus);
    EXPECT_EQ(again.zoom(), ZoomStepAbove(atFull));
    EXPECT_FALSE(Action("MMVIzoomfit")->isChecked());
    Resize(700, 600);
    EXPECT_EQ(again.zoom(), ZoomStepAbove(atFull));
    again.close();
    ASSERT_TRUE(LoadSettings(again.settingsFilePath(), stored));
    EXPECT_EQ(stored.ZoomFit, 0);
}

// A page smaller than the view lies in its middle, at every zoom and window size.
TEST_F(PageZoomTest, ASmallerPageIsCentredInTheView) {
    Open("Zoom=75\n");
    for (const QSize size : {QSize(1280, 1005), QSize(900, 1000), QSize(1200, 700)}) {
        SCOPED_TRACE(size.width());
        Resize(size.width(), size.height());
        const QRect page = ScrollBox()->widget()->geometry();
        const QSize view = View()->size();
        if (page.width() < view.width()) {
            EXPECT_NEAR(page.left(), (view.width() - page.width()) / 2, 1);
        } else {
            EXPECT_LE(page.left(), 0);
        }
        if (page.height() < view.height()) {
            EXPECT_NEAR(page.top(), (view.height() - page.height()) / 2, 1);
        }
    }
}

// Ctrl+wheel keeps the page point under the pointer where it is; the keys keep the one in the
// middle of the view.
TEST_F(PageZoomTest, TheWheelZoomsAroundThePointerAndTheKeysAroundTheMiddle) {
    TTavreneForm& form = Open("Zoom=200\n");
    Resize(900, 800);
    // The 28th of January 2027 (row 4, Thursday), scrolled into view.
    const int left = calendarOrigin.x + 4 * CELL_SIZE;
    const int top = form.gridTop() + 4 * CELL_SIZE;
    const QRect day28 =
        PaintBox()->pageToWidget(LayoutBox{left, top, left + CELL_SIZE, top + CELL_SIZE});
    ScrollBox()->ensureVisible(day28.center().x(), day28.center().y(), 60, 60);
    QApplication::processEvents();
    const QPoint pointer = PaintBox()->mapTo(View(), day28.center());
    ASSERT_TRUE(View()->rect().contains(pointer));
    const QPoint under = PageUnder(pointer);
    for (const int angle : {120, -240, 120}) {
        const int before = form.zoom();
        CtrlWheel(pointer, angle);
        ASSERT_NE(form.zoom(), before);
        SCOPED_TRACE(form.zoom());
        const QPoint now = PageUnder(pointer);
        EXPECT_NEAR(now.x(), under.x(), 1);
        EXPECT_NEAR(now.y(), under.y(), 1);
    }
    EXPECT_EQ(form.zoom(), 200); // 200 → 250 → 175 → 200

    const QPoint middle = View()->rect().center();
    const QPoint centre = PageUnder(middle);
    Key(Qt::Key_Minus);
    EXPECT_EQ(form.zoom(), 175);
    EXPECT_NEAR(PageUnder(middle).x(), centre.x(), 1);
    EXPECT_NEAR(PageUnder(middle).y(), centre.y(), 1);
}

// The 表示 menu shows the zoom without any control of the window moving: 100 % and fitting
// are checked when they hold, and the 100 % item names any other level.
TEST_F(PageZoomTest, TheViewMenuShowsTheZoomLevel) {
    TTavreneForm& form = Open();
    Resize(1280, 1005);
    QAction* reset = Action("MMVIzoomreset");
    QAction* fit = Action("MMVIzoomfit");
    EXPECT_TRUE(reset->isChecked());
    EXPECT_FALSE(fit->isChecked());
    EXPECT_EQ(reset->text(), QStringLiteral("100%(&Z)"));
    const QRect pinfo = Child<QWidget>("Pinfo")->geometry();
    Key(Qt::Key_Plus);
    Key(Qt::Key_Plus);
    EXPECT_FALSE(reset->isChecked());
    EXPECT_TRUE(reset->text().endsWith(QStringLiteral("現在 125%"))) << reset->text().toStdString();
    Key(Qt::Key_9);
    EXPECT_TRUE(fit->isChecked());
    EXPECT_TRUE(reset->text().endsWith(QStringLiteral("現在 %1%").arg(form.zoom())));
    // A click on the checked item fits still, and stays checked.
    fit->trigger();
    EXPECT_TRUE(fit->isChecked());
    Key(Qt::Key_0);
    EXPECT_TRUE(reset->isChecked());
    EXPECT_FALSE(fit->isChecked());
    EXPECT_EQ(Child<QWidget>("Pinfo")->geometry(), pinfo);
}
