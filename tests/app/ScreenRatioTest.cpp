// A window moved to a screen of another pixel ratio draws its page anew at that ratio. Run on
// the offscreen platform with two screens, at ratios 1 and 2 (two-screens.json).

#include "app/TTavreneForm.h"
#include "render/PageFonts.h"
#include "render/PagePaintBox.h"
#include "tests/app/OpenMainWindow.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tavrene;

TEST(ScreenRatio, ThePageBitmapFollowsTheScreensRatio) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "the offscreen platform's two-screens.json was not read";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Form]\nLeft=10\nTop=10\nWidth=900\nHeight=900\nZoom=125\n");
    file.close();
    auto window = tavrene::testing::OpenMainWindow(dir.path(), QDate(2027, 1, 5));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto* box = window->findChild<PagePaintBox*>(QStringLiteral("PNTBmain"));
    for (QScreen* screen : {screens[1], screens[0], screens[1]}) {
        SCOPED_TRACE(screen->name().toStdString());
        window->windowHandle()->setScreen(screen);
        window->move(screen->geometry().topLeft() + QPoint(10, 10));
        QApplication::processEvents();
        ASSERT_EQ(window->devicePixelRatio(), screen->devicePixelRatio());
        EXPECT_EQ(window->pageBitmap().devicePixelRatio(), screen->devicePixelRatio());
        EXPECT_EQ(window->pageBitmap().size(), box->size() * screen->devicePixelRatio());
        EXPECT_EQ(window->zoom(), 125);
    }
}

int main(int argc, char** argv) {
    // Test discovery runs this program without the tests' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    RegisterPageFontSubstitution();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
