/*
 * Checks an area-averaging image scaler by drawing source images whose averages are known in
 * advance, scaling them into a rectangle of a grey target and reading pixels back. The grey shows
 * where the scaler wrote and where it did not. Solid colours must come through exactly, while
 * averaged values get a small tolerance for rounding. Two tests compare whole results instead: one
 * against Qt's smooth scaling, one between a 16-bit sheet and its 32-bit copy.
 */
#include "print/AreaScale.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

// The grey fill differs from the colours the tests draw, so a pixel still at 171 was not written.
QImage Target(int width, int height) {
    QImage target(width, height, QImage::Format_RGB32);
    target.fill(QColor(171, 171, 171));
    return target;
}

TEST(ScaleAreaAverage, UniformAreasKeepTheirExactColour) {
    // Four quarters in the page's colours, reduced by a ratio that is not a whole number.
    QImage sheet(997, 1403, QImage::Format_RGB16);
    // White, black, pure red and pure blue survive the 5-6-5 bits of RGB16 unchanged, so the
    // checks below can demand exact values.
    QPainter painter(&sheet);
    painter.fillRect(0, 0, 500, 700, Qt::white);
    painter.fillRect(500, 0, 497, 700, QColor(255, 0, 0));
    painter.fillRect(0, 700, 500, 703, QColor(0, 0, 255));
    painter.fillRect(500, 700, 497, 703, Qt::black);
    painter.end();

    QImage target = Target(200, 300);
    // The rectangle spans columns 10 to 122 (10 + 113 - 1) and rows 20 to 176. One target pixel
    // covers about 8.8 by 8.9 sheet pixels, so the quarters meet near column 66, well away from
    // the pixels checked.
    ScaleAreaAverage(sheet, target, 10, 20, 113, 157);
    EXPECT_EQ(target.pixel(10, 20), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(40, 50), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(122, 20), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(10, 176), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(122, 176), qRgb(0, 0, 0));
    // Nothing outside the rectangle is touched.
    EXPECT_EQ(target.pixel(9, 20), qRgb(171, 171, 171));
    EXPECT_EQ(target.pixel(123, 20), qRgb(171, 171, 171));
    EXPECT_EQ(target.pixel(10, 19), qRgb(171, 171, 171));
    EXPECT_EQ(target.pixel(10, 177), qRgb(171, 171, 171));
}

TEST(ScaleAreaAverage, AveragesTheAreaEachPixelCovers) {
    // One-pixel black and white stripes halved: every pixel covers one of each.
    QImage stripes(400, 400, QImage::Format_RGB16);
    for (int x = 0; x < 400; ++x) {
        for (int y = 0; y < 400; ++y) {
            stripes.setPixel(x, y, x % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    QImage target = Target(200, 200);
    ScaleAreaAverage(stripes, target, 0, 0, 200, 200);
    for (const QPoint p : {QPoint(0, 0), QPoint(99, 150), QPoint(199, 199)}) {
        // The exact mean is 127.5, so either rounding, 127 or 128, is accepted.
        EXPECT_NEAR(qRed(target.pixel(p)), 128, 1);
    }
    // A third: one black column in three averages to two thirds white.
    QImage thirds(300, 30, QImage::Format_RGB32);
    for (int x = 0; x < 300; ++x) {
        for (int y = 0; y < 30; ++y) {
            thirds.setPixel(x, y, x % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    QImage small = Target(100, 10);
    ScaleAreaAverage(thirds, small, 0, 0, 100, 10);
    // Target column 50 covers source columns 150 to 152, of which only 150 is black: (0 + 255 +
    // 255) / 3 = 170.
    EXPECT_NEAR(qGreen(small.pixel(50, 5)), 170, 1);
}

TEST(ScaleAreaAverage, AgreesWithQtsSmoothScaling) {
    QImage noise(640, 480, QImage::Format_RGB32);
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            noise.setPixel(x, y, random.generate() | 0xff000000u);
        }
    }
    // Both sides shrink by exactly 4, so one result pixel averages a block of 16 source pixels.
    // The tolerance of 3 leaves room for the two scalers to round differently.
    const QImage expected = noise.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage target = Target(160, 120);
    ScaleAreaAverage(noise, target, 0, 0, 160, 120);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            ASSERT_NEAR(qGreen(target.pixel(x, y)), qGreen(expected.pixel(x, y)), 3)
                << x << "," << y;
        }
    }
}

TEST(ScaleAreaAverage, A16BitSheetScalesAsItsExact32BitCopy) {
    // Paper with text-like ink: white rows, white stretches and blended edges side by side.
    QImage sheet(1237, 1749, QImage::Format_RGB16);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator random(7);
    for (int i = 0; i < 300; ++i) {
        const QColor colors[] = {Qt::black, QColor(255, 0, 0), QColor(0, 0, 255)};
        painter.setPen(QPen(colors[i % 3], random.bounded(1, 6)));
        // The ends stay between rows 200 and 1500, which leaves fully white bands at the top and
        // bottom of the sheet.
        painter.drawLine(QPointF(random.bounded(1237.0), random.bounded(200, 1500)),
                         QPointF(random.bounded(1237.0), random.bounded(200, 1500)));
    }
    painter.end();
    const QImage exact = sheet.convertToFormat(QImage::Format_RGB32); // every value kept

    // The ratios run from about 1.6 to 20 sheet pixels per target pixel, none of them whole. The
    // images are compared in full, so the grey around the rectangle must match too.
    for (const QSize size : {QSize(577, 817), QSize(793, 1122), QSize(61, 89)}) {
        QImage fromSheet = Target(820, 1140);
        QImage fromCopy = Target(820, 1140);
        ScaleAreaAverage(sheet, fromSheet, 7, 3, size.width(), size.height());
        ScaleAreaAverage(exact, fromCopy, 7, 3, size.width(), size.height());
        EXPECT_TRUE(fromSheet == fromCopy) << size.width();
    }
}

TEST(ScaleAreaAverage, ARectangleReachingOutsideTheTargetIsClipped) {
    QImage sheet(100, 100, QImage::Format_RGB16);
    sheet.fill(QColor(255, 0, 0));
    QImage target = Target(50, 50);
    // The rectangle would cover columns -30 to 69 and rows 40 to 139, so it overhangs on the left,
    // right and bottom. Only columns 0 to 49 of rows 40 to 49 can be written.
    ScaleAreaAverage(sheet, target, -30, 40, 100, 100);
    EXPECT_EQ(target.pixel(0, 40), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(49, 49), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(0, 39), qRgb(171, 171, 171));
}

TEST(ScaleAreaAverage, EnlargingRepeatsThePixels) {
    QImage sheet(2, 1, QImage::Format_RGB16);
    sheet.setPixel(0, 0, qRgb(0, 0, 255));
    sheet.setPixel(1, 0, qRgb(255, 255, 255));
    QImage target = Target(8, 4);
    // One sheet pixel becomes a 4 by 4 block: columns 0 to 3 are blue and 4 to 7 white, with no
    // blended column between them.
    ScaleAreaAverage(sheet, target, 0, 0, 8, 4);
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(4, 0), qRgb(255, 255, 255));
}

} // namespace
} // namespace tavrene
