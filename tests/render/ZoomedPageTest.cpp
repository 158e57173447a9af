// The zoom steps, and the page drawn at a zoom: laid out again at the zoomed density, never a
// scaled copy of the page at 100 %.

#include "render/ZoomedPage.h"
#include "PageTestSupport.h"
#include "render/PageLayout.h"
#include "settings/ZoomSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tavrene;
using namespace tavrene::test;

TEST(ZoomSteps, StepUpAndDownHeldAtTheEnds) {
    const struct {
        int from, above, below;
    } cases[] = {
        {100, 110, 90},  {50, 67, 50},    {300, 300, 250}, {67, 75, 50},
        {175, 200, 150}, {120, 125, 110}, // between steps: to the neighbour in that direction
        {10, 50, 50},    {900, 300, 300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomStepAbove(c.from), c.above) << c.from;
        EXPECT_EQ(ZoomStepBelow(c.from), c.below) << c.from;
    }
    // Up from the smallest step reaches every step once, in order, and stays at the largest.
    int zoom = kZoomSteps.front();
    for (std::size_t i = 1; i < kZoomSteps.size(); ++i) {
        zoom = ZoomStepAbove(zoom);
        EXPECT_EQ(zoom, kZoomSteps[i]);
    }
    for (const int stored : {0, -100, 99, 101, 301, 1000}) {
        EXPECT_EQ(ZoomFromSettings(stored), 100) << stored;
    }
    EXPECT_EQ(ZoomFromSettings(67), 67);
}

TEST(ZoomedPage, SizeFollowsTheZoomAndTheScreensRatio) {
    const struct {
        int zoom;
        double ratio;
        QSize pixels;
    } cases[] = {{100, 1.0, {800, 730}},   {50, 1.0, {400, 365}},    {67, 1.0, {536, 489}},
                 {175, 1.0, {1400, 1278}}, {300, 2.0, {4800, 4380}}, {100, 1.5, {1200, 1095}}};
    for (const auto& c : cases) {
        const QImage page = CreateZoomedPageBitmap(c.ratio, c.zoom);
        EXPECT_EQ(page.size(), c.pixels) << c.zoom << " " << c.ratio;
        EXPECT_EQ(page.devicePixelRatio(), c.ratio);
    }
}

// A page at 200 % on a plain screen is the page of a ratio 2 screen pixel for pixel: the same
// drawing at the same density, so text and lines are as sharp as the screen's own page.
TEST(ZoomedPage, ZoomDrawsAtTheZoomedDensity) {
    const BuiltMonth m(2033, 12);
    PageSource source = m.Source(true, 22);
    source.showRokuyo = true;
    source.showSekki = true;
    const struct {
        int zoom;
        double ratio;
        double density;
    } cases[] = {{200, 1.0, 2.0}, {150, 2.0, 3.0}, {50, 2.0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        QImage zoomed = CreateZoomedPageBitmap(c.ratio, c.zoom);
        const int gridTop = DrawZoomedMonthPage(zoomed, source, c.zoom);
        QImage dense = CreatePageBitmap(c.density);
        EXPECT_EQ(DrawMonthPage(dense, source), gridTop);
        EXPECT_EQ(gridTop, 112); // page pixels, whatever the zoom
        EXPECT_TRUE(zoomed.convertToFormat(QImage::Format_RGB32) ==
                    dense.convertToFormat(QImage::Format_RGB32));
    }
    // At 100 % the page is the screen's page as it always was.
    QImage normal = CreateZoomedPageBitmap(1.0, 100);
    DrawZoomedMonthPage(normal, source, 100);
    EXPECT_TRUE(normal == DrawScreenPage(source));
}

// Across a week row, away from any text, a zoomed page shows the eight vertical grid lines, all
// as wide as the zoom makes one page pixel, rounded: none thicker than another, none lost.
TEST(ZoomedPage, GridLinesAreEvenAtEveryZoom) {
    const BuiltMonth m(2026, 12);
    for (const int zoom : kZoomSteps) {
        SCOPED_TRACE(zoom);
        QImage page = CreateZoomedPageBitmap(1.0, zoom);
        const int gridTop = DrawZoomedMonthPage(page, m.Source(true), zoom);
        const int y = (gridTop + 70) * zoom / 100;
        std::vector<int> runs;
        for (int x = 0; x < page.width(); ++x) {
            const bool black = page.pixel(x, y) == kBlack.rgb();
            const bool after = x > 0 && page.pixel(x - 1, y) == kBlack.rgb();
            if (black && !after) {
                runs.push_back(1);
            } else if (black) {
                ++runs.back();
            }
        }
        const int width = std::max(1, (zoom + 50) / 100);
        EXPECT_EQ(runs, std::vector<int>(8, width));
    }
}

TEST(ZoomedPage, TheFittingZoomIsTheLargestWholePercentThatShowsTheWholePage) {
    const struct {
        int width, height, zoom;
    } rows[] = {
        {800, 730, 100},       // the page's own size
        {799, 730, 99},        // a pixel short
        {1280, 900, 123},      // the height decides: 898 at 123 %, 905 at 124 %
        {1600, 1460, 200},     // twice the page
        {10, 10, 50},          // nothing fits: the smallest step
        {100000, 100000, 300}, // held at the largest step
    };
    for (const auto& r : rows) {
        EXPECT_EQ(FitZoom(r.width, r.height), r.zoom) << r.width << "x" << r.height;
    }
}
