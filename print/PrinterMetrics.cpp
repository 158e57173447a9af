#include "print/PrinterMetrics.h"

#include <QPrinter>
#include <QRectF>

#include <cmath>

namespace tavrene {

namespace {

// One over 25.4: millimetres to inches; with the factor 0.1, tenths of a millimetre.
constexpr double kInchesPerMillimetre = 0.0393700787401574803;

std::int32_t DevicePixels(double value) {
    return static_cast<std::int32_t>(std::lround(value));
}

// Tenths of a millimetre of an offset in device pixels. A printer that reports no resolution
// gives no usable conversion; its offsets then count as no lower limit at all.
std::int32_t OffsetInTenths(std::int32_t offset, std::int32_t pixelsPerInch) {
    if (pixelsPerInch <= 0) {
        return 0;
    }
    return RoundHalfUp(static_cast<double>(offset) * 254.0 / pixelsPerInch);
}

std::int32_t MarginInDevicePixels(std::int32_t margin, std::int32_t pixelsPerInch,
                                  std::int32_t offset) {
    const double pixels = static_cast<double>(margin) * pixelsPerInch * kInchesPerMillimetre * 0.1;
    return static_cast<std::int32_t>(pixels - offset);
}

} // namespace

std::int32_t RoundHalfUp(double value) {
    return static_cast<std::int32_t>(value + 0.5);
}

bool QueryPrinterMetrics(const QPrinter& printer, PrinterMetrics& metrics) {
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    metrics.PhysicalWidth = DevicePixels(paper.width());
    metrics.PhysicalHeight = DevicePixels(paper.height());
    metrics.PrintableWidth = DevicePixels(page.width());
    metrics.PrintableHeight = DevicePixels(page.height());
    metrics.PhysicalOffsetX = DevicePixels(page.left() - paper.left());
    metrics.PhysicalOffsetY = DevicePixels(page.top() - paper.top());
    metrics.PixelsPerInchX = printer.resolution();
    metrics.PixelsPerInchY = printer.resolution();
    return true;
}

void ReadPrinterMetrics(const QPrinter& printer, PrintState& state) {
    QueryPrinterMetrics(printer, state.Metrics);
    state.MinMarginLeft =
        OffsetInTenths(state.Metrics.PhysicalOffsetX, state.Metrics.PixelsPerInchX);
    state.MinMarginTop =
        OffsetInTenths(state.Metrics.PhysicalOffsetY, state.Metrics.PixelsPerInchY);
}

void ComputePrintOrigin(PrintState& state) {
    const PrinterMetrics& m = state.Metrics;
    state.PrintOriginX =
        MarginInDevicePixels(state.MarginLeft, m.PixelsPerInchX, m.PhysicalOffsetX);
    state.PrintOriginY = MarginInDevicePixels(state.MarginTop, m.PixelsPerInchY, m.PhysicalOffsetY);
}

} // namespace tavrene
