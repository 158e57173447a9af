#pragma once
// A PDF read by poppler's own tools (pdfinfo, pdftotext, pdffonts, pdftoppm), and its pages'
// content streams as a PDF reader takes them in.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tavrene::test {

// A tool's standard output (UTF-8); empty when it cannot run.
QString ToolOutput(const QString& tool, const QStringList& arguments);

// One field of pdfinfo ("Title", "Pages", "Page size"), trimmed; empty when absent.
QString PdfInfoField(const QString& pdf, const QString& field);

// pdftotext of page n (1-based).
QString PdfPageText(const QString& pdf, int page);

// The rows of pdffonts below its two header lines.
QStringList PdfFonts(const QString& pdf);

// Page n (1-based) rendered by pdftoppm in grey at dpi into pngBase + ".png"; that file's name,
// or empty when it could not be made.
QString RenderPdfPage(const QString& pdf, int page, int dpi, const QString& pngBase);

// The content stream of each page (its /Contents object, inflated when FlateDecode), in the
// order the file holds the pages; empty when the file cannot be read.
QList<QByteArray> PdfPageContents(const QString& pdf);

} // namespace tavrene::test
