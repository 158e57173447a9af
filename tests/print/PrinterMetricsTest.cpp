/*
 * Checks how printer metrics and margins turn into pixels and back, using a PDF printer as the
 * device. ReadPrinterMetrics fills the metrics record and the minimum margins from the page
 * layout; ComputePrintOrigin then combines the record's resolution and offsets with the chosen
 * margins, so the read comes first where both run. Margins are in tenths of a millimetre, hence
 * 254 to the inch.
 */
#include "print/PrinterMetrics.h"

#include <QPageLayout>
#include <QPrinter>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

TEST(RoundHalfUp, AddsAHalfAndTruncatesTowardZero) {
    EXPECT_EQ(RoundHalfUp(42.33), 42);
    EXPECT_EQ(RoundHalfUp(50.8), 51);
    EXPECT_EQ(RoundHalfUp(2.5), 3);
    EXPECT_EQ(RoundHalfUp(0.0), 0);
    // -0.7 + 0.5 = -0.2 truncates to 0, not to -1.
    EXPECT_EQ(RoundHalfUp(-0.7), 0);
    // -1.7 + 0.5 = -1.2, which truncates to -1, where rounding to the nearest would give -2.
    EXPECT_EQ(RoundHalfUp(-1.7), -1);
}

// A printer as the metrics record describes it, through a PDF printer's page layout.
PrintState StateFor(int offsetX, int offsetY, int ppi) {
    PrintState state;
    state.Metrics.PhysicalOffsetX = offsetX;
    state.Metrics.PhysicalOffsetY = offsetY;
    state.Metrics.PixelsPerInchX = ppi;
    state.Metrics.PixelsPerInchY = ppi;
    return state;
}

struct OriginCase {
    int offset;
    int ppi;
    int margin;
    int origin;
};

// The margin becomes margin * ppi / 254 pixels, and the offset is taken off before truncation. For
// 42 at 600 that is 99.21 - 100 = -0.79, giving 0; truncating 99.21 first would give -1.
TEST(ComputePrintOrigin, TruncatesTheMarginInPixelsLessTheOffset) {
    const OriginCase cases[] = {
        {100, 600, 150, 254}, // 354.33 - 100
        {100, 600, 42, 0},    // -0.79 truncates toward zero
        {100, 600, 0, -100},  // the page starts outside the printable area
        {0, 600, 4000, 9448}, // 9448.8
        {72, 360, 51, 0},     // 72.28 - 72
        {83, 600, 150, 271},  // the PDF printer's 10-point margin
    };
    for (const OriginCase& c : cases) {
        PrintState state = StateFor(c.offset, c.offset, c.ppi);
        state.MarginLeft = c.margin;
        state.MarginTop = c.margin;
        ComputePrintOrigin(state);
        EXPECT_EQ(state.PrintOriginX, c.origin) << c.offset << " " << c.ppi << " " << c.margin;
        EXPECT_EQ(state.PrintOriginY, c.origin) << c.offset << " " << c.ppi << " " << c.margin;
    }
}

// A PDF printer whose page layout has the given margins in device pixels.
struct PdfPrinter {
    QPrinter printer{QPrinter::HighResolution};
    PdfPrinter(int ppi, double marginPoints) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(ppi);
        // The margins are passed in points, so their size in pixels follows from the resolution:
        // 10 points at 600 are 83.33 pixels.
        printer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(marginPoints, marginPoints, marginPoints, marginPoints), QPageLayout::Point));
    }
};

TEST(ReadPrinterMetrics, ReadsTheSheetThePrintableAreaAndTheMinimumMargins) {
    struct Case {
        int ppi;
        double marginPoints;
        int offset;
        int minMargin;
    };
    const Case cases[] = {
        {600, 12.0, 100, 42}, // 12 pt = 100 px at 600: 42.33
        {300, 18.0, 75, 64},  // 75 px at 300: 63.5 rounds up
        {600, 0.0, 0, 0},
    };
    for (const Case& c : cases) {
        PdfPrinter pdf(c.ppi, c.marginPoints);
        PrintState state;
        ReadPrinterMetrics(pdf.printer, state);
        const PrinterMetrics& m = state.Metrics;
        EXPECT_EQ(m.PixelsPerInchX, c.ppi);
        EXPECT_EQ(m.PixelsPerInchY, c.ppi);
        EXPECT_EQ(m.PhysicalOffsetX, c.offset);
        EXPECT_EQ(m.PhysicalOffsetY, c.offset);
        // A4 is 595 x 842 points.
        EXPECT_NEAR(m.PhysicalWidth, 595.0 * c.ppi / 72, 1.0);
        EXPECT_NEAR(m.PhysicalHeight, 842.0 * c.ppi / 72, 1.0);
        // Opposite margins are equal, so the offset counts twice. One pixel of slack covers sizes
        // that are not whole: 595 points at 300 are 2479.17 pixels.
        EXPECT_NEAR(m.PrintableWidth, m.PhysicalWidth - 2 * c.offset, 1.0);
        EXPECT_NEAR(m.PrintableHeight, m.PhysicalHeight - 2 * c.offset, 1.0);
        // Pixels turned back into tenths of a millimetre: 75 * 254 / 300 = 63.5, rounded half up
        // to 64.
        EXPECT_EQ(state.MinMarginLeft, c.minMargin);
        EXPECT_EQ(state.MinMarginTop, c.minMargin);
    }
}

TEST(ReadPrinterMetrics, APrinterWithoutResolutionHasNoMinimumMargins) {
    PdfPrinter pdf(600, 12.0);
    pdf.printer.setResolution(0);
    PrintState state;
    // Non-zero beforehand, so the zeros expected below show that the read resets the margins
    // rather than leaving them alone.
    state.MinMarginLeft = 77;
    state.MinMarginTop = 77;
    ReadPrinterMetrics(pdf.printer, state);
    EXPECT_EQ(state.Metrics.PixelsPerInchX, 0);
    EXPECT_EQ(state.MinMarginLeft, 0);
    EXPECT_EQ(state.MinMarginTop, 0);
    ComputePrintOrigin(state);
    // At 0 pixels per inch a margin comes to 0 pixels, which leaves just the offset.
    EXPECT_EQ(state.PrintOriginX, -state.Metrics.PhysicalOffsetX);
}

} // namespace
} // namespace tavrene
