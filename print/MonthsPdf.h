#pragma once
// A run of months written as a PDF file without a window: A4 at 600 pixels per inch, the
// margins of the settings file, each page as the print command draws it.

#include "print/RangePrint.h"

#include <QString>

namespace tavrene {

struct PdfRequest {
    QString path; // "-" for standard output
    MonthSpan span;
    PageOptions options;
    int marginLeft = 150; // tenths of a millimetre from the sheet's edges
    int marginTop = 150;
};

// Draws the PDF in memory, then writes it whole (WriteWholeFile), so that an existing file is
// replaced only by a complete one. False with a one-line reason on failure; nothing is left
// behind then.
bool WriteMonthsPdf(const PdfRequest& request, QString& error);

} // namespace tavrene
