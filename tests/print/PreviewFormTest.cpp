/*
 * Opens a preview form on a painted sheet, works it through simulated clicks, keys and resizes,
 * and checks both the numbers it reports and the pixels it draws. Each test begins with open(),
 * which builds and shows a new form; the helpers that look up child widgets need that form to
 * exist. The sheet is painted once and shared by the whole suite, so tests must leave it
 * unchanged. Expected positions assume a 96 pixels-per-inch screen, a 29-pixel panel and a
 * 10-pixel border round the sheet.
 */
#include "print/TPreviewForm.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tavrene {
namespace {

// An A4 sheet at 600 pixels per inch: white, with a red band across its top third and a blue
// block in the bottom-right quarter, so that where the sheet lands can be seen.
class PreviewFormTest : public ::testing::Test {
  protected:
    // Done once for the suite because the sheet is large: 4960 x 7016 pixels at two bytes each are
    // about 70 MB.
    static void SetUpTestSuite() {
        sheet_ = new QImage(4960, 7016, QImage::Format_RGB16);
        // A new QImage holds arbitrary data, so the white has to be laid down before the two
        // rectangles.
        sheet_->fill(Qt::white);
        QPainter painter(sheet_);
        painter.fillRect(0, 0, 4960, 2339, QColor(255, 0, 0));
        painter.fillRect(2480, 3508, 2480, 3508, QColor(0, 0, 255));
    }
    static void TearDownTestSuite() {
        delete sheet_;
        sheet_ = nullptr;
    }

    // The size is that of the client area, and the default leaves 866 - 29 = 837 rows below the
    // panel. A repeated call builds the next form first and then destroys the previous one, so
    // pointers to its children do not survive.
    void open(QSize size = QSize(772, 866)) {
        metrics.PixelsPerInchX = 600;
        metrics.PixelsPerInchY = 600;
        form = std::make_unique<TPreviewForm>(nullptr, metrics, *sheet_);
        form->resize(size);
        form->show();
    }
    // Children are found by object name, so renaming a widget in the form breaks these lookups.
    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(name); }
    QScrollArea* scrollBox() { return form->findChild<QScrollArea*>("SCBXpreview"); }
    QWidget* paintBox() { return form->findChild<QWidget*>("PNTBview"); }
    // What the paint box shows, through its own paint event.
    QImage shown() { return paintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Taken from the form's own palette, so that the comparison holds under whatever style the
    // tests run with.
    QRgb workspace() { return form->palette().color(QPalette::Dark).rgb(); }

    static QImage* sheet_;
    PrinterMetrics metrics;
    std::unique_ptr<TPreviewForm> form;
};

QImage* PreviewFormTest::sheet_ = nullptr;

TEST_F(PreviewFormTest, HasItsCaptionButtonsAndTabOrder) {
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("印刷プレビュー"));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Tab order is not left to right: the close button stands rightmost of these three, at x =
    // 330, but comes second in the chain checked below.
    EXPECT_EQ(button("BTNprint")->geometry(), QRect(8, 3, 70, 23));
    EXPECT_EQ(button("BTNclose")->geometry(), QRect(330, 3, 65, 23));
    EXPECT_EQ(button("BTNpagesetup")->geometry(), QRect(80, 3, 89, 23));
    EXPECT_EQ(button("BTNwhole")->text(), QStringLiteral("ページ全体"));
    EXPECT_EQ(button("BTNfull")->text(), QStringLiteral("100%"));
    EXPECT_EQ(form->findChild<QWidget*>("Pctrl")->geometry(), QRect(0, 0, 772, 29));
    EXPECT_EQ(scrollBox()->geometry(), QRect(0, 29, 772, 837));
    EXPECT_EQ(button("BTNprint")->nextInFocusChain(), button("BTNclose"));
    EXPECT_EQ(button("BTNclose")->nextInFocusChain(), button("BTNpagesetup"));
    EXPECT_EQ(button("BTNpagesetup")->nextInFocusChain(), button("BTNwhole"));
    EXPECT_EQ(button("BTNwhole")->nextInFocusChain(), button("BTNfull"));
}

TEST_F(PreviewFormTest, OpensWithTheWholePageCentredBelowThePanel) {
    open();
    // The pixel numbers below hold only at this resolution, so the test stops here on any other.
    ASSERT_EQ(form->logicalDpiX(), 96);
    EXPECT_EQ(form->zoomMode(), ZoomMode::pzWhole);
    EXPECT_FALSE(button("BTNwhole")->isEnabled());
    EXPECT_TRUE(button("BTNfull")->isEnabled());
    EXPECT_EQ(form->layout().sheetRect, (ViewRect{97, 10, 674, 827}));
    // The bitmap is as high as the whole client area, panel included, while the paint box has only
    // the 837 rows below it.
    EXPECT_EQ(form->viewBitmap().size(), QSize(772, 866));
    EXPECT_EQ(paintBox()->size(), QSize(772, 837));

    const QImage view = shown();
    // Right and bottom of a ViewRect are exclusive: column 673 is the last of the sheet and column
    // 674 already workspace, and likewise row 826 against row 827.
    EXPECT_EQ(view.pixel(96, 400), workspace());
    EXPECT_EQ(view.pixel(674, 400), workspace());
    EXPECT_EQ(view.pixel(300, 9), workspace());
    EXPECT_EQ(view.pixel(300, 827), workspace());
    EXPECT_EQ(view.pixel(97, 10), qRgb(255, 0, 0));
    EXPECT_EQ(view.pixel(673, 200), qRgb(255, 0, 0));
    // The red band ends near row 10 + 817 / 3 = 282 and the blue block starts near column 97 + 577
    // / 2 = 385, so this point lies on bare white.
    EXPECT_EQ(view.pixel(200, 500), qRgb(255, 255, 255));
    EXPECT_EQ(view.pixel(673, 826), qRgb(0, 0, 255));
}

TEST_F(PreviewFormTest, TheZoomButtonsSwitchAndOnlyTheOtherOneIsEnabled) {
    open();
    QTest::mouseClick(button("BTNfull"), Qt::LeftButton);
    EXPECT_EQ(form->zoomMode(), ZoomMode::pzFull);
    EXPECT_TRUE(button("BTNwhole")->isEnabled());
    EXPECT_FALSE(button("BTNfull")->isEnabled());
    // 793 x 1122 does not fit 772 x 837: a 10-pixel border and scroll bars both ways.
    EXPECT_EQ(form->layout().sheetRect, (ViewRect{10, 10, 803, 1132}));
    // Border, sheet and border again: 10 + 793 + 10 = 813 across and 10 + 1122 + 10 = 1142 down.
    EXPECT_EQ(paintBox()->size(), QSize(813, 1142));
    EXPECT_TRUE(scrollBox()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scrollBox()->verticalScrollBar()->isVisible());
    const QImage view = shown();
    EXPECT_EQ(view.pixel(9, 500), workspace());
    EXPECT_EQ(view.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(view.pixel(802, 1131), qRgb(0, 0, 255));
    EXPECT_EQ(view.pixel(803, 1131), workspace());

    QTest::mouseClick(button("BTNwhole"), Qt::LeftButton);
    EXPECT_EQ(form->zoomMode(), ZoomMode::pzWhole);
    EXPECT_FALSE(button("BTNwhole")->isEnabled());
    EXPECT_TRUE(button("BTNfull")->isEnabled());
    EXPECT_FALSE(scrollBox()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scrollBox()->verticalScrollBar()->isVisible());
}

TEST_F(PreviewFormTest, EveryLayoutScrollsBackToTheTopLeft) {
    open();
    QTest::mouseClick(button("BTNfull"), Qt::LeftButton);
    QScrollBar* across = scrollBox()->horizontalScrollBar();
    QScrollBar* down = scrollBox()->verticalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    ASSERT_GT(down->maximum(), 0);
    // Both bars go to their far ends first; otherwise a position of 0 afterwards would prove
    // nothing.
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    QTest::mouseClick(button("BTNwhole"), Qt::LeftButton);
    QTest::mouseClick(button("BTNfull"), Qt::LeftButton);
    EXPECT_EQ(across->value(), 0);
    EXPECT_EQ(down->value(), 0);

    down->setValue(200);
    form->resize(760, 700); // still overflowing: the mode stays, the position resets
    EXPECT_EQ(form->zoomMode(), ZoomMode::pzFull);
    EXPECT_EQ(down->value(), 0);
    // A scroll area moves its widget to negative coordinates as it scrolls, so (0, 0) shows that
    // the content itself went back, not just the bars.
    EXPECT_EQ(paintBox()->pos(), QPoint(0, 0));
}

TEST_F(PreviewFormTest, FullSizeInALargeWindowCentresTheSheetWithoutScrollBars) {
    open(QSize(1000, 1300));
    QTest::mouseClick(button("BTNfull"), Qt::LeftButton);
    // Half the spare room, rounded down, goes before the sheet: (1000 - 793) / 2 = 103 and (1271 -
    // 1122) / 2 = 74.
    EXPECT_EQ(form->layout().sheetRect, (ViewRect{103, 74, 896, 1196}));
    EXPECT_FALSE(scrollBox()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scrollBox()->verticalScrollBar()->isVisible());
    EXPECT_EQ(paintBox()->size(), QSize(1000, 1271));
}

TEST_F(PreviewFormTest, ResizingLaysTheViewOutAgainInTheSameMode) {
    open();
    form->resize(1600, 500);
    EXPECT_EQ(form->zoomMode(), ZoomMode::pzWhole);
    // Height decides here: 500 - 29 - 20 = 451 rows give 451 * 4960 / 7016 = 318 columns, centred
    // at (1600 - 318) / 2 = 641.
    EXPECT_EQ(form->layout().sheetRect, (ViewRect{641, 10, 959, 461}));
    EXPECT_EQ(shown().pixel(641, 10), qRgb(255, 0, 0));
    EXPECT_EQ(shown().pixel(640, 10), workspace());
}

TEST_F(PreviewFormTest, AWindowTooSmallForTheSheetShowsTheEmptyWorkspace) {
    // Below the panel remain 40 - 29 = 11 rows, fewer than the two 10-pixel borders need.
    open(QSize(120, 40));
    EXPECT_FALSE(form->layout().sheetShown);
    const QImage view = shown();
    for (int x = 0; x < view.width(); x += 7) {
        for (int y = 0; y < view.height(); y += 3) {
            ASSERT_EQ(view.pixel(x, y), workspace()) << x << "," << y;
        }
    }
}

TEST_F(PreviewFormTest, EachWayOutGivesItsOwnResult) {
    struct Case {
        const char* button; // none: the close box
        int result;
    };
    const Case cases[] = {{"BTNprint", QDialog::Accepted},
                          {"BTNpagesetup", TPreviewForm::mrPageSetup},
                          {"BTNclose", TPreviewForm::mrClose},
                          {nullptr, QDialog::Rejected}};
    for (const Case& c : cases) {
        // Every way out hides the form, so each case starts with a fresh one.
        open();
        if (c.button != nullptr) {
            QTest::mouseClick(button(c.button), Qt::LeftButton);
        } else {
            form->close();
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), c.result) << (c.button ? c.button : "close box");
    }
    // The bare numbers are pinned too, so that changing a constant fails here even though the
    // table above would follow it.
    EXPECT_EQ(TPreviewForm::mrPageSetup, 32785);
    EXPECT_EQ(TPreviewForm::mrClose, 11);
    EXPECT_EQ(QDialog::Accepted, 1);
}

TEST_F(PreviewFormTest, EnterPressesTheFocusedButtonAndEscapeDoesNothing) {
    open();
    form->activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active; without
    // this wait focusWidget() below could be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    button("BTNfull")->setFocus();
    QTest::keyClick(button("BTNfull"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form->zoomMode(), ZoomMode::pzFull);
    // Going to full size has just disabled the focused button, so the key goes to whichever widget
    // has the focus now. A plain QDialog would close on Escape.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    button("BTNclose")->setFocus();
    QTest::keyClick(button("BTNclose"), Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), TPreviewForm::mrClose);
}

} // namespace
} // namespace tavrene
