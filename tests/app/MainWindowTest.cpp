/*
 * Drives the main window in-process: a test writes a settings file into its own temporary folder,
 * opens the window on it with a fixed date, acts through the named child widgets and then checks
 * the month grid, the drawn page, the hover tip or the saved file. Settings have to be written
 * before the window is opened, and are read back only after it has been closed. Pixel positions
 * are worked out from the page's layout, whose grid starts at y = 112 with the sexagenary names
 * and at y = 96 without them. Dialogs are modal, so their answers are queued before the action
 * that opens them.
 */
#include "app/TTavreneForm.h"
#include "tests/app/OpenMainWindow.h"

#include "calendar/Colors.h"
#include "daycount/TDaysForm.h"
#include "platform/UpDown.h"
#include "render/HoverTip.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tavrene;

namespace {

// The colour of the outline around today; PageHasLime looks for exactly this value.
const QColor kLime(0, 255, 0);

// A main window over its own settings folder, with a fixed today.
class MainWindowTest : public ::testing::Test {
  protected:
    // Replaces the whole file, and the text is on disk when this returns because the file closes
    // with the function.
    void WriteSettings(const QByteArray& text) {
        QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The new window is built before the one held in form is destroyed. References from an earlier
    // call are dangling afterwards.
    TTavreneForm& Open(QDate today = QDate(2026, 12, 17)) {
        form = tavrene::testing::OpenMainWindow(dir.path(), today);
        return *form;
    }
    // Gives null for an unknown name, and needs a window opened before.
    QLineEdit* Edit(const char* name) { return form->findChild<QLineEdit*>(QLatin1String(name)); }
    UpDown* Arrows(const char* name) { return form->findChild<UpDown*>(QLatin1String(name)); }
    // Types like a user, so the window sees each state in between: "2014" passes through the empty
    // text, "2", "20" and "201". Use setText where those states must not occur.
    void Retype(const char* name, const QString& text) {
        QLineEdit* edit = Edit(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    bool PageHasLime() const {
        // In this format a scan line can be read as QRgb values with full alpha, which is also
        // what kLime.rgb() returns. The comparison is exact, so a blended shade of the colour does
        // not count.
        const QImage page = form->pageBitmap().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < page.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            for (int x = 0; x < page.width(); ++x) {
                if (line[x] == kLime.rgb()) {
                    return true;
                }
            }
        }
        return false;
    }

    // Declared before the window, so the folder still exists while the window is destroyed.
    QTemporaryDir dir;
    std::unique_ptr<TTavreneForm> form;
};

} // namespace

TEST_F(MainWindowTest, StartMonthIsBuiltAndDrawnBeforeTheFirstPaint) {
    // Yrmn=0 makes the window start on the saved year and month; with Yrmn=1 it starts on today's.
    WriteSettings("[Option]\nYrmn=0\nYear=2013\nMonth=3\n");
    TTavreneForm& window = Open();
    EXPECT_EQ(window.monthGrid().daysInMonth, 31);
    // Weekdays count from 1 for Sunday: 1 March 2013 was a Friday, hence 6.
    EXPECT_EQ(window.monthGrid().firstWeekday, 6);
    // The file does not mention Eto, so 112 also shows that the sexagenary names are on by
    // default.
    EXPECT_EQ(window.gridTop(), 112);
    // Checked before show(): the page exists without any paint event.
    ASSERT_FALSE(window.pageBitmap().isNull());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* paintBox = window.findChild<QWidget*>(QStringLiteral("PNTBmain"));
    // QImage treats different formats as unequal, so both sides are converted to the same one.
    const QImage shown = paintBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, window.pageBitmap().convertToFormat(QImage::Format_RGB32));
}

TEST_F(MainWindowTest, StartsOnTodaysMonthWhateverTheFileSays) {
    WriteSettings("[Option]\nYrmn=1\nYear=1999\nMonth=5\n");
    TTavreneForm& window = Open(QDate(2026, 12, 17));
    EXPECT_EQ(window.shownYear(), 2026);
    EXPECT_EQ(window.shownMonth(), 12);
    EXPECT_EQ(Edit("Eyear")->text(), QStringLiteral("2026"));
    EXPECT_EQ(Edit("Emonth")->text(), QStringLiteral("12"));
    // The first year of 令和 is 2019, so 2026 is its year 8.
    EXPECT_EQ(window.monthGrid().eraText, u"令和8年");
}

TEST_F(MainWindowTest, YearIsTakenAtTheFourthDigitOnly) {
    WriteSettings("[Option]\nYrmn=0\nYear=2013\nMonth=2\n");
    TTavreneForm& window = Open();
    Retype("Eyear", QStringLiteral("201"));
    // Three digits leave both the shown month and the arrows on 2013, although the edit already
    // reads 201.
    EXPECT_EQ(window.shownYear(), 2013);
    EXPECT_EQ(Arrows("UDyear")->position(), 2013);
    QTest::keyClicks(Edit("Eyear"), QStringLiteral("5"));
    EXPECT_EQ(window.shownYear(), 2015);
    EXPECT_EQ(Arrows("UDyear")->position(), 2015);
    // 28 days starting on a Sunday fill exactly four rows, which shows that the grid was rebuilt
    // for 2015.
    EXPECT_EQ(window.monthGrid().rowCount, 4); // February 2015
}

TEST_F(MainWindowTest, RejectedYearsAndMonthsChangeNothing) {
    WriteSettings("[Option]\nYrmn=0\nYear=2013\nMonth=3\n");
    TTavreneForm& window = Open();
    // A copy of its own, so that redrawing the page cannot change it.
    const QImage before = window.pageBitmap().copy();
    for (const char* text : {"1969", "2051"}) {
        Retype("Eyear", QLatin1String(text));
        EXPECT_EQ(Edit("Eyear")->text(), QLatin1String(text)); // the edit keeps what was typed
        EXPECT_EQ(window.shownYear(), 2013);
        EXPECT_EQ(Arrows("UDyear")->position(), 2013);
    }
    // An empty month is ignored like one out of range, unlike text that is no number, which the
    // next test covers.
    for (const char* text : {"0", "13", ""}) {
        Edit("Emonth")->setText(QLatin1String(text)); // as a whole: typing "13" passes "1"
        EXPECT_EQ(window.shownMonth(), 3) << text;
        EXPECT_EQ(Arrows("UDmonth")->position(), 3) << text;
    }
    // Equal pixels: none of the refused entries left a trace on the page.
    EXPECT_EQ(window.pageBitmap(), before);

    // What is saved is the last accepted month, not the text left in the edits.
    window.close();
    QSettings saved(dir.filePath(QStringLiteral("Tavrene.ini")), QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("Option/Year")).toInt(), 2013);
    EXPECT_EQ(saved.value(QStringLiteral("Option/Month")).toInt(), 3);
}

TEST_F(MainWindowTest, TextThatIsNoNumberFallsBackToToday) {
    WriteSettings("[Option]\nYrmn=0\nYear=2013\nMonth=3\n");
    TTavreneForm& window = Open(QDate(2026, 12, 17));
    // Four characters long on purpose, since a shorter text would not be taken as a year at all.
    Edit("Eyear")->setText(QStringLiteral("abcd")); // pasted text bypasses the digit filter
    EXPECT_EQ(window.shownYear(), 2026);
    Edit("Emonth")->setText(QStringLiteral("x"));
    // "x" gives the month of the fixed today, 12, and not the 3 from the file.
    EXPECT_EQ(window.shownMonth(), 12);
    EXPECT_EQ(window.monthGrid().daysInMonth, 31);
}

TEST_F(MainWindowTest, UpDownClicksStepTheMonthAndRebuild) {
    WriteSettings("[Option]\nYrmn=0\nYear=2015\nMonth=1\n");
    TTavreneForm& window = Open();
    // The arrows write into the edit, and the new text is then accepted like a typed one: month 1
    // becomes 2.
    Arrows("UDmonth")->stepUp();
    EXPECT_EQ(Edit("Emonth")->text(), QStringLiteral("2"));
    EXPECT_EQ(window.shownMonth(), 2);
    EXPECT_EQ(window.monthGrid().rowCount, 4);
    Arrows("UDyear")->stepDown();
    // Stepping the year keeps the month, so February 2014 is shown now.
    EXPECT_EQ(window.shownYear(), 2014);
    EXPECT_EQ(window.monthGrid().firstWeekday, 7); // 1 February 2014 is a Saturday
}

TEST_F(MainWindowTest, TodaysOutlineOnlyInTodaysMonth) {
    WriteSettings("[Option]\nYrmn=1\n");
    // Today lies in the month shown at the start, because Yrmn=1.
    TTavreneForm& window = Open(QDate(2013, 3, 15));
    EXPECT_TRUE(PageHasLime());
    Retype("Emonth", QStringLiteral("4"));
    EXPECT_EQ(window.shownMonth(), 4);
    // Also proves that nothing else on the page uses this exact colour; otherwise the two positive
    // checks would mean nothing.
    EXPECT_FALSE(PageHasLime());
    Retype("Emonth", QStringLiteral("3"));
    EXPECT_TRUE(PageHasLime());
}

TEST_F(MainWindowTest, DaysDialogIsCreatedOnceAndKept) {
    Open();
    QAction* days = form->findChild<QAction*>(QStringLiteral("MMVIdays"));
    days->trigger();
    // The form keeps the dialog, so the pointer stays good after close(), which only hides it.
    TDaysForm* first = form->daysForm();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->close();
    days->trigger();
    // The same address as before: the second trigger shows the old dialog again and builds no new
    // one.
    EXPECT_EQ(form->daysForm(), first);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(MainWindowTest, ClosingWritesTheSettingsFile) {
    // No settings file exists yet, so the values saved below are the fixed today and the program's
    // defaults.
    TTavreneForm& window = Open(QDate(2026, 12, 17));
    window.close();
    QSettings saved(dir.filePath(QStringLiteral("Tavrene.ini")), QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("Option/Year")).toInt(), 2026);
    EXPECT_EQ(saved.value(QStringLiteral("Option/Month")).toInt(), 12);
    // A value the test never set: the default is written out as well.
    EXPECT_EQ(saved.value(QStringLiteral("Print/Mleft")).toInt(), 150);
    EXPECT_TRUE(saved.contains(QStringLiteral("Form/Width")));
}

TEST_F(MainWindowTest, HoverTipReadsTheNameUnderThePointer) {
    WriteSettings("[Option]\nYrmn=0\nYear=2013\nMonth=1\nEto=1\n");
    TTavreneForm& window = Open();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* paintBox = window.findChild<QWidget*>(QStringLiteral("PNTBmain"));
    HoverTip* tip = window.hoverTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsTipHidden());

    // The name's box spans x 48 to 97 and y 65 to 80, and (60, 70) is inside it.
    QTest::mouseMove(paintBox, QPoint(60, 70)); // the year's name: 癸巳
    EXPECT_FALSE(tip->IsTipHidden());
    EXPECT_EQ(tip->TipText(), QStringLiteral("みずのとみ"));
    // The tip sits 15 pixels right of and below the pointer, so it does not cover the name being
    // read.
    EXPECT_EQ(tip->pos(), paintBox->mapToGlobal(QPoint(60, 70)) + QPoint(15, 15));

    QTest::mouseMove(paintBox, QPoint(400, 40)); // the month number: nothing to explain
    EXPECT_TRUE(tip->IsTipHidden());
}

// Each case shows the tip over the year's name, does one thing and expects the tip to be gone.
TEST_F(MainWindowTest, HoverTipHidesWhenItsReadingNoLongerBelongsUnderThePointer) {
    const struct {
        const char* what;
        std::function<void(TTavreneForm&)> act;
    } cases[] = {
        {"pointer leaves the page",
         [](TTavreneForm& w) {
             // Moving onto another widget makes the paint box lose the pointer.
             QTest::mouseMove(w.findChild<QWidget*>(QStringLiteral("Pinfo")), QPoint(5, 5));
         }},
        {"month rebuilt", [this](TTavreneForm&) { Retype("Emonth", QStringLiteral("2")); }},
        {"year rebuilt", [this](TTavreneForm&) { Retype("Eyear", QStringLiteral("2014")); }},
        {"window deactivated",
         [](TTavreneForm&) {
             // Lives only inside this function, so the tip has to stay hidden after the other
             // window has gone again.
             QWidget other;
             other.show();
             other.activateWindow();
             // Activation arrives through the event loop; without the wait the main window might
             // not have been deactivated yet.
             EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
         }},
        {"window minimised", [](TTavreneForm& w) { w.showMinimized(); }},
    };
    // The actions change the month, the year or the window's state, so each case starts from fresh
    // settings and a new window.
    for (const auto& c : cases) {
        WriteSettings("[Option]\nYrmn=0\nYear=2013\nMonth=1\nEto=1\n");
        TTavreneForm& window = Open();
        window.show();
        window.activateWindow();
        // A window that was never active could not be deactivated, and that case would then prove
        // nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QWidget* paintBox = window.findChild<QWidget*>(QStringLiteral("PNTBmain"));
        // Two steps: a move to where the pointer already is makes no event.
        QTest::mouseMove(paintBox, QPoint(400, 40));
        QTest::mouseMove(paintBox, QPoint(60, 70));
        ASSERT_FALSE(window.hoverTip()->IsTipHidden()) << c.what;
        c.act(window);
        EXPECT_TRUE(window.hoverTip()->IsTipHidden()) << c.what;
    }
}

// The hit test sees the pixel the pointer is in: at a fractional scale factor a position just
// inside a box's edge must not be rounded across it, nor one just outside into it.
TEST_F(MainWindowTest, HoverTipHitTestsThePixelUnderAFractionalPointer) {
    WriteSettings("[Option]\nYrmn=0\nYear=2013\nMonth=1\nEto=1\n");
    TTavreneForm& window = Open();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* paintBox = window.findChild<QWidget*>(QStringLiteral("PNTBmain"));
    // Rounding would get all four wrong. 97.6 becomes 98, just outside, though its pixel 97 is
    // inside; 64.6 becomes 65, inside, though pixel 64 is not; 47.5 becomes 48, inside, though
    // pixel 47 is not; 80.7 becomes 81, outside, though pixel 80 is inside.
    const struct {
        QPointF position;
        bool shown; // the year's name box is 48 <= x < 98, 65 <= y < 81
    } cases[] = {
        {{97.6, 70.4}, true}, {{60.2, 64.6}, false}, {{47.5, 70.0}, false}, {{60.0, 80.7}, true}};
    // The event is built by hand because QTest::mouseMove takes whole pixels only.
    const auto move = [paintBox](QPointF position) {
        // Just the widget's origin is mapped, and the position is added afterwards, so its
        // fraction survives.
        const QPointF global = QPointF(paintBox->mapToGlobal(QPoint(0, 0))) + position;
        QMouseEvent event(QEvent::MouseMove, position, position, global, Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(paintBox, &event);
    };
    for (const auto& c : cases) {
        // The tip starts the other way, so that the fractional move has to change it.
        move(c.shown ? QPointF(400, 40) : QPointF(70, 72));
        // Hidden where the case expects a tip and visible where it expects none: (400, 40) is
        // outside the box, (70, 72) inside.
        ASSERT_EQ(window.hoverTip()->IsTipHidden(), c.shown);
        move(c.position);
        EXPECT_NE(window.hoverTip()->IsTipHidden(), c.shown)
            << c.position.x() << "," << c.position.y();
    }
}

TEST_F(MainWindowTest, NoHoverTipWithoutTheSexagenaryNames) {
    WriteSettings("[Option]\nYrmn=0\nYear=2013\nMonth=1\nEto=0\n");
    TTavreneForm& window = Open();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(window.findChild<QWidget*>(QStringLiteral("PNTBmain")), QPoint(60, 70));
    // The same point that gives a tip with Eto=1 gives none here, as no name is drawn there.
    EXPECT_TRUE(window.hoverTip()->IsTipHidden());
    // Without the line of names the grid moves up by 16 pixels, from 112.
    EXPECT_EQ(window.gridTop(), 96);
}

TEST_F(MainWindowTest, OptionsOkRedrawsTheSexagenaryNamesAtOnce) {
    WriteSettings("[Option]\nYrmn=0\nYear=2013\nMonth=3\nEto=1\n");
    TTavreneForm& window = Open();
    EXPECT_EQ(window.gridTop(), 112);
    // Has to be called before the action is triggered. The trigger does not return until the
    // dialog closes, and the queued function runs in the dialog's own event loop, where it sets
    // the box and presses the button.
    const auto answer = [](bool showEto, const char* button) {
        QTimer::singleShot(0, [showEto, button] {
            QWidget* dialog = QApplication::activeModalWidget();
            // A failed ASSERT leaves only this inner function, not the test.
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QCheckBox*>(QStringLiteral("Ceto"))->setChecked(showEto);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)),
                              Qt::LeftButton);
        });
    };
    QAction* options = window.findChild<QAction*>(QStringLiteral("MMOIsetting"));

    // Cancel with a changed box: neither the option nor the page may follow it.
    answer(false, "BTNcancel");
    options->trigger();
    EXPECT_EQ(window.appOptions().ShowEto, 1);
    EXPECT_EQ(window.gridTop(), 112);

    answer(false, "BTNok");
    options->trigger();
    EXPECT_EQ(window.appOptions().ShowEto, 0);
    EXPECT_EQ(window.gridTop(), 96); // redrawn without the names
    // The month on show is still March 2013 after the redraw.
    EXPECT_EQ(window.monthGrid().daysInMonth, 31);

    // Turning the names on again restores the old position, so the switch works in both
    // directions.
    answer(true, "BTNok");
    options->trigger();
    EXPECT_EQ(window.gridTop(), 112);
}

// The moon turned on in the options: drawn at once, explained by the tip, and built anew for
// the next month.
TEST_F(MainWindowTest, MoonThroughTheOptionsIsDrawnAndExplainedInEveryMonth) {
    WriteSettings("[Option]\nYrmn=0\nYear=2027\nMonth=1\nEto=0\n");
    TTavreneForm& window = Open();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* paintBox = window.findChild<QWidget*>(QStringLiteral("PNTBmain"));
    // 22 January 2027, 満月: row 3, column 5; its moon in the cell's upper right corner.
    const QPoint moon(50 + 5 * 101 + 87, 96 + 3 * 101 + 13);
    // The point is x = 50 + 505 + 87 = 642 and y = 96 + 303 + 13 = 412. Around it a square of 14 ×
    // 14 = 196 pixels is searched, and more than 20 that are not white count as a drawn moon.
    const auto inked = [&window, moon] {
        const QImage page = window.pageBitmap().convertToFormat(QImage::Format_RGB32);
        int ink = 0;
        for (int y = moon.y() - 7; y < moon.y() + 7; ++y)
            for (int x = moon.x() - 7; x < moon.x() + 7; ++x)
                ink += page.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        return ink > 20;
    };
    // With the moon off the corner is blank and has no tip, so what is found there later comes
    // from the option.
    EXPECT_FALSE(inked());
    QTest::mouseMove(paintBox, moon);
    EXPECT_TRUE(window.hoverTip()->IsTipHidden());

    // Queued before the trigger below, which does not return while the dialog is open.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QCheckBox*>(QStringLiteral("Cmoon"))->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNok")), Qt::LeftButton);
    });
    window.findChild<QAction*>(QStringLiteral("MMOIsetting"))->trigger();
    EXPECT_EQ(window.appOptions().ShowMoon, 1);
    EXPECT_TRUE(inked());
    // One pixel aside, because the pointer already rests on the moon's centre and a move to the
    // same place makes no event.
    QTest::mouseMove(paintBox, moon + QPoint(1, 1));
    EXPECT_FALSE(window.hoverTip()->IsTipHidden());
    EXPECT_EQ(window.hoverTip()->TipText(), QStringLiteral("満月 21:17 月齢 14.3"));

    // February 2027: the 1st is a Monday; its day number gives that noon's age of the moon.
    window.findChild<QLineEdit*>(QStringLiteral("Emonth"))->setText(QStringLiteral("2"));
    // Row 0, column 1: x = 50 + 101 + 20 = 171 and y = 96 + 18 = 114. Only the start of the text
    // is compared, so the age itself is not fixed here.
    QTest::mouseMove(paintBox, QPoint(50 + 101 + 20, 96 + 18));
    EXPECT_TRUE(window.hoverTip()->TipText().startsWith(QStringLiteral("月齢 ")))
        << window.hoverTip()->TipText().toStdString();
}

TEST_F(MainWindowTest, RokuyoAndSekkiFromTheSettingsThroughTheOptionsAndBack) {
    WriteSettings("[Option]\nYrmn=0\nYear=2033\nMonth=12\nEto=0\nRokuyo=1\nSekki=1\n");
    TTavreneForm& window = Open();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // 22 December 2033, 閏11月1日: row 3, column 4 (the 1st is a Thursday).
    const QRect rokuyo(50 + 4 * 101 + 66, 96 + 3 * 101 + 82, 28, 14);
    // right() and bottom() of a QRect belong to the area: the one above spans x 520 to 547 and y
    // 481 to 494, so the loops run with <=.
    const auto inked = [&window](const QRect& area) {
        const QImage page = window.pageBitmap().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += page.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        return count;
    };
    EXPECT_GT(inked(rokuyo), 20);
    // 冬至 on the 21st (row 3, column 3), in the holiday name's place.
    EXPECT_GT(inked(QRect(50 + 3 * 101 + 10, 96 + 3 * 101 + 37, 50, 12)), 20);
    // The tip over this spot gives the old calendar's date, not the word drawn there.
    QWidget* paintBox = window.findChild<QWidget*>(QStringLiteral("PNTBmain"));
    QTest::mouseMove(paintBox, rokuyo.center());
    EXPECT_FALSE(window.hoverTip()->IsTipHidden());
    EXPECT_EQ(window.hoverTip()->TipText(), QStringLiteral("旧暦 閏11月1日"));

    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* rokuyoBox = dialog->findChild<QCheckBox*>(QStringLiteral("Crokuyo"));
        auto* sekkiBox = dialog->findChild<QCheckBox*>(QStringLiteral("Csekki"));
        // Both boxes start checked, which shows that the dialog takes its state from the loaded
        // settings.
        EXPECT_TRUE(rokuyoBox->isChecked());
        EXPECT_TRUE(sekkiBox->isChecked());
        // A click toggles the box, so it turns the option off only because the box was checked.
        QTest::mouseClick(rokuyoBox, Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNok")), Qt::LeftButton);
    });
    window.findChild<QAction*>(QStringLiteral("MMOIsetting"))->trigger();
    // Not a single coloured pixel may remain, so the page was redrawn and not just painted over in
    // part.
    EXPECT_EQ(inked(rokuyo), 0);
    // The other option is untouched and its text is still in its place.
    EXPECT_GT(inked(QRect(50 + 3 * 101 + 10, 96 + 3 * 101 + 37, 50, 12)), 20);

    window.close();
    form.reset();
    QSettings saved(dir.filePath(QStringLiteral("Tavrene.ini")), QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("Option/Rokuyo")).toInt(), 0);
    EXPECT_EQ(saved.value(QStringLiteral("Option/Sekki")).toInt(), 1);
}

TEST_F(MainWindowTest, WindowBoundsRoundTripWithoutGrowing) {
    WriteSettings("[Form]\nLeft=10\nTop=20\nWidth=700\nHeight=650\n");
    // The second run starts from what the first one saved. If the window's frame were added to the
    // size on saving or loading, the numbers would drift and run 1 would fail.
    for (int run = 0; run < 2; ++run) {
        TTavreneForm& window = Open();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.close();
        // Destroys the old window before the next one opens on the same file.
        form.reset();
        QSettings saved(dir.filePath(QStringLiteral("Tavrene.ini")), QSettings::IniFormat);
        EXPECT_EQ(saved.value(QStringLiteral("Form/Left")).toInt(), 10) << run;
        EXPECT_EQ(saved.value(QStringLiteral("Form/Top")).toInt(), 20) << run;
        EXPECT_EQ(saved.value(QStringLiteral("Form/Width")).toInt(), 700) << run;
        EXPECT_EQ(saved.value(QStringLiteral("Form/Height")).toInt(), 650) << run;
    }
}

// The per-user file of an installed program: the first start reads an administrator's defaults,
// the first close makes the folder and the file, and an option changed in the dialog and a
// moved window are there at the next start; the defaults stay as they were.
TEST_F(MainWindowTest, PerUserFileStartsFromDefaultsAndKeepsChanges) {
    // Kept in a variable to be compared with the file's bytes at the end.
    const QByteArray defaults = "[Option]\nYrmn=0\nYear=2031\nMonth=7\nEto=1\n";
    WriteSettings(defaults);
    StartupEnvironment environment;
    // The first path is the user's own file, in a folder that does not exist yet; the second is
    // the file to start from while the first is missing.
    environment.settings = {dir.filePath(QStringLiteral("config/Tavrene/Tavrene.ini")),
                            dir.filePath(QStringLiteral("Tavrene.ini"))};
    environment.clock = [] { return QDate(2026, 12, 17); };

    // Built by hand because Open takes only a folder and not two separate paths. FormCreate has to
    // follow the constructor, and its result tells whether the window could be set up.
    form = std::make_unique<TTavreneForm>(environment);
    ASSERT_TRUE(form->FormCreate());
    // 2031 comes from the defaults; the clock would have given 2026.
    EXPECT_EQ(form->shownYear(), 2031);
    EXPECT_EQ(form->shownMonth(), 7);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QCheckBox*>(QStringLiteral("Ceto"))->setChecked(false);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BTNok")), Qt::LeftButton);
    });
    form->findChild<QAction*>(QStringLiteral("MMOIsetting"))->trigger();
    ASSERT_EQ(form->appOptions().ShowEto, 0);
    form->move(64, 48);
    form->close();
    form.reset();

    QFile own(environment.settings.path);
    ASSERT_TRUE(own.exists());
    {
        // The block ends this QSettings before the next window opens the same file.
        QSettings saved(environment.settings.path, QSettings::IniFormat);
        EXPECT_EQ(saved.value(QStringLiteral("Option/Eto")).toInt(), 0);
        EXPECT_EQ(saved.value(QStringLiteral("Form/Left")).toInt(), 64);
        EXPECT_EQ(saved.value(QStringLiteral("Form/Top")).toInt(), 48);
    }
    QFile beside(environment.settings.startingPath);
    ASSERT_TRUE(beside.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even a rewrite with the same values but another layout would be
    // noticed.
    EXPECT_EQ(beside.readAll(), defaults);

    form = std::make_unique<TTavreneForm>(environment);
    ASSERT_TRUE(form->FormCreate());
    // The defaults still say Eto=1, so a 0 can only come from the user's own file.
    EXPECT_EQ(form->appOptions().ShowEto, 0);
    EXPECT_EQ(form->pos(), QPoint(64, 48));
}

TEST_F(MainWindowTest, KeyboardStartsOnThePageAndF1OpensTheHelp) {
    TTavreneForm& window = Open();
    window.show();
    window.activateWindow();
    // There is a focus widget only while a window of the application is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* page = window.findChild<QWidget*>(QStringLiteral("SCBXmain"));
    EXPECT_EQ(QApplication::focusWidget(), page);
    // From the page, Tab goes on to the year.
    QTest::keyClick(page, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Edit("Eyear"));

    auto* help = window.findChild<QAction*>(QStringLiteral("MMHIhelp"));
    ASSERT_NE(help, nullptr);
    bool opened = false;
    QObject::connect(help, &QAction::triggered, &window, [&opened] { opened = true; });
    // Sent to the year's edit and not to the page, so the key has to work wherever the focus is in
    // the window.
    QTest::keyClick(Edit("Eyear"), Qt::Key_F1);
    EXPECT_TRUE(opened);
}
