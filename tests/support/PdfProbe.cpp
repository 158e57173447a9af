/*
 * Looks into a PDF in two ways. Most probes run a poppler tool and pick their answer out of its
 * output, while the page contents are found by searching the file's own bytes for references and
 * stream objects. Failures come back as empty values rather than errors, so a caller has to check
 * for emptiness.
 */
#include "PdfProbe.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <zlib.h>

namespace tavrene::test {

namespace {

// A zlib stream inflated up to its end; what follows it (the line end before "endstream") is
// left. Empty when the data is not zlib.
QByteArray Inflate(const QByteArray& data) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return {};
    }
    // zlib declares its input pointer without const but does not write through it, so the cast
    // leaves the data unchanged.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    QByteArray out;
    char chunk[65536];
    int status = Z_OK;
    // Each pass empties one chunk. Truncated data ends the loop too: with no input left, inflate
    // reports Z_BUF_ERROR instead of Z_OK, and the partial output is then dropped.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - z.avail_out));
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : QByteArray();
}

// The data of stream object n: raw, or inflated when its dictionary says FlateDecode.
QByteArray StreamObject(const QByteArray& file, const QByteArray& n) {
    // The leading line feed keeps object 2 from matching inside "12 0 obj".
    const QByteArray header = '\n' + n + " 0 obj";
    const qsizetype object = file.indexOf(header);
    const qsizetype open = object < 0 ? -1 : file.indexOf("stream", object);
    const qsizetype end = open < 0 ? -1 : file.indexOf("endstream", open);
    if (end < 0) {
        return {};
    }
    const bool flate = file.mid(object, open - object).contains("/FlateDecode");
    // Skips the six letters of "stream" and its line end, which is CR LF or a single LF; a byte
    // too few or too many would spoil the zlib header.
    qsizetype data = open + 6;
    data += file.at(data) == '\r' ? 2 : 1;
    const QByteArray raw = file.mid(data, end - data);
    return flate ? Inflate(raw) : raw;
}

} // namespace

QString ToolOutput(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    // False both when the tool could not be started and when it runs past 60 seconds. The exit
    // code is not looked at, so a tool that fails still yields whatever it printed.
    if (!process.waitForFinished(60000)) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfInfoField(const QString& pdf, const QString& field) {
    // With the colon, asking for "Page" does not match the "Pages:" line.
    const QString prefix = field + u':';
    for (const QString& line : ToolOutput(QStringLiteral("pdfinfo"), {pdf}).split(u'\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed();
        }
    }
    return {};
}

QString PdfPageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    // The same number as first and last page limits the output to one page, and "-" sends it to
    // standard output.
    return ToolOutput(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
}

QStringList PdfFonts(const QString& pdf) {
    return ToolOutput(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
}

QString RenderPdfPage(const QString& pdf, int page, int dpi, const QString& pngBase) {
    const QString n = QString::number(page);
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-r"),
                   QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), pdf, pngBase});
    // With -singlefile no page number is added to the name, so the result is exactly pngBase.png.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {};
    }
    return pngBase + QStringLiteral(".png");
}

QList<QByteArray> PdfPageContents(const QString& pdf) {
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    QList<QByteArray> pages;
    static const QRegularExpression contents(QStringLiteral("/Contents\\s+(\\d+)\\s+0\\s+R"));
    // Latin-1 turns each byte into one character, so binary data passes through the search intact.
    // "/Contents 12 0 R" captures 12, which is then looked up in the original bytes.
    for (const QRegularExpressionMatch& page : contents.globalMatch(QString::fromLatin1(bytes))) {
        pages.append(StreamObject(bytes, page.captured(1).toLatin1()));
    }
    return pages;
}

} // namespace tavrene::test
