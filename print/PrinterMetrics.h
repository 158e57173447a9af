#pragma once
// The printer's geometry and the print state the main window keeps.

#include <cstdint>

class QPrinter;

namespace tavrene {

struct PrinterMetrics {
    std::int32_t PhysicalWidth = 0; // whole sheet, device pixels
    std::int32_t PhysicalHeight = 0;
    std::int32_t PhysicalOffsetX = 0; // sheet edge to printable area
    std::int32_t PhysicalOffsetY = 0;
    std::int32_t PrintableWidth = 0;
    std::int32_t PrintableHeight = 0;
    std::int32_t PixelsPerInchX = 0;
    std::int32_t PixelsPerInchY = 0;
    friend bool operator==(const PrinterMetrics&, const PrinterMetrics&) = default;
};

struct PrintState {
    PrinterMetrics Metrics;
    std::int32_t MarginLeft = 150; // tenths of a millimetre from the sheet's left edge
    std::int32_t MarginTop = 150;
    std::int32_t MinMarginLeft = 0; // the physical offsets in tenths of a millimetre
    std::int32_t MinMarginTop = 0;
    std::int32_t PrintOriginX = 0; // device pixels from the printable area's top-left
    std::int32_t PrintOriginY = 0;
    std::int32_t PrintScale = 100; // percent, 30..200; not stored
};

// Adds 0.5 and truncates toward zero.
std::int32_t RoundHalfUp(double value);

// Fills the record from the printer's paper and page rectangles and resolution; always true.
bool QueryPrinterMetrics(const QPrinter& printer, PrinterMetrics& metrics);

// QueryPrinterMetrics into state.Metrics, then the minimum margins (0 for a printer that
// reports no resolution, whose offsets cannot be converted).
void ReadPrinterMetrics(const QPrinter& printer, PrintState& state);

// PrintOriginX/Y from the margins and the metrics, truncated toward zero.
void ComputePrintOrigin(PrintState& state);

} // namespace tavrene
