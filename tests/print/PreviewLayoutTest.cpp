#include "print/PreviewLayout.h"

#include <gtest/gtest.h>

namespace tavrene {
namespace {

// A4 at 600 pixels per inch on a 96 pixels-per-inch screen.
PreviewGeometry A4(int clientWidth, int clientHeight) {
    PreviewGeometry g;
    g.sheetWidth = 4960;
    g.sheetHeight = 7016;
    g.printerPpiX = 600;
    g.printerPpiY = 600;
    g.screenPpiX = 96;
    g.screenPpiY = 96;
    g.clientWidth = clientWidth;
    g.clientHeight = clientHeight;
    g.panelHeight = 29;
    g.scrollBarExtent = 16;
    return g;
}

TEST(LayoutPreview, WholePageFitsTheSheetIntoTheWindow) {
    struct Case {
        int clientWidth, clientHeight;
        ViewRect sheet;
        const char* what;
    };
    const Case cases[] = {
        // h = 866 - 29 - 20 = 817, w = 817 * 4960 / 7016 = 577: fits the width.
        {772, 866, {97, 10, 674, 827}, "the design size"},
        // Much wider than high: fitted by height, centred across.
        {1600, 500, {641, 10, 959, 461}, "a wide window"},
        // Narrower than the fitted width: width less 20, centred down the rest.
        {300, 866, {10, 220, 290, 616}, "a narrow window"},
        // The comparison has no allowance: 577 fits exactly into 577.
        {577, 866, {0, 10, 577, 827}, "exactly as wide as the fitted sheet"},
    };
    for (const Case& c : cases) {
        const PreviewLayout layout =
            LayoutPreview(ZoomMode::pzWhole, A4(c.clientWidth, c.clientHeight));
        EXPECT_TRUE(layout.sheetShown) << c.what;
        EXPECT_EQ(layout.sheetRect, c.sheet) << c.what;
        // The buffer covers the whole client area; the view fills the area below the panel.
        EXPECT_EQ(layout.bufferWidth, c.clientWidth) << c.what;
        EXPECT_EQ(layout.bufferHeight, c.clientHeight) << c.what;
        EXPECT_EQ(layout.viewWidth, c.clientWidth) << c.what;
        EXPECT_EQ(layout.viewHeight, c.clientHeight - 29) << c.what;
        EXPECT_FALSE(layout.overflowX || layout.overflowY) << c.what;
    }
}

TEST(LayoutPreview, AWindowTooSmallForTheSheetShowsNoSheet) {
    const int sizes[][2] = {{772, 49}, {772, 30}, {772, 0}, {20, 866}, {5, 866}, {0, 0}};
    for (const auto& size : sizes) {
        const PreviewLayout layout = LayoutPreview(ZoomMode::pzWhole, A4(size[0], size[1]));
        EXPECT_FALSE(layout.sheetShown) << size[0] << "x" << size[1];
        EXPECT_GE(layout.viewWidth, 0);
        EXPECT_GE(layout.viewHeight, 0);
        EXPECT_GE(layout.bufferHeight, 0);
    }
    // Two pixels high and one across is still a sheet.
    const PreviewLayout tiny = LayoutPreview(ZoomMode::pzWhole, A4(772, 51));
    EXPECT_TRUE(tiny.sheetShown);
    EXPECT_EQ(tiny.sheetRect, (ViewRect{385, 10, 386, 12}));
}

TEST(LayoutPreview, FullSizeShowsTheSheetAtItsPhysicalSize) {
    struct Case {
        int clientWidth, clientHeight;
        bool overflowX, overflowY;
        int viewWidth, viewHeight;
        ViewRect sheet;
        const char* what;
    };
    // The sheet is 793 x 1122 screen pixels; the scroll box is the client less 29.
    const Case cases[] = {
        {1000, 1300, false, false, 1000, 1271, {103, 74, 896, 1196}, "larger than the sheet"},
        {772, 1300, true, false, 813, 1255, {10, 66, 803, 1188}, "too narrow only"},
        {1000, 866, false, true, 984, 1142, {95, 10, 888, 1132}, "too low only"},
        {772, 866, true, true, 813, 1142, {10, 10, 803, 1132}, "too small both ways"},
        // Wide enough without a vertical bar but not with one.
        {820, 1000, true, true, 813, 1142, {10, 10, 803, 1132}, "a bar that takes the rest"},
        // 813 + 16 wide: the vertical bar leaves exactly enough room across.
        {829, 1000, false, true, 813, 1142, {10, 10, 803, 1132}, "room beside the bar"},
    };
    for (const Case& c : cases) {
        const PreviewLayout layout =
            LayoutPreview(ZoomMode::pzFull, A4(c.clientWidth, c.clientHeight));
        EXPECT_EQ(layout.overflowX, c.overflowX) << c.what;
        EXPECT_EQ(layout.overflowY, c.overflowY) << c.what;
        EXPECT_EQ(layout.viewWidth, c.viewWidth) << c.what;
        EXPECT_EQ(layout.viewHeight, c.viewHeight) << c.what;
        EXPECT_EQ(layout.bufferWidth, c.viewWidth) << c.what;
        EXPECT_EQ(layout.bufferHeight, c.viewHeight) << c.what;
        EXPECT_EQ(layout.sheetRect, c.sheet) << c.what;
        EXPECT_EQ(layout.sheetRect.width(), 793) << c.what;
        EXPECT_EQ(layout.sheetRect.height(), 1122) << c.what;
    }
}

TEST(LayoutPreview, FullSizeFollowsBothResolutions) {
    PreviewGeometry g = A4(3000, 3000);
    g.screenPpiX = 144;
    g.screenPpiY = 120;
    const PreviewLayout layout = LayoutPreview(ZoomMode::pzFull, g);
    EXPECT_EQ(layout.sheetRect.width(), 4960 * 144 / 600);
    EXPECT_EQ(layout.sheetRect.height(), 7016 * 120 / 600);
}

TEST(LayoutPreview, APrinterWithoutResolutionShowsNoSheet) {
    PreviewGeometry g = A4(1000, 1300);
    g.printerPpiX = 0;
    const PreviewLayout layout = LayoutPreview(ZoomMode::pzFull, g);
    EXPECT_FALSE(layout.sheetShown);
    EXPECT_FALSE(layout.overflowX);
}

TEST(LayoutPreview, AHugeSheetDoesNotOverflowTheArithmetic) {
    // A0 at 2400 pixels per inch.
    PreviewGeometry g = A4(1920, 1200);
    g.sheetWidth = 79440;
    g.sheetHeight = 112320;
    g.printerPpiX = 2400;
    g.printerPpiY = 2400;
    const PreviewLayout whole = LayoutPreview(ZoomMode::pzWhole, g);
    EXPECT_EQ(whole.sheetRect.height(), 1200 - 29 - 20);
    EXPECT_EQ(whole.sheetRect.width(), (1200 - 29 - 20) * 79440 / 112320);
    const PreviewLayout full = LayoutPreview(ZoomMode::pzFull, g);
    EXPECT_EQ(full.sheetRect.width(), 79440 * 96 / 2400);
}

} // namespace
} // namespace tavrene
