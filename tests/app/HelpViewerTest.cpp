// The help window opened in-process on the help file of the build and on broken ones.

#include "help/HelpViewer.h"
#include "help/HelpBrowser.h"
#include "tests/app/DialogTestSupport.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QHelpContentWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

using testing::WaitUntil;

// TAVRENE_RUNTIME_DIR has to be a string literal, because it is joined to the file name while
// compiling.
QString BuiltHelpFile() {
    return QStringLiteral(TAVRENE_RUNTIME_DIR "/Tavrene.qch");
}

// How many pixels of the browser's page are clearly darker than its background.
int DarkPixels(HelpBrowser* browser) {
    // Only the viewport is grabbed, so the frame and scroll bars add nothing to the count. qGray
    // gives 0 for black and 255 for white; a pixel counts below 128, which leaves out the light
    // fringes of smoothed text.
    const QImage page = browser->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

TEST(HelpViewerTest, OpensTheStartPageAndFollowsItsLinks) {
    HelpViewer viewer(BuiltHelpFile());
    viewer.show();
    ASSERT_TRUE(viewer.hasHelp());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Tavrene ヘルプ"));
    HelpBrowser* browser = viewer.browser();
    EXPECT_EQ(browser->source().scheme(), QStringLiteral("qthelp"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("1 か月を 1 ページに表示")));
    // toPlainText reads the document even if nothing is drawn, so the pixel count is what shows
    // that the text reaches the screen.
    EXPECT_GT(DarkPixels(browser), 500);

    // The first link of the start page, reached with the keyboard as a reader would.
    browser->setFocus();
    // In a text browser Tab selects the next link and Return follows the selected one, so the
    // browser needs the focus and the two keys must come in this order.
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    // Only the end of the path is compared, since a qthelp address also carries the folder inside
    // the help file.
    EXPECT_TRUE(browser->source().path().endsWith(QStringLiteral("/month.html")))
        << browser->source().toString().toStdString();
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("年は 4 桁で入力します")));
}

TEST(HelpViewerTest, ContentsListLeadsToEachPage) {
    HelpViewer viewer(BuiltHelpFile());
    viewer.show();
    auto* contents = viewer.findChild<QHelpContentWidget*>(QStringLiteral("HelpContents"));
    ASSERT_NE(contents, nullptr);
    QAbstractItemModel* model = contents->model();
    // Qt fills the contents model in the background, and indexes taken before it is ready would be
    // invalid. Ready means one top item with 17 pages under it, so a page added to or dropped from
    // the help changes this number here and in the next test.
    ASSERT_TRUE(WaitUntil(
        [model] { return model->rowCount() == 1 && model->rowCount(model->index(0, 0)) == 17; }));
    const QModelIndex top = model->index(0, 0);
    EXPECT_EQ(top.data().toString(), QStringLiteral("Tavrene ヘルプ"));
    // What a screen reader calls the two panes.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(contents)->text(QAccessible::Name),
              QStringLiteral("目次"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(viewer.browser())->text(QAccessible::Name),
              QStringLiteral("ヘルプの本文"));

    // Rows count from 0 under the top item: row 3 is the fourth page. A page inserted in the
    // middle of the help shifts all the later rows.
    EXPECT_EQ(model->index(3, 0, top).data().toString(), QStringLiteral("六曜・旧暦・二十四節気"));
    EXPECT_EQ(model->index(5, 0, top).data().toString(), QStringLiteral("日を探す"));
    EXPECT_EQ(model->index(9, 0, top).data().toString(), QStringLiteral("複数の月を印刷"));
    EXPECT_EQ(model->index(10, 0, top).data().toString(),
              QStringLiteral("iCalendar 形式で書き出す"));
    EXPECT_EQ(model->index(11, 0, top).data().toString(), QStringLiteral("コマンドライン"));
    EXPECT_EQ(model->index(13, 0, top).data().toString(), QStringLiteral("予定のカレンダー"));
    EXPECT_EQ(model->index(14, 0, top).data().toString(), QStringLiteral("予定の作成"));
    // "印刷" is the seventh page; Enter on it opens it.
    const QModelIndex print = model->index(6, 0, top);
    EXPECT_EQ(print.data().toString(), QStringLiteral("印刷"));
    contents->setFocus();
    // Return acts on the current item, so the item is made current before the key is sent.
    contents->setCurrentIndex(print);
    QTest::keyClick(contents, Qt::Key_Return);
    EXPECT_TRUE(viewer.browser()->source().path().endsWith(QStringLiteral("/print.html")));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QStringLiteral("Ctrl+P")));
}

TEST(HelpViewerTest, OneClickInTheContentsOpensTheTopic) {
    HelpViewer viewer(BuiltHelpFile());
    viewer.show();
    // A mouse click needs a laid-out window to aim at, which the keyboard test above can do
    // without.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    auto* contents = viewer.findChild<QHelpContentWidget*>(QStringLiteral("HelpContents"));
    ASSERT_NE(contents, nullptr);
    QAbstractItemModel* model = contents->model();
    ASSERT_TRUE(WaitUntil(
        [model] { return model->rowCount() == 1 && model->rowCount(model->index(0, 0)) == 17; }));
    const QModelIndex print = model->index(6, 0, model->index(0, 0));
    // The rectangle of a child stays invalid while its parent is collapsed. The test expands
    // nothing itself, so this wait also requires the viewer to have opened the top item.
    ASSERT_TRUE(WaitUntil([&] { return contents->visualRect(print).isValid(); }));
    // visualRect is relative to the viewport and moves with scrolling, so the click position is
    // worked out only after this call.
    contents->scrollTo(print);
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                      contents->visualRect(print).center());
    EXPECT_TRUE(viewer.browser()->source().path().endsWith(QStringLiteral("/print.html")))
        << viewer.browser()->source().toString().toStdString();
}

// One unusable help file and the text the window has to show for it.
struct BrokenHelp {
    // Ends up as the last part of the test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* what;
    QByteArray bytes; // written to the file; null: no file at all
    const char* message;
};

class BrokenHelpFileTest : public ::testing::TestWithParam<BrokenHelp> {};

TEST_P(BrokenHelpFileTest, WindowSaysWhatIsWrong) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Tavrene.qch"));
    // Null and empty differ here: QByteArray() writes no file, while QByteArray("") is not null
    // and leaves a file of zero bytes.
    if (!GetParam().bytes.isNull()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is flushed and closed at the end of this block, before the viewer opens the
        // same path.
        file.write(GetParam().bytes);
    }
    HelpViewer viewer(path);
    viewer.show();
    EXPECT_FALSE(viewer.hasHelp());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Tavrene ヘルプ"));
    const QString text = viewer.browser()->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().message))) << text.toStdString();
    // The message has to name the full path too, so that a reader can tell which file was tried.
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_GT(DarkPixels(viewer.browser()), 200) << "the window must not stay blank";
    // Without usable help there is no contents pane at all, not merely an empty one.
    EXPECT_EQ(viewer.findChild<QHelpContentWidget*>(), nullptr);
}

// The last case passes the length 16 explicitly, which keeps the zero byte that ends the SQLite
// signature. With the 100 filler bytes the file has 116 bytes: it begins like a database but has
// no valid header behind the signature.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenHelpFileTest,
    ::testing::Values(BrokenHelp{"Missing", QByteArray(), "ヘルプファイルが見つかりません"},
                      BrokenHelp{"Empty", QByteArray(""), "ヘルプファイルを開けません"},
                      BrokenHelp{"Text", QByteArray("<html>not a help file</html>\n"),
                                 "ヘルプファイルを開けません"},
                      BrokenHelp{"TruncatedDatabase",
                                 QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\x01'),
                                 "ヘルプファイルを開けません"}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace tavrene
